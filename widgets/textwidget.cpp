#include "widgets/textwidget.h"

#include <QPainter>

TextWidget::TextWidget(QWidget *parent) : QWidget(parent), m_font(font()) {}

void TextWidget::setText(const QString &text)
{
    m_text = text;
    update();
}

void TextWidget::setTextFont(const QFont &font)
{
    m_font = font;
    update();
}

void TextWidget::setTextPixelSize(int size)
{
    m_font.setPixelSize(size);
    update();
}

void TextWidget::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextWidget::setRotationAngle(int rotationAngle)
{
    m_rotationAngle = rotationAngle;
    update();
}

void TextWidget::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setBrush(QBrush(m_color));
    // Glyphs are drawn with the pen: give it the text colour too.
    painter.setPen(m_color);
    painter.setFont(m_font);
    const QRect r = rect();
    const QPoint m((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    painter.translate(m);
    painter.rotate(m_rotationAngle);
    painter.translate(-m);
    // Turned upright, the text runs along the widget's height: it is laid out in the box turned
    // with it, not cut to the widget's narrow width.
    QRect box = r;
    if (m_rotationAngle % 180 != 0) {
        box.setSize(r.size().transposed());
        box.moveCenter(r.center());
    }
    painter.drawText(box, Qt::AlignCenter, m_text);
}
