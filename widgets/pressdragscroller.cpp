#include "widgets/pressdragscroller.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <cstdlib>

namespace {

// How far the pen goes before the content moves: twice the system's drag distance, so that a
// tap that wobbles stays a tap.
int pressDragThreshold()
{
    return 2 * QApplication::startDragDistance();
}

} // namespace

PressDragScroller::PressDragScroller(QAbstractScrollArea *area) : QObject(area), m_area(area)
{
    watch(area->viewport());
}

void PressDragScroller::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// A slider's knob follows the pen, a text field selects with it, a list scrolls itself.
bool PressDragScroller::dragsItself(const QWidget *widget, const QWidget *viewport)
{
    for (const QWidget *at = widget; at && at != viewport; at = at->parentWidget()) {
        if (at->inherits("QAbstractSlider") || at->inherits("QLineEdit") ||
            at->inherits("QAbstractSpinBox") || at->inherits("QAbstractItemView") ||
            at->inherits("QPlainTextEdit") || at->inherits("QTextEdit") || at->inherits("QComboBox"))
            return true;
        if (at->inherits("CustomWidget") && at->property("isMovable").toBool())
            return true;
    }
    return false;
}

bool PressDragScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press nobody takes is passed up the chain: the deepest widget, seen first, decides.
        if (mouse->button() != Qt::LeftButton || (m_pressSeen && mouse->timestamp() == m_pressTime))
            return false;
        m_pressSeen = true;
        m_pressTime = mouse->timestamp();
        m_active = !dragsItself(widget, m_area->viewport());
        m_pressAt = mouse->globalPos();
        m_startValue = m_area->verticalScrollBar()->value();
        m_dragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_active || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int dy = mouse->globalPos().y() - m_pressAt.y();
        if (!m_dragging && std::abs(dy) < pressDragThreshold())
            return false;
        if (!m_dragging) {
            // The control that took the press lets go of it far away: no click.
            m_dragging = true;
            m_releasing = true;
            QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-100000, -100000), QPointF(-100000, -100000),
                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &away);
            m_releasing = false;
        }
        m_area->verticalScrollBar()->setValue(m_startValue - dy);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_releasing || mouse->button() != Qt::LeftButton || !m_pressSeen)
            return false;
        const bool dragged = m_dragging;
        m_pressSeen = false;
        m_active = false;
        m_dragging = false;
        return dragged;
    }
    default:
        return false;
    }
}
