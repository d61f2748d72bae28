/*
 * Draws and steers a two-legged compass from its opening angle and its rotation. setOpening
 * derives the body rectangle, the pivot under the needle and the widget's size; updateShape then
 * renders the legs, places the handles and rebuilds the mask outline. Body and leg geometry is
 * kept as if the rotation were 0, and m_transform turns it about the pivot for painting, hit tests
 * and the mask. The rotate and resize handles change the two angles, while a press on the pencil
 * leg starts a sweep that mouse moves accumulate and the release emits as an arc or a pie.
 */
#include "tools/geometry/compass.h"

#include "document/toolselection.h"
#include "tools/geometry/disciplinecontrolicon.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {
const char *const Folder = ":/icons/icons/Tools/Disciplines/";

QString icon(const char *name)
{
    return QString::fromLatin1(Folder) + QString::fromLatin1(name);
}

double sinDegrees(double angle)
{
    return qSin(qDegreesToRadians(angle));
}

double cosDegrees(double angle)
{
    return qCos(qDegreesToRadians(angle));
}
} // namespace

Compass::Compass(QWidget *parent) : Discipline(parent)
{
    m_opacity = 1.0;
    m_arcMode = true;
    m_leftLeg = QPixmap(icon("compassLeftLeg.png"));
    m_rightLeg = QPixmap(icon("compassRightLeg.png"));
    m_holder = QPixmap(icon("compassHolder.png"));
    connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this, &Compass::updateState);
    // Comes after the pictures are loaded, because setOpening takes the body's width from the
    // right leg's height.
    initControls();
}

QList<DisciplineControlIcon *> Compass::handles() const
{
    return {m_closeHandle, m_rotateHandle, m_arcModeHandle, m_pieModeHandle, m_resizeHandle};
}

// Runs from the constructor and again from every showAt, so the null checks keep the handles and
// their connections from being made twice. The handles must exist before setOpening, which reads
// the close handle's height.
void Compass::initControls()
{
    Discipline::initControls();
    m_rotation = 0;
    if (!m_closeHandle) {
        m_closeHandle = new DisciplineControlIcon(icon("close.png"), this);
        connect(m_closeHandle, &DisciplineControlIcon::iconPressed, this, &Compass::closeDiscipline);
    }
    if (!m_rotateHandle) {
        m_rotateHandle = new DisciplineControlIcon(icon("rotate.png"), this);
        connect(m_rotateHandle, &DisciplineControlIcon::iconPressed, this, &Compass::_clearMask);
        connect(m_rotateHandle, &DisciplineControlIcon::iconMoved, this,
                [this](QPointF point) { rotateCompass(point); });
        connect(m_rotateHandle, &DisciplineControlIcon::iconReleased, this, &Compass::rotationFinished);
    }
    if (!m_arcModeHandle) {
        m_arcModeHandle = new DisciplineControlIcon(icon("changeMode1.png"), this);
        connect(m_arcModeHandle, &DisciplineControlIcon::iconPressed, this, &Compass::changeMode);
    }
    if (!m_pieModeHandle) {
        m_pieModeHandle = new DisciplineControlIcon(icon("changeMode2.png"), this);
        connect(m_pieModeHandle, &DisciplineControlIcon::iconPressed, this, &Compass::changeMode);
    }
    if (!m_resizeHandle) {
        m_resizeHandle = new DisciplineControlIcon(icon("resize.png"), this);
        connect(m_resizeHandle, &DisciplineControlIcon::iconPressed, this, &Compass::_clearMask);
        connect(m_resizeHandle, &DisciplineControlIcon::iconMoved, this, &Compass::resizeCompass);
        connect(m_resizeHandle, &DisciplineControlIcon::iconReleased, this, &Compass::resizingFinished);
    }
    // No shape is rendered here because turnBy does that just below.
    setOpening(60, false);
    // The handles' last drag adds no turn to the reset compass.
    turnBy(0, handles());
    updateMaskPolygon();
    // setOpening and turnBy both pass through rotateBy, which sets m_rotated even for a turn of 0.
    // Left set, it would make paintEvent show the moving label and rotationFinished miss the first
    // click.
    m_drawingArc = m_resizing = m_rotated = false;
}

