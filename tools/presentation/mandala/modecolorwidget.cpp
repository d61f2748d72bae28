/*
 * Shows one clickable cell and reports the choice made on it. The kind decides both sides: a
 * swatch paints its optional text and its colour and emits that colour on release, while a mode
 * button paints its pixmap and emits its mode. The setters store values without asking for a
 * repaint, so a change on a visible widget shows at its next paint event.
 */
#include "tools/presentation/mandala/modecolorwidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QPen framePen(const QColor &color, int width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

ModeColorWidget::ModeColorWidget(QWidget *parent) : QWidget(parent) {}

void ModeColorWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that leaves the button before its release chooses nothing.
    if (!rect().contains(event->pos()))
        return;
    if (m_kind == ColourSwatch)
        emit onPen(m_color);
    else
        emit onMode(m_mode);
}

void ModeColorWidget::paintEvent(QPaintEvent *event)
{
    if (m_kind == ModeButton && m_pixmap.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_kind == ColourSwatch)
        paintSwatch(painter);
    else
        paintModeButton(painter);
}

void ModeColorWidget::paintSwatch(QPainter &painter)
{
    QRect colour = rect();
    if (!m_text.isEmpty()) {
        const int textWidth = int(width() * 0.75);
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        // With text the colour keeps the right quarter: at width 200 the text gets 150 pixels and
        // the colour starts at x = 150.
        colour.setLeft(textWidth);
    }
    painter.fillRect(colour, m_color);
    painter.setPen(framePen(m_frameColor, m_frameWidth));
    // A pen is centred on its line, so a 4 pixel frame moves in by 2 to stay inside the cell.
    const int inset = m_frameWidth / 2;
    painter.drawRect(colour.adjusted(inset, inset, -inset, -inset));
}

void ModeColorWidget::paintModeButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
    painter.setPen(framePen(m_frameColor, m_frameWidth));
    painter.drawRect(rect());
}
