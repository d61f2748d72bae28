// The filters that clean a picture before recognition, pixel by pixel.
#include "media/ocr/thresholds.h"

#include <QImage>
#include <QTest>

namespace {

// Format_RGB32 has no transparency, so pixel() returns exactly what qRgb() produces and colours
// can be compared directly.
QImage filled(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QRgb grey(int value)
{
    return qRgb(value, value, value);
}

} // namespace

class TestOcrThresholds : public QObject
{
    Q_OBJECT

private slots:
    void pixelFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QRgb>("expected");
        const QRgb red = qRgb(255, 0, 0);
        // qGray() weighs red with 11 of 32 parts: 255 * 11 / 32 gives 87 in whole numbers. A pixel
        // turns white only when its grey is above the threshold, so 87 stays black at 87 and
        // becomes white at 86.
        QTest::newRow("red is grey 87: black at 87") << "binary" << red << 87 << grey(0);
        QTest::newRow("red is grey 87: white at 86") << "binary" << red << 86 << grey(255);
        QTest::newRow("inverted: red white at 87") << "inverted" << red << 87 << grey(255);
        QTest::newRow("inverted: red black at 86") << "inverted" << red << 86 << grey(0);
        // Without inversion the light pixels go black and the darker ones keep their value;
        // inversion swaps the two.
        QTest::newRow("to zero: 200 black") << "zero" << grey(200) << 128 << grey(0);
        QTest::newRow("to zero: 100 stays") << "zero" << grey(100) << 128 << grey(100);
        QTest::newRow("to zero inverted: 200 stays") << "zero inverted" << grey(200) << 128 << grey(200);
        QTest::newRow("to zero inverted: 100 black") << "zero inverted" << grey(100) << 128 << grey(0);
        // Values above the threshold are lowered to it, so 255 becomes 128 while 60 is left alone.
        QTest::newRow("truncate: white to 128") << "truncate" << grey(255) << 128 << grey(128);
        QTest::newRow("truncate: 60 stays") << "truncate" << grey(60) << 128 << grey(60);
    }

    void pixelFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QRgb, pixel);
        QFETCH(int, threshold);
        QFETCH(QRgb, expected);
        // Width and height differ, so a filter that mixes them up or misses the last row or column
        // is noticed when all six pixels are checked.
        QImage image = filled(QSize(3, 2), pixel);
        if (filter == "binary")
            thresholdBinary(image, threshold, false);
        else if (filter == "inverted")
            thresholdBinary(image, threshold, true);
        else if (filter == "zero")
            thresholdToZero(image, threshold, false);
        else if (filter == "zero inverted")
            thresholdToZero(image, threshold, true);
        else
            thresholdTruncate(image, threshold);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(image.pixel(x, y), expected);
    }

    void adaptive_data()
    {
        QTest::addColumn<int>("windowValue");
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<bool>("dotIsBlack");
        // In the first two rows even the dark dot has to come out white; only the third tells it
        // from its surroundings.
        QTest::newRow("window wider than the picture: all white") << 200 << 0.15 << false;
        QTest::newRow("sensitivity 1: all white") << 4 << 1.0 << false;
        QTest::newRow("a dark dot on white is black") << 4 << 0.15 << true;
    }

    // A 100 x 100 white picture with a dark 4 x 4 dot in the middle.
    void adaptive()
    {
        QFETCH(int, windowValue);
        QFETCH(double, sensitivity);
        QFETCH(bool, dotIsBlack);
        QImage image = filled(QSize(100, 100), grey(250));
        // The dot covers 48 to 51 in both directions, so (50, 50) lies inside it and (10, 10) far
        // outside.
        for (int y = 48; y < 52; ++y)
            for (int x = 48; x < 52; ++x)
                image.setPixel(x, y, grey(20));
        thresholdAdaptive(image, sensitivity, windowValue);
        QCOMPARE(image.pixel(50, 50), dotIsBlack ? grey(0) : grey(255));
        QCOMPARE(image.pixel(10, 10), grey(255));
        // Near the dot and the borders either result is accepted, but no grey may remain.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                QVERIFY(image.pixel(x, y) == grey(0) || image.pixel(x, y) == grey(255));
    }
};

QTEST_MAIN(TestOcrThresholds)
#include "tst_ocrthresholds.moc"
