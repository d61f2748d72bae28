/*
 * Holds a stroke of straight lines as one counted block of points, taken directly from stored
 * bytes, and builds a painter path only when one is asked for. Copies of StoredPoints share the
 * block, which goes with the last of them. StrokePath answers counts, bounds and stored text from
 * the points when it has them, else from its path. path() keeps the path it makes beside the
 * points, dropMade() lets that go again, and edit() gives up the points for good.
 */
#include "document/storedpoints.h"

#include "app/services/codecs.h"
#include "document/streamguard.h"

#include <QAtomicInt>
#include <QtEndian>

#include <cstring>

#include <new>

// The points follow the block's head in the same allocation.
struct StoredPoints::Block
{
    QAtomicInt ref;
    qint32 count;
    qint32 fillRule;
    // Fills the head up to 16 bytes, so that the points at this + 1 are aligned.
    qint32 spare;
    QPointF *points() { return reinterpret_cast<QPointF *>(this + 1); }
    const QPointF *points() const { return reinterpret_cast<const QPointF *>(this + 1); }
};
static_assert(sizeof(QAtomicInt) + 12 == 16 && alignof(QPointF) <= 16, "the points follow the head aligned");

StoredPoints::Block *StoredPoints::allocate(int count, qint32 fillRule)
{
    void *memory = ::operator new(sizeof(Block) + size_t(count) * sizeof(QPointF));
    // The count starts at one for the caller, which must fill the points: they are raw memory
    // until then.
    auto *block = new (memory) Block{QAtomicInt(1), count, fillRule, 0};
    return block;
}

StoredPoints::StoredPoints(const StoredPoints &other) : m_block(other.m_block)
{
    if (m_block)
        m_block->ref.ref();
}

StoredPoints &StoredPoints::operator=(const StoredPoints &other)
{
    // Taking the new reference before dropping the old keeps self-assignment whole: a sole owner
    // goes from 1 to 2 and back to 1, never to 0.
    if (other.m_block)
        other.m_block->ref.ref();
    if (m_block && !m_block->ref.deref()) {
        m_block->~Block();
        ::operator delete(m_block);
    }
    m_block = other.m_block;
    return *this;
}

StoredPoints::~StoredPoints()
{
    if (m_block && !m_block->ref.deref()) {
        m_block->~Block();
        ::operator delete(m_block);
    }
}

StoredPoints StoredPoints::fromStoredBytes(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return StoredPoints();
    // one move, then lines; after them the curve start (the move) and the fill rule, and nothing more
    const qint32 count = qFromBigEndian<qint32>(bytes.constData());
    // The 64-bit sum cannot overflow on a huge count, and the size is settled before an element is
    // read. With a 4-byte type and two 8-byte doubles to an element, two points take 4 + 40 + 8 =
    // 52 bytes. Position count is just past the last element, where the curve start stands.
    if (count < 2 || bytes.size() != 4 + qint64(count) * StreamGuard::StoredElementBytes + 8 ||
        StreamGuard::storedElementType(bytes, count) != 0)
        return StoredPoints();
    Block *block = allocate(count, qFromBigEndian<qint32>(bytes.constData() + bytes.size() - 4));
    QPointF *points = block->points();
    for (qint32 i = 0; i < count; ++i) {
        const qint32 type = i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement;
        // A curve or a second move cannot be kept as bare points, so the block is freed and the
        // result holds nothing.
        if (StreamGuard::storedElementType(bytes, i) != type) {
            block->~Block();
            ::operator delete(block);
            return StoredPoints();
        }
        points[i] = StreamGuard::storedElementPoint(bytes, i);
    }
    return StoredPoints(block);
}

int StoredPoints::count() const
{
    return m_block ? m_block->count : 0;
}

QPointF StoredPoints::at(int index) const
{
    // Needs points to be held and an index from 0 to count() - 1.
    return m_block->points()[index];
}

