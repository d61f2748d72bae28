#include "document/pagebackground.h"
#include "document/propertykeys.h"

#include <QDataStream>
#include <QtTest>

// Colours of a background come from the file: one of a colour model Qt does not know is no
// colour, and a gradient keeps the stops before it.
class TstPageBackgroundColours : public QObject
{
    Q_OBJECT
private slots:
    void storedColours_data();
    void storedColours();
    void gradientStops_data();
    void gradientStops();
};

namespace {

// A colour as the stream holds it: its model, then alpha, red, green, blue (16 bits each, 0x1212
// being 0x12) and a pad.
QByteArray colourBytes(qint8 model, quint16 red = 0x1212, quint16 green = 0x5656, quint16 blue = 0x9a9a)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << model << quint16(0xffff) << red << green << blue << quint16(0);
    return bytes;
}

// A linear gradient from (0, 0) to (100, 100) with the stops given as position and colour bytes.
QByteArray gradientBytes(const QVector<QPair<double, QByteArray>> &stops)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << qint32(0) << 0.0 << 0.0 << 100.0 << 100.0 << qint32(stops.size());
    for (const auto &stop : stops) {
        stream << stop.first;
        stream.writeRawData(stop.second.constData(), stop.second.size());
    }
    return bytes;
}

} // namespace

void TstPageBackgroundColours::storedColours_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QColor>("color");

    QTest::newRow("a colour of the RGB model is read")
        << colourBytes(QColor::Rgb) << QColor(0x12, 0x56, 0x9a);
    QTest::newRow("a colour of model 127 is no colour") << colourBytes(127) << QColor();
    QTest::newRow("a colour of a negative model is no colour") << colourBytes(-2) << QColor();
    QTest::newRow("a colour cut short is no colour") << colourBytes(QColor::Rgb).left(7) << QColor();
    QTest::newRow("no bytes are no colour") << QByteArray() << QColor();
}

void TstPageBackgroundColours::storedColours()
{
    QFETCH(QByteArray, stored);
    QFETCH(QColor, color);
    PageBackground background;
    background.color = Qt::green;
    background.fromProperties({{Keys::BackgroundColor, QString::fromLatin1(stored.toBase64())}});
    QCOMPARE(background.color.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(background.color.rgb(), color.rgb());
}

void TstPageBackgroundColours::gradientStops_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("stops");

    QTest::newRow("two stops of the RGB model are read")
        << gradientBytes({{0.0, colourBytes(QColor::Rgb)}, {1.0, colourBytes(QColor::Rgb, 0xffff)}}) << 2;
    QTest::newRow("a stop of model 127 ends the stops before it")
        << gradientBytes({{0.0, colourBytes(QColor::Rgb)}, {1.0, colourBytes(127)}}) << 1;
    QTest::newRow("a first stop of model 127 leaves the gradient without stops of its own")
        << gradientBytes({{0.5, colourBytes(127)}, {1.0, colourBytes(QColor::Rgb)}}) << 0;
    QTest::newRow("a stop cut short is left out")
        << gradientBytes({{0.0, colourBytes(QColor::Rgb)}, {1.0, colourBytes(QColor::Rgb).left(3)}}) << 1;
}

void TstPageBackgroundColours::gradientStops()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, stops);
    PageBackground background;
    background.fromProperties({{Keys::BackgroundGradient, QString::fromLatin1(stored.toBase64())}});
    QCOMPARE(background.gradient.type(), QGradient::LinearGradient);
    // a gradient without stops of its own is drawn with Qt's black to white
    const QGradientStops read = background.gradient.stops();
    if (stops == 0) {
        QCOMPARE(read, QLinearGradient().stops());
        return;
    }
    QCOMPARE(read.size(), stops);
    QCOMPARE(read.first().second.rgb(), QColor(0x12, 0x56, 0x9a).rgb());
}

QTEST_GUILESS_MAIN(TstPageBackgroundColours)
#include "tst_pagebackgroundcolours.moc"
