/*
 * Checks how pictures are measured against the size limits, from header to decoded image.
 * Generated files go first through judge, which gives a verdict and the picture's own size without
 * an image, and through decodeSize, which gives the size to decode at; fromData then shows that
 * real decoding keeps to the same limits. The limits live in the shared Settings instance, so a
 * test that changes them relies on cleanup to put them back. The last test covers the pane drawn
 * for a refused picture and the running count of reduced ones.
 */
#include "document/picturebounds.h"

#include "app/settings/settings.h"
#include "hostileinputs.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

// A picture is judged by its header before it is decoded: whole within 16,384 pixels a side and
// 256 megapixels, a JPEG beyond them decoded smaller, any other refused for a placeholder.
class TstPictureBounds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void cleanup();
    void headersAreJudged_data();
    void headersAreJudged();
    void decodedPicturesStayWithinTheBounds_data();
    void decodedPicturesStayWithinTheBounds();
    void theBoundsAreSettings();
    void placeholderStandsInTheObjectsPlace();
};

using PictureBounds::Verdict;

// QTest runs this after each test function and each data row, also when a check has failed and
// returned early, so tightened limits never reach the next test.
void TstPictureBounds::cleanup()
{
    Settings::instance()->setMaxPictureSide(16384);
    Settings::instance()->setMaxPictureMegapixels(256);
}

void TstPictureBounds::headersAreJudged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QSize>("ownSize");
    QTest::addColumn<QSize>("decoded"); // invalid: refused

    using Hostile::oversizedJpeg;
    using Hostile::transparentPng;
    // The verdict travels as an int, which needs no meta type declaration of its own; the tests
    // cast back the same way when they compare.
    const auto row = [](const char *name, const QByteArray &bytes, Verdict verdict, QSize own,
                        QSize decoded) { QTest::newRow(name) << bytes << int(verdict) << own << decoded; };
    row("a small PNG is whole", transparentPng(100, 80), Verdict::Whole, {100, 80}, {100, 80});
    row("16,384 pixels a side is whole", transparentPng(16384, 10), Verdict::Whole, {16384, 10}, {16384, 10});
    row("16,385 pixels a side is refused", transparentPng(16385, 10), Verdict::Refused, {16385, 10}, {});
    // A megapixel is a million pixels: 16,000 x 16,000 is exactly 256,000,000 and still passes,
    // while one more row makes 256,016,000.
    row("256 megapixels are whole", transparentPng(16000, 16000), Verdict::Whole, {16000, 16000},
        {16000, 16000});
    row("one row more than 256 megapixels is refused", transparentPng(16000, 16001), Verdict::Refused,
        {16000, 16001}, {});
    row("23,000 x 23,000 pixels are refused", transparentPng(23000, 23000), Verdict::Refused, {23000, 23000},
        {});
    // Half would be 20,000 a side, still past 16,384; a quarter is 10,000 a side and 100
    // megapixels, within both limits.
    row("a JPEG of 40,000 x 40,000 is decoded at a quarter", oversizedJpeg(40000, 40000), Verdict::Scaled,
        {40000, 40000}, {10000, 10000});
    // A quarter gives 16,250 a side, which fits, but 264,062,500 pixels, which do not, so the next
    // step down is taken.
    row("a JPEG of 65,000 x 65,000 is decoded at an eighth, a quarter passing 256 megapixels",
        oversizedJpeg(65000, 65000), Verdict::Scaled, {65000, 65000}, {8125, 8125});
    // A drawing is not tied to halves and quarters: its longer side goes to exactly 16,384 and the
    // other follows in proportion, 50,000 x 16,384 / 100,000 = 8,192.
    row("an SVG of 100,000 units a side is drawn within the bounds",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"50000\"/>", Verdict::Scaled,
        {100000, 50000}, {16384, 8192});
    row("bytes that are no picture are left to the decoder", QByteArray("no picture at all"), Verdict::Whole,
        QSize(), QSize());
}

