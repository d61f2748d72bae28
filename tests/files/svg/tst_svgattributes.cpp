#include "document/bpathcurves.h"
#include "files/svg/svgattributes.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"

#include <QtTest>

using namespace Svg;

class TstSvgAttributes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transformLists_data();
    void transformLists();
    void numbers_data();
    void numbers();
    void pointLists_data();
    void pointLists();
    void percentagesInGradientAttributes_data();
    void percentagesInGradientAttributes();
    void stopColours_data();
    void stopColours();
    void pathData_data();
    void pathData();
    void arcsEndWhereTheyShould();
    void pointsAndPathDataWritten_data();
    void pointsAndPathDataWritten();
    void numberLists();
    void cssNames();
};

void TstSvgAttributes::initTestCase()
{
    const QString problem = SvgTest::requestedLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstSvgAttributes::transformLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("mapped");
    QTest::newRow("rotated by 90 degrees, then moved")
        << "translate(10,20) rotate(90)" << QPointF(1, 0) << QPointF(10, 21);
    QTest::newRow("a matrix, then a move: both apply")
        << "matrix(1,0,0,1,5,5) translate(5,5)" << QPointF(0, 0) << QPointF(10, 10);
    QTest::newRow("a matrix replaces what came before")
        << "translate(10,20) matrix(1,0,0,1,5,5)" << QPointF(0, 0) << QPointF(5, 5);
    QTest::newRow("a scale of 0 counts as 1") << "scale(0,2)" << QPointF(3, 3) << QPointF(3, 6);
    QTest::newRow("a rotation by 0 about a point changes nothing")
        << "rotate(0,10,10)" << QPointF(3, 4) << QPointF(3, 4);
    QTest::newRow("a rotation about a point keeps that point")
        << "rotate(90,10,10)" << QPointF(10, 10) << QPointF(10, 10);
    QTest::newRow("a rotation about a point turns the others round it")
        << "rotate(90,10,10)" << QPointF(11, 10) << QPointF(10, 11);
    QTest::newRow("the second and third matrix numbers are m21 and m12")
        << "matrix(0,1,-1,0,0,0)" << QPointF(1, 0) << QPointF(0, -1);
    QTest::newRow("arguments separated by spaces read as 0")
        << "translate(10 20)" << QPointF(1, 1) << QPointF(1, 1);
    QTest::newRow("a translate of one number moves along x")
        << "translate(7)" << QPointF(1, 1) << QPointF(8, 1);
    QTest::newRow("a scale of one number scales both ways") << "scale(3)" << QPointF(1, 2) << QPointF(3, 6);
    QTest::newRow("a matrix of fewer than six numbers is left out")
        << "matrix(2,0,0,2)" << QPointF(1, 1) << QPointF(1, 1);
    QTest::newRow("unknown terms are left out")
        << "skewX(30) translate(1,1)" << QPointF(0, 0) << QPointF(1, 1);
    QTest::newRow("numbers that are not finite read as 0")
        << "translate(inf,nan) scale(1e999,2)" << QPointF(1, 1) << QPointF(0, 2);
}

void TstSvgAttributes::transformLists()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    QFETCH(QPointF, mapped);
    const QPointF result = parseTransformList(text).map(point);
    QVERIFY2(qAbs(result.x() - mapped.x()) < 1e-4 && qAbs(result.y() - mapped.y()) < 1e-4,
             qPrintable(QStringLiteral("(%1, %2)").arg(result.x()).arg(result.y())));
}

void TstSvgAttributes::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("a plain number") << "12.5" << 12.5f;
    QTest::newRow("a unit suffix reads as 0") << "100px" << 0.0f;
    QTest::newRow("millimetres read as 0") << "5mm" << 0.0f;
    QTest::newRow("a comma is no decimal mark") << "1,5" << 0.0f;
    QTest::newRow("infinity reads as 0") << "inf" << 0.0f;
    QTest::newRow("not-a-number reads as 0") << "nan" << 0.0f;
    QTest::newRow("a number beyond float reads as 0") << "1e999" << 0.0f;
    QTest::newRow("a number just beyond float reads as 0") << "-4e38" << 0.0f;
    QTest::newRow("an exponent") << "-2.5e2" << -250.0f;
}

void TstSvgAttributes::numbers()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(number(text), value);
}