// The legs and the line between their tips form an isosceles triangle, halved here at the hinge.
// An opening of 60 degrees gives 2 x 340 x sin 30 = 340 pixels; 0 closes the legs and 180 gives
// the largest distance, 680.
double Compass::tipDistance() const
{
    return 2 * LegLength * sinDegrees(m_openingAngle / 2);
}

// Undoes the margins that setOpening adds to the body's width, so the result lies exactly
// tipDistance to the right of the pivot, on the same height, before m_transform is applied.
QPointF Compass::pencilTip() const
{
    return QPointF(m_bodyRect.right() - 60 - m_rightLeg.height(), m_bodyRect.bottom() - 60);
}

void Compass::setOpening(double angle, bool withShape)
{
    m_openingAngle = angle;
    const double s = tipDistance();
    const double closeHeight = m_closeHandle->height();
    const double height = LegLength * cosDegrees(angle / 2) + 80 + closeHeight + 5;
    // The pivot ends up near the middle of a square of side 2m, so the larger of the tip distance
    // and the height, plus a margin, leaves room to turn about it.
    const double m = qMax(s, height) + 120;
    const int side = int(2 * m);
    m_bodyRect = QRectF(m, m - height - 120, m_rightLeg.height() + s + 120, height + 120);
    m_imageRect = QRectF(QPointF(0, 0), m_bodyRect.size());
    // This is the hinge, halfway between the tips and LegLength x cos(angle / 2) above them.
    // renderPixmap computes the same point in picture coordinates, so the 60 and the 145 must stay
    // alike in both.
    m_toolCentre = QPointF(m_bodyRect.x() + 60 + s / 2, m_bodyRect.y() + closeHeight + 145);
    // The old pivot has to be read before it is overwritten: resizeKeepingPoint needs both to hold
    // the needle still on the parent.
    const QPointF oldPivot = m_pivot;
    m_pivot = QPointF(m + 60, m - 60);
    resizeKeepingPoint(QSize(side, side), oldPivot, m_pivot);
    // A turn of 0 rebuilds both transforms about the new pivot; without it the compass would still
    // turn about the old one.
    rotateBy(0);
    if (withShape)
        updateShape();
    update();
}

// Ignores its argument and reads the handle's last two positions, mapped back through the inverse
// transform so that only movement along the line between the tips counts.
void Compass::resizeCompass(QPointF)
{
    m_resizing = true;
    // Taking the margins and the right leg's height off the body's width leaves the tip distance,
    // so this is half of it.
    const double half = (m_bodyRect.width() - 120 - m_rightLeg.height()) / 2;
    const QPointF previous =
        m_inverseTransform.map(QPointF(mapFromGlobal(m_resizeHandle->previousPos().toPoint())));
    const QPointF current =
        m_inverseTransform.map(QPointF(mapFromGlobal(m_resizeHandle->currentPos().toPoint())));
    // The needle stays put: a movement of d along the compass moves the tip by 2d.
    const double v = qBound(0.0, half + (current.x() - previous.x()), LegLength);
    // From an opening of 60 degrees, half is 170; a movement of 34 gives 204, and asin(204 / 340)
    // is about 36.9, so the compass opens to about 73.7 degrees and the tips stand 408 apart. The
    // bound above keeps the argument of asin within 0 to 1.
    const double opening = 2 * qRadiansToDegrees(qAsin(v / LegLength));
    if (!qFuzzyCompare(opening, m_openingAngle))
        setOpening(opening, true);
}

void Compass::resizingFinished()
{
    m_resizing = false;
    m_rotated = false;
    // The handle's press took the mask away.
    updateMaskPolygon();
    _updateMask();
    update();
}

