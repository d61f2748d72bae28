/*
 * Hands out pairs of pixmaps by slot index and reuses them after release. A slot goes through
 * acquire, prepare and release, in that order. Buffer size and scene offset come from the same
 * geometry but are stored values: a changed view shows only after resize and computeOrigin run
 * again, though acquire calls resize itself while the size is still empty.
 */
#include "document/drawingbufferpool.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

DrawingBufferPool &DrawingBufferPool::instance()
{
    static DrawingBufferPool pool;
    return pool;
}

void DrawingBufferPool::setGeometrySource(GeometrySource source, const void *owner)
{
    m_source = std::move(source);
    m_sourceOwner = m_source ? owner : nullptr;
}

void DrawingBufferPool::releaseGeometrySource(const void *owner)
{
    // A view that goes after another has registered leaves the newer source alone. A source set
    // without an owner matches no release and stays until it is replaced.
    if (owner && owner == m_sourceOwner) {
        m_source = GeometrySource();
        m_sourceOwner = nullptr;
    }
}

DrawingBufferPool::ViewGeometry DrawingBufferPool::geometry() const
{
    if (m_source)
        return m_source();
    ViewGeometry g;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        g.screen = screen->geometry();
    else
        g.screen = QRect(0, 0, 1920, 1080);
    g.sceneOriginOnScreen = g.screen.topLeft();
    return g;
}

void DrawingBufferPool::remake(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    s.front = std::make_unique<QPixmap>(m_size);
    if (s.front->isNull())
        qDebug() << "Error: failed to create cache front buffer.";
    s.back = std::make_unique<QPixmap>(m_size);
    if (s.back->isNull())
        qDebug() << "Error: failed to create cache back buffer.";
}

void DrawingBufferPool::resize()
{
    const ViewGeometry g = geometry();
    const double zoom = g.zoom > 0 ? g.zoom : 1.0;
    // A 1920 x 1080 screen at zoom 2 shows 960 x 540 scene units, and that is the size made. A
    // zoom of zero or less counts as 1, so the division holds.
    m_size = QSize(qRound(g.screen.width() / zoom), qRound(g.screen.height() / zoom));
    for (int i = 0; i < slotCount(); ++i) {
        const Slot &s = m_slots[size_t(i)];
        if (!s.inUse && s.front->size() != m_size)
            remake(i);
    }
}

void DrawingBufferPool::computeOrigin()
{
    const ViewGeometry g = geometry();
    const double zoom = g.zoom > 0 ? g.zoom : 1.0;
    const QPoint d = g.sceneOriginOnScreen - g.screen.topLeft();
    // With the screen's left edge at 1920, the scene origin at 2120 and zoom 2, x becomes (2120 -
    // 1920) / 2 = 100.
    m_origin = QPoint(qRound(d.x() / zoom), qRound(d.y() / zoom));
}

int DrawingBufferPool::acquire()
{
    if (m_size.isEmpty())
        resize();
    int slot = -1;
    for (int i = 0; i < slotCount(); ++i) {
        if (!m_slots[size_t(i)].inUse) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        m_slots.emplace_back();
        slot = slotCount() - 1;
        remake(slot);
    } else if (m_slots[size_t(slot)].front->size() != m_size) {
        // a slot that was in use during a resize catches up now
        remake(slot);
    }
    Slot &s = m_slots[size_t(slot)];
    s.inUse = true;
    // A reused pixmap still holds the last stroke's pixels and a new one is uninitialised, so both
    // need the fill in prepare.
    s.needsClear = true;
    qDebug() << "Using global cache #" << slot;
    return slot;
}

bool DrawingBufferPool::prepare(int slot)
{
    if (!inUse(slot))
        return false;
    Slot &s = m_slots[size_t(slot)];
    if (s.needsClear) {
        s.front->fill(Qt::transparent);
        s.back->fill(Qt::transparent);
        s.needsClear = false;
    }
    return true;
}

void DrawingBufferPool::release(int slot)
{
    // The pixmaps stay allocated for the next acquire.
    if (isValidSlot(slot))
        m_slots[size_t(slot)].inUse = false;
}

QPixmap *DrawingBufferPool::front(int slot) const
{
    return isValidSlot(slot) ? m_slots[size_t(slot)].front.get() : nullptr;
}

QPixmap *DrawingBufferPool::back(int slot) const
{
    return isValidSlot(slot) ? m_slots[size_t(slot)].back.get() : nullptr;
}
