/*
 * Turns a mouse drag on the grip into size changes of a separate target widget. A press stores the
 * pointer's position in the target's coordinates, a move adds the distance from that position to
 * the target's size, and a release ends the drag. setTarget has to come first, because presses
 * without a target are ignored.
 */
#include "classroom/panels/resizewidget.h"

#include <QMouseEvent>

ResizeWidget::ResizeWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("ResizeWidget"));
    setIconPaths(QStringLiteral(":/icons/icons/Lumora/Student/Resize.png"));
    setCursor(Qt::SizeFDiagCursor);
}

void ResizeWidget::setTarget(QWidget *target, QSize *sizeRecord)
{
    m_target = target;
    m_sizeRecord = sizeRecord;
}

void ResizeWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_target)
        return;
    m_resizing = true;
    const QPoint at = m_target->mapFromGlobal(event->globalPos());
    m_lastX = at.x();
    m_lastY = at.y();
}

void ResizeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_resizing || !m_target)
        return;
    // Measured against the target, whose top-left corner stays put while the grip may move with
    // the growing corner. From x 390 to 410 a 400 wide target becomes 420.
    const QPoint at = m_target->mapFromGlobal(event->globalPos());
    const int width = m_target->width() + (at.x() - m_lastX);
    const int height = m_target->height() + (at.y() - m_lastY);
    // A step below the minimum is dropped whole: the next one measures from the same point.
    if (width < m_minimumWidth || height < m_minimumHeight)
        return;
    m_target->resize(width, height);
    m_lastX = at.x();
    m_lastY = at.y();
    if (m_sizeRecord)
        *m_sizeRecord = QSize(width, height);
}

void ResizeWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_resizing = false;
}
