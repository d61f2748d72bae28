#pragma once

#include "board/graphicsview.h"

#include <QPoint>
#include <QRectF>

// The view inside the lens: a second view on the page the board shows, so every change of the
// page shows in the lens at once. No board tool acts in it; a drag inside it moves the lens.
class MagnifierView : public GraphicsView
{
    Q_OBJECT
public:
    explicit MagnifierView(QWidget *parent);

    // The board's visible area in scene coordinates as of the last lens update.
    QRectF sourceArea() const { return m_sourceArea; }
    void setSourceArea(const QRectF &area) { m_sourceArea = area; }

signals:
    void moveRequest(QPoint point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    QPoint m_lastGlobalPos;
    QRectF m_sourceArea;
};
