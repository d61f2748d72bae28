/*
 * Reduces a stroke to a short list of directions and looks that list up in a small table. detect()
 * drives it: sampleStroke() fills m_sampledPath, extractMoves() classifies the steps between
 * samples and lets addMove() filter them into m_moves, and strokePattern() turns the moves into a
 * Pattern. findPattern() then looks for an exact row, and findPatternByProbability() scores the
 * rows only when there is none. The steps pass their results through members, so their order is
 * fixed, and the getters describe the latest stroke.
 */
#include "recognition/shapes/shaperecognition.h"

#include "document/toolselection.h"

#include <QDebug>
#include <QMetaEnum>

namespace {

// Segments shorter than this on an axis do not move along it.
constexpr double DeadZone = 5.0;
// Moves the patterns may differ by and still be compared by score.
constexpr int SizeTolerance = 2;

} // namespace

ShapeRecognition::ShapeRecognition(QObject *parent) : QObject(parent)
{
    initPatterns();
}

// Row order matters: findPattern() returns the first row that fits, and findPatternByProbability()
// keeps the earlier of two rows with equal scores. The order of moves inside a row does not, as
// both lookups only test for membership.
void ShapeRecognition::initPatterns()
{
    const auto row = [this](int shape, const QList<MoveType> &moves) {
        m_patterns << Pattern{shape, moves, {}};
    };
    row(ToolSelection::T_SHAPE_RECTANGLE, {M_DOWN, M_RIGHT, M_UP, M_LEFT});
    row(ToolSelection::T_SHAPE_TRIANGLE, {M_DOWN_LEFT, M_RIGHT, M_UP_LEFT});
    row(ToolSelection::T_SHAPE_ELLIPSE,
        {M_LEFT, M_DOWN_LEFT, M_DOWN, M_DOWN_RIGHT, M_RIGHT, M_UP_RIGHT, M_UP, M_UP_LEFT});
    row(ToolSelection::T_SHAPE_TRIANGLE, {M_DOWN, M_UP_RIGHT, M_UP_LEFT});
    row(ToolSelection::T_SHAPE_RIGHT_TRIANGLE, {M_DOWN, M_RIGHT, M_UP_LEFT});
    row(ToolSelection::T_SHAPE_PARALLELOGRAM, {M_DOWN_LEFT, M_RIGHT, M_UP_RIGHT, M_LEFT});
    row(ToolSelection::T_SHAPE_TRAPEZOIDAL, {M_DOWN_LEFT, M_RIGHT, M_UP_LEFT, M_LEFT});
    row(ToolSelection::T_SHAPE_PENTAGON, {M_DOWN_LEFT, M_DOWN_RIGHT, M_RIGHT, M_UP_RIGHT, M_UP_LEFT});
    row(ToolSelection::T_SHAPE_HEXAGON, {M_DOWN_LEFT, M_DOWN_RIGHT, M_RIGHT, M_UP_RIGHT, M_UP_LEFT, M_LEFT});
    // The doubled move lets a line win for a one-move stroke: {M_DOWN} scores 2 against {M_DOWN,
    // M_DOWN} but 1 against a triangle row holding M_DOWN once. It also makes a two-move stroke
    // such as down, right an exact match for a line row, since both entries of that row are found
    // in it.
    for (const MoveType move :
         {M_DOWN, M_DOWN_LEFT, M_DOWN_RIGHT, M_UP, M_LEFT, M_RIGHT, M_UP_LEFT, M_UP_RIGHT})
        row(ToolSelection::T_LINE_LINE, {move, move});
}

int ShapeRecognition::detect(const QPainterPath &stroke)
{
    m_moves.clear();
    m_shapePath = QPainterPath();
    sampleStroke(stroke);
    extractMoves();
    if (m_moves.isEmpty()) {
        qDebug() << "Empty moves!";
        return 0;
    }
    // Collapse repeats: a long run in one direction is one move.
    QList<Move> kept;
    // The first move of a run is kept, so its point becomes the polygon corner. Down, down, right,
    // right, up becomes down, right, up with three corners.
    for (const Move &move : qAsConst(m_moves)) {
        if (kept.isEmpty() || kept.last().type != move.type)
            kept << move;
    }
    m_moves = kept;
    const Pattern pattern = strokePattern();

    int shape = 0;
    if (const Pattern *exact = findPattern(pattern))
        shape = exact->shape;
    else
        shape = findPatternByProbability(pattern);
    if (shape == 0) {
        qDebug() << "Shape not detected";
        return 0;
    }
    // first() needs a non-empty list; the early return on empty m_moves guarantees it, as
    // strokePattern() adds one point per move.
    m_shapePath.moveTo(pattern.points.first());
    for (int i = 1; i < pattern.points.size(); ++i)
        m_shapePath.lineTo(pattern.points.at(i));
    m_shapePath.lineTo(pattern.points.first());
    return shape;
}

