/*
 * Collects handwriting as a list of strokes, each a list of points, and paints them over a dashed
 * guide line. Mouse and tablet events both go through begin, extend and finish, with m_writing
 * marking an open stroke. inkChanged is sent when a stroke is finished or added whole and on
 * clearing, not for each point.
 */
#include "tools/math/mathinkarea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>

MathInkArea::MathInkArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inkArea"));
    setAttribute(Qt::WA_StaticContents);
    setCursor(Qt::CrossCursor);
    setMinimumHeight(120);
}

void MathInkArea::clear()
{
    m_strokes.clear();
    // Ends an open stroke as well; otherwise the next move would make extend call last() on an
    // empty list.
    m_writing = false;
    update();
    emit inkChanged();
}

void MathInkArea::addStroke(const QList<QPointF> &points)
{
    if (points.isEmpty() || m_strokes.size() >= MaxStrokes)
        return;
    // Points beyond MaxPoints are cut off, the same limit that extend keeps.
    m_strokes.append(points.mid(0, MaxPoints));
    update();
    emit inkChanged();
}

void MathInkArea::begin(const QPointF &point)
{
    // When the list is full m_writing stays false, so the moves and the release that follow are
    // ignored too.
    if (m_strokes.size() >= MaxStrokes)
        return;
    m_strokes.append({point});
    m_writing = true;
    update();
}

void MathInkArea::extend(const QPointF &point)
{
    if (!m_writing || m_strokes.last().size() >= MaxPoints)
        return;
    m_strokes.last().append(point);
    update();
}

void MathInkArea::finish()
{
    if (!m_writing)
        return;
    m_writing = false;
    emit inkChanged();
}

void MathInkArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        begin(event->localPos());
}

void MathInkArea::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        extend(event->localPos());
}

void MathInkArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        extend(event->localPos());
        finish();
    }
}

void MathInkArea::tabletEvent(QTabletEvent *event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        begin(event->posF());
        break;
    case QEvent::TabletMove:
        // Moves without pressure come from a pen hovering over the surface and must not add ink.
        if (event->pressure() > 0)
            extend(event->posF());
        break;
    case QEvent::TabletRelease:
        finish();
        break;
    default:
        break;
    }
    // Qt turns an unaccepted tablet event into a mouse event, which would feed the same pen
    // movement in again.
    event->accept();
}

void MathInkArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(200, 205, 212), 1, Qt::DashLine));
    painter.drawLine(QPointF(16, height() * 0.7), QPointF(width() - 16, height() * 0.7));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 90), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QList<QPointF> &stroke : qAsConst(m_strokes)) {
        // A path with a start and no segment draws nothing, so a lone point is drawn as a dot by
        // the round pen.
        if (stroke.size() == 1) {
            painter.drawPoint(stroke.first());
            continue;
        }
        QPainterPath path(stroke.first());
        for (int i = 1; i < stroke.size(); ++i)
            path.lineTo(stroke.at(i));
        painter.drawPath(path);
    }
}
