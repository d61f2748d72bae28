/*
 * Provides the shared geometry, dragging and painting of the instruments. Turns go through
 * rotateBy, which keeps m_rotation in range and rebuilds the transform pair about m_pivot;
 * paintEvent then draws the cached picture through the forward one. Presses clear the widget's
 * mask for the length of a drag, and releases restore it from m_maskPolygon, which a subclass has
 * to keep up to date. m_rotated records whether a turn took place, so that rotationFinished can
 * tell a click from a drag.
 */
#include "tools/geometry/discipline.h"

#include "tools/geometry/disciplinecontrolicon.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

Discipline::Discipline(QWidget *parent) : QWidget(parent), m_pixelsPerMm(screenPixelsPerMm()) {}

double Discipline::screenPixelsPerMm()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Without a screen, 96 dots per inch give about 3.78 pixels per millimetre.
    const double dpi = screens.isEmpty() ? 96.0 : screens.first()->logicalDotsPerInchX();
    return dpi / 25.4;
}

QVector<Discipline::ScaleMark> Discipline::scaleMarks(double width, double pixelsPerMm)
{
    QVector<ScaleMark> marks;
    if (pixelsPerMm <= 0)
        return marks;
    const double count = width / pixelsPerMm;
    double x = 0;
    // A width of 40 pixels at 3.78 per millimetre gives a count of about 10.6, hence marks 0 to
    // 10: length 15 with the numbers 0 and 1 at the ends, length 10 at 5 and length 5 elsewhere.
    for (int i = 0; i < count; ++i) {
        const int length = i % 10 == 0 ? 15 : (i % 5 == 0 ? 10 : 5);
        marks.append({x, length, i % 10 == 0 ? i / 10 : -1});
        x += pixelsPerMm;
    }
    return marks;
}

QString Discipline::centimetres(double length, double pixelsPerMm)
{
    return QString::number(length / (pixelsPerMm * 10), 'f', 1);
}

QString Discipline::angleText(double rotation)
{
    // Expects a rotation of at most one turn either way, as rotateBy leaves it: -300 reads as
    // 60.0°.
    double angle = qAbs(rotation);
    if (angle > 180)
        angle = 360 - angle;
    return QStringLiteral("%1°").arg(angle, 0, 'f', 1);
}

void Discipline::showAt(const QPoint &pos)
{
    // Resets the instrument first, since the mask and the centring below use the outline and tool
    // centre it sets up.
    initControls();
    if (QWidget *owner = parentWidget()) {
        setMask(QRegion(m_maskPolygon, Qt::OddEvenFill));
        // A null point means the centre of the parent, so (0, 0) cannot be asked for as a
        // position. With a parent 1000 wide and a tool centre at 700, the widget's left edge goes
        // to -200.
        if (pos.isNull())
            move(int(owner->width() * 0.5 - m_toolCentre.x()), int(owner->height() * 0.5 - m_toolCentre.y()));
        else
            move(pos);
    }
    show();
}

void Discipline::initControls()
{
    m_minimumRect = m_bodyRect = rect();
    m_transform = m_inverseTransform = QTransform();
}

void Discipline::paintPixmap(QPainter *painter)
{
    setRenderHints(painter);
    painter->drawPixmap(m_bodyRect, m_image, QRectF(0, 0, m_bodyRect.width(), m_bodyRect.height()));
}

// Keeps m_rotation within -360 to 0: 30 added to 0 is stored as -330. One correction is enough for
// turns of up to a full circle.
void Discipline::rotateBy(double degrees)
{
    m_rotated = true;
    m_rotation += degrees;
    if (m_rotation > 0)
        m_rotation -= 360;
    if (m_rotation < -360)
        m_rotation += 360;
    rebuildTransforms();
}

void Discipline::rebuildTransforms()
{
    QTransform forward;
    // QTransform applies the last call to a point first: the pivot moves to the origin, the turn
    // follows, and the pivot moves back, so it is the one point that stays put.
    forward.translate(m_pivot.x(), m_pivot.y());
    forward.rotate(m_rotation);
    forward.translate(-m_pivot.x(), -m_pivot.y());
    m_transform = forward;
    QTransform backward;
    backward.translate(m_pivot.x(), m_pivot.y());
    backward.rotate(-m_rotation);
    backward.translate(-m_pivot.x(), -m_pivot.y());
    m_inverseTransform = backward;
}

