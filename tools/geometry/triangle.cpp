/*
 * Keeps the body unturned in image and widget coordinates and applies the turn through
 * m_transform: the outline, the handles and the preview line are mapped through it, and mouse
 * positions come back through its inverse. A size change goes through setTriangleSize, which sets
 * body, pivot and transforms and then has updateShape redraw the image and place the handles. A
 * press inside the body decides whether the gesture draws along a leg or is left to the base
 * class. The release converts a drawn line to global coordinates and emits it.
 */
#include "tools/geometry/triangle.h"

#include "document/toolselection.h"
#include "tools/geometry/disciplinecontrolicon.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {
const char *const triangleCloseIcon = ":/icons/icons/Tools/Disciplines/close.png";
const char *const triangleResizeIcon = ":/icons/icons/Tools/Disciplines/resize.png";
const char *const triangleRotateIcon = ":/icons/icons/Tools/Disciplines/rotate.png";
const char *const BubbleIcon = ":/icons/icons/Tools/Disciplines/bigBubble.png";

// The pivot lies on this image point, whatever the size.
const QPointF Reference(400.0 / 3, 400.0 / 3);

double tanDegrees(double angle)
{
    return qTan(qDegreesToRadians(angle));
}
} // namespace

Triangle::Triangle(double angle, QWidget *parent) : Discipline(parent), m_acuteAngle(angle)
{
    m_opacity = 0.7;
    // Loaded before initControls, because that call already renders the image with the bubble in
    // it.
    m_bubble = QPixmap(QString::fromLatin1(BubbleIcon));
    initControls();
}

// Can run again on an existing set square: each handle is created and connected once, while turn,
// size and drawing state go back to the start.
void Triangle::initControls()
{
    Discipline::initControls();
    if (!m_closeHandle) {
        m_closeHandle = new DisciplineControlIcon(QString::fromLatin1(triangleCloseIcon), this);
        connect(m_closeHandle, &DisciplineControlIcon::iconPressed, this, &Triangle::closeDiscipline);
    }
    if (!m_resizeHandle) {
        m_resizeHandle = new DisciplineControlIcon(QString::fromLatin1(triangleResizeIcon), this);
        // The mask calls run once at each end of the gesture, on press and on release, not at
        // every move.
        connect(m_resizeHandle, &DisciplineControlIcon::iconPressed, this, &Triangle::_clearMask);
        connect(m_resizeHandle, &DisciplineControlIcon::iconMoved, this, &Triangle::resizeTriangle);
        connect(m_resizeHandle, &DisciplineControlIcon::iconReleased, this, &Triangle::_updateMask);
    }
    if (!m_rotateHandle) {
        m_rotateHandle = new DisciplineControlIcon(QString::fromLatin1(triangleRotateIcon), this);
        connect(m_rotateHandle, &DisciplineControlIcon::iconPressed, this, &Triangle::_clearMask);
        connect(m_rotateHandle, &DisciplineControlIcon::iconMoved, this, &Triangle::rotateTriangle);
        connect(m_rotateHandle, &DisciplineControlIcon::iconReleased, this, &Triangle::rotationFinished);
    }
    m_rotation = 0;
    // The handles must exist by now, since setting the size also places them. The acute angle lies
    // at the right end of the top leg, so that leg is 400 x tan(90 - angle) long: 400 at 45
    // degrees, 692 at 30 after rounding down. This start size is then kept as the smallest one.
    setTriangleSize(400 * tanDegrees(90 - m_acuteAngle), 400);
    m_minimumRect = m_imageRect;
    turnBy(0, {m_closeHandle, m_resizeHandle, m_rotateHandle});
    m_drawingAlongSide = m_drawingAlongTop = false;
    m_rotated = false;
}

void Triangle::setTriangleSize(double width, double height)
{
    // Whole pixels; the margin keeps 400 x tan 45 degrees from truncating to 399.
    const double w = qFloor(width + 1e-6);
    const double h = qFloor(height + 1e-6);
    m_imageRect = QRectF(0, 0, w, h);
    const double cx = Reference.x();
    const double cy = Reference.y();
    // The widget's half side: the farthest corner from the pivot, so that a full turn stays inside.
    const int r = int(qMax(
        qMax(qSqrt(2 * cx * cx - 2 * cy * (h - cy) + h * h), qSqrt(2 * cx * cx - 2 * cx * (w - cx) + w * w)),
        M_SQRT2 * cx));
    // Read before m_pivot changes, so that resizeKeepingPoint gets both the old and the new place
    // of the pivot.
    const QPointF oldPivot = m_pivot;
    // For a body of 400 by 400, r is 352: the widget becomes 704 pixels square with the pivot at
    // (352, 352), and the body starts near (218.7, 218.7). That offset puts the image's reference
    // point on the pivot.
    m_bodyRect = QRectF(r - cx, r - cy, w, h);
    m_pivot = m_toolCentre = QPointF(r, r);
    resizeKeepingPoint(QSize(int(2.0 * r), int(2.0 * r)), oldPivot, m_pivot);
    // At the strip's lower edge the sloping side has come in by StripWidth / tan(angle), and 10
    // more pixels keep the scale clear of it. With 45 degrees and a width of 400 this leaves 355.
    m_topScaleRect = QRectF(0, 0, w - StripWidth / tanDegrees(m_acuteAngle) - 10, StripWidth);
    // updateShape maps through m_transform, so the transforms have to be rebuilt first.
    rebuildTransforms();
    updateShape();
    update();
}

