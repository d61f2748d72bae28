/*
 * Checks the functions that turn SVG attribute text into transforms, numbers, points, colours and
 * paths, and the ones that write such text. Most tests come in pairs: the function whose name ends
 * in _data fills a table, and QtTest runs its partner once for each row, which fetches the columns
 * by name and compares. No document or codec takes part, so a failure here points at the text
 * functions themselves. A locale check runs first, because many rows hold decimal points that a
 * comma locale could upset.
 */
#include "document/bpathcurves.h"
#include "files/svg/svgattributes.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"

#include <QtTest>

using namespace Svg;

// Column names and types in a _data function must match the QFETCH lines of its partner; a
// mismatch shows at run time, not when compiling. The class has no fields, so no test relies on
// what another left behind.
class TstSvgAttributes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transformLists_data();
    void transformLists();
    void transformTermsReadBack_data();
    void transformTermsReadBack();
    void truncation_data();
    void truncation();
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
    void arcFlags_data();
    void arcFlags();
    void pointsAndPathDataWritten_data();
    void pointsAndPathDataWritten();
    void numberLists();
    void cssNames();
};

// QtTest runs this before the tests and skips them when it fails, so a run that asks for a comma
// locale and does not get it cannot pass.
void TstSvgAttributes::initTestCase()
{
    const QString problem = SvgTest::requestedLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Each row gives a list, the reading to use, a point and where it must land. The rightmost entry
// acts on the point first: in the first row rotate(90) takes (1,0) to (0,1), and translate(10,20)
// then takes that to (10,21).
void TstSvgAttributes::transformLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("transposed");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("mapped");
    QTest::newRow("rotated by 90 degrees, then moved")
        << "translate(10,20) rotate(90)" << false << QPointF(1, 0) << QPointF(10, 21);
    QTest::newRow("a matrix, then a move: both apply")
        << "matrix(1,0,0,1,5,5) translate(5,5)" << false << QPointF(0, 0) << QPointF(10, 10);
    QTest::newRow("a matrix after a move applies inside it")
        << "translate(10,20) matrix(1,0,0,1,5,5)" << false << QPointF(0, 0) << QPointF(15, 25);
    QTest::newRow("the rightmost entry applies first")
        << "scale(2) translate(1,0)" << false << QPointF(0, 0) << QPointF(2, 0);
    QTest::newRow("a scale of 0 counts as 1") << "scale(0,2)" << false << QPointF(3, 3) << QPointF(3, 6);
    QTest::newRow("a rotation by 0 about a point changes nothing")
        << "rotate(0,10,10)" << false << QPointF(3, 4) << QPointF(3, 4);
    QTest::newRow("a rotation about a point keeps that point")
        << "rotate(90,10,10)" << false << QPointF(10, 10) << QPointF(10, 10);
    // Turning about (10,10) means taking the centre off, turning and adding it back: (11,10) has
    // the offset (1,0), which becomes (0,1) and lands on (10,11).
    QTest::newRow("a rotation about a point turns the others round it")
        << "rotate(90,10,10)" << false << QPointF(11, 10) << QPointF(10, 11);
    // The new x is a*x + c*y + e and the new y is b*x + d*y + f, so with b = 1 and c = -1 the
    // point (1,0) lands on (0,1). With b and c exchanged, as in the next row, it lands on (0,-1).
    QTest::newRow("the matrix numbers are a, b, c, d, e and f")
        << "matrix(0,1,-1,0,0,0)" << false << QPointF(1, 0) << QPointF(0, 1);
    QTest::newRow("the older form has the second and third matrix numbers exchanged")
        << "matrix(0,1,-1,0,0,0)" << true << QPointF(1, 0) << QPointF(0, -1);
    QTest::newRow("the older form reads the other terms alike")
        << "translate(10,20) rotate(90)" << true << QPointF(1, 0) << QPointF(10, 21);
    QTest::newRow("arguments separated by spaces")
        << "translate(10 20)" << false << QPointF(1, 1) << QPointF(11, 21);
    QTest::newRow("commas and spaces mixed, entries without a space between")
        << "translate(10, 20)scale(2)" << false << QPointF(1, 1) << QPointF(12, 22);
    QTest::newRow("entries separated by a comma")
        << "translate(10,20), scale(2)" << false << QPointF(1, 1) << QPointF(12, 22);
    // A sign or a second decimal point can end a number just as a comma can: further down, .5.25
    // is 0.5 and 0.25, and 1e1-2E-1 is 10 and -0.2, where the minus after the E belongs to the
    // exponent.
    QTest::newRow("numbers separated only by their signs")
        << "translate(-384.57-499.8)" << false << QPointF(0, 0) << QPointF(-384.57, -499.8);
    QTest::newRow("a matrix of numbers separated only by their signs")
        << "matrix(0-1-1 0 0 0)" << false << QPointF(1, 0) << QPointF(0, -1);
    QTest::newRow("numbers separated only by a second point")
        << "translate(.5.25)" << false << QPointF(0, 0) << QPointF(0.5, 0.25);
    QTest::newRow("numbers with exponents and signs together")
        << "translate(1e1-2E-1)" << false << QPointF(0, 0) << QPointF(10, -0.2);
    QTest::newRow("a translate of one number moves along x")
        << "translate(7)" << false << QPointF(1, 1) << QPointF(8, 1);
    QTest::newRow("a scale of one number scales both ways")
        << "scale(3)" << false << QPointF(1, 2) << QPointF(3, 6);
    // Four numbers are too few for a matrix, so the term has no effect and (1,1) stays where it
    // is; a scale by 2 would give (2,2).
    QTest::newRow("a matrix of fewer than six numbers is left out")
        << "matrix(2,0,0,2)" << false << QPointF(1, 1) << QPointF(1, 1);
    QTest::newRow("a skew along x") << "skewX(45)" << false << QPointF(0, 1) << QPointF(1, 1);
    QTest::newRow("a skew along y") << "skewY(45)" << false << QPointF(1, 0) << QPointF(1, 1);
    QTest::newRow("unknown terms are left out")
        << "wobble(30) translate(1,1)" << false << QPointF(0, 0) << QPointF(1, 1);
    QTest::newRow("numbers that are not finite read as 0")
        << "translate(inf,nan) scale(1e999,2)" << false << QPointF(1, 1) << QPointF(0, 2);
}

