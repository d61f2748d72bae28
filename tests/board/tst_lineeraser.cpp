// The stroke cutter of the line eraser: which pieces of a path stay outside the square, and how
// the states of one drag are kept.
#include "board/lineeraser.h"
#include "document/bobject.h"
#include "document/bpathcurves.h"
#include "document/propertykeys.h"

#include <QtTest>

namespace {

// Needs at least one point, since the first one starts the path; each later point adds a straight
// segment.
QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// A piece as the points it passes, rounded to hundredths, so a row reads as its geometry.
QString pointsOf(const QPainterPath &piece)
{
    QStringList points;
    for (int i = 0; i < piece.elementCount(); ++i) {
        // Everything but a move is printed as L, so the text suits straight strokes; a curve's
        // control points would look like line ends.
        const QPainterPath::Element e = piece.elementAt(i);
        points.append(QStringLiteral("%1%2,%3")
                          .arg(e.isMoveTo() ? QStringLiteral("M") : QStringLiteral("L"))
                          .arg(qRound(e.x * 100) / 100.0)
                          .arg(qRound(e.y * 100) / 100.0));
    }
    return points.join(QLatin1Char(' '));
}

// Builds the map of one object state: either a deletion or an existing object whose path text is
// derived from its id. The temporary mark is added on top of either kind and stands for a piece
// made during the drag.
BProperties stateOf(const QString &id, bool deletion, bool temporary)
{
    BProperties map = deletion ? BObject::deleteObjectProperties(id, QStringLiteral("page.ab12"))
                               : BProperties{{Keys::ObjectId, id}, {Keys::Path, QStringLiteral("p") + id}};
    if (temporary)
        map.insert(Keys::TempObject, QStringLiteral("1"));
    return map;
}

// Writes a deletion as the id with a minus and any other state with a plus, in list order, so
// comparing the result also checks the order in which states are kept.
QStringList idsOf(const BPropertiesList &list)
{
    QStringList ids;
    for (const BProperties &map : list)
        ids.append(map.value(Keys::ObjectId) +
                   (map.value(Keys::DeleteObject) == QLatin1String("1") ? "-" : "+"));
    return ids;
}

} // namespace

// Tests the eraser without a board: paths and state maps go straight in, and the results are
// turned into short strings that the data rows can spell out.
class TstLineEraser : public QObject
{
    Q_OBJECT
private slots:
    void squareIsMovedAndResized();
    void erasePathKeepsWhatLiesOutside_data();
    void erasePathKeepsWhatLiesOutside();
    void statesOfOneDrag_data();
    void statesOfOneDrag();
};

void TstLineEraser::squareIsMovedAndResized()
{
    LineEraser eraser(40);
    QCOMPARE(eraser.rect, QRectF(0, 0, 40, 40));
    eraser.setTopLeft(QPointF(10, 20));
    // Resizing must keep the top left corner where the move put it, not the centre.
    eraser.setSize(16);
    QCOMPARE(eraser.rect, QRectF(10, 20, 16, 16));
    eraser.clear();
    QVERIFY(eraser.oldStates().isEmpty() && eraser.newStates().isEmpty());
}

