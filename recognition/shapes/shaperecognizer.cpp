/*
 * Scores a stroke against the templates of each class and picks the closest class. renderStroke()
 * must run first, because the box and picture it stores feed the early exits, preCheck() and the
 * template size. templateClasses() then fills the template lists on the calling thread, the
 * parallel jobs only read them and the stroke's InkMask, and the answer is chosen after the jobs
 * have ended.
 */
#include "recognition/shapes/shaperecognizer.h"

#include "recognition/shapes/inkmask.h"
#include "recognition/shapes/shapetemplates.h"

#include <QPainter>

#include <numeric>

#include <algorithm>

ShapeRecognizer::ShapeRecognizer(QObject *parent) : QObject(parent) {}

int ShapeRecognizer::recognize(const QPainterPath &path)
{
    renderStroke(path);
    // A tap: nothing to compare, and no shape of its own either.
    if (m_boundingBox.size().toSize() == QSize(0, 0))
        return -1;
    // decided by the box alone: the templates would not be looked at
    const int decided = preCheck(path);
    if (decided != -1)
        return decided;
    // A box that is not flat enough for a line yet rounds to an empty picture has no pixels
    // to compare.
    if (m_strokeImage.isNull())
        return -1;
    const QSize size = m_boundingBox.size().toSize();
    const QVector<int> classes = templateClasses(size);

    // Moves the stroke into box coordinates, where the template pictures have their origin.
    const QPainterPath local = path.translated(-m_boundingBox.topLeft());
    const InkMask strokeInk(m_strokeImage);
    // each class built and scored on its own; the lowest score below the limit is taken in class order
    QVector<double> scores(classes.size());
    // scores has its full size beforehand and each job writes only its own slot. The loop below
    // reads them all, so this call must not return before the last job is done.
    ShapeTemplates::sideBySide(classes.size(), [&](int k) {
        const int index = classes.at(k);
        const double d1 = meanInkDistance(pointTemplate(index, size), strokeInk);
        const double d2 = meanTemplateDistance(local, InkMask(imageTemplate(index, size)));
        scores[k] = (d1 + d2) * 0.5;
    });
    m_points.clear();
    m_images.clear();
    int answer = -1;
    double limit = ScoreLimit;
    for (int k = 0; k < classes.size(); ++k) {
        // The strict comparison leaves ties to the earlier class: scores of 50, 30, 30 pick the
        // second. A class with a null picture cannot win, since d2 is then 120 and the score at
        // least 60.
        if (scores.at(k) < limit) {
            answer = classes.at(k);
            limit = scores.at(k);
        }
    }
    return answer;
}

BPath *ShapeRecognizer::createShape(int classIndex)
{
    Q_UNUSED(classIndex)
    return nullptr;
}

QHash<int, QVector<QPoint>> ShapeRecognizer::pointTemplates(QSize size)
{
    Q_UNUSED(size)
    return {};
}

QHash<int, QImage> ShapeRecognizer::imageTemplates(QSize size)
{
    Q_UNUSED(size)
    return {};
}

QVector<int> ShapeRecognizer::classesUpTo(int count)
{
    QVector<int> classes(qMax(0, count));
    std::iota(classes.begin(), classes.end(), 0);
    return classes;
}

QVector<int> ShapeRecognizer::templateClasses(QSize size)
{
    m_points = pointTemplates(size);
    m_images = imageTemplates(size);
    QVector<int> classes = m_points.keys().toVector();
    // QHash keys come in no fixed order; sorting keeps the choice between equal scores repeatable.
    std::sort(classes.begin(), classes.end());
    return classes;
}

QVector<QPoint> ShapeRecognizer::pointTemplate(int index, QSize size)
{
    // value() inserts nothing for an unknown index, which matters because several jobs look up the
    // same hash at once.
    Q_UNUSED(size)
    return m_points.value(index);
}

QImage ShapeRecognizer::imageTemplate(int index, QSize size)
{
    Q_UNUSED(size)
    return m_images.value(index);
}

int ShapeRecognizer::preCheck(const QPainterPath &path)
{
    Q_UNUSED(path)
    return -1;
}

bool ShapeRecognizer::isInk(const QImage &image, int x, int y)
{
    if (!image.valid(x, y))
        return false;
    return image.constScanLine(y)[x * (image.depth() / 8)] == 0;
}

int ShapeRecognizer::inkDistance(const QImage &image, int x, int y)
{
    // Counts the whole picture for a single point; for many points on one picture, keep one
    // InkMask as recognize() does.
    return InkMask(image).distance(x, y);
}

void ShapeRecognizer::renderStroke(const QPainterPath &path)
{
    m_boundingBox = path.controlPointRect().normalized();
    const QSize size = m_boundingBox.size().toSize();
    // True when either side rounds to 0. The box stays set, so preCheck() can still judge a flat
    // stroke.
    if (size.isEmpty()) {
        m_strokeImage = QImage();
        return;
    }
    m_strokeImage = QImage(size, QImage::Format_RGB888);
    m_strokeImage.fill(Qt::white);
    QPainter painter(&m_strokeImage);
    // Ink is a first byte of exactly 0, so grey edge pixels from antialiasing would not count.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-m_boundingBox.topLeft());
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

double ShapeRecognizer::meanInkDistance(const QVector<QPoint> &points, const InkMask &ink)
{
    // Halved in the score, this is still far above ScoreLimit, so a class without points is never
    // chosen.
    if (points.isEmpty())
        return 2147483647.0;
    double sum = 0;
    for (const QPoint &point : points)
        sum += ink.distance(point.x(), point.y());
    return sum / points.size();
}

double ShapeRecognizer::meanTemplateDistance(const QPainterPath &path, const InkMask &ink)
{
    const int count = path.elementCount();
    if (count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // A point on the right edge of a box 100 wide rounds to x = 100, one past the last pixel;
        // InkMask clamps its search squares, so no check is needed here.
        const QPoint point = QPointF(path.elementAt(i)).toPoint();
        sum += ink.distance(point.x(), point.y());
    }
    return sum / count;
}