void TstSvgAttributes::transformLists()
{
    QFETCH(QString, text);
    QFETCH(bool, transposed);
    QFETCH(QPointF, point);
    QFETCH(QPointF, mapped);
    // The tolerance covers rounding in the angle terms, such as the tangent of 45 degrees.
    const QPointF result = parseTransformList(text, transposed).map(point);
    QVERIFY2(qAbs(result.x() - mapped.x()) < 1e-4 && qAbs(result.y() - mapped.y()) < 1e-4,
             qPrintable(QStringLiteral("(%1, %2)").arg(result.x()).arg(result.y())));
}

// The rows cover transforms that come out as separate terms, and one that has to stay a matrix. In
// that last row the determinant is 1*4 - 2*2 = 0, so the whole plane collapses onto a line.
void TstSvgAttributes::transformTermsReadBack_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("asMatrix");
    QTest::newRow("the identity writes nothing") << QTransform() << false;
    QTest::newRow("a move") << QTransform::fromTranslate(12.5, -3) << false;
    // Calls on a QTransform act on a point in reverse order: it is moved by (-40,-30), turned,
    // then moved back, so (40,30) stays in place.
    QTest::newRow("a turn about a point")
        << QTransform().translate(40, 30).rotate(33).translate(-40, -30) << false;
    QTest::newRow("a mirror and a scale") << QTransform::fromScale(-2, 0.5) << false;
    QTest::newRow("a turned shear") << QTransform(1, 0.4, 0.7, 1.2, 5, 6) << false;
    QTest::newRow("an upside-down turn with a shear") << QTransform(-0.3, -1.1, 0.9, -0.2, -8, 100) << false;
    QTest::newRow("a transform that flattens the plane stays a matrix")
        << QTransform(1, 2, 2, 4, 0, 0) << true;
}