// Walks the stroke by fractions of its length. A length of 200 gives a step of 0.05, so a point
// every 10 units; only lengths up to about 3.2 keep the step of one unit. The end point is not
// added separately: at length 205 the last sample lies at 200.
void ShapeRecognition::sampleStroke(const QPainterPath &stroke)
{
    m_sampledPath = QPainterPath();
    const double length = stroke.length();
    m_sampledPath.moveTo(stroke.pointAtPercent(0));
    // Leaves before the division by length; the sampled path then holds only its start and yields
    // no moves.
    if (!(length > 0))
        return;
    double step = 1 / length;
    if (length > 10 * step)
        step = 10 / length;
    qDebug() << "oneStep:" << step;
    for (double t = step; t <= 1; t += step)
        m_sampledPath.lineTo(stroke.pointAtPercent(t));
}

// A step from (100, 100) to (110, 100) gives dx = -10 and dy = 0, hence table[0][1], M_RIGHT. On a
// straight 10-unit step both axes exceed DeadZone only between 30 and 60 degrees from the
// horizontal, so flatter or steeper steps count as axis moves.
ShapeRecognition::MoveType ShapeRecognition::classify(double dx, double dy)
{
    const int horizontal = dx > DeadZone ? 1 : (dx < -DeadZone ? -1 : 0);
    const int vertical = dy > DeadZone ? 1 : (dy < -DeadZone ? -1 : 0);
    // dx and dy run from the new point back to the previous one: positive dy moved up.
    static const MoveType table[3][3] = {
        // vertical: -1 (down), 0, 1 (up); rows: horizontal -1 (right), 0, 1 (left)
        {M_DOWN_RIGHT, M_RIGHT, M_UP_RIGHT},
        {M_DOWN, M_INVALID, M_UP},
        {M_DOWN_LEFT, M_LEFT, M_UP_LEFT},
    };
    return table[horizontal + 1][vertical + 1];
}

void ShapeRecognition::extractMoves()
{
    static const QHash<int, const char *> logLines = {
        {M_INVALID, "same place"},         {M_UP, "Moving up"},
        {M_DOWN, "Moving down"},           {M_LEFT, "Moving left"},
        {M_RIGHT, "Moving right"},         {M_UP_LEFT, "Move up left"},
        {M_UP_RIGHT, "Move up right"},     {M_DOWN_LEFT, "Move down left"},
        {M_DOWN_RIGHT, "Move down right"},
    };
    QPointF previous = m_sampledPath.pointAtPercent(0);
    Move pending;
    int repeats = 0;
    for (int i = 1; i < m_sampledPath.elementCount(); ++i) {
        const QPainterPath::Element element = m_sampledPath.elementAt(i);
        if (!element.isLineTo())
            continue;
        const double dx = previous.x() - element.x;
        const double dy = previous.y() - element.y;
        qDebug() << "Element :" << i << element.x << element.y << " delta: " << dx << dy;
        // Advances even when the step turns out to be M_INVALID, so small steps do not add up to a
        // move.
        previous = element;
        const MoveType type = classify(dx, dy);
        qDebug() << logLines.value(type);
        if (type != M_INVALID)
            addMove(Move{type, QPointF(element)}, pending, repeats);
    }
    // A move still pending at the end was never confirmed.
}

// Takes three candidates to record one move: the first becomes pending, a second of the same type
// sets repeats, and the third, whatever its type, appends the pending move and is itself dropped.
// A differing second candidate discards both. The recorded point is therefore that of the first
// candidate, and a stroke shorter than about 30 units records nothing.
void ShapeRecognition::addMove(const Move &candidate, Move &pending, int &repeats)
{
    const int threshold = 0;
    if (pending.type == M_INVALID) {
        pending = candidate;
    } else if (repeats > threshold) {
        m_moves << pending;
        qDebug() << "-- added move to the list";
        pending = Move();
        repeats = 0;
    } else if (candidate.type == pending.type) {
        repeats = 1;
    } else {
        pending = Move();
        repeats = 0;
    }
}

ShapeRecognition::Pattern ShapeRecognition::strokePattern()
{
    Pattern pattern;
    QStringList names;
    for (const Move &move : m_moves) {
        qDebug() << "Move:" << moveName(move.type) << move.point;
        pattern.moves << move.type;
        pattern.points << move.point;
        names << moveName(move.type) + QLatin1Char(' ');
    }
    m_patternText = names.join(QString());
    qDebug() << "-- Detected pattern:";
    qDebug().noquote() << " - " + m_patternText;
    return pattern;
}

