#include "document/streamvalue.h"

#include <QBrush>
#include <QPen>
#include <QtTest>

// Brushes and pens read from a file: a style or a gradient's kind, spread, coordinate mode or
// interpolation that names none of Qt's values refuses the value, before Qt's reader takes it.
class TstStreamGuard : public QObject
{
    Q_OBJECT
private slots:
    void brushes_data();
    void brushes();
    void pensCarryTheirBrushesChecks_data();
    void pensCarryTheirBrushesChecks();
};

namespace {

template <typename T> QByteArray streamed(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    stream << value;
    return bytes;
}

// The bytes with one byte, or one big-endian 32-bit number, put in at an offset.
QByteArray withByte(QByteArray bytes, int at, quint8 value)
{
    bytes[at] = char(value);
    return bytes;
}
QByteArray withNumber(QByteArray bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(quint32(value) >> (24 - 8 * i));
    return bytes;
}

QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QBrush gradientBrush()
{
    QLinearGradient gradient(0, 0, 100, 100);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    return QBrush(gradient);
}

// Where the parts of a brush stand: the style, the colour (11 bytes), then a gradient's kind,
// spread, coordinate mode and interpolation, 32 bits each.
constexpr int Style = 0;
constexpr int Kind = 12;
constexpr int Spread = 16;
constexpr int Coordinates = 20;
constexpr int Interpolation = 24;
// A pen's brush follows its style (16 bits), its cosmetic flag and its width (a double).
constexpr int PenBrush = 11;

} // namespace

void TstStreamGuard::brushes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("read");

    const QByteArray solid = streamed(QBrush(Qt::red));
    const QByteArray gradient = streamed(gradientBrush());
    QTest::newRow("a solid brush is read") << solid << true;
    QTest::newRow("a brush of a pattern style is read")
        << streamed(QBrush(Qt::red, Qt::Dense3Pattern)) << true;
    QTest::newRow("a brush of style 25, past the last, is refused") << withByte(solid, Style, 25) << false;
    QTest::newRow("a brush of style 108 is refused") << withByte(solid, Style, 108) << false;
    QTest::newRow("a linear gradient is read") << gradient << true;
    QTest::newRow("a gradient of kind 7 is refused") << withNumber(gradient, Kind, 7) << false;
    QTest::newRow("a gradient of a negative kind is refused") << withNumber(gradient, Kind, -1) << false;
    QTest::newRow("a gradient of spread 3 is refused") << withNumber(gradient, Spread, 3) << false;
    QTest::newRow("a gradient of coordinate mode 4 is refused")
        << withNumber(gradient, Coordinates, 4) << false;
    QTest::newRow("a gradient of interpolation 2 is refused")
        << withNumber(gradient, Interpolation, 2) << false;
    QTest::newRow("a gradient that repeats in object mode with component interpolation is read")
        << withNumber(withNumber(withNumber(gradient, Spread, 2), Coordinates, 3), Interpolation, 1) << true;
}

void TstStreamGuard::brushes()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, read);
    QBrush brush(Qt::green);
    QCOMPARE(readStreamValue(text(stored), brush), read);
    if (!read)
        QCOMPARE(brush, QBrush(Qt::green));
    else
        QVERIFY(brush.style() <= Qt::TexturePattern);
}

void TstStreamGuard::pensCarryTheirBrushesChecks_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("read");

    const QByteArray pen = streamed(QPen(QBrush(Qt::red), 3));
    QTest::newRow("a pen of a solid brush is read") << pen << true;
    QTest::newRow("a pen whose brush is of style 108 is refused")
        << withByte(pen, PenBrush + Style, 108) << false;
    const QByteArray gradientPen = streamed(QPen(gradientBrush(), 3));
    QTest::newRow("a pen of a gradient is read") << gradientPen << true;
    QTest::newRow("a pen whose gradient is of kind 9 is refused")
        << withNumber(gradientPen, PenBrush + Kind, 9) << false;
}

void TstStreamGuard::pensCarryTheirBrushesChecks()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, read);
    QPen pen(Qt::green);
    QCOMPARE(readStreamValue(text(stored), pen), read);
    if (read)
        QCOMPARE(pen.width(), 3);
    else
        QCOMPARE(pen.color(), QColor(Qt::green));
}

QTEST_GUILESS_MAIN(TstStreamGuard)
#include "tst_streamguard.moc"