// Turns by the angle between two pointer positions seen from the pivot. With manual set they are
// m_lastPointerGlobal and newPoint, as in a sweep; otherwise both come from the rotate handle and
// newPoint is unused.
void Compass::rotateCompass(QPointF newPoint, bool _reinit, bool manual)
{
    const QPointF first = manual ? QPointF(m_lastPointerGlobal) : m_rotateHandle->previousPos();
    const QPointF second = manual ? newPoint : m_rotateHandle->currentPos();
    const QLineF a(m_pivot, mapFromGlobal(first.toPoint()));
    const QLineF b(m_pivot, mapFromGlobal(second.toPoint()));
    // QLineF measures counter-clockwise, so the angle from the new line to the old one is the
    // clockwise turn, which is positive for QTransform. A pointer going 30 degrees
    // counter-clockwise yields 330 here and is turned into -30 below.
    double turn = b.angleTo(a);
    if (turn > 180)
        turn = -a.angleTo(b);
    rotateBy(turn);
    for (DisciplineControlIcon *handle : handles())
        handle->setIconRotation(m_rotation);
    if (_reinit)
        updateShape();
    update();
}

void Compass::changeMode()
{
    m_arcMode = !m_arcMode;
    m_pieModeHandle->setVisible(!m_arcMode);
    m_arcModeHandle->setVisible(m_arcMode);
}

// Runs when the current tool changes, because the rendered picture holds the pencil's colour.
void Compass::updateState()
{
    updateShape();
    update();
}

void Compass::renderPixmap()
{
    const double s = tipDistance();
    const double half = m_openingAngle / 2;
    const QPointF hinge(s / 2 + 60, m_closeHandle->height() + 145);
    m_image = QPixmap(m_imageRect.size().toSize());
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    setRenderHints(&painter);
    const QPointF origin = m_bodyRect.topLeft();

    QTransform needle;
    needle.translate(hinge.x(), hinge.y());
    // The leg's picture extends to the left of the hinge. At an opening of 60 the turn is -60
    // degrees, which points it down and to the left, 30 degrees off the vertical; the pencil leg
    // mirrors this.
    needle.rotate(half - 90);
    painter.setTransform(needle);
    const QRectF leftRect(-m_leftLeg.width(), -m_leftLeg.height(), m_leftLeg.width(), m_leftLeg.height());
    painter.drawPixmap(leftRect, m_leftLeg, QRectF(m_leftLeg.rect()));
    // Moved from picture to widget coordinates but not rotated: the users of the polygon apply
    // m_transform themselves.
    m_leftLegPolygon = needle.map(QPolygonF(leftRect)).translated(origin);

    QTransform pencil;
    pencil.translate(hinge.x(), hinge.y());
    pencil.rotate(90 - half);
    painter.setTransform(pencil);
    const QRectF rightRect(0, -m_rightLeg.height(), m_rightLeg.width(), m_rightLeg.height());
    painter.drawPixmap(rightRect, m_rightLeg, QRectF(m_rightLeg.rect()));
    m_rightLegPolygon = pencil.map(QPolygonF(rightRect)).translated(origin);
    // The pencil's sleeve shows the colour it draws with.
    const double y0 = -m_rightLeg.height();
    QPainterPath sleeve;
    sleeve.setFillRule(Qt::OddEvenFill);
    sleeve.addPolygon(QPolygonF(
        {QPointF(228, y0 + 62), QPointF(175, y0 + 32), QPointF(185, y0 + 16), QPointF(237, y0 + 46)}));
    painter.fillPath(sleeve, QBrush(ToolSelection::instance()->currentParams().color, Qt::SolidPattern));

    painter.resetTransform();
    const QRectF holderRect(s / 2 + 60 - m_holder.width() / 2, m_closeHandle->height() + 65, m_holder.width(),
                            m_holder.height());
    painter.drawPixmap(holderRect, m_holder, QRectF(m_holder.rect()));
    m_holderPolygon = QPolygonF(holderRect.translated(origin));
}