void Discipline::resizeKeepingPoint(const QSize &size, const QPointF &oldPoint, const QPointF &newPoint)
{
    // Works in the parent's coordinates: at (100, 100), with the point going from (300, 300) to
    // (350, 350), the widget moves to (50, 50).
    const QPointF kept = QPointF(pos()) + oldPoint;
    resize(size);
    move((kept - newPoint).toPoint());
}

void Discipline::closeDiscipline()
{
    clearMask();
    update();
    hide();
}

void Discipline::rotationFinished()
{
    // Nothing has turned since the press, so it was a click on the handle, which switches the
    // numbers on or off.
    if (!m_rotated) {
        m_showNumbers = !m_showNumbers;
        updateShape();
    }
    m_rotated = false;
    // The handle's press took the mask away; without it the whole square would swallow presses.
    _updateMask();
    update();
}

void Discipline::_clearMask()
{
    clearMask();
}

void Discipline::_updateMask()
{
    setMask(QRegion(m_maskPolygon, Qt::OddEvenFill));
}

void Discipline::rotateWithHandle(DisciplineControlIcon *handle,
                                  const QList<DisciplineControlIcon *> &handles)
{
    const QPointF centre = mapToGlobal(m_pivot.toPoint());
    const QLineF a(centre, handle->previousPos());
    const QLineF b(centre, handle->currentPos());
    double turn = b.angleTo(a);
    // Above 180 the shorter way is the other direction: 330 becomes -30.
    if (turn > 180)
        turn = -a.angleTo(b);
    turnBy(turn, handles);
}

void Discipline::turnBy(double degrees, const QList<DisciplineControlIcon *> &handles)
{
    // Must come first: the icons take the new m_rotation, and Compass places its handles through
    // the rebuilt transform.
    rotateBy(degrees);
    for (DisciplineControlIcon *each : handles)
        each->setIconRotation(m_rotation);
    updateShape();
    update();
}

void Discipline::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    clearMask();
    // Kept in the parent's coordinates because the widget itself moves under the pointer during
    // the drag.
    m_lastDragPos = mapToParent(event->pos());
}

void Discipline::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint at = mapToParent(event->pos());
    move(pos() + at - m_lastDragPos);
    m_lastDragPos = at;
}

void Discipline::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    _updateMask();
}

void Discipline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setWorldTransform(m_transform);
    painter.setOpacity(m_opacity);
    paintPixmap(&painter);
}

void Discipline::setRenderHints(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

void Discipline::drawTextThroughPixmap(QPainter *painter, const QRectF &rect, int flags, const QString &text)
{
    if (!m_showNumbers)
        return;
    const QSize size = rect.size().toSize();
    // An empty size would give a null pixmap, on which no painter can work.
    if (size.isEmpty())
        return;
    QPixmap label(size);
    label.fill(Qt::transparent);
    QPainter labelPainter(&label);
    setRenderHints(&labelPainter);
    labelPainter.setFont(painter->font());
    labelPainter.setPen(painter->pen());
    labelPainter.drawText(QRectF(QPointF(0, 0), rect.size()), flags, text);
    // The pixmap must be released by its painter before it is drawn onto another device.
    labelPainter.end();
    painter->drawPixmap(rect, label, QRectF(label.rect()));
}

void Discipline::drawMillimetreScale(QPainter *painter, const QRectF &rect, bool top)
{
    painter->setPen(QPen(m_scaleInk, 1.0));
    QFont font;
    font.setPointSizeF(10.0);
    painter->setFont(font);
    const int textHeight = painter->fontMetrics().height();
    for (const ScaleMark &mark : scaleMarks(rect.width(), m_pixelsPerMm)) {
        const double x = rect.x() + mark.x;
        // Hiding the numbers leaves the marks themselves in place.
        if (mark.number >= 0 && m_showNumbers) {
            // At the top, the number starts 2 pixels below the longest mark, which is 15.
            const double y = top ? rect.y() + 17 : rect.y() + rect.height() - 32;
            painter->drawText(QRectF(x - 25, y, 50, textHeight), Qt::AlignHCenter,
                              QString::number(mark.number));
        }
        if (top)
            painter->drawLine(QLineF(x, rect.y(), x, rect.y() + mark.length).toLine());
        else
            painter->drawLine(QLineF(x, rect.bottom(), x, rect.bottom() - mark.length).toLine());
    }
}
