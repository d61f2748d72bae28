/*
 * Draws a borrowed pixmap at its own size, at an offset worked out when the pixmap or the widget's
 * size changes and reused by each paint.
 */
#include "widgets/imagewidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageWidget::setPixmap(const QPixmap *pixmap)
{
    if (!pixmap)
        return;
    m_pixmap = pixmap;
    // Set before the offset is worked out, since it can enlarge the widget.
    setMinimumSize(pixmap->size());
    updateOffset();
    updateGeometry();
    update();
}

QSize ImageWidget::sizeHint() const
{
    return m_pixmap ? m_pixmap->size() : QSize(0, 0);
}

void ImageWidget::updateOffset()
{
    // Reads through m_pixmap, so callers check it first. A widget 300 wide with a pixmap 100 wide
    // gives x = 100.
    m_offset = QPoint((width() - m_pixmap->width()) / 2, (height() - m_pixmap->height()) / 2);
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    if (!m_pixmap)
        return;
    QPainter painter(this);
    painter.drawPixmap(m_offset, *m_pixmap);
}

void ImageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_pixmap)
        updateOffset();
}
