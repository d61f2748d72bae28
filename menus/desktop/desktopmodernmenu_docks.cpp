// DesktopModernMenu: dragging the menu, the direction its fan opens in, and the side docks that
// bring it to a screen edge.
#include "menus/desktop/desktopmodernmenu.h"

#include "app/settings/settings.h"

#include <QPropertyAnimation>

void DesktopModernMenu::moveMenuRequest(QPoint delta)
{
    if (m_expanded)
        closeFan();
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QPoint to = pos() + delta;
    const int mx = m_movePosition.x();
    const int my = m_movePosition.y();
    const int side = m_buttonSize;
    // Only the Move button has to stay on the screen.
    if (to.x() + mx < 0)
        to.setX(-mx);
    if (to.x() + mx + side - 1 > parent->width())
        to.setX(parent->width() - side - mx);
    if (to.y() + my < 0)
        to.setY(-my);
    if (to.y() + my + side - 1 > parent->height())
        to.setY(parent->height() - side - my);
    move(to);
}

void DesktopModernMenu::moveMenuFinished()
{
    applyDirectionRule();
    if (isFanRunning())
        m_reshowPending = true;
    else
        showMenu();
}

// Near the left or right edge the row runs down from the upper half and up from the lower half,
// when it fits; elsewhere towards the screen's middle.
void DesktopModernMenu::applyDirectionRule()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPoint c = geometry().center();
    const int pw = parent->width();
    const int ph = parent->height();
    const QPoint middle(int((pw - 1) / 2), int((ph - 1) / 2));
    if (c.x() < pw / 5 || c.x() > pw - width() / 5) {
        if (c.y() < middle.y()) {
            if (y() + height() <= ph) {
                m_direction = Down;
                return;
            }
        } else if (y() >= 0) {
            m_direction = Up;
            return;
        }
    }
    m_direction = c.x() < middle.x() ? Right : Left;
}

void DesktopModernMenu::sideDockMoveRequest(QPoint delta)
{
    const int height = m_leftDock->height();
    const int top = qBound(m_available.top(), m_leftDock->y() + delta.y(), m_available.bottom() - height);
    m_leftDock->move(m_available.left(), top);
    m_rightDock->move(m_available.right() - m_rightDock->width() + 1, top);
}

// A click on a dock while the fan is open first closes the fan; its end clicks the dock again.
void DesktopModernMenu::moveToSideDock()
{
    const bool left = sender() != m_rightDock;
    CustomWidget *dock = left ? m_leftDock : m_rightDock;
    if (left)
        m_leftDockPending = true;
    else
        m_rightDockPending = true;
    if (m_expanded) {
        closeFan();
        return;
    }
    QWidget *parent = parentWidget();
    const QRect global = dock->frameGeometry();
    const QPoint topLeft = parent ? parent->mapFromGlobal(global.topLeft()) : global.topLeft();
    const QRect rect(topLeft, global.size());
    const int moveX = left ? rect.right() + 1 + 10 : rect.left() - 10 - m_buttonSize;
    const int moveY = rect.center().y() - m_buttonSize / 2;
    m_moveAnimation->setStartValue(pos());
    m_moveAnimation->setEndValue(QPoint(moveX - m_movePosition.x(), moveY - m_movePosition.y()));
    m_moveAnimation->start();
    if (left)
        m_leftDockPending = false;
    else
        m_rightDockPending = false;
}

void DesktopModernMenu::moveToDockAnimationFinished()
{
    applyDirectionRule();
    showMenu();
}

void DesktopModernMenu::updateDocksVisibility(bool visible)
{
    if (!Settings::instance()->modernModeSideDocks())
        return;
    if (!visible) {
        m_leftDock->hide();
        m_rightDock->hide();
        return;
    }
    if (!m_available.contains(m_leftDock->pos()))
        placeDocks();
    m_leftDock->show();
    m_rightDock->show();
}
