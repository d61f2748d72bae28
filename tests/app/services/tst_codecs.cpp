// The geometry texts must be exactly the bytes every reader in the system expects: the
// expected texts were made with Python's struct (big-endian doubles, qint32 counts).
#include "app/services/codecs.h"

#include <QRegularExpression>
#include <QtTest>

// Most tests compare a value with a fixed base64 text and, where the format allows it, read the
// text back. The fixed texts guard the stored byte layout, which a round trip alone would not: a
// writer and a reader changed together would still agree. Damaged texts, ids and random offsets
// are checked by their properties instead.
class TstCodecs : public QObject
{
    Q_OBJECT

private slots:
    void rectToString_data();
    void rectToString();
    void pointListToString_data();
    void pointListToString();
    void pointListFromString_data();
    void pointListFromString();
    void polygonSharesThePointListBytes();
    void sizeToString_data();
    void sizeToString();
    void painterPathToString();
    void base64Text_data();
    void base64Text();
    void base64TextIsThatOfQt();
    void damagedTextsGiveEmptyValues_data();
    void damagedTextsGiveEmptyValues();
    void generateUniqueId_data();
    void generateUniqueId();
    void idsDrawnInOneMillisecondDiffer();
    void randomOffsetStaysInItsRange();
};

void TstCodecs::base64Text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // the test vectors of RFC 4648
    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("one byte pads twice") << QByteArray("f") << QStringLiteral("Zg==");
    QTest::newRow("two bytes pad once") << QByteArray("fo") << QStringLiteral("Zm8=");
    QTest::newRow("three bytes need no padding") << QByteArray("foo") << QStringLiteral("Zm9v");
    QTest::newRow("four bytes") << QByteArray("foob") << QStringLiteral("Zm9vYg==");
    QTest::newRow("five bytes") << QByteArray("fooba") << QStringLiteral("Zm9vYmE=");
    QTest::newRow("six bytes") << QByteArray("foobar") << QStringLiteral("Zm9vYmFy");
    // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, the last two letters of the
    // alphabet, hence "+/+/".
    QTest::newRow("the last letters of the alphabet")
        << QByteArray::fromHex("fbffbf") << QStringLiteral("+/+/");
}

void TstCodecs::base64Text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name would find the test slot, not the
    // function under test.
    QCOMPARE(::base64Text(bytes), text);
}

void TstCodecs::base64TextIsThatOfQt()
{
    // every byte value at every place of a group, for every length of the last group
    for (int size = 0; size < 300; ++size) {
        QByteArray bytes(size, Qt::Uninitialized);
        // As 37 is odd, 256 bytes in a row take every value once, and the size shifts where they
        // start. For size 2 the bytes are 22 and 59.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 37 + size * 11) & 0xff);
        QCOMPARE(::base64Text(bytes), QString::fromLatin1(bytes.toBase64()));
    }
}

void TstCodecs::rectToString_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("text");
    // The right edge is 10 + 30 = 40 and the bottom 20 + 40 = 60, so the text holds the doubles
    // 10, 20, 40, 60 and not the width and height.
    QTest::newRow("positive corner is stored as top-left and bottom-right")
        << QRectF(10, 20, 30, 40) << QStringLiteral("QCQAAAAAAABANAAAAAAAAEBEAAAAAAAAQE4AAAAAAAA=");
    QTest::newRow("null rectangle") << QRectF()
                                    << QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    // Stored as -5.5, 2.25, -4.5, 2.75. These fractions are exact in binary, so the comparison
    // after reading back is exact too.
    QTest::newRow("negative and fractional coordinates")
        << QRectF(-5.5, 2.25, 1, 0.5) << QStringLiteral("wBYAAAAAAABAAgAAAAAAAMASAAAAAAAAQAYAAAAAAAA=");
}

void TstCodecs::rectToString()
{
    QFETCH(QRectF, rect);
    QFETCH(QString, text);
    QCOMPARE(::rectToString(rect), text);
    // Reading must turn the corners into a size again: 40 - 10 gives the width of 30.
    QCOMPARE(rectFromString(text), rect);
}

void TstCodecs::pointListToString_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("origin point is written with the count")
        << QList<QPointF>{{0, 0}, {5, 5}}
        << QStringLiteral("AAAAAgAAAAAAAAAAAAAAAAAAAABAFAAAAAAAAEAUAAAAAAAA");
    QTest::newRow("empty list is a zero count") << QList<QPointF>() << QStringLiteral("AAAAAA==");
    QTest::newRow("three points")
        << QList<QPointF>{{1.5, -2}, {3, 4}, {7, 8}}
        << QStringLiteral("AAAAAz/4AAAAAAAAwAAAAAAAAABACAAAAAAAAEAQAAAAAAAAQBwAAAAAAABAIAAAAAAAAA==");
}

void TstCodecs::pointListToString()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QString, text);
    // Only writing is checked here. Reading drops origin points, so the first row would not come
    // back as it went in.
    QCOMPARE(::pointListToString(points), text);
}

void TstCodecs::pointListFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPointF>>("points");
    // The same text that pointListToString_data() expects for two points; only (5, 5) comes back.
    QTest::newRow("a stored origin point is dropped on reading")
        << QStringLiteral("AAAAAgAAAAAAAAAAAAAAAAAAAABAFAAAAAAAAEAUAAAAAAAA") << QList<QPointF>{{5, 5}};
    QTest::newRow("empty text gives no points") << QString() << QList<QPointF>();
    // The count says 5, but the 16 bytes after it hold one point. Reading has to stop at the end
    // of the data and add no points of zeros.
    QTest::newRow("a count larger than the data keeps the stored points")
        << QStringLiteral("AAAABT/wAAAAAAAAQAAAAAAAAAA=") << QList<QPointF>{{1, 2}};
}

