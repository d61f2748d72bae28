#include "recognition/engine/inkrasterizer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <limits>

namespace InkRasterizer {
namespace {

QRect inkBounds(const QList<InkStroke> &strokes)
{
    qint64 left = std::numeric_limits<int>::max(), top = left;
    qint64 right = std::numeric_limits<int>::min(), bottom = right;
    for (const InkStroke &stroke : strokes) {
        for (const QPoint &p : stroke) {
            left = std::min<qint64>(left, p.x());
            right = std::max<qint64>(right, p.x());
            top = std::min<qint64>(top, p.y());
            bottom = std::max<qint64>(bottom, p.y());
        }
    }
    if (left > right)
        return QRect();
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

} // namespace

QImage render(const QList<InkStroke> &strokes, const Style &style)
{
    const QRect bounds = inkBounds(strokes);
    if (bounds.isNull())
        return QImage();
    // Spans in 64 bits: ink may lie anywhere in the 32-bit plane.
    const double width = double(qint64(bounds.right()) - bounds.left());
    const double height = double(qint64(bounds.bottom()) - bounds.top());
    // A line of flat strokes (a dash, an equals sign) has almost no height: its width sets the
    // scale instead.
    const double basis = std::max({height, width / 12.0, 1.0});
    double scale = style.letterHeight / basis;
    if (width * scale > style.maxWidth)
        scale = style.maxWidth / width;
    // The pen keeps its share of the letter height, also when a long line is drawn smaller.
    const double pen = std::max(1.5, style.penShare * scale * basis);
    const int margin = std::max(10, int(style.letterHeight * style.marginShare));
    const QSize size(int(width * scale) + 2 * margin + 1, int(height * scale) + 2 * margin + 1);

    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const auto place = [&](const QPoint &p) {
        return QPointF((double(p.x()) - bounds.left()) * scale + margin,
                       (double(p.y()) - bounds.top()) * scale + margin);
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