void TstSvgAttributes::transformTermsReadBack()
{
    QFETCH(QTransform, transform);
    QFETCH(bool, asMatrix);
    const QString terms = transformTerms(transform);
    // Empty text has to mean the identity and nothing else, or a transform would be lost in
    // writing.
    QCOMPARE(terms.isEmpty(), transform.isIdentity());
    QCOMPARE(terms.contains(QLatin1String("matrix")), asMatrix);
    // read either way round: the terms mean the same to the older reading
    for (const bool transposed : {false, true}) {
        // The older reading exchanges two of the matrix numbers, so a written matrix is checked in
        // the plain reading alone.
        if (asMatrix && transposed)
            continue;
        const QTransform read = parseTransformList(terms, transposed);
        // Three points that are not on one line settle an affine map, and the fourth is a further
        // check. At a distance of 100 the limit of 1e-2 lets a single factor be off by about 1e-4.
        for (const QPointF &point : {QPointF(0, 0), QPointF(100, 0), QPointF(0, 100), QPointF(-50, 70)}) {
            const QPointF expected = transform.map(point), actual = read.map(point);
            QVERIFY2(QLineF(expected, actual).length() < 1e-2,
                     qPrintable(QStringLiteral("%1: (%2, %3) for (%4, %5)")
                                    .arg(terms)
                                    .arg(actual.x())
                                    .arg(actual.y())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
    }
}

// Plain cutting would turn 339.9999999, a rounding leftover of 340, into 339, so values a hair
// from a whole number go to it, while 50.7 still becomes 50. Huge values and NaN need an answer of
// their own, since C++ leaves the conversion of a double outside the int range undefined.
void TstSvgAttributes::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    QTest::newRow("a fraction is cut off") << 50.7 << 50;
    QTest::newRow("toward zero below zero") << -2.5 << -2;
    QTest::newRow("a hair below a whole number is that number") << 339.9999999 << 340;
    QTest::newRow("a hair above a negative whole number is that number") << -4.9999999 << -5;
    QTest::newRow("beyond the int range is its end") << 1e30 << std::numeric_limits<int>::max();
    QTest::newRow("not a number is 0") << std::nan("") << 0;
}

void TstSvgAttributes::truncation()
{
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(truncated(value), whole);
}

// Lengths come out in pixels at 96 to the inch: 12pt is 12 / 72 * 96 = 16, a pica is 12 points and
// so 16 too, and 1.5in is 144. Text that gives no usable number reads as 0, which a caller cannot
// tell from a real 0.
void TstSvgAttributes::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("a plain number") << "12.5" << 12.5f;
    QTest::newRow("a length in pixels") << "100px" << 100.0f;
    QTest::newRow("points at 96 pixels an inch") << "12pt" << 16.0f;
    QTest::newRow("picas") << "1pc" << 16.0f;
    QTest::newRow("an inch") << "1.5in" << 144.0f;
    QTest::newRow("centimetres") << "2.54cm" << 96.0f;
    QTest::newRow("millimetres") << "5mm" << float(5 / 25.4 * 96);
    QTest::newRow("a unit relative to the font reads as 0") << "5em" << 0.0f;
    QTest::newRow("an unknown suffix reads as 0") << "100qq" << 0.0f;
    QTest::newRow("a unit without a number reads as 0") << "px" << 0.0f;
    // This must hold in a comma locale too; 1.5 would show that the parser follows the locale.
    QTest::newRow("a comma is no decimal mark") << "1,5" << 0.0f;
    QTest::newRow("infinity reads as 0") << "inf" << 0.0f;
    QTest::newRow("not-a-number reads as 0") << "nan" << 0.0f;
    QTest::newRow("a number beyond float reads as 0") << "1e999" << 0.0f;
    // A float ends near 3.4e38, so -4e38 is a valid double that no longer fits once narrowed.
    QTest::newRow("a number just beyond float reads as 0") << "-4e38" << 0.0f;
    QTest::newRow("an exponent") << "-2.5e2" << -250.0f;
}

void TstSvgAttributes::numbers()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(number(text), value);
}

// The warnings column counts the pieces that hold no pair. A double space leaves one empty piece
// between its two spaces, and 10 20 30 40 splits into four pieces without a comma, hence four
// warnings.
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
    // Each call takes up one warning, and an announced warning that does not arrive fails the row.
    // The text has to match letter for letter.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, "Wrong data for putPointsFromString or bad seperators given");
    QVector<QPointF> read;
    putPointsFromString(read, text, QStringLiteral(" "), QStringLiteral(","));
    QCOMPARE(read, points);
}

