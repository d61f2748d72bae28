#pragma once

#include <QGraphicsObject>
#include <QImage>

class CameraPlayer;

// The camera's live picture in the window's scene: the player's latest frame, or a placeholder
// of the capture size until the first one comes.
class CameraPreviewItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CameraPreviewItem(CameraPlayer *player, QGraphicsItem *parent = nullptr);

    void setPlaceholder(const QRectF &rect, const QColor &color);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Scales the picture so that its width fills the rectangle's, at the rectangle's top-left.
    void fitToRect(const QRectF &rect);

private:
    void takeFrame();

    CameraPlayer *m_player;
    QImage m_frame;
    QRectF m_rect{0, 0, 320, 240};
    QColor m_color = Qt::black;
};