void TstPictureBounds::headersAreJudged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, verdict);
    QFETCH(QSize, ownSize);
    QFETCH(QSize, decoded);
    const PictureBounds::Picture picture = PictureBounds::judge(bytes);
    QCOMPARE(int(picture.verdict), verdict);
    QCOMPARE(picture.ownSize, ownSize);
    // Both Scaled and Refused count as shown reduced, and both must give a reason; a whole picture
    // has none.
    QCOMPARE(picture.isShownReduced(), verdict != int(Verdict::Whole));
    QCOMPARE(picture.why.isEmpty(), verdict == int(Verdict::Whole));
    QVERIFY(picture.image.isNull()); // the header alone was read
    // Bytes that are no picture have no size to work from, so decodeSize is left out for them.
    if (ownSize.isValid()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The format is found from the bytes themselves and matters here: of two pictures equally
        // large, a JPEG gets a smaller size and a PNG an invalid one.
        QCOMPARE(PictureBounds::decodeSize(ownSize, QImageReader(&buffer).format()), decoded);
    }
}

void TstPictureBounds::decodedPicturesStayWithinTheBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("size"); // of the image decoded; invalid: none

    QImage small(30, 20, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    QTest::newRow("a picture within the bounds comes whole") << png << QSize() << QSize(30, 20);
    // The wanted size is a box to fit in, not a shape to fill: 30 x 20 keeps its proportions and
    // becomes 15 x 10.
    QTest::newRow("a picture asked smaller comes smaller") << png << QSize(15, 15) << QSize(15, 10);
    QTest::newRow("a JPEG beyond the bounds comes at half its size")
        << Hostile::oversizedJpeg(17000, 100) << QSize() << QSize(8500, 50);
    // At four bytes a pixel this image would take 6.4 GB, so the refusal has to come before any
    // decoding.
    QTest::newRow("a PNG beyond the bounds is never decoded")
        << Hostile::transparentPng(40000, 40000) << QSize() << QSize();
}

void TstPictureBounds::decodedPicturesStayWithinTheBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, wanted);
    QFETCH(QSize, size);
    const PictureBounds::Picture picture = PictureBounds::fromData(bytes, wanted);
    if (size.isValid()) {
        QCOMPARE(picture.image.size(), size);
    } else {
        QVERIFY(picture.image.isNull());
        QCOMPARE(int(picture.verdict), int(Verdict::Refused));
    }
}

void TstPictureBounds::theBoundsAreSettings()
{
    // an administrator may bound pictures more tightly
    Settings::instance()->setMaxPictureSide(1000);
    QCOMPARE(int(PictureBounds::judge(Hostile::transparentPng(1000, 1000)).verdict), int(Verdict::Whole));
    QCOMPARE(int(PictureBounds::judge(Hostile::transparentPng(1001, 10)).verdict), int(Verdict::Refused));
    // The side limit goes back up first, or 1,000 x 1,001 would be refused for its side and the
    // megapixel limit would go untested.
    Settings::instance()->setMaxPictureSide(16384);
    Settings::instance()->setMaxPictureMegapixels(1);
    QCOMPARE(int(PictureBounds::judge(Hostile::transparentPng(1000, 1000)).verdict), int(Verdict::Whole));
    QCOMPARE(int(PictureBounds::judge(Hostile::transparentPng(1000, 1001)).verdict), int(Verdict::Refused));
}

void TstPictureBounds::placeholderStandsInTheObjectsPlace()
{
    const QImage placeholder = PictureBounds::placeholder(QSize(120, 90));
    QCOMPARE(placeholder.size(), QSize(120, 90));
    // a grey pane, not a picture left transparent
    QVERIFY(qAlpha(placeholder.pixel(60, 10)) > 0);
    // The count belongs to the whole process, so the test compares it with its earlier value and
    // not with a fixed number.
    const int before = PictureBounds::reducedCount();
    PictureBounds::noteReduced(PictureBounds::judge(Hostile::transparentPng(23000, 23000)),
                               QStringLiteral("test"));
    QCOMPARE(PictureBounds::reducedCount(), before + 1);
}

QTEST_MAIN(TstPictureBounds)
#include "tst_picturebounds.moc"