// The same cut as for the top scale, taken with the other acute angle at the lower end. For 30
// degrees and a height of 400: 400 - 35 / tan(60) - 10, about 369.8.
double Triangle::sideStripLength() const
{
    return m_imageRect.height() - StripWidth / tanDegrees(90 - m_acuteAngle) - 10;
}

// Takes the handle's own horizontal travel instead of the delta passed in. The height follows from
// the new width, so the angle is kept: at 45 degrees a travel of 10 turns 400 by 400 into 410 by
// 410. A width below the minimum changes nothing.
void Triangle::resizeTriangle(QPointF)
{
    double d = m_resizeHandle->currentPos().x() - m_resizeHandle->previousPos().x();
    // Between these turns the top leg points left on the screen, so a move to the left is what
    // lengthens it.
    if (m_rotation > -270 && m_rotation < -90)
        d = -d;
    const double width = m_imageRect.width() + d;
    if (width < m_minimumRect.width())
        return;
    setTriangleSize(width, width * tanDegrees(m_acuteAngle));
}

void Triangle::rotateTriangle(QPointF)
{
    rotateWithHandle(m_rotateHandle, {m_closeHandle, m_resizeHandle, m_rotateHandle});
}

// Besides the image this sets m_sideScaleRect and m_bubbleRect, so the side strip's hit area and
// the place of the bubble text are valid only after it has run.
void Triangle::renderPixmap()
{
    const double w = m_imageRect.width();
    const double h = m_imageRect.height();
    const double a = m_acuteAngle;
    m_image = QPixmap(m_imageRect.size().toSize());
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    setRenderHints(&painter);

    QPolygonF body({QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(0, 0)});
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, m_lightBody);
    fill.setColorAt(1, m_highlight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPolygon(body);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_outline, 1.0));
    painter.drawLine(QLineF(w, 0, 0, h));
    painter.setPen(QPen(m_lightFace, 1.0));
    painter.drawLine(QLineF(0, 0, w, 0));
    painter.drawLine(QLineF(0, 0, 0, h));

    const double s = StripWidth;
    // The window keeps a border of StripWidth on all three sides. Its right corner lies on the
    // bisector of the acute angle, StripWidth / tan(angle / 2) before the tip: 84.5 pixels at 45
    // degrees, leaving a width of about 280.5 out of 400.
    const double innerWidth = w - s - s / tanDegrees(a / 2);
    const double innerHeight = h - s - s / tanDegrees((90 - a) / 2);
    QLinearGradient window(s, s, s, s + innerHeight);
    window.setColorAt(0, m_lightFace);
    window.setColorAt(1, m_lightBody);
    painter.setPen(Qt::NoPen);
    painter.setBrush(window);
    painter.drawPolygon(QPolygonF({QPointF(s, s), QPointF(s + innerWidth, s), QPointF(s, s + innerHeight)}));
    painter.setBrush(Qt::NoBrush);

    drawMillimetreScale(&painter, m_topScaleRect, true);
    // The side scale is a top strip turned down the left edge, its marks growing into the body.
    painter.save();
    // After this shift and turn a strip point (x, y) lands on (35 - y, x): the strip runs
    // downwards and its bottom edge lies on the body's left edge.
    painter.translate(s, 0);
    painter.rotate(90);
    drawMillimetreScale(&painter, QRectF(0, 0, sideStripLength(), s), false);
    painter.restore();
    m_sideScaleRect = QRectF(0, 0, s, sideStripLength());

    painter.resetTransform();
    painter.drawPixmap(
        QPointF(Reference.x() - m_bubble.width() / 2.0, Reference.y() - m_bubble.height() / 2.0), m_bubble);
    // The bubble is painted in image coordinates, but its rectangle is kept in widget coordinates
    // around the pivot, where paintEvent writes the text.
    m_bubbleRect = QRectF(m_pivot.x() - m_bubble.width() / 2.0, m_pivot.y() - m_bubble.height() / 2.0,
                          m_bubble.width(), m_bubble.height());
}

QPolygonF Triangle::bodyPolygon() const
{
    const double x = m_bodyRect.x();
    const double y = m_bodyRect.y();
    return QPolygonF(
        {QPointF(x, y), QPointF(x + m_imageRect.width(), y), QPointF(x, y + m_imageRect.height())});
}