void TstSvgAttributes::pointLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<int>("warnings");
    QTest::newRow("pairs separated by one space")
        << "10,20 30,40" << QVector<QPointF>{{10, 20}, {30, 40}} << 0;
    QTest::newRow("a double space gives one warning")
        << "10,20  30,40" << QVector<QPointF>{{10, 20}, {30, 40}} << 1;
    QTest::newRow("numbers without commas give no point") << "10 20 30 40" << QVector<QPointF>() << 4;
    QTest::newRow("leading and trailing space is trimmed")
        << "  1,2 3,4 " << QVector<QPointF>{{1, 2}, {3, 4}} << 0;
    QTest::newRow("a pair that is not finite reads as the origin")
        << "nan,inf 5,6" << QVector<QPointF>{{0, 0}, {5, 6}} << 0;
}

void TstSvgAttributes::pointLists()
{
    QFETCH(QString, text);
    QFETCH(QVector<QPointF>, points);
    QFETCH(int, warnings);
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, "Wrong data for putPointsFromString or bad seperators given");
    QVector<QPointF> read;
    putPointsFromString(read, text, QStringLiteral(" "), QStringLiteral(","));
    QCOMPARE(read, points);
}

void TstSvgAttributes::percentagesInGradientAttributes_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<float>("value");
    QTest::newRow("50% rounds to 1") << "cx=\"50%\"" << 1.0f;
    QTest::newRow("25% rounds to 0") << "cx=\"25%\"" << 0.0f;
    QTest::newRow("a plain number stays") << "cx=\"0.25\"" << 0.25f;
    QTest::newRow("an absent attribute gives the default") << "" << 0.5f;
    QTest::newRow("a huge percentage stays defined")
        << "cx=\"1e30%\"" << float(std::numeric_limits<int>::max());
}

void TstSvgAttributes::percentagesInGradientAttributes()
{
    QFETCH(QString, attribute);
    QFETCH(float, value);
    QXmlStreamReader reader(QStringLiteral("<radialGradient %1/>").arg(attribute));
    reader.readNextStartElement();
    QCOMPARE(readNumberAttribute(reader, QStringLiteral("cx"), 0.5f, 1), value);
}

void TstSvgAttributes::stopColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a short hexadecimal colour") << "#f00" << QColor(255, 0, 0);
    QTest::newRow("a colour name") << "blue" << QColor(0, 0, 255);
    QTest::newRow("the rgb form") << "rgb(255,0,0)" << QColor(255, 0, 0);
    QTest::newRow("the rgb form with spaces") << "rgb(10, 20, 30)" << QColor(10, 20, 30);
    QTest::newRow("percentages inside rgb read as 0") << "rgb(100%,0,50)" << QColor(0, 0, 50);
    QTest::newRow("an rgb form without its parts is no colour") << "rgb(1,2" << QColor();
}

void TstSvgAttributes::stopColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(parseSvgColor(text), colour);
}

void TstSvgAttributes::pathData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("elements"); // type x y per element: M, L, C (control points as c)
    QTest::newRow("absolute lines and a close") << "M10 20 L30 40 Z"
                                                << "M10,20 L30,40 L10,20";
    QTest::newRow("relative lines") << "m10,20 l5,5 h10 v-5"
                                    << "M10,20 L15,25 L25,25 L25,20";
    QTest::newRow("pairs after a move are lines") << "M0 0 10 0 10 10"
                                                  << "M0,0 L10,0 L10,10";
    QTest::newRow("pairs after a relative move are relative lines") << "m1 1 2 0 0 2"
                                                                    << "M1,1 L3,1 L3,3";
    QTest::newRow("numbers run together") << "M10-20L.5.5"
                                          << "M10,-20 L0.5,0.5";
    QTest::newRow("exponents") << "M1e1 2E-1"
                               << "M10,0.2";
    QTest::newRow("a cubic curve") << "M0 0 C0 10 10 10 10 0"
                                   << "M0,0 C0,10 c10,10 c10,0";
    QTest::newRow("a smooth curve reflects the last control point")
        << "M0 0 C0 10 10 10 10 0 S20 -10 20 0"
        << "M0,0 C0,10 c10,10 c10,0 C10,-10 c20,-10 c20,0";
    QTest::newRow("a smooth curve without a curve before starts at the point") << "M5 5 S10 10 20 5"
                                                                               << "M5,5 C5,5 c10,10 c20,5";
    QTest::newRow("a quadratic curve") << "M0 0 Q10 10 20 0"
                                       << "M0,0 C6.66667,6.66667 c13.3333,6.66667 c20,0";
    QTest::newRow("an unknown command ends the path") << "M0 0 L5 5 X 9 9 L1 1"
                                                      << "M0,0 L5,5";
    QTest::newRow("a missing number ends the path") << "M0 0 L5"
                                                    << "M0,0";
    QTest::newRow("numbers that are not finite read as 0") << "M1e999 5 L2 3"
                                                           << "M0,5 L2,3";
}