// Sizes must agree and the stroke must contain every move of the row, in any order, so a rectangle
// matches whichever corner or direction it was started in. The returned pointer refers into
// m_patterns and holds only while that list is unchanged.
const ShapeRecognition::Pattern *ShapeRecognition::findPattern(const Pattern &stroke) const
{
    for (const Pattern &row : m_patterns) {
        if (row.moves.size() != stroke.moves.size())
            continue;
        const bool all = std::all_of(row.moves.begin(), row.moves.end(),
                                     [&stroke](MoveType move) { return stroke.moves.contains(move); });
        if (all) {
            qDebug() << "Found pattern" << ToolSelection::toolName(row.shape);
            return &row;
        }
    }
    return nullptr;
}

// Down, right, up has no exact row; it scores 3 against the rectangle and 2 against the right
// triangle, so the rectangle wins. With rows of at most 8 moves, a stroke of more than 10 is
// compared with none and gives 0.
int ShapeRecognition::findPatternByProbability(const Pattern &stroke) const
{
    qDebug() << "By probability Current pattern:" << stroke.moves;
    int best = 0;
    int shape = 0;
    for (const Pattern &row : m_patterns) {
        // Only patterns of about the stroke's size are worth comparing: a pattern of many
        // more moves would match a short stroke by any one of them.
        if (qAbs(row.moves.size() - stroke.moves.size()) > SizeTolerance) {
            qDebug() << "Defined has more moves, skip";
            continue;
        }
        qDebug() << "Check against:" << row.moves;
        const int score = commonMoves(stroke.moves, row.moves);
        if (score > best) {
            best = score;
            shape = row.shape;
        }
        qDebug() << "Common" << best;
    }
    return shape;
}

// Counts equal pairs, not distinct moves: {down, right, down} against {down, down} gives 4.
int ShapeRecognition::commonMoves(const QList<MoveType> &stroke, const QList<MoveType> &row)
{
    int count = 0;
    for (const MoveType a : stroke) {
        for (const MoveType b : row)
            count += a == b;
    }
    return count;
}

QString ShapeRecognition::moveName(MoveType type)
{
    // The range test relies on the enum values running from 0 to 8 without gaps.
    if (type < M_INVALID || type > M_DOWN_RIGHT)
        return QString();
    return QString::fromLatin1(QMetaEnum::fromType<MoveType>().valueToKey(type));
}

ShapeRecognition::MoveType ShapeRecognition::opposite(MoveType type)
{
    switch (type) {
    case M_UP:
        return M_DOWN;
    case M_DOWN:
        return M_UP;
    case M_LEFT:
        return M_RIGHT;
    case M_RIGHT:
        return M_LEFT;
    case M_UP_LEFT:
        return M_DOWN_RIGHT;
    case M_DOWN_RIGHT:
        return M_UP_LEFT;
    case M_UP_RIGHT:
        return M_DOWN_LEFT;
    case M_DOWN_LEFT:
        return M_UP_RIGHT;
    default:
        return M_INVALID;
    }
}

// Drops only neighbouring repeats, so down, right, down stays whole. The loop meets the first move
// again, but it equals result.last() and is not added twice.
QList<ShapeRecognition::MoveType> ShapeRecognition::removesDuplicatedMoves(const QList<MoveType> &moves)
{
    qDebug() << Q_FUNC_INFO << moves;
    if (moves.isEmpty()) {
        qDebug() << "Empty move list";
        return {};
    }
    QList<MoveType> result{moves.first()};
    for (const MoveType move : moves) {
        if (move != result.last())
            result << move;
    }
    qDebug() << "No duplicates" << result;
    return result;
}

// Keeps the axis moves, relying on their enum values being 1 to 4. Diagonals go before the repeats
// are collapsed, so down, down-left, down ends as a single down.
ShapeRecognition::Pattern ShapeRecognition::simplifyMovesType(const Pattern &pattern)
{
    qDebug() << Q_FUNC_INFO;
    Pattern result;
    for (const MoveType move : pattern.moves) {
        if (move >= M_UP && move <= M_RIGHT)
            result.moves << move;
    }
    result.moves = removesDuplicatedMoves(result.moves);
    return result;
}

ShapeRecognition::Pattern ShapeRecognition::simplifyMovesDiagonalType(const Pattern &pattern)
{
    qDebug() << Q_FUNC_INFO;
    Pattern result;
    for (int i = 0; i < pattern.moves.size(); ++i) {
        const MoveType move = pattern.moves.at(i);
        if (move < M_UP_LEFT || move > M_DOWN_RIGHT)
            continue;
        result.moves << move;
        // A pattern may come without points, as the table rows do.
        if (i < pattern.points.size())
            result.points << pattern.points.at(i);
    }
    result.moves = removesDuplicatedMoves(result.moves);
    return result;
}