// 1e30% is 1e28, well inside a float, while 1e999% is beyond even a double and reads as 0. The 25%
// row differs from the default of 0.5, so it shows that the attribute itself was read.
void TstSvgAttributes::percentagesInGradientAttributes_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<float>("value");
    QTest::newRow("50% is a half") << "cx=\"50%\"" << 0.5f;
    QTest::newRow("25% is a quarter") << "cx=\"25%\"" << 0.25f;
    QTest::newRow("a plain number stays") << "cx=\"0.25\"" << 0.25f;
    QTest::newRow("an absent attribute gives the default") << "" << 0.5f;
    QTest::newRow("a huge percentage stays finite") << "cx=\"1e30%\"" << 1e28f;
    QTest::newRow("a percentage beyond float reads as 0") << "cx=\"1e999%\"" << 0.0f;
}

void TstSvgAttributes::percentagesInGradientAttributes()
{
    QFETCH(QString, attribute);
    QFETCH(float, value);
    QXmlStreamReader reader(QStringLiteral("<radialGradient %1/>").arg(attribute));
    reader.readNextStartElement();
    QCOMPARE(readNumberAttribute(reader, QStringLiteral("cx"), 0.5f, 1), value);
}

// Percentages are taken of 255 and rounded to the nearest whole number: 13.73% is 35.01 and gives
// 35, 50% is 127.5 and gives 128. An invalid QColor marks text that is no colour, which keeps it
// apart from black.
void TstSvgAttributes::stopColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a short hexadecimal colour") << "#f00" << QColor(255, 0, 0);
    QTest::newRow("a colour name") << "blue" << QColor(0, 0, 255);
    QTest::newRow("the rgb form") << "rgb(255,0,0)" << QColor(255, 0, 0);
    QTest::newRow("the rgb form with spaces") << "rgb(10, 20, 30)" << QColor(10, 20, 30);
    QTest::newRow("percentages inside rgb are shares of 255") << "rgb(100%,0,50)" << QColor(255, 0, 50);
    QTest::newRow("percentages with decimals") << "rgb(13.73%, 50%, 0%)" << QColor(35, 128, 0);
    QTest::newRow("numbers with decimals are rounded") << "rgb(10.6,0,0)" << QColor(11, 0, 0);
    QTest::newRow("an rgb form without its parts is no colour") << "rgb(1,2" << QColor();
}

void TstSvgAttributes::stopColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(parseSvgColor(text), colour);
}

// Relative commands add to the current point: after m10,20 l5,5 it is (15,25), h10 takes it to
// (25,25) and v-5 to (25,20). A command that cannot be read ends the path but keeps what came
// before it.
void TstSvgAttributes::pathData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("elements"); // type x y per element: M, L, C (control points as c)
    // The Z shows up as a line back to the start, since QPainterPath closes an open subpath by
    // adding one.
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
    // The new first control point is the last one mirrored in the current point: (10,10) mirrored
    // in (10,0) gives (10,-10).
    QTest::newRow("a smooth curve reflects the last control point")
        << "M0 0 C0 10 10 10 10 0 S20 -10 20 0"
        << "M0,0 C0,10 c10,10 c10,0 C10,-10 c20,-10 c20,0";
    QTest::newRow("a smooth curve without a curve before starts at the point") << "M5 5 S10 10 20 5"
                                                                               << "M5,5 C5,5 c10,10 c20,5";
    // A quadratic curve becomes a cubic whose control points lie two thirds of the way from each
    // end to the single one: from (0,0) towards (10,10) that is (6.67,6.67), and from (20,0) it is
    // (13.33,6.67).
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
        // QPainterPath stores a cubic as three elements: the first control point is the curve
        // element, written C, while the second control point and the end point are data elements,
        // written c.
        const char kind = e.isMoveTo() ? 'M' : e.isLineTo() ? 'L' : e.isCurveTo() ? 'C' : 'c';
        // A double given to arg() for a plain %1 is written with six significant digits and a
        // decimal point in any locale, hence 6.66667 in the rows.
        written << QStringLiteral("%1%2,%3").arg(QLatin1Char(kind)).arg(e.x).arg(e.y);
    }
    QCOMPARE(written.join(QLatin1Char(' ')), elements);
}

