/*
 * Turns a mouse drag into a position for the parent widget, held within the bounds set beforehand
 * through setDragBounds.
 */
#include "menus/desktop/moverwidget.h"

#include <QMouseEvent>

MoverWidget::MoverWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("moverWidget"));
    setBackgroundColor(Qt::blue);
    setToolTip(tr("Move"));
}

void MoverWidget::updateScale(double scale)
{
    setFixedSize(int(44 * scale), int(22 * scale));
}

QPoint MoverWidget::menuPositionFor(const QPoint &globalCursor) const
{
    int x = qMax(0, globalCursor.x() - m_bounds.left());
    int y = qMax(0, globalCursor.y() - m_bounds.top());
    // With bounds 1920 wide, a cursor 1915 from their left edge gives x = 1900, so 20 pixels stay
    // inside.
    if (m_bounds.width() < x + 20)
        x = m_bounds.width() - 20;
    if (m_bounds.height() < y + 20)
        y = m_bounds.height() - 20;
    return QPoint(x, y);
}

void MoverWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (QWidget *menu = parentWidget())
        menu->move(menuPositionFor(event->globalPos()));
}