void Compass::updateMaskPolygon()
{
    QPolygon outline = m_leftLegPolygon.toPolygon().united(m_holderPolygon.toPolygon());
    outline = outline.united(m_rightLegPolygon.toPolygon());
    // Only the legs and the holder need the transform; the handles are child widgets whose
    // geometry is already in the turned position, so they are added after it.
    outline = m_transform.map(outline);
    for (DisciplineControlIcon *handle : {m_closeHandle, m_arcModeHandle, m_pieModeHandle, m_rotateHandle})
        outline = outline.united(QPolygon(handle->geometry(), true));
    m_maskPolygon = outline;
}

void Compass::updateShape()
{
    // Comes first because it refreshes the leg and holder polygons from which updateMaskPolygon
    // builds the outline at the end.
    renderPixmap();
    const auto place = [this](DisciplineControlIcon *handle, const QPointF &centre) {
        const QPointF at = m_transform.map(centre);
        handle->placeCentredAt(at.x(), at.y());
    };
    const double top = m_bodyRect.y() + 60 + m_closeHandle->height() / 2;
    place(m_closeHandle, QPointF(m_toolCentre.x(), top));
    const QPointF modeCentre(m_toolCentre.x() + m_closeHandle->width() / 2 + 5 + m_arcModeHandle->width() / 2,
                             top);
    place(m_arcModeHandle, modeCentre);
    place(m_pieModeHandle, modeCentre);
    m_pieModeHandle->setVisible(!m_arcMode);
    m_arcModeHandle->setVisible(m_arcMode);
    const QPointF tip = pencilTip();
    // The pencil leg rises at 90 - opening / 2 degrees from the horizontal, so this angle holds
    // the handle 30 degrees outside the leg at any opening. At 60 it is 90, straight above the
    // tip. The resize handle below keeps 27 degrees in the same way.
    const double theta = qDegreesToRadians(120 - m_openingAngle / 2);
    const double r = m_rotateHandle->height() / 2 + 210;
    place(m_rotateHandle, QPointF(tip.x() - r * qCos(theta), tip.y() - r * qSin(theta)));
    const double thetaResize = qDegreesToRadians(117 - m_openingAngle / 2);
    place(m_resizeHandle, QPointF(tip.x() - 94 * qCos(thetaResize), tip.y() - 94 * qSin(thetaResize)));
    // Kept with the shape, so that a handle's release can put the mask back as it is now.
    updateMaskPolygon();
}

void Compass::mousePressEvent(QMouseEvent *event)
{
    qDebug() << "Mouse pressed";
    const QPointF at = event->pos();
    // The needle leg and the holder are tested first, so where the holder overlaps the pencil leg
    // a press drags the compass instead of starting a sweep.
    if (m_transform.map(m_leftLegPolygon).containsPoint(at, Qt::OddEvenFill) ||
        m_transform.map(m_holderPolygon).containsPoint(at, Qt::OddEvenFill)) {
        Discipline::mousePressEvent(event);
    } else if (m_transform.map(m_rightLegPolygon).containsPoint(at, Qt::OddEvenFill)) {
        // The arc reaches beyond the compass's outline, and the mask would clip it.
        clearMask();
        m_startRotation = m_lastRotation = m_rotation;
        m_drawingArc = true;
        m_sweep = 0;
    }
    m_lastPointerGlobal = event->globalPos();
    event->accept();
}

