#pragma once

#include "widgets/customwidget.h"

#include <QRect>

// The drag handle at the top of the desktop classic menu: dragging it moves the menu, which may
// leave the screen but for a 20-pixel margin.
class MoverWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit MoverWidget(QWidget *parent);

    void setDragBounds(const QRect &bounds) { m_bounds = bounds; }
    QRect dragBounds() const { return m_bounds; }
    // Where a drag to this global cursor position puts the menu's top-left corner.
    QPoint menuPositionFor(const QPoint &globalCursor) const;
    void updateScale(double scale);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRect m_bounds;
};