QRectF StoredPoints::bounds() const
{
    if (!m_block)
        return QRectF();
    const QPointF *points = m_block->points();
    qreal minX = points[0].x(), maxX = minX;
    qreal minY = points[0].y(), maxY = minY;
    // The first point set both ends, so a value below the minimum cannot also pass the maximum.
    // Points (3,5), (1,9) and (4,2) give a rectangle at (1,2), 3 wide and 7 high.
    for (int i = 1; i < m_block->count; ++i) {
        const qreal x = points[i].x(), y = points[i].y();
        if (x < minX)
            minX = x;
        else if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        else if (y > maxY)
            maxY = y;
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QPainterPath StoredPoints::toPath() const
{
    QPainterPath path;
    if (!m_block)
        return path;
    const QPointF *points = m_block->points();
    path.reserve(m_block->count);
    path.moveTo(points[0]);
    for (int i = 1; i < m_block->count; ++i)
        path.lineTo(points[i]);
    path.setFillRule(Qt::FillRule(m_block->fillRule));
    return path;
}

QString StoredPoints::storedText() const
{
    if (!m_block)
        return painterPathToString(QPainterPath());
    // as a painter path streams itself: the elements, the curve start at the move, the fill rule
    return encodeStream([this](QDataStream &stream) {
        const QPointF *points = m_block->points();
        stream << qint32(m_block->count);
        for (int i = 0; i < m_block->count; ++i) {
            const qint32 type = i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement;
            stream << type << double(points[i].x()) << double(points[i].y());
        }
        stream << qint32(0) << m_block->fillRule;
    });
}

StrokePath &StrokePath::operator=(const QPainterPath &path)
{
    // Points left here would still answer for the stroke in place of the new path.
    m_points = StoredPoints();
    m_path = path;
    return *this;
}

const QPainterPath &StrokePath::path() const
{
    if (isStored() && isNull(m_path))
        m_path = m_points.toPath();
    return m_path;
}

QPainterPath &StrokePath::edit()
{
    // The path must be made before the points are cleared, as it is made from them. Afterwards it
    // is the only form, so the caller's changes cannot disagree with stored points.
    path();
    m_points = StoredPoints();
    return m_path;
}

void StrokePath::dropMade()
{
    // Without stored points the path is the only copy and must stay.
    if (isStored())
        m_path = QPainterPath();
}

bool StrokePath::isNull(const QPainterPath &path)
{
    static_assert(sizeof(QPainterPath) == sizeof(void *), "a path is its shared data pointer");
    // Looks at the pointer itself: null means that no path has been made yet.
    const void *data = nullptr;
    std::memcpy(&data, &path, sizeof data);
    return !data;
}

bool StrokePath::isEmpty() const
{
    // stored points are two or more
    return isStored() ? false : m_path.isEmpty();
}

int StrokePath::elementCount() const
{
    return isStored() ? m_points.count() : m_path.elementCount();
}

QPainterPath::Element StrokePath::elementAt(int index) const
{
    if (!isStored())
        return m_path.elementAt(index);
    const QPointF point = m_points.at(index);
    QPainterPath::Element element;
    element.x = point.x();
    element.y = point.y();
    element.type = index == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement;
    return element;
}

QRectF StrokePath::boundingRect() const
{
    return isStored() ? m_points.bounds() : m_path.boundingRect();
}

QRectF StrokePath::controlPointRect() const
{
    // the control points of lines are their points
    return isStored() ? m_points.bounds() : m_path.controlPointRect();
}

QString StrokePath::storedText() const
{
    return isStored() ? m_points.storedText() : painterPathToString(m_path);
}

bool StrokePath::operator==(const QPainterPath &other) const
{
    if (!isStored() || !isNull(m_path))
        return m_path == other;
    // compared as made, without keeping what is made
    return m_points.toPath() == other;
}

bool StrokePath::sharesWith(const StrokePath &other) const
{
    if (isStored() || other.isStored())
        return m_points.sharesWith(other.m_points);
    // Tests for the same shared data, not equal content: equal paths built separately differ here,
    // while two paths without data count as sharing.
    const void *a = nullptr;
    const void *b = nullptr;
    std::memcpy(&a, &m_path, sizeof a);
    std::memcpy(&b, &other.m_path, sizeof b);
    return a == b;
}

StrokePath StrokePath::storedForm() const
{
    // Copies the points without the path made from them, so a kept copy costs one reference to the
    // block.
    return isStored() ? StrokePath(m_points) : StrokePath(m_path);
}