void TstCodecs::pointListFromString()
{
    QFETCH(QString, text);
    QFETCH(QList<QPointF>, points);
    QCOMPARE(::pointListFromString(text), points);
}

void TstCodecs::polygonSharesThePointListBytes()
{
    const QPolygonF polygon({{1.5, -2}, {3, 4}, {7, 8}});
    const QString text =
        QStringLiteral("AAAAAz/4AAAAAAAAwAAAAAAAAABACAAAAAAAAEAQAAAAAAAAQBwAAAAAAABAIAAAAAAAAA==");
    // The text is that of the "three points" row. None of its points is the origin, so the polygon
    // survives the way back.
    QCOMPARE(polygonToString(polygon), text);
    QCOMPARE(polygonFromString(text), polygon);
}

void TstCodecs::sizeToString_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    // 640 is 0x00000280 and 480 is 0x000001e0, big-endian, which makes eight bytes in all.
    QTest::newRow("width then height as qint32") << QSize(640, 480) << QStringLiteral("AAACgAAAAeA=");
    // QSize() is -1 by -1, so all eight bytes are 0xff. It must come back as invalid and not as 0
    // by 0.
    QTest::newRow("invalid size keeps its -1 values") << QSize() << QStringLiteral("//////////8=");
}

void TstCodecs::sizeToString()
{
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QCOMPARE(::sizeToString(size), text);
    QCOMPARE(sizeFromString(text), size);
}

void TstCodecs::painterPathToString()
{
    QPainterPath path;
    path.moveTo(1, 2);
    path.lineTo(3, 4);
    // count, (type, x, y) per element, the current subpath start, the fill rule
    const QString text =
        QStringLiteral("AAAAAgAAAAA/8AAAAAAAAEAAAAAAAAAAAAAAAUAIAAAAAAAAQBAAAAAAAAAAAAAAAAAAAA==");
    // 4 bytes of count, 20 for each of the two elements and 4 each for the subpath start and the
    // fill rule: 52 bytes.
    QCOMPARE(::painterPathToString(path), text);
    QCOMPARE(painterPathFromString(text), path);
    // An empty path is the zero count alone; neither a subpath start nor a fill rule follows.
    QCOMPARE(::painterPathToString(QPainterPath()), QStringLiteral("AAAAAA=="));
}

void TstCodecs::damagedTextsGiveEmptyValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("not base64 at all") << QStringLiteral("%%% not base64 %%%");
    // The count is 0x7fffffff, over two billion, while the data holds a single element of 20
    // bytes.
    QTest::newRow("path element count far beyond the data")
        << QStringLiteral("f////wAAAAA/8AAAAAAAAEAAAAAAAAAA");
    // The first four bytes are 0x80000000, which is -2147483648 as a qint32.
    QTest::newRow("negative path element count") << QStringLiteral("gAAAAAAAAAA=");
}

void TstCodecs::damagedTextsGiveEmptyValues()
{
    QFETCH(QString, text);
    // A reader that trusted a damaged count would loop until the test's time runs out.
    QVERIFY(painterPathFromString(text).isEmpty());
    // Four characters decode to three bytes at most, too few for even one double, so all values
    // must be zero.
    QCOMPARE(rectFromString(text.left(4)), QRectF(0, 0, 0, 0));
    // Three characters give two bytes at most. The result is 0 by 0, which differs from the
    // invalid QSize().
    QCOMPARE(sizeFromString(text.left(3)), QSize(0, 0));
}

void TstCodecs::generateUniqueId_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("six characters for a new object") << 6 << 6;
    QTest::newRow("eight for a copy") << 8 << 8;
    QTest::newRow("forty is the whole digest") << 40 << 40;
    // A length is an upper limit: asking for 64 gives the 40 characters there are, without
    // padding.
    QTest::newRow("more than forty is still the whole digest") << 64 << 40;
}

void TstCodecs::generateUniqueId()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    const QString id = ::generateUniqueId(length);
    QCOMPARE(id.size(), expected);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(id).hasMatch());
}

void TstCodecs::idsDrawnInOneMillisecondDiffer()
{
    QSet<QString> ids;
    for (int i = 0; i < 200; ++i)
        ids.insert(::generateUniqueId(40));
    // The set drops duplicates, so it reaches 200 only if no two ids are equal.
    QCOMPARE(ids.size(), 200);
}

void TstCodecs::randomOffsetStaysInItsRange()
{
    // Both start far outside the expected range, so the first draw replaces them.
    int smallest = 1 << 30;
    int largest = -(1 << 30);
    for (int i = 0; i < 20000; ++i) {
        const int value = randomOffset(2000);
        smallest = qMin(smallest, value);
        largest = qMax(largest, value);
    }
    // For 2000 the offset may go from 175 below to 174 above, which is 350 different values.
    QVERIFY(smallest >= 1825);
    QVERIFY(largest <= 2174);
    // The full spread is 2174 - 1825 = 349. Without this check a function that returned 2000 each
    // time would pass.
    QVERIFY(largest - smallest > 300); // it does spread
}

QTEST_MAIN(TstCodecs)
#include "tst_codecs.moc"