void Compass::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        Discipline::mouseMoveEvent(event);
    } else if (m_drawingArc) {
        rotateCompass(event->globalPos(), true, true);
        // m_rotation wraps within -360 to 0, so a small turn can look like a large one: from -2, a
        // turn of 5 ends at -357, and the step of -355 is corrected to 5.
        double step = m_rotation - m_lastRotation;
        if (step <= -180)
            step += 360;
        if (step > 180)
            step -= 360;
        // Rotation grows clockwise, while Qt's arc spans grow counter-clockwise, hence the minus.
        m_sweep -= step;
        // Taking off one turn at 720 keeps the size of the sweep at 360 or more, so a completed
        // circle is still known as one: 725 becomes 365.
        if (m_sweep >= 720)
            m_sweep -= 360;
        if (m_sweep <= -720)
            m_sweep += 360;
        m_lastRotation = m_rotation;
        // Updated only after rotateCompass has used the previous position as the start of the
        // turn.
        m_lastPointerGlobal = event->globalPos();
    }
}

void Compass::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drawingArc) {
        const double r = tipDistance();
        // The square around the needle, with the tip distance as half its side, goes out in global
        // coordinates. The start angle is negated for Qt's counter-clockwise count: a rotation of
        // -90 has the pencil above the needle and gives 90.
        const QPoint topLeft = mapToGlobal((m_pivot - QPointF(r, r)).toPoint());
        const QPoint bottomRight = mapToGlobal((m_pivot + QPointF(r, r)).toPoint());
        const QRectF rect{QPointF(topLeft), QPointF(bottomRight)};
        if (m_arcMode || qAbs(m_sweep) >= 360)
            emit createArc(rect, -m_startRotation, m_sweep);
        else
            emit createPie(rect, -m_startRotation, m_sweep);
        m_drawingArc = false;
        m_rotated = false;
        clearMask();
        update();
        // Must precede the base handler, which sets the mask from this polygon.
        updateMaskPolygon();
    }
    Discipline::mouseReleaseEvent(event);
}

// At 96 dots per inch, a tip distance of 340 pixels reads as 9.0 cm.
QString Compass::labelText() const
{
    QString text = QStringLiteral("%1 cm").arg(centimetres(tipDistance(), m_pixelsPerMm));
    if (m_drawingArc && qAbs(m_sweep) < 360)
        text += QStringLiteral(" %1°").arg(qAbs(m_sweep), 0, 'f', 1);
    return text;
}

void Compass::paintEvent(QPaintEvent *event)
{
    const bool moving = m_rotated || m_dragging || m_resizing;
    {
        // This painter lives in its own block because it must end before the base class opens
        // another on the same widget. What it draws lies beneath the compass picture.
        QPainter painter(this);
        setRenderHints(&painter);
        painter.setWorldTransform(m_transform);
        if (moving) {
            QPen dashed(Qt::black, 2, Qt::DashLine, Qt::RoundCap);
            painter.setPen(dashed);
            painter.drawLine(QLineF(QPointF(m_bodyRect.x() + 60, m_bodyRect.bottom() - 60), pencilTip()));
        }
        if (m_drawingArc) {
            const ToolSelection::ToolParams params = ToolSelection::instance()->currentParams();
            QPen pen(params.color, params.width);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // The start angle already contains the rotation, and the pivot is the same point with
            // or without the transform, so keeping the transform would turn the arc twice.
            painter.resetTransform();
            const double r = tipDistance();
            const QRectF square(m_pivot - QPointF(r, r), QSizeF(2 * r, 2 * r));
            // Qt takes arc angles in sixteenths of a degree: 90 becomes 1440.
            const int start = int(-m_startRotation * 16);
            const int span = int(m_sweep * 16);
            if (m_arcMode || qAbs(m_sweep) > 360)
                painter.drawArc(square, start, span);
            else
                painter.drawPie(square, start, span);
        }
    }
    Discipline::paintEvent(event);
    if (!moving && !m_drawingArc)
        return;
    // No transform is set, so the label stays upright and starts at the needle point whatever the
    // rotation.
    QPainter painter(this);
    setRenderHints(&painter);
    QFont font;
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::red);
    drawTextThroughPixmap(&painter,
                          QRectF(m_bodyRect.x() + 60, m_bodyRect.bottom() - 60, m_bodyRect.width() - 120, 20),
                          Qt::AlignLeft, labelText());
}
