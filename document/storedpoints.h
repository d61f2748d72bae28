#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

// A path of one move and lines, as its points (16 bytes each) and its fill rule in one block,
// shared between copies. Most strokes of a lesson are such paths: a page not shown keeps its
// strokes in this form, which is half the size of the painter path Qt makes of it.
class StoredPoints
{
public:
    StoredPoints() = default;
    StoredPoints(const StoredPoints &other);
    StoredPoints &operator=(const StoredPoints &other);
    ~StoredPoints();

    // The points of a path's stored bytes (as a painter path streams itself) when that path is
    // one move and lines as flattening leaves it (StreamGuard::pathFits said so), of two points or
    // more; null otherwise.
    static StoredPoints fromStoredBytes(const QByteArray &bytes);

    bool isNull() const { return !m_block; }
    int count() const;
    QPointF at(int index) const;
    // Of the points, as a painter path of lines bounds them.
    QRectF bounds() const;
    // The painter path they stand for, element by element.
    QPainterPath toPath() const;
    // The text storing toPath() writes, made without the path.
    QString storedText() const;
    // One block: copies of one another.
    bool sharesWith(const StoredPoints &other) const { return m_block == other.m_block; }

private:
    struct Block;
    explicit StoredPoints(Block *block) : m_block(block) {}
    static Block *allocate(int count, qint32 fillRule);
    Block *m_block = nullptr;
};

// A stroke's path: its points while it is a stored path of lines, the painter path made of them
// when something asks for it (painting, hit tests, the eraser), or a painter path alone once it
// is changed or when it was never such a path. The painter path is made on the thread that asks,
// which for a stroke is the GUI thread: threads that draw strokes take copies there. Reads that
// the points answer (emptiness, elements, bounds, the stored text) make nothing.
class StrokePath
{
public:
    StrokePath() = default;
    StrokePath(const QPainterPath &path) : m_path(path) {}
    StrokePath(const StoredPoints &points) : m_points(points) {}
    StrokePath &operator=(const QPainterPath &path);

    // Made on first use and kept.
    const QPainterPath &path() const;
    operator const QPainterPath &() const { return path(); }
    // A path about to be changed: the points are let go. Never implicit, so that reading the
    // path where the stroke may change keeps the points.
    QPainterPath &edit();
    // Whether the points stand for the path (whether or not it is made).
    bool isStored() const { return !m_points.isNull(); }
    bool isMade() const { return isStored() && !isNull(m_path); }
    // Lets the made painter path go when the points stand for it.
    void dropMade();

    // Answered from the points, without making the path.
    bool isEmpty() const;
    int elementCount() const;
    QPainterPath::Element elementAt(int index) const;
    QRectF boundingRect() const;
    QRectF controlPointRect() const;
    QString storedText() const;
    bool operator==(const QPainterPath &other) const;
    // The same path data: both from the same points, or the same shared painter path.
    bool sharesWith(const StrokePath &other) const;
    // What a copy kept beside the stroke needs to know it later: the points alone when there are
    // points (a made path is let go with the stroke's).
    StrokePath storedForm() const;

    // Made first.
    qreal length() const { return path().length(); }
    QPointF pointAtPercent(qreal t) const { return path().pointAtPercent(t); }
    qreal percentAtLength(qreal length) const { return path().percentAtLength(length); }

    // Changes.
    void moveTo(const QPointF &point) { edit().moveTo(point); }
    void moveTo(qreal x, qreal y) { edit().moveTo(x, y); }
    void lineTo(const QPointF &point) { edit().lineTo(point); }
    void lineTo(qreal x, qreal y) { edit().lineTo(x, y); }
    void setElementPositionAt(int index, qreal x, qreal y) { edit().setElementPositionAt(index, x, y); }
    void addPath(const QPainterPath &path) { edit().addPath(path); }

private:
    static bool isNull(const QPainterPath &path);
    StoredPoints m_points;
    mutable QPainterPath m_path;
};
