/*
 * Checks whether an InkStyle holds a pen or an image, how decomposeTransform splits a QTransform
 * into scales, rotation, translation and centre, and how far along a QPainterPath percentAtPoint
 * places a point. The last two are driven by data rows; the transforms are all applied to one
 * 100x50 rectangle.
 */
#include "document/bpathcurves.h"
#include "document/inkstyle.h"
#include "document/transformhelpers.h"

#include <QtTest>

class TstInkStyle : public QObject
{
    Q_OBJECT

private slots:
    void inkKind();
    void decompose_data();
    void decompose();
    void percentAlongStroke_data();
    void percentAlongStroke();
};

void TstInkStyle::inkKind()
{
    // QPixmap needs a running GUI application, which QTEST_MAIN sets up.
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    const InkStyle penInk(QPen(Qt::blue, 3));
    const InkStyle imageInk(pixmap);
    QVERIFY(!penInk.isImageInk());
    QCOMPARE(penInk.pen().color(), QColor(Qt::blue));
    QVERIFY(imageInk.isImageInk());
    QCOMPARE(imageInk.pixmap().size(), QSize(4, 4));
    // A null pixmap does not count as an image.
    QVERIFY(!InkStyle(QPixmap()).isImageInk());
}

void TstInkStyle::decompose_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QPointF>("centre");

    // decompose() passes the same rectangle, so the expected centres hold only while the two
    // agree.
    const QRectF rect(0, 0, 100, 50);
    QTest::newRow("identity keeps the rectangle's own centre")
        << QTransform() << 1.0 << 1.0 << 0.0 << QPointF(50, 25);
    // The x range 0 to 100 maps to -100 to 0, whose middle is -50.
    QTest::newRow("a horizontal mirror gives a negative x scale")
        << QTransform::fromScale(-1, 1) << -1.0 << 1.0 << 0.0 << QPointF(-50, 25);
    QTest::newRow("a vertical mirror gives a negative y scale")
        << QTransform::fromScale(1, -1) << 1.0 << -1.0 << 0.0 << QPointF(50, -25);
    QTransform clockwise;
    clockwise.rotate(30); // y points down, so this turns clockwise on screen
    // The angle is counted counter-clockwise, so 30 degrees clockwise reads as 360 - 30 = 330.
    QTest::newRow("30 degrees clockwise on screen is 330")
        << clockwise << 1.0 << 1.0 << 330.0 << clockwise.mapRect(rect).center();
    // The centre (50, 25) maps to 50 * 2 + 10 = 110 and 25 * 3 + 20 = 95.
    QTest::newRow("scale by 2 and 3 with a translation")
        << QTransform(2, 0, 0, 3, 10, 20) << 2.0 << 3.0 << 0.0 << QPointF(110, 95);
}

void TstInkStyle::decompose()
{
    QFETCH(QTransform, transform);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(double, rotation);
    QFETCH(QPointF, centre);
    const TransformDecomposition d = decomposeTransform(transform, QRectF(0, 0, 100, 50));
    QCOMPARE(d.scaleX, scaleX);
    QCOMPARE(d.scaleY, scaleY);
    // A fixed tolerance is used because QCOMPARE's relative one is of no use where 0 is expected.
    QVERIFY2(qAbs(d.rotation - rotation) < 1e-9, qPrintable(QString::number(d.rotation)));
    QCOMPARE(d.translateX, transform.dx());
    QCOMPARE(d.translateY, transform.dy());
    QVERIFY(qAbs(d.centerX - centre.x()) < 1e-9 && qAbs(d.centerY - centre.y()) < 1e-9);
}

void TstInkStyle::percentAlongStroke_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QPointF>("point");
    // Runs from 0 at the start to 1 at the end; -1 means that no place on the path is given.
    QTest::addColumn<double>("percent");

    QPainterPath straight(QPointF(0, 0));
    straight.lineTo(100, 0);
    QTest::newRow("a quarter along a straight stroke") << straight << QPointF(25, 0) << 0.25;
    QTest::newRow("the start point") << straight << QPointF(0, 0) << 0.0;
    QTest::newRow("the end point") << straight << QPointF(100, 0) << 1.0;
    QTest::newRow("beyond the end is not on it") << straight << QPointF(150, 0) << -1.0;
    QTest::newRow("beside the stroke is not on it") << straight << QPointF(25, 1) << -1.0;

    QPainterPath bent(QPointF(0, 0));
    bent.lineTo(100, 0);
    bent.lineTo(100, 100);
    // The stroke is 200 long and the point lies 100 + 50 along it: 150 / 200 = 0.75.
    QTest::newRow("on the second segment") << bent << QPointF(100, 50) << 0.75;

    QPainterPath curved(QPointF(0, 0));
    curved.cubicTo(10, 10, 20, 10, 30, 0);
    curved.lineTo(60, 0);
    // The point does lie on the final straight line, but the curve ahead of it makes the answer
    // -1.
    QTest::newRow("a curve before the point gives -1") << curved << QPointF(45, 0) << -1.0;
    QTest::newRow("an empty path gives -1") << QPainterPath() << QPointF(0, 0) << -1.0;
}

void TstInkStyle::percentAlongStroke()
{
    QFETCH(QPainterPath, path);
    QFETCH(QPointF, point);
    QFETCH(double, percent);
    QCOMPARE(percentAtPoint(path, point), percent);
}

QTEST_MAIN(TstInkStyle)
#include "tst_inkstyle.moc"
