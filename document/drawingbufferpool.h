#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

// The process-wide drawing buffers of strokes being drawn: one slot (front and back pixmap) per
// stroke in progress, all as large as the screen in scene units. A scene point p is drawn at
// p + origin() in a buffer.
class DrawingBufferPool
{
public:
    // Where the board shows the scene: the screen showing the main window, the view's zoom and
    // the global screen position of the scene point (0, 0). The board view provides it.
    struct ViewGeometry
    {
        QRect screen;
        double zoom = 1.0;
        QPoint sceneOriginOnScreen;
    };
    using GeometrySource = std::function<ViewGeometry()>;

    static DrawingBufferPool &instance();

    // Without a source the primary screen at zoom 1 is used, with the scene origin at its corner.
    // The board view that takes input registers itself as owner and releases the source when it
    // goes, so the pool never asks a view that no longer exists.
    void setGeometrySource(GeometrySource source, const void *owner = nullptr);
    void releaseGeometrySource(const void *owner);

    // Recomputes the buffer size; free slots of another size are made anew. A slot in use keeps
    // its pixmaps until it is released, so a stroke being drawn never loses its buffers.
    void resize();
    void computeOrigin();
    // Takes the first free slot (or appends one) and returns its index. Both pixmaps count as
    // transparent from here on; they are cleared when the stroke first draws (prepare), so that
    // strokes made from property maps, which never draw, cost no screen-sized fills.
    int acquire();
    // Clears the slot's pixmaps if acquire left that to be done; false for an invalid slot.
    bool prepare(int slot);
    bool isPrepared(int slot) const { return inUse(slot) && !m_slots[size_t(slot)].needsClear; }
    void release(int slot);

    QPixmap *front(int slot) const;
    QPixmap *back(int slot) const;
    bool isValidSlot(int slot) const { return slot >= 0 && slot < int(m_slots.size()); }
    bool inUse(int slot) const { return isValidSlot(slot) && m_slots[size_t(slot)].inUse; }
    int slotCount() const { return int(m_slots.size()); }
    QPoint origin() const { return m_origin; }

private:
    DrawingBufferPool() = default;
    ViewGeometry geometry() const;
    void remake(int slot);

    // Pixmaps live on the heap so that appending slots never moves a buffer a stroke points to.
    struct Slot
    {
        std::unique_ptr<QPixmap> front;
        std::unique_ptr<QPixmap> back;
        bool inUse = false;
        bool needsClear = false;
    };
    std::vector<Slot> m_slots;
    QSize m_size;
    QPoint m_origin;
    GeometrySource m_source;
    const void *m_sourceOwner = nullptr;
};
