#pragma once

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// Recognises a simple shape in one stroke from the directions the pen moves in: the stroke is
// sampled every 10 pixels, cut into the eight moves of the screen, and the moves are matched
// against a table of shape patterns. The answer is a ToolSelection::Tools shape or line, 0 for
// none, with a closed polygon through the points where the moves began.
class ShapeRecognition : public QObject
{
    Q_OBJECT
public:
    enum MoveType {
        M_INVALID = 0,
        M_UP = 1,
        M_DOWN = 2,
        M_LEFT = 3,
        M_RIGHT = 4,
        M_UP_LEFT = 5,
        M_UP_RIGHT = 6,
        M_DOWN_LEFT = 7,
        M_DOWN_RIGHT = 8
    };
    Q_ENUM(MoveType)

    struct Move
    {
        MoveType type = M_INVALID;
        QPointF point;
    };

    struct Pattern
    {
        int shape = 0;
        QList<MoveType> moves;
        QList<QPointF> points;
    };

    explicit ShapeRecognition(QObject *parent = nullptr);

    int detect(const QPainterPath &stroke);
    QPainterPath shapePath() const { return m_shapePath; }
    QPainterPath sampledPath() const { return m_sampledPath; }
    QString patternText() const { return m_patternText; }
    QList<Move> moves() const { return m_moves; }
    QList<Pattern> patterns() const { return m_patterns; }

    static QString moveName(MoveType type);
    static MoveType opposite(MoveType type);
    static QList<MoveType> removesDuplicatedMoves(const QList<MoveType> &moves);
    static Pattern simplifyMovesType(const Pattern &pattern);
    static Pattern simplifyMovesDiagonalType(const Pattern &pattern);

private:
    void initPatterns();
    void sampleStroke(const QPainterPath &stroke);
    void extractMoves();
    void addMove(const Move &candidate, Move &pending, int &repeats);
    Pattern strokePattern();
    const Pattern *findPattern(const Pattern &stroke) const;
    int findPatternByProbability(const Pattern &stroke) const;
    static int commonMoves(const QList<MoveType> &stroke, const QList<MoveType> &row);
    static MoveType classify(double dx, double dy);

    QPainterPath m_sampledPath;
    QString m_patternText;
    QList<Move> m_moves;
    QList<Pattern> m_patterns;
    QPainterPath m_shapePath;
};