void Triangle::updateShape()
{
    renderPixmap();
    m_maskPolygon = m_transform.map(bodyPolygon()).toPolygon();
    const double x = m_bodyRect.x();
    const double y = m_bodyRect.y();
    const double w = m_imageRect.width();
    const double h = m_imageRect.height();
    const double a = m_acuteAngle;
    const double s = StripWidth;
    const auto place = [this](DisciplineControlIcon *handle, const QPointF &centre) {
        const QPointF at = m_transform.map(centre);
        handle->placeCentredAt(at.x(), at.y());
    };
    const double resizeHalfWidth = m_resizeHandle->width() / 2.0;
    const double resizeHalfHeight = m_resizeHandle->height() / 2.0;
    const double rotateHalfWidth = m_rotateHandle->width() / 2.0;
    place(m_closeHandle, QPointF(x + s + resizeHalfWidth, y + s + resizeHalfHeight));
    // Centred on the bisector of the acute angle, equally far from the top edge and the sloping
    // side. A handle 30 pixels high at 45 degrees sits 50 / tan(22.5), about 121 pixels, before
    // the tip. The rotate handle is placed the same way at the lower corner.
    place(m_resizeHandle,
          QPointF(x + w - (resizeHalfHeight + s) / tanDegrees(a / 2), y + s + resizeHalfHeight));
    place(m_rotateHandle,
          QPointF(x + s + rotateHalfWidth, y + h - (rotateHalfWidth + s) / tanDegrees((90 - a) / 2)));
}

QRectF Triangle::topStripOnWidget() const
{
    return QRectF(m_bodyRect.x(), m_bodyRect.y(), m_topScaleRect.width(), StripWidth);
}

QRectF Triangle::sideStripOnWidget() const
{
    return QRectF(m_bodyRect.x(), m_bodyRect.y(), StripWidth, m_sideScaleRect.height());
}

void Triangle::mousePressEvent(QMouseEvent *event)
{
    if (!m_transform.map(bodyPolygon()).containsPoint(event->pos(), Qt::OddEvenFill)) {
        m_dragging = false;
        event->ignore();
        return;
    }
    // Where the strips meet, the top one draws.
    m_drawingAlongTop =
        m_transform.map(QPolygonF(topStripOnWidget())).containsPoint(event->pos(), Qt::OddEvenFill);
    m_drawingAlongSide =
        !m_drawingAlongTop &&
        m_transform.map(QPolygonF(sideStripOnWidget())).containsPoint(event->pos(), Qt::OddEvenFill);
    const QPointF at = m_inverseTransform.map(QPointF(event->pos()));
    if (m_drawingAlongTop) {
        // The line runs one pixel outside the body, where a mask cut to the body would hide it.
        clearMask();
        const QPointF start(qRound(at.x()), m_bodyRect.y() - 1);
        m_drawnLine = QLineF(start, start);
    } else if (m_drawingAlongSide) {
        clearMask();
        const QPointF start(m_bodyRect.x() - 1, qRound(at.y()));
        m_drawnLine = QLineF(start, start);
    }
    Discipline::mousePressEvent(event);
}

void Triangle::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = m_inverseTransform.map(QPointF(event->pos()));
    if (m_drawingAlongTop) {
        const QRectF strip = topStripOnWidget();
        // The end follows the pointer only within the strip; past either end of the scale it stops
        // there.
        m_drawnLine.setP2(QPointF(qBound(strip.left(), at.x(), strip.right()), m_bodyRect.y() - 1));
        update();
    } else if (m_drawingAlongSide) {
        const QRectF strip = sideStripOnWidget();
        m_drawnLine.setP2(QPointF(m_bodyRect.x() - 1, qBound(strip.top(), at.y(), strip.bottom())));
        update();
    } else if (m_dragging) {
        Discipline::mouseMoveEvent(event);
    } else {
        event->ignore();
    }
}

void Triangle::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drawingAlongTop || m_drawingAlongSide) {
        // The line is held in unturned widget coordinates, so the turn is applied before the
        // conversion to the screen. A press without a move emits a line whose ends coincide.
        const QPoint start = mapToGlobal(m_transform.map(m_drawnLine.p1().toPoint()));
        const QPoint end = mapToGlobal(m_transform.map(m_drawnLine.p2().toPoint()));
        emit createLine(QLineF(start, end));
    }
    m_rotated = false;
    m_drawingAlongTop = m_drawingAlongSide = false;
    Discipline::mouseReleaseEvent(event);
    update();
}

QString Triangle::bubbleText() const
{
    if (!m_showNumbers)
        return QString();
    if (m_drawingAlongTop || m_drawingAlongSide)
        return QStringLiteral("%1 Cm").arg(centimetres(m_drawnLine.length(), m_pixelsPerMm));
    return angleText(m_rotation);
}

void Triangle::paintEvent(QPaintEvent *event)
{
    if (m_drawingAlongTop || m_drawingAlongSide) {
        // This painter ends with its block, because a widget takes only one active painter at a
        // time and more painting follows. The line comes first, so what the base class paints lies
        // over it.
        QPainter painter(this);
        setRenderHints(&painter);
        painter.setWorldTransform(m_transform);
        const ToolSelection::ToolParams params = ToolSelection::instance()->currentParams();
        QPen pen(params.color, params.width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(m_drawnLine);
    }
    Discipline::paintEvent(event);
    QPainter painter(this);
    setRenderHints(&painter);
    painter.setWorldTransform(m_transform);
    QFont font;
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    drawTextThroughPixmap(&painter, m_bubbleRect, Qt::AlignCenter, bubbleText());
}
