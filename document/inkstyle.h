#pragma once

#include <QPen>
#include <QPixmap>

// One layer of ink of a stroke: a pen, or an image stamped along the path.
class InkStyle
{
public:
    InkStyle() = default;
    explicit InkStyle(const QPen &pen) : m_pen(pen) {}
    explicit InkStyle(const QPixmap &pixmap) : m_pixmap(pixmap) {}

    bool isImageInk() const { return !m_pixmap.isNull(); }
    QPen pen() const { return m_pen; }
    QPixmap pixmap() const { return m_pixmap; }

private:
    QPen m_pen;
    QPixmap m_pixmap;
};