void TstSvgAttributes::arcsEndWhereTheyShould()
{
    // A half circle of radius 10 from (0,0) to (20,0), and a radius too small for its end points.
    QPainterPath half;
    // With y growing downward, sweep flag 1 takes the arc over the top, so the half circle about
    // (10,0) reaches y = -10.
    parsePathData(half, QStringLiteral("M0 0 A10 10 0 0 1 20 0"));
    QCOMPARE(half.currentPosition(), QPointF(20, 0));
    QCOMPARE(half.elementCount(), 1 + 2 * 3); // two quarter segments
    const QRectF bounds = half.boundingRect();
    QVERIFY2(qAbs(bounds.top() + 10) < 0.1, qPrintable(QString::number(bounds.top())));

    QPainterPath scaled;
    // The ends are 20 apart, so a radius of 1 cannot span them and is scaled up to 10. Sweep flag
    // 0 takes this arc below, to y = 10.
    parsePathData(scaled, QStringLiteral("M0 0 a1 1 0 0 0 20 0"));
    QCOMPARE(scaled.currentPosition(), QPointF(20, 0));
    QVERIFY2(qAbs(scaled.boundingRect().bottom() - 10) < 0.1,
             qPrintable(QString::number(scaled.boundingRect().bottom())));

    QPainterPath flat;
    parsePathData(flat, QStringLiteral("M0 0 A0 5 0 0 1 20 0"));
    QCOMPARE(flat.elementCount(), 2); // no radius: a straight line
}

// A flag is a single character, so nothing has to part it from what follows: 0160 0 reads as flag
// 0, flag 1, x = 60 and y = 0. Taken as one number, 0160 would leave the arc short of arguments.
void TstSvgAttributes::arcFlags_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<qreal>("top"); // the highest point the path reaches
    QTest::newRow("flags run together with the end point")
        << "M0 0 a30 30 0 0160 0" << QPointF(60, 0) << qreal(-30);
    QTest::newRow("both flags and the end run together") << "M0 0 a1 1 0 011 1" << QPointF(1, 1) << qreal(0);
    QTest::newRow("flags separated by commas") << "M0,0 A1,1,0,1,0,5,5" << QPointF(5, 5) << qreal(0);
    QTest::newRow("a command after a compact arc is read")
        << "M0 0 a10 10 0 0120 0 L20 40" << QPointF(20, 40) << qreal(-10);
    // Two circles of radius 10 pass through both ends. The long way clockwise goes round (10,0)
    // and reaches y = -10, while the short way, round (0,10), would not rise above 0.
    QTest::newRow("the large-arc flag takes the long way round")
        << "M0 0 A10 10 0 1 1 10 10" << QPointF(10, 10) << qreal(-10);
    QTest::newRow("a flag other than 0 or 1 ends the path")
        << "M0 0 L5 0 A10 10 0 2 1 20 0" << QPointF(5, 0) << qreal(0);
}

void TstSvgAttributes::arcFlags()
{
    QFETCH(QString, data);
    QFETCH(QPointF, end);
    QFETCH(qreal, top);
    QPainterPath path;
    parsePathData(path, data);
    QVERIFY2(QLineF(path.currentPosition(), end).length() < 1e-3,
             qPrintable(QStringLiteral("ends at (%1, %2)")
                            .arg(path.currentPosition().x())
                            .arg(path.currentPosition().y())));
    QVERIFY2(qAbs(path.boundingRect().top() - top) < 0.1,
             qPrintable(QString::number(path.boundingRect().top())));
}

// The points form is one flat list, so the break between subpaths is lost in it, while path data
// keeps the break as a second M.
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
    // Four points define the curve, so reading back more than four shows that samples along it
    // were written and not its control points.
    QVERIFY(read.size() > 4);
    QCOMPARE(read.last(), QPointF(40, 0));
}

void TstSvgAttributes::numberLists()
{
    QString text = QStringLiteral("x=");
    // Appends to the text already there and multiplies each number by the last argument: 3, 3.5
    // and 1/3 times 2 give 6, 7 and 0.666667, with no separator ahead of the first.
    writeNumberList({3, 3.5, 1.0 / 3}, text, QStringLiteral(","), 2);
    QCOMPARE(text, QStringLiteral("x=6,7,0.666667"));
}

// Blanks are ignored for the lookup alone: a hit gives the mapped name, while a miss gives the
// text back with its blanks.
void TstSvgAttributes::cssNames()
{
    QCOMPARE(svgToCssName(QStringLiteral(" start ")), QStringLiteral("left"));
    QCOMPARE(svgToCssName(QStringLiteral("end")), QStringLiteral("right"));
    QCOMPARE(svgToCssName(QStringLiteral(" center")), QStringLiteral(" center")); // not a key: as it was
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TstSvgAttributes)
#include "tst_svgattributes.moc"
