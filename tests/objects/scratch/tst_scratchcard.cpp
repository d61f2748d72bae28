// The scratch card: drawn from its corner, covered with the pattern at its release, scratched in
// squares, gone once no white of the pattern is left, and kept whole (holes and all) in its map,
// which refuses pictures and rectangles a damaged map makes up.
#include "objects/scratch/bscratchcard.h"

#include "app/services/codecs.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A card drawn from (x, y) to the corner and finished, as the card tool leaves it.
std::unique_ptr<BScratchCard> finishedCard(const QRectF &rect)
{
    // Starts as a 2 x 2 card and is dragged to the opposite corner. The cover does not exist until
    // finishDrawing, so a card meant for scratching has to get that far.
    auto card = std::make_unique<BScratchCard>(rect.topLeft(), QSizeF(2, 2), QString());
    card->resizeTo(rect.bottomRight());
    card->finishDrawing();
    return card;
}

// Opaque white only: a cleared pixel must not count as white, whatever colour is left under its
// zero alpha.
bool isWhite(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <=. An empty
// rectangle runs no loop and gives 0; any other must lie within the image.
int transparentPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) == 0;
    return count;
}

// Property maps hold text, so binary values such as the geometry and the pictures go into them as
// base64.
QString geometryText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The stream version is fixed before writing because it decides the byte layout; the result has to
// match the card's own geometry byte for byte.
QByteArray rectBytes(const QRectF &rect)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    stream << rect;
    return bytes;
}

} // namespace

class TstScratchCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void drawingMovesTheEdgesThePointerCrossed();
    void coverIsTheCardInWholePixels_data();
    void coverIsTheCardInWholePixels();
    void scratching_data();
    void scratching();
    void fullyScratchedOnceNoWhiteIsLeft();
    void paintsThePatternThenTheCover();
    void travelsWithItsHoles();
    void picturesAreStoredByKind();
    void opensFromANativeFile();
    void damagedMaps_data();
    void damagedMaps();
};

void TstScratchCard::drawingMovesTheEdgesThePointerCrossed()
{
    BScratchCard card(QPointF(100, 100), QSizeF(2, 2), QString());
    QCOMPARE(card.objectType(), int(ToolSelection::T_SCRATCHCARD));
    QVERIFY(card.drawStub());
    QVERIFY(card.cover().isNull());
    // The steps build on each other, so their order counts. The first leaves x 100 to 160; the
    // second moves the left edge to 80 and is 160 - 80 = 80 wide; the third moves the right edge
    // to 150 and is 150 - 80 = 70 wide.
    const QList<QPair<QPointF, QRectF>> steps = {
        {QPointF(160, 130), QRectF(100, 100, 60, 30)},
        // left of and above the start: the right and bottom edges stay
        {QPointF(80, 90), QRectF(80, 90, 80, 40)},
        // back to the right and below: the left and top edges stay
        {QPointF(150, 140), QRectF(80, 90, 70, 50)},
    };
    for (const auto &step : steps) {
        card.resizeTo(step.first);
        QCOMPARE(card.cardRect(), step.second);
        QCOMPARE(card.boundingRect(), step.second);
    }
}

void TstScratchCard::coverIsTheCardInWholePixels_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSize>("cover");
    // Fractions are cut, not rounded: 60.7 gives 60.
    QTest::newRow("a card of fractions has a cover of whole pixels") << QSizeF(60.7, 30.2) << QSize(60, 30);
    QTest::newRow("a card larger than any board has a cover of the largest side")
        << QSizeF(1e9, 50) << QSize(BScratchCard::MaxSide, 50);
}

void TstScratchCard::coverIsTheCardInWholePixels()
{
    QFETCH(QSizeF, size);
    QFETCH(QSize, cover);
    BScratchCard card(QPointF(0, 0), size, QString());
    // The warning is announced only where the width is really bounded, because QTest fails a test
    // whose announced message never comes.
    if (cover.width() != int(size.width()))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cover of .* bounded to")));
    card.finishDrawing();
    QVERIFY(!card.drawStub());
    QCOMPARE(card.cover().size(), cover);
    // Scratching makes pixels transparent, which a cover without an alpha channel could not hold.
    QVERIFY(card.cover().hasAlphaChannel());
    QVERIFY(!card.isFullyScratched());
}

