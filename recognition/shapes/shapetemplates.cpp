/*
 * Supplies the two halves of a template, points to measure from and a picture to measure against,
 * in the same pixel coordinates with the origin at the top left. The point functions spread
 * samples over a path, the edges or a diagonal; the picture functions share drawn() for background
 * and pen. sideBySide() lends the recognisers a thread pool for building them.
 */
#include "recognition/shapes/shapetemplates.h"

#include "document/sidebyside.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <functional>

namespace ShapeTemplates {
namespace {

constexpr int SampleCount = 30;
constexpr int GridSteps = 10;

// The last step is pinned to the last pixel: for a width of 200, step 5 gives 100 and step 10
// gives 199, where the formula would give 200, outside the picture. The factor 0.1 goes with
// GridSteps = 10, so change both together.
int gridX(int i, const QSize &size)
{
    return i == GridSteps ? size.width() - 1 : int(i * (size.width() * 0.1));
}

int gridY(int i, const QSize &size)
{
    return i == GridSteps ? size.height() - 1 : int(i * (size.height() * 0.1));
}

QImage drawn(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    // The picture a pixmap of the board's screen holds (32 bits a pixel), drawn on any thread.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    // Painting has to end before the picture is handed out.
    painter.end();
    return picture;
}

// The threads that build and score templates beside the thread recognising.
QThreadPool *templateThreads()
{
    // One thread is left for the caller, within 1 to 7: 4 cores give 3, 16 give 7, and a single
    // core still gives 1.
    static QThreadPool *pool = SideBySide::ownPool(qBound(1, QThread::idealThreadCount() - 1, 7), 5000);
    return pool;
}

} // namespace

void sideBySide(int count, const std::function<void(int)> &job)
{
    SideBySide::run(templateThreads(), count, job);
}

QVector<QPoint> sampled(const QPainterPath &path)
{
    QVector<QPoint> points;
    points.reserve(SampleCount);
    // Dividing by 29 makes the last sample fall exactly on the path's end; on a closed path it
    // repeats the first point.
    for (int i = 0; i < SampleCount; ++i)
        points << path.pointAtPercent(double(i) / (SampleCount - 1)).toPoint();
    return points;
}

QVector<QPoint> edgeGrid(const QSize &size)
{
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    QVector<QPoint> points;
    points.reserve(4 * (GridSteps + 1));
    for (int i = 0; i <= GridSteps; ++i) {
        const int x = gridX(i, size);
        const int y = gridY(i, size);
        points << QPoint(x, 0) << QPoint(x, bottom) << QPoint(0, y) << QPoint(right, y);
    }
    return points;
}

QVector<QPoint> fallingDiagonal(const QSize &size)
{
    QVector<QPoint> points;
    for (int i = 0; i <= GridSteps; ++i)
        points << QPoint(gridX(i, size), gridY(i, size));
    return points;
}

QVector<QPoint> risingDiagonal(const QSize &size)
{
    QVector<QPoint> points;
    // Stops before the last step, as the formula would leave the picture there: for height 100 it
    // gives 99 at step 0, 9 at step 9 and -1 at step 10.
    for (int i = 0; i < GridSteps; ++i)
        points << QPoint(gridX(i, size), int((size.height() - 1) - i * (size.height() * 0.1)));
    points << QPoint(size.width() - 1, 0);
    return points;
}

QImage pathImage(const QSize &size, const QPainterPath &path)
{
    return drawn(size, [&path](QPainter &painter) { painter.drawPath(path); });
}

QImage lineImage(const QSize &size, const QPoint &from, const QPoint &to)
{
    return drawn(size, [&](QPainter &painter) { painter.drawLine(from, to); });
}

QPainterPath fittedToBox(const QPainterPath &path, const QSize &size)
{
    const QRectF bounds = path.boundingRect();
    // Also keeps the divisions below from dividing by zero.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return path;
    QTransform fit;
    // QTransform applies the call made last to the points first, so the path is moved to the
    // origin and then scaled. With bounds (10, 20, 50, 40) and size 100 x 80, (60, 60) becomes
    // (50, 40) and then (100, 80). The axes scale separately, so proportions may change.
    fit.scale(size.width() / bounds.width(), size.height() / bounds.height());
    fit.translate(-bounds.x(), -bounds.y());
    return fit.map(path);
}

} // namespace ShapeTemplates
