// The move-pattern recogniser: strokes cut into the eight screen directions and matched against
// its table of shape patterns.
#include "isolatedfolders.h"

#include "document/bpathcurves.h"
#include "document/toolselection.h"
#include "recognition/shapes/shaperecognition.h"

#include <QTest>

namespace {

using R = ShapeRecognition;
using T = ToolSelection;

// The list must hold at least one corner, since first() is taken without a check. A single corner
// gives a path with only a move-to.
QPainterPath through(const QList<QPointF> &corners)
{
    QPainterPath path(corners.first());
    for (int i = 1; i < corners.size(); ++i)
        path.lineTo(corners.at(i));
    return path;
}

} // namespace

// QtTest passes the move and opposite columns through QVariant, which needs the enum declared as a
// metatype.
Q_DECLARE_METATYPE(ShapeRecognition::MoveType)

class TstShapeRecognition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void detect_data();
    void detect();
    void aRecognisedShapeHasAClosedPolygon();
    void moveNamesAndOpposites_data();
    void moveNamesAndOpposites();
    void repeatedMovesAreRemoved();
};

void TstShapeRecognition::detect_data()
{
    QTest::addColumn<QPainterPath>("stroke");
    QTest::addColumn<int>("shape");
    // The log line shows how the answer was found: no moves, an exact pattern, or the nearest
    // pattern by score. The shape alone cannot show it, because the right-then-down stroke and the
    // straight one both give T_LINE_LINE by different ways.
    QTest::addColumn<QString>("logLine");
    // The stroke goes 2 across and 1 down, a length of about 2.24 against the limit of about 3.16.
    QTest::newRow("a stroke shorter than the square root of 10 has no moves")
        << through({{10, 10}, {12, 11}}) << 0 << "Empty moves!";
    QTest::newRow("20 pixels to the right leave the move pending")
        << through({{10, 10}, {30, 10}}) << 0 << "Empty moves!";
    // Screen y grows downwards, so the side from y 10 to y 130 is the move down. The next row
    // starts at the opposite corner and runs the same way round, which must match as well.
    QTest::newRow("a rectangle drawn right, down, left, up")
        << through({{10, 10}, {210, 10}, {210, 130}, {10, 130}, {10, 10}}) << int(T::T_SHAPE_RECTANGLE)
        << "Found pattern";
    QTest::newRow("a rectangle drawn up, left, down, right")
        << through({{210, 130}, {210, 10}, {10, 10}, {10, 130}, {210, 130}}) << int(T::T_SHAPE_RECTANGLE)
        << "Found pattern";
    QTest::newRow("right then down matches the downward line row")
        << through({{10, 10}, {90, 10}, {90, 90}}) << int(T::T_LINE_LINE) << "Found pattern";
    // The score once went only to patterns more than two moves longer than the stroke's: a
    // straight stroke scored as the rectangle.
    QTest::newRow("a straight 100-pixel stroke to the right is a line")
        << through({{10, 10}, {110, 10}}) << int(T::T_LINE_LINE) << "By probability Current pattern:";
}

void TstShapeRecognition::detect()
{
    QFETCH(QPainterPath, stroke);
    QFETCH(int, shape);
    QFETCH(QString, logLine);
    // The capture has to be in place before detect() runs, as it can only hold messages logged
    // while it exists.
    MessageCapture log;
    R recognition;
    QCOMPARE(recognition.detect(stroke), shape);
    // If the line is missing, the whole captured log is printed, so the failure shows which way
    // detect() took instead.
    QVERIFY2(log.contains(logLine), qPrintable(log.messages().join(QLatin1Char('\n'))));
    // A line of one move has a polygon of one point.
    QCOMPARE(recognition.shapePath().elementCount() > 0, shape != 0);
}

void TstShapeRecognition::aRecognisedShapeHasAClosedPolygon()
{
    R recognition;
    QCOMPARE(recognition.detect(through({{10, 10}, {210, 10}, {210, 130}, {10, 130}, {10, 10}})),
             int(T::T_SHAPE_RECTANGLE));
    const QPainterPath polygon = recognition.shapePath();
    // Four moves give five elements: one point for each move and a last one that returns to the
    // first.
    QCOMPARE(polygon.elementCount(), recognition.moves().size() + 1);
    QCOMPARE(QPointF(polygon.elementAt(polygon.elementCount() - 1)), QPointF(polygon.elementAt(0)));
    // Every name is followed by a space, the last one too, so the text ends in a blank.
    QCOMPARE(recognition.patternText(), QStringLiteral("M_RIGHT M_DOWN M_LEFT M_UP "));
}

void TstShapeRecognition::moveNamesAndOpposites_data()
{
    QTest::addColumn<R::MoveType>("move");
    QTest::addColumn<QString>("name");
    QTest::addColumn<R::MoveType>("opposite");
    QTest::newRow("up") << R::M_UP << "M_UP" << R::M_DOWN;
    QTest::newRow("left") << R::M_LEFT << "M_LEFT" << R::M_RIGHT;
    QTest::newRow("up left") << R::M_UP_LEFT << "M_UP_LEFT" << R::M_DOWN_RIGHT;
    QTest::newRow("down left") << R::M_DOWN_LEFT << "M_DOWN_LEFT" << R::M_UP_RIGHT;
    // M_INVALID is its own opposite, and a value outside the enum falls back to it. Callers need
    // no check before asking, but must expect M_INVALID back.
    QTest::newRow("invalid has no opposite") << R::M_INVALID << "M_INVALID" << R::M_INVALID;
    QTest::newRow("outside the enum has no name") << R::MoveType(9) << QString() << R::M_INVALID;
}

void TstShapeRecognition::moveNamesAndOpposites()
{
    QFETCH(R::MoveType, move);
    QFETCH(QString, name);
    QFETCH(R::MoveType, opposite);
    QCOMPARE(R::moveName(move), name);
    QCOMPARE(R::opposite(move), opposite);
}

void TstShapeRecognition::repeatedMovesAreRemoved()
{
    // Only neighbours are merged: the second M_UP goes, while the one after M_LEFT stays, because
    // it is a new move.
    QCOMPARE(R::removesDuplicatedMoves({R::M_UP, R::M_UP, R::M_LEFT, R::M_UP}),
             (QList<R::MoveType>{R::M_UP, R::M_LEFT, R::M_UP}));
    QCOMPARE(R::removesDuplicatedMoves({}), QList<R::MoveType>());
    // Dropping the diagonal leaves up, up, left, and the two ups that now touch are merged to give
    // up, left. The pattern carries no points at all, so the points list may be shorter than the
    // moves.
    const R::Pattern straight =
        R::simplifyMovesType(R::Pattern{0, {R::M_UP, R::M_UP_LEFT, R::M_UP, R::M_LEFT}, {}});
    QCOMPARE(straight.moves, (QList<R::MoveType>{R::M_UP, R::M_LEFT}));
    // The opposite filter: the straight move goes and the diagonals stay. A dropped move takes its
    // point with it, here (0, 0), so that moves and points still match by position.
    const R::Pattern diagonal = R::simplifyMovesDiagonalType(
        R::Pattern{0, {R::M_UP, R::M_UP_LEFT, R::M_DOWN_LEFT}, {{0, 0}, {1, 1}, {2, 2}}});
    QCOMPARE(diagonal.moves, (QList<R::MoveType>{R::M_UP_LEFT, R::M_DOWN_LEFT}));
    QCOMPARE(diagonal.points, (QList<QPointF>{{1, 1}, {2, 2}}));
}

QTEST_MAIN(TstShapeRecognition)
#include "tst_shaperecognition.moc"