void TstScratchCard::scratching_data()
{
    // The pointer is in the card's outer coordinates, the cleared area in pixels of the cover. For
    // (150, 150) the square starts at 150 - 100 - 20 = 30 in both directions. For x = 85 it spans
    // 65 to 105, of which 100 to 105 lies on the card: 5 columns from 0. For x = 75 it ends at 95
    // and misses the card.
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QRect>("cleared");
    QTest::addColumn<bool>("changed");
    // the card covers (100, 100) to (300, 200)
    QTest::newRow("a scratch inside clears the 40 x 40 square around the pointer")
        << QPointF(150, 150) << QRect(30, 30, 40, 40) << true;
    QTest::newRow("a scratch 15 outside the left edge still clears the 5 wide strip it overlaps")
        << QPointF(85, 150) << QRect(0, 30, 5, 40) << true;
    QTest::newRow("a scratch 25 outside clears nothing") << QPointF(75, 150) << QRect() << false;
}

void TstScratchCard::scratching()
{
    QFETCH(QPointF, centre);
    QFETCH(QRect, cleared);
    QFETCH(bool, changed);
    std::unique_ptr<BScratchCard> card = finishedCard(QRectF(100, 100, 200, 100));
    // A finished card may carry the changed mark already; reporting it first makes sure that the
    // mark seen below comes from the scratch.
    card->properties();
    QVERIFY(!card->isScratched());
    // The message belongs to the miss alone; announcing it for a hit would fail the test.
    if (!changed)
        QTest::ignoreMessage(QtDebugMsg, "-- not in rect");
    card->scratch(centre);
    QCOMPARE(card->isScratched(), changed);
    const QImage cover = card->cover().toImage();
    // Counted over the whole cover and then inside the expected area: equal counts mean there is
    // no hole anywhere else. The inner scratch gives 40 x 40 = 1600, the one at the edge 5 x 40 =
    // 200, the miss 0.
    const int holes = transparentPixels(cover, cover.rect());
    QCOMPARE(holes, cleared.width() * cleared.height());
    if (!cleared.isEmpty())
        QCOMPARE(transparentPixels(cover, cleared), holes);
    // a report clears the mark again
    card->properties();
    QVERIFY(!card->isScratched());
}

void TstScratchCard::fullyScratchedOnceNoWhiteIsLeft()
{
    std::unique_ptr<BScratchCard> card = finishedCard(QRectF(0, 0, 64, 32));
    QVERIFY(!card->isFullyScratched());
    // only the white of the pattern counts as cover: clear it and leave the black
    QImage cover = card->cover().toImage().convertToFormat(QImage::Format_ARGB32);
    int black = 0;
    for (int y = 0; y < cover.height(); ++y) {
        for (int x = 0; x < cover.width(); ++x) {
            if (isWhite(cover.pixel(x, y)))
                cover.setPixel(x, y, qRgba(0, 0, 0, 0));
            else
                ++black;
        }
    }
    // Without black left over, the check below would merely show that an empty cover is scratched
    // off, not that black is ignored.
    QVERIFY(black > 0);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the transparent pixels, which JPEG would lose.
    cover.save(&buffer, "PNG");
    // Brings the edited cover in by the key a stored card uses, as there is no scratch that
    // removes white alone.
    card->setProperties({{QStringLiteral("fullPixmap"), QString::fromLatin1(buffer.data().toBase64())}});
    QVERIFY(card->isFullyScratched());

    // scratching every square of a card leaves nothing either
    std::unique_ptr<BScratchCard> other = finishedCard(QRectF(0, 0, 100, 60));
    // Centres at x 20, 60, 100 and y 20, 60 give six squares side by side, covering 120 x 80 and
    // so the whole 100 x 60 card. Those of the last row and column hang over the edge.
    for (int y = 20; y < 100; y += 40)
        for (int x = 20; x < 140; x += 40)
            other->scratch(QPointF(x, y));
    QVERIFY(other->isFullyScratched());
}

