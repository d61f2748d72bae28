#include "tools/presentation/magnifier/magnifierview.h"

#include "document/toolselection.h"

#include <QMouseEvent>
#include <QPainter>

MagnifierView::MagnifierView(QWidget *parent) : GraphicsView(parent, ToolSelection::instance())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A finger in the lens drags the lens; it never draws on the page.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    // The board's layer of finished ink is kept for the board's own transform; the lens draws the
    // page items as they are.
    setInkLayerEnabled(false);
}

void MagnifierView::mousePressEvent(QMouseEvent *event)
{
    m_lastGlobalPos = event->globalPos();
}

void MagnifierView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint offset = event->globalPos() - m_lastGlobalPos;
    m_lastGlobalPos = event->globalPos();
    emit moveRequest(offset);
}

void MagnifierView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
}

bool MagnifierView::viewportEvent(QEvent *event)
{
    return QGraphicsView::viewportEvent(event);
}

// The page background the board shows, placed so that it lies under the lens where it lies on
// the board.
void MagnifierView::drawBackground(QPainter *painter, const QRectF &rect)
{
    const PageBackground &page = background();
    if (page.color.isValid())
        painter->fillRect(rect, page.color);
    else if (page.gradient.type() != QGradient::NoGradient)
        painter->fillRect(rect, QBrush(scaledGradient(page.gradient, viewport()->size())));

    const QPixmap &picture = page.pixmap;
    if (!picture.isNull()) {
        switch (BgType(page.placement)) {
        case BgType::STRETCHED:
            painter->drawPixmap(QRectF(picture.rect()), picture, QRectF(picture.rect()));
            break;
        case BgType::TILED:
            drawTiledPixmap(painter, m_sourceArea);
            break;
        case BgType::CENTER: {
            const QRect own = picture.rect();
            const QPointF centre = m_sourceArea.center();
            painter->drawPixmap(QPointF(centre.x() - (own.left() + own.right()) / 2,
                                        centre.y() - (own.top() + own.bottom()) / 2),
                                picture);
            break;
        }
        default:
            painter->drawPixmap(QPointF(0, 0), picture);
            break;
        }
    }
    // Set once: setting the mode again would repaint without end.
    if (cacheMode() != QGraphicsView::CacheBackground)
        setCacheMode(QGraphicsView::CacheBackground);
}
