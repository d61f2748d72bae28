// PullOutWidget: dragging, clicking and releasing the handle, and the handle following its panel.
#include "panels/tooldialogs/pulloutwidget.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

void PullOutWidget::onPressed()
{
    if (!m_controlledWidget && m_panelBuilder)
        m_panelBuilder();
    if (!m_controlledWidget)
        return;
    m_moved = false;
    m_recentDx = 0;
    m_lastCursor = QCursor::pos();
}

void PullOutWidget::mouseMoveEvent(QMouseEvent *event)
{
    CustomWidget *kit = panel();
    if (!kit || m_locked || m_kind == DesktopMode || bankPromptOpen())
        return;
    Q_UNUSED(event)
    m_moved = true;
    const QPoint cursor = QCursor::pos();
    const int dx = cursor.x() - m_lastCursor.x();
    // Roughly the movement of the last ten pixels decides the direction at the release.
    if (std::abs(m_recentDx) > 10)
        m_recentDx = 0;
    m_recentDx += dx;
    const int w = kit->width();
    int next = x() + dx;
    if (menuOnLeft())
        next = std::clamp(next, parentWidth() - width() - w, parentWidth() - width());
    else
        next = std::clamp(next, 0, w);
    if (next == x())
        return;
    if (kit->isHidden() && next > 0) {
        kit->setVisible(true);
        kit->raise();
    }
    const int edge = Settings::instance()->modernMenuPos();
    if (Settings::instance()->classicMode())
        kit->move(next - w, m_hiddenRect.isValid() ? m_hiddenRect.y() : kit->y()); // beside the bar
    else if (edge == 2)
        kit->move(next + width(), 0);
    else if (edge == 1)
        kit->move(next - w, menuThickness());
    else
        kit->move(next - w, 0);
    move(next, y());
    m_lastCursor = cursor;
}

void PullOutWidget::onReleased()
{
    CustomWidget *kit = panel();
    if (!kit || kit->isAnimationRunning() || bankPromptOpen())
        return;
    const bool left = menuOnLeft();
    if (m_moved) {
        m_moved = false;
        const bool open = left ? m_recentDx < 0 : m_recentDx >= 0;
        open ? openPanel(true) : closePanel(true);
        return;
    }
    const bool open = left ? x() > parentWidth() - kit->width() : x() < kit->width() * 0.5;
    open ? openPanel(false) : closePanel(false);
}

void PullOutWidget::openPanel(bool afterDrag)
{
    CustomWidget *kit = panel();
    // After a click it slides in from where it was last hidden, just outside the window edge.
    if (!afterDrag && m_hiddenRect.isValid() && kit->geometry() != m_hiddenRect)
        kit->setGeometry(m_hiddenRect);
    kit->showWidget(false, true);
}

void PullOutWidget::closePanel(bool afterDrag)
{
    CustomWidget *kit = panel();
    if (m_kind == ClassroomPanel) {
        // A click goes to the classroom panel itself.
        if (afterDrag)
            QMetaObject::invokeMethod(kit, "hideWidget");
        return;
    }
    kit->hideWidget();
}

void PullOutWidget::onGeomteryChanged(QRect rect)
{
    CustomWidget *kit = panel();
    if (!kit || m_moved)
        return;
    int next;
    if (menuOnLeft()) {
        next = kit->isVisible() ? rect.x() - width() : parentWidth() - width();
    } else if (kit->isVisible()) {
        next = rect.right();
    } else if (m_kind == ClassroomPanel) {
        QMetaObject::invokeMethod(kit, "hideWidget");
        return;
    } else {
        next = 0;
    }
    move(next, y());
}

void PullOutWidget::onVisibleChanged(bool visible)
{
    if (visible)
        return;
    move(menuOnLeft() ? parentWidth() - width() : 0, y());
}

void PullOutWidget::onControlledWidgetFocusOut(QPoint point)
{
    CustomWidget *kit = panel();
    if (!kit || bankPromptOpen())
        return;
    if (QRect(kit->mapToGlobal(QPoint(0, 0)), kit->size()).contains(point)) {
        // A field of the panel that took the focus keeps it: taken back, typing would never
        // reach the field.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !kit->isAncestorOf(focus))
            kit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(point))
        return;
    kit->hideWidget();
}