void TstScratchCard::paintsThePatternThenTheCover()
{
    BScratchCard card(QPointF(0, 0), QSizeF(2, 2), QString());
    card.resizeTo(QPointF(80, 40));
    QImage drawn(80, 40, QImage::Format_ARGB32_Premultiplied);
    // Red occurs in neither pattern nor cover, so it gives away any pixel that was not painted.
    drawn.fill(Qt::red);
    {
        // The painter has its own block so that it has finished before the image is read.
        QPainter painter(&drawn);
        card.paint(&painter, nullptr, nullptr);
    }
    // while it is drawn the pattern fills the card: black and white, nothing of the red below
    int white = 0, black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const QRgb p = drawn.pixel(x, y);
            white += isWhite(p);
            black += qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
        }
    // All 3200 pixels are either white or black; one left red or painted half transparent would be
    // missing from the sum.
    QCOMPARE(white + black, 80 * 40);
    QVERIFY(white > 0 && black > 0);

    card.finishDrawing();
    // Clears x 20 to 60 over the full height of 40. The point (40, 20) read below is inside the
    // hole, (2, 2) outside.
    card.scratch(QPointF(40, 20));
    QImage shown(80, 40, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::red);
    {
        QPainter painter(&shown);
        card.paint(&painter, nullptr, nullptr);
    }
    // the hole shows what lies beneath, the rest is still covered
    QCOMPARE(shown.pixelColor(40, 20), QColor(Qt::red));
    QVERIFY(shown.pixelColor(2, 2) != QColor(Qt::red));
}

void TstScratchCard::travelsWithItsHoles()
{
    BDocument document(BDocument::Board);
    std::unique_ptr<BScratchCard> made = finishedCard(QRectF(20, 30, 120, 80));
    // The unique_ptr gives the card up before the page gets it; otherwise it would delete the card
    // while the document still holds it.
    BScratchCard *card = made.release();
    document.page(0)->addObject(card);
    card->scratch(QPointF(50, 60));
    // This square hangs over the lower right corner. Counted from the card's corner (20, 30) it
    // starts at (90, 50), so it clears only 30 x 30 of the 120 x 80 cover, and a cut hole has to
    // travel too.
    card->scratch(QPointF(130, 100));
    const BProperties map = card->properties();
    QCOMPARE(map.value(QStringLiteral("drawStub")), QStringLiteral("0"));
    QCOMPARE(map.value(QStringLiteral("geometry")), geometryText(rectBytes(QRectF(20, 30, 120, 80))));

    BDocument other(BDocument::Board);
    // The other page has no such card yet, so applying the map has to create one of the right
    // class from the map alone.
    auto *read = dynamic_cast<BScratchCard *>(other.page(0)->applyObjectProperties(map));
    QVERIFY(read);
    QCOMPARE(read->objectId(), card->objectId());
    QCOMPARE(read->cardRect(), card->cardRect());
    QVERIFY(!read->drawStub());
    // Reading a cover with holes is not a scratch, so the copy starts without the mark.
    QVERIFY(!read->isScratched());
    // the holes come back to the pixel
    QCOMPARE(read->cover().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             card->cover().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The pattern travels as well as the cover, at its own 8 x 4 size.
    QCOMPARE(read->tile().size(), QSize(8, 4));

    // a card still being drawn travels as such
    BScratchCard drawing(QPointF(5, 5), QSizeF(10, 10), QStringLiteral("drawn"));
    // There is no cover before the release, so the map leaves the picture out instead of sending
    // an empty one.
    const BProperties stub = drawing.properties();
    QCOMPARE(stub.value(QStringLiteral("drawStub")), QStringLiteral("1"));
    QVERIFY(!stub.contains(QStringLiteral("fullPixmap")));
}

void TstScratchCard::picturesAreStoredByKind()
{
    std::unique_ptr<BScratchCard> card = finishedCard(QRectF(0, 0, 50, 50));
    // The kind of picture has to be the same in both modes.
    for (int mode : {0, 1}) {
        card->clearKnownProperties();
        const BProperties map = card->properties(mode);
        // the pattern has no alpha and is stored as JPEG, the cover with its holes as PNG
        QVERIFY(base64StringToByteArray(map.value(QStringLiteral("pixmap"))).startsWith("\xff\xd8"));
        QVERIFY(base64StringToByteArray(map.value(QStringLiteral("fullPixmap"))).startsWith("\x89PNG"));
    }
}

void TstScratchCard::opensFromANativeFile()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    BScratchCard *card = finishedCard(QRectF(40, 40, 200, 100)).release();
    document.page(0)->addObject(card);
    card->scratch(QPointF(100, 80));
    const QString path = folder.filePath(QStringLiteral("card.sorvel"));
    SorvelFile writer;
    writer.setDocument(&document);
    QVERIFY(writer.save(path));

    BDocument reopened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&reopened);
    // Set up before load, which reports before it returns: the count is checked right after
    // without waiting.
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(reopened.page(0)->objects().size(), 1);
    auto *read = dynamic_cast<BScratchCard *>(reopened.page(0)->objects().first());
    QVERIFY(read);
    QCOMPARE(read->cardRect(), QRectF(40, 40, 200, 100));
    const QImage cover = read->cover().toImage();
    // The square starts at (100 - 40 - 20, 80 - 40 - 20) = (40, 20) and ends at (80, 60), wholly
    // on the 200 x 100 cover, so all 1600 pixels must still be clear.
    QCOMPARE(transparentPixels(cover, cover.rect()), 40 * 40);
}