void TstLineEraser::erasePathKeepsWhatLiesOutside_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("erased");
    // The square is (100, 100) to (140, 140) in every row.
    QTest::newRow("crossed in its middle leaves both sides")
        << polyline({{50, 120}, {200, 120}}) << QStringList{"M50,120 L100,120", "M140,120 L200,120"} << true;
    // Going from x 200 down to 50, the stroke meets the edge at 140 first. Pieces keep the
    // stroke's own direction.
    QTest::newRow("crossed backwards the entry is the nearer edge")
        << polyline({{200, 120}, {50, 120}}) << QStringList{"M200,120 L140,120", "M100,120 L50,120"} << true;
    QTest::newRow("ending inside stops on the edge")
        << polyline({{50, 120}, {120, 120}}) << QStringList{"M50,120 L100,120"} << true;
    QTest::newRow("starting inside begins on the edge")
        << polyline({{120, 120}, {200, 120}}) << QStringList{"M140,120 L200,120"} << true;
    // No pieces together with erased set: an empty result means the whole stroke went, not that it
    // was missed.
    QTest::newRow("wholly inside leaves nothing")
        << polyline({{110, 110}, {120, 130}, {130, 115}}) << QStringList{} << true;
    // The stroke's bounding box covers the square, yet neither segment touches it, so a test on
    // the box alone would be wrong here.
    QTest::newRow("passing by is kept whole")
        << polyline({{50, 50}, {200, 50}, {200, 200}}) << QStringList{"M50,50 L200,50 L200,200"} << false;
    QTest::newRow("points inside between outside segments")
        << polyline({{50, 120}, {110, 120}, {130, 120}, {200, 120}})
        << QStringList{"M50,120 L100,120", "M140,120 L200,120"} << true;
    // At x 100.2 the stroke is just inside the left edge. Its middle point lies in the square, so
    // the first segment is cut at y 100 and the second at y 140.
    QTest::newRow("a vertical stroke keeps both ends")
        << polyline({{100.2, 80}, {100.2, 120}, {100.2, 200}})
        << QStringList{"M100.2,80 L100.2,100", "M100.2,140 L100.2,200"} << true;
    // Only x 99.8 to 100 lies outside on the left, and both ends round to 100, so that bit is not
    // returned as a piece.
    QTest::newRow("a stub rounding to a point is dropped")
        << polyline({{99.8, 120}, {120, 120}, {160, 120}}) << QStringList{"M140,120 L160,120"} << true;
}

void TstLineEraser::erasePathKeepsWhatLiesOutside()
{
    QFETCH(QPainterPath, path);
    QFETCH(QStringList, pieces);
    QFETCH(bool, erased);
    LineEraser eraser(40);
    eraser.setTopLeft(QPointF(100, 100));
    // Starts as the opposite of the expected value, so the row passes only if erasePath really
    // writes the flag.
    bool wasErased = !erased;
    QStringList got;
    for (const QPainterPath &piece : eraser.erasePath(path, wasErased))
        got.append(pointsOf(piece));
    QCOMPARE(got, pieces);
    QCOMPARE(wasErased, erased);
}

void TstLineEraser::statesOfOneDrag_data()
{
    QTest::addColumn<BPropertiesList>("olds");
    QTest::addColumn<BPropertiesList>("news");
    QTest::addColumn<QStringList>("keptOld");
    QTest::addColumn<QStringList>("keptNew");
    QTest::newRow("the first old state of an object stays")
        << BPropertiesList{stateOf("a", false, false), stateOf("a", true, false)} << BPropertiesList{}
        << QStringList{"a+"} << QStringList{};
    QTest::newRow("the first new state of an object stays")
        << BPropertiesList{} << BPropertiesList{stateOf("a", true, false), stateOf("a", false, false)}
        << QStringList{} << QStringList{"a-"};
    // Piece n is created as temporary and later deleted, so its states vanish from both lists.
    // Piece m survives and keeps its deletion as old state and its creation as new state, while k
    // keeps its original and its deletion.
    QTest::newRow("a piece of this drag cut again leaves no trace")
        << BPropertiesList{stateOf("k", false, false), stateOf("n", true, true), stateOf("m", true, true)}
        << BPropertiesList{stateOf("n", false, true), stateOf("m", false, true), stateOf("k", true, false),
                           stateOf("n", true, false)}
        << QStringList{"k+", "m-"} << QStringList{"m+", "k-"};
    // Here k is not temporary, so the later deletion is ignored and does not cancel the state
    // already kept.
    QTest::newRow("a deletion after a kept state is dropped")
        << BPropertiesList{stateOf("k", false, false)}
        << BPropertiesList{stateOf("k", false, false), stateOf("k", true, false)} << QStringList{"k+"}
        << QStringList{"k+"};
}

void TstLineEraser::statesOfOneDrag()
{
    QFETCH(BPropertiesList, olds);
    QFETCH(BPropertiesList, news);
    QFETCH(QStringList, keptOld);
    QFETCH(QStringList, keptNew);
    LineEraser eraser(40);
    // All old states go in before the new ones, so dropping a piece such as n has to reach back
    // into the old list as well.
    for (const BProperties &map : olds)
        eraser.addOldState(map);
    for (const BProperties &map : news)
        eraser.addNewState(map);
    QCOMPARE(idsOf(eraser.oldStates()), keptOld);
    QCOMPARE(idsOf(eraser.newStates()), keptNew);
}

QTEST_MAIN(TstLineEraser)
#include "tst_lineeraser.moc"