void TstSvgAttributes::pathData()
{
    QFETCH(QString, data);
    QFETCH(QString, elements);
    QPainterPath path;
    parsePathData(path, data);
    QStringList written;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const char kind = e.isMoveTo() ? 'M' : e.isLineTo() ? 'L' : e.isCurveTo() ? 'C' : 'c';
        written << QStringLiteral("%1%2,%3").arg(QLatin1Char(kind)).arg(e.x).arg(e.y);
    }
    QCOMPARE(written.join(QLatin1Char(' ')), elements);
}

void TstSvgAttributes::arcsEndWhereTheyShould()
{
    // A half circle of radius 10 from (0,0) to (20,0), and a radius too small for its end points.
    QPainterPath half;
    parsePathData(half, QStringLiteral("M0 0 A10 10 0 0 1 20 0"));
    QCOMPARE(half.currentPosition(), QPointF(20, 0));
    QCOMPARE(half.elementCount(), 1 + 2 * 3); // two quarter segments
    const QRectF bounds = half.boundingRect();
    QVERIFY2(qAbs(bounds.top() + 10) < 0.1, qPrintable(QString::number(bounds.top())));

    QPainterPath scaled;
    parsePathData(scaled, QStringLiteral("M0 0 a1 1 0 0 0 20 0"));
    QCOMPARE(scaled.currentPosition(), QPointF(20, 0));
    QVERIFY2(qAbs(scaled.boundingRect().bottom() - 10) < 0.1,
             qPrintable(QString::number(scaled.boundingRect().bottom())));

    QPainterPath flat;
    parsePathData(flat, QStringLiteral("M0 0 A0 5 0 0 1 20 0"));
    QCOMPARE(flat.elementCount(), 2); // no radius: a straight line
}

void TstSvgAttributes::pointsAndPathDataWritten_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("data");
    QPainterPath lines(QPointF(10, 20));
    lines.lineTo(30.5, 40);
    lines.moveTo(1, 2);
    lines.lineTo(3, 4);
    QTest::newRow("two subpaths in one list") << lines << "10,20 30.5,40 1,2 3,4"
                                              << "M10 20 L30.5 40 M1 2 L3 4";
    QPainterPath precise(QPointF(1234.5678, 0.000001));
    QTest::newRow("six significant figures") << precise << "1234.57,1e-06"
                                             << "M1234.57 1e-06";
}

void TstSvgAttributes::pointsAndPathDataWritten()
{
    QFETCH(QPainterPath, path);
    QFETCH(QString, points);
    QFETCH(QString, data);
    QString writtenPoints, writtenData;
    pathToPointsText(path, writtenPoints);
    pathToPathData(path, writtenData, true);
    QCOMPARE(writtenPoints, points);
    QCOMPARE(writtenData, data);

    // curves are written as the lines through their sample points, which read back as points
    QPainterPath curve(QPointF(0, 0));
    curve.cubicTo(0, 40, 40, 40, 40, 0);
    QString curvePoints, curveData;
    pathToPointsText(curve, curvePoints);
    pathToPathData(curve, curveData, true);
    QVERIFY(!curveData.contains(QLatin1Char('C')));
    QVector<QPointF> read;
    putPointsFromString(read, curvePoints, QStringLiteral(" "), QStringLiteral(","));
    QVERIFY(read.size() > 4);
    QCOMPARE(read.last(), QPointF(40, 0));
}

void TstSvgAttributes::numberLists()
{
    QString text = QStringLiteral("x=");
    writeNumberList({3, 3.5, 1.0 / 3}, text, QStringLiteral(","), 2);
    QCOMPARE(text, QStringLiteral("x=6,7,0.666667"));
}

void TstSvgAttributes::cssNames()
{
    QCOMPARE(svgToCssName(QStringLiteral(" start ")), QStringLiteral("left"));
    QCOMPARE(svgToCssName(QStringLiteral("end")), QStringLiteral("right"));
    QCOMPARE(svgToCssName(QStringLiteral(" center")), QStringLiteral(" center")); // not a key: as it was
}

QTEST_MAIN(TstSvgAttributes)
#include "tst_svgattributes.moc"
