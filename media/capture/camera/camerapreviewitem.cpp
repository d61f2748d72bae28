/*
 * Shows a CameraPlayer's picture in a graphics scene: each frameReady() makes the item fetch the
 * current frame and repaint it, stretched over the placeholder rectangle. Until a frame arrives,
 * that rectangle is filled with a plain colour.
 */
#include "media/capture/camera/camerapreviewitem.h"

#include "media/capture/camera/cameraplayer.h"

#include <QPainter>

CameraPreviewItem::CameraPreviewItem(CameraPlayer *player, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_player(player)
{
    connect(player, &CameraPlayer::frameReady, this, &CameraPreviewItem::takeFrame);
}

void CameraPreviewItem::setPlaceholder(const QRectF &rect, const QColor &color)
{
    prepareGeometryChange();
    m_rect = rect;
    m_color = color;
    m_frame = QImage();
    update();
}

QRectF CameraPreviewItem::boundingRect() const
{
    return m_rect;
}

void CameraPreviewItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_frame.isNull())
        painter->fillRect(m_rect, m_color);
    else
        painter->drawImage(m_rect, m_frame);
}

// Only the width sets the scale, so the proportions are kept: a 640 wide placeholder fitted to 320
// is scaled by 0.5. Without a placeholder width nothing happens, which also avoids dividing by
// zero.
void CameraPreviewItem::fitToRect(const QRectF &rect)
{
    if (m_rect.width() <= 0)
        return;
    setScale(rect.width() / m_rect.width());
    setPos(rect.topLeft());
}

void CameraPreviewItem::takeFrame()
{
    m_frame = m_player->currentFrame();
    update();
}
