/*
 * Turns drags on a corner handle into a new size for the parent widget. The base class reports a
 * drag through moveRequest, onResizeRequest works out the size and resizes the parent, and
 * updateResizerPos puts the handle back into the lower right corner.
 */
#include "widgets/customresizer.h"

#include <QCursor>

CustomResizer::CustomResizer(QWidget *parent) : CustomWidget(parent)
{
    // Dragging only reports the move; the handle moves with its parent's corner.
    setMoveTarget(true, nullptr);
    setCursor(Qt::SizeFDiagCursor);
    connect(this, &CustomWidget::moveRequest, this, &CustomResizer::onResizeRequest);
    resize(30, 30);
    updateResizerPos();
    setIconPaths(QStringLiteral(":/icons/icons/resizer.png"), QString());
}

// A ratio of 0 means free resizing, and a zero height selects that too.
void CustomResizer::setRatio(int width, int height)
{
    m_ratio = height != 0 ? double(width) / double(height) : 0.0;
}

void CustomResizer::setMinimumParentSize(const QPoint &size)
{
    m_minimumWidth = size.x();
    m_minimumHeight = size.y();
    updateResizerPos();
}

// resizeEvent covers changes of the handle's own size; when something else resizes the parent,
// this slot has to be called.
void CustomResizer::updateResizerPos()
{
    if (QWidget *window = parentWidget())
        move(window->width() - width(), window->height() - height());
}

void CustomResizer::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    updateResizerPos();
}

// The size is the distance from the parent's top left corner to the cursor, so delta is not needed
// and no rounding adds up over a drag.
void CustomResizer::onResizeRequest(QPoint delta)
{
    Q_UNUSED(delta)
    QWidget *window = parentWidget();
    if (!window)
        return;
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    const QPoint cursor = QCursor::pos();
    // Never below one pixel, whatever minimum was set: the ratio divides by the height.
    int width = qMax(qMax(cursor.x() - corner.x(), m_minimumWidth), 1);
    int height = qMax(qMax(cursor.y() - corner.y(), m_minimumHeight), 1);
    // One side is cut to meet the ratio: with a ratio of 2, 300 by 200 (1.5) becomes 300 by 150,
    // and 500 by 200 (2.5) becomes 400 by 200.
    if (m_ratio != 0.0) {
        const double current = double(width) / double(height);
        if (m_ratio > current)
            height = int(width / m_ratio);
        else if (m_ratio < current)
            width = int(height * m_ratio);
    }
    window->resize(width, height);
    updateResizerPos();
}
