#include "recognition/engine/inkrasterizer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <limits>

namespace InkRasterizer {
namespace {

// The ink's extent in 64 bits: ink may lie anywhere in the 32-bit plane, and a QRect of it
// would overflow.
struct Bounds
{
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = std::numeric_limits<qint64>::max();
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    bool isEmpty() const { return left > right; }
};

Bounds inkBounds(const QList<InkStroke> &strokes)
{
    Bounds b;
    for (const InkStroke &stroke : strokes) {
        for (const QPoint &p : stroke) {
            b.left = std::min<qint64>(b.left, p.x());
            b.right = std::max<qint64>(b.right, p.x());
            b.top = std::min<qint64>(b.top, p.y());
            b.bottom = std::max<qint64>(b.bottom, p.y());
        }
    }
    return b;
}

} // namespace

QImage render(const QList<InkStroke> &strokes, const Style &style)
{
    const Bounds bounds = inkBounds(strokes);
    if (bounds.isEmpty())
        return QImage();
    const double width = double(bounds.right - bounds.left);
    const double height = double(bounds.bottom - bounds.top);
    // The letters get the engine's height; a line too long for the picture at that height is
    // drawn smaller, and flat ink (a dash) is no taller than its own width allows.
    const double basis = std::max({height, width * style.letterHeight / style.maxWidth, 1.0});
    const double scale = style.letterHeight / basis;
    // The pen keeps its share of the drawn letter height; flat ink gets the pen of half a line.
    const double pen = std::max(2.0, style.penShare * std::max(height * scale, style.letterHeight / 2.0));
    const int margin = std::max(10, int(style.letterHeight * style.marginShare));
    const QSize size(int(width * scale) + 2 * margin + 1, int(height * scale) + 2 * margin + 1);

    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const auto place = [&](const QPoint &p) {
        return QPointF((double(p.x()) - bounds.left) * scale + margin,
                       (double(p.y()) - bounds.top) * scale + margin);
    };
    for (const InkStroke &stroke : strokes) {
        if (stroke.size() == 1) {
            painter.drawPoint(place(stroke.first()));
            continue;
        }
        QPolygonF line;
        line.reserve(stroke.size());
        for (const QPoint &p : stroke)
            line << place(p);
        painter.drawPolyline(line);
    }
    return image;
}

} // namespace InkRasterizer