void TstScratchCard::damagedMaps_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("coverKept");
    QTest::addColumn<bool>("rectKept");

    // A QRectF is streamed as four doubles, 32 bytes. Twelve bytes hold x and half of y, so
    // reading fails part of the way through.
    QTest::newRow("a geometry cut short keeps the card's rectangle")
        << "geometry" << rectBytes(QRectF(1, 2, 3, 4)).left(12) << "geometry is not a usable rectangle"
        << true << true;
    // NaN compares false with everything, so a plain check for a negative size would let it pass.
    QTest::newRow("a geometry of no numbers keeps the card's rectangle")
        << "geometry" << rectBytes(QRectF(qQNaN(), 0, 10, 10)) << "geometry is not a usable rectangle" << true
        << true;
    QTest::newRow("a geometry of negative size keeps the card's rectangle")
        << "geometry" << rectBytes(QRectF(0, 0, -10, 10)) << "geometry is not a usable rectangle" << true
        << true;
    // The header alone claims 400 million pixels while 64 bytes follow. The size has to be judged
    // from the header, since decoding first would ask for over a gigabyte.
    QTest::newRow("a cover declaring twenty thousand pixels a side is refused before it is allocated")
        << "fullPixmap" << QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\x7f')
        << "cover of size QSize(20000, 20000) refused" << false << true;
    QTest::newRow("a cover that is no picture leaves none, and counts as scratched off")
        << "fullPixmap" << QByteArray("no picture at all") << "cover of size" << false << true;
    // Refusing the pattern must not touch the cover, which comes under a key of its own.
    QTest::newRow("a pattern declaring a huge picture is refused")
        << "pixmap" << QByteArray("P6\n9000 9000\n255\n") << "pattern of size QSize(9000, 9000) refused"
        << true << true;
}

void TstScratchCard::damagedMaps()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    QFETCH(bool, coverKept);
    QFETCH(bool, rectKept);
    std::unique_ptr<BScratchCard> card = finishedCard(QRectF(10, 10, 100, 50));
    const QRectF rect = card->cardRect();
    MessageCapture capture;
    // Only the damaged key is sent, so whatever else the card has must come through unchanged.
    card->setProperties({{key, QString::fromLatin1(bytes.toBase64())}});
    QVERIFY2(capture.contains(logged), qPrintable(capture.messages().join(QLatin1Char('\n'))));
    QCOMPARE(!card->cover().isNull(), coverKept);
    QCOMPARE(card->cardRect() == rect, rectKept);
    // A card without a cover has no white left, so it counts as scratched off.
    if (!coverKept)
        QVERIFY(card->isFullyScratched());
    // the card still paints and reports
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    // No pixel is checked here: painting just has to get through with whatever the damaged map
    // left, including no cover at all.
    QPainter painter(&image);
    card->paint(&painter, nullptr, nullptr);
    QVERIFY(!card->properties().isEmpty());
}

QTEST_MAIN(TstScratchCard)
#include "tst_scratchcard.moc"
