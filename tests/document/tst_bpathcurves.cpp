/*
 * Checks how many points cubicBezierPoints() samples along a curve and where they lie. Each row
 * gives the end of a curve from the origin and the expected count, and the quadratic and cubic
 * overloads must agree on it.
 */
#include "document/bpathcurves.h"

#include <QtTest>

#include <limits>

class TstBPathCurves : public QObject
{
    Q_OBJECT

private slots:
    void samplesPerCurve_data();
    void samplesPerCurve();
};

void TstBPathCurves::samplesPerCurve_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<int>("points");
    // 100 / 2 + 1 = 51; the 40 units of height do not count.
    QTest::newRow("one point per two units of the larger extent") << QPointF(100, 40) << 51;
    QTest::newRow("a curve shorter than two units is its start") << QPointF(1.5, 0) << 1;
    QTest::newRow("a curve of millions of units keeps a bounded count") << QPointF(2e8, 0) << 1025;
    QTest::newRow("a curve beyond the int range keeps a bounded count") << QPointF(3e38, -3e38) << 1025;
    QTest::newRow("an end that is no number is the start alone")
        << QPointF(std::numeric_limits<double>::quiet_NaN(), 0) << 1;
}

void TstBPathCurves::samplesPerCurve()
{
    QFETCH(QPointF, end);
    QFETCH(int, points);
    const QPointF start(0, 0);
    const QPointF control(end.x() / 2, 50);
    const QList<QPointF> quadratic = cubicBezierPoints(start, control, end);
    const QList<QPointF> cubic = cubicBezierPoints(start, control, control, end);
    QCOMPARE(quadratic.size(), points);
    QCOMPARE(cubic.size(), points);
    QCOMPARE(quadratic.first(), start);
    if (points > 1) {
        // The tolerance grows with the curve: at 2e8 it is 0.2, since an absolute 1e-9 is finer
        // than doubles resolve there.
        const double scale = qMax(1.0, qAbs(end.x()));
        QVERIFY(qAbs(cubic.last().x() - end.x()) <= 1e-9 * scale &&
                qAbs(cubic.last().y() - end.y()) <= 1e-9 * scale);
    }
}

QTEST_MAIN(TstBPathCurves)
#include "tst_bpathcurves.moc"
