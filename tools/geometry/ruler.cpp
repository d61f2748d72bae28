/*
 * Keeps a ruler that can be lengthened, turned and drawn along. setRulerSize() is the centre of
 * it: it sizes a square widget around the pivot, sets the body and scale rectangles, then has the
 * transforms, picture, mask polygon and handle places renewed. The rectangles are unturned;
 * m_transform takes them to the widget and m_inverseTransform takes the pointer back. A press on
 * the scale strip starts a line, which moves stretch and the release emits in global coordinates;
 * a press elsewhere on the body is left to Discipline.
 */
#include "tools/geometry/ruler.h"

#include "document/toolselection.h"
#include "tools/geometry/disciplinecontrolicon.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
const char *const CloseIcon = ":/icons/icons/Tools/Disciplines/close.png";
const char *const ResizeIcon = ":/icons/icons/Tools/Disciplines/resize.png";
const char *const RotateIcon = ":/icons/icons/Tools/Disciplines/rotate.png";
} // namespace

Ruler::Ruler(QWidget *parent) : Discipline(parent)
{
    m_opacity = 0.7;
    initControls();
    m_showNumbers = true;
}

// May run again to reset the ruler: the handles are made once, since a second set of connections
// would run each slot twice.
void Ruler::initControls()
{
    Discipline::initControls();
    m_rotation = 0;
    if (!m_closeHandle) {
        m_closeHandle = new DisciplineControlIcon(QString::fromLatin1(CloseIcon), this);
        connect(m_closeHandle, &DisciplineControlIcon::iconPressed, this, &Ruler::closeDiscipline);
    }
    if (!m_resizeHandle) {
        m_resizeHandle = new DisciplineControlIcon(QString::fromLatin1(ResizeIcon), this);
        connect(m_resizeHandle, &DisciplineControlIcon::iconPressed, this, &Ruler::_clearMask);
        connect(m_resizeHandle, &DisciplineControlIcon::iconMoved, this, &Ruler::resizeRuler);
        connect(m_resizeHandle, &DisciplineControlIcon::iconReleased, this, &Ruler::_updateMask);
    }
    if (!m_rotateHandle) {
        m_rotateHandle = new DisciplineControlIcon(QString::fromLatin1(RotateIcon), this);
        connect(m_rotateHandle, &DisciplineControlIcon::iconPressed, this, &Ruler::_clearMask);
        connect(m_rotateHandle, &DisciplineControlIcon::iconMoved, this, &Ruler::rotateRuler);
        connect(m_rotateHandle, &DisciplineControlIcon::iconReleased, this, &Ruler::rotationFinished);
    }
    // The handles must exist by now, because rendering and placing them reads their widths.
    setRulerSize(InitialLength, Height);
    // The handles' icons and the shape follow the reset; the handle's last drag adds no turn.
    turnBy(0, {m_closeHandle, m_resizeHandle, m_rotateHandle});
    m_drawingLine = false;
    m_rotated = false;
    // Taken after the size is set: the starting length becomes the shortest that resizeRuler()
    // allows.
    m_minimumRect = m_imageRect;
}

void Ruler::setRulerSize(double length, double bodyHeight)
{
    // Leaves the length and 50 pixels more on each side of the centre, so there is room to turn
    // about it: a length of 500 gives a side of 1100.
    const int side = int(2 * length + 100);
    const QSize old = size();
    resize(side, side);
    // Moves back by half the growth to keep the centre still on the parent: from 500 to 510 the
    // side grows by 20 and the widget moves by 10 up and left.
    move(pos() - QPoint((side - old.width()) / 2, (side - old.height()) / 2));
    m_imageRect = QRectF(0, 0, length, bodyHeight);
    // The body's top-left corner is the widget's centre, so the pivot stays put as it lengthens.
    m_bodyRect = QRectF(width() / 2, height() / 2, length, bodyHeight);
    // The scale strip in the picture's coordinates; m_scaleRectOnWidget is the same strip shifted
    // to the body, for hit tests. The two must change together.
    m_scaleRect = QRectF(20, 1, length - 40, 0.3 * bodyHeight);
    m_toolCentre = m_bodyRect.center();
    m_scaleRectOnWidget = QRectF(m_bodyRect.x() + 20, m_bodyRect.y() + 1, length - 40, 0.3 * bodyHeight);
    // The start of the scale strip, 20 pixels in from the body's corner, not the corner itself.
    m_pivot = QPointF(m_bodyRect.x() + 20, m_bodyRect.y() + 1);
    // Comes before updateShape(), which maps the mask polygon and the handles with m_transform.
    rebuildTransforms();
    updateShape();
    update();
}

void Ruler::resizeRuler(QPointF delta)
{
    double d = delta.x();
    // Pointing leftwards, a movement to the left lengthens it.
    if (m_rotation > -270 && m_rotation < -90)
        d = int(-delta.x());
    const double length = m_imageRect.width() + d;
    // A step that would go under the minimum is dropped whole, not cut to fit: with a minimum of
    // 500, a step of -10 at 505 leaves 505.
    if (length < m_minimumRect.width())
        return;
    setRulerSize(length, Height);
}

void Ruler::rotateRuler(QPointF)
{
    // The reported movement is not used; the handle is passed on instead, and it holds its last
    // two global positions.
    rotateWithHandle(m_rotateHandle, {m_closeHandle, m_resizeHandle, m_rotateHandle});
}

double Ruler::labelWindowWidth() const
{
    // What the three handles leave free. Starting 10 pixels after the close handle's width, the
    // window ends 5 pixels before the resize handle.
    return m_imageRect.width() -
           (m_closeHandle->width() + m_resizeHandle->width() + m_rotateHandle->width()) - 30;
}

QRectF Ruler::labelRect() const
{
    const double h = m_imageRect.height();
    // The same window that renderPixmap() draws, shifted to the body's place on the widget; a
    // change to one needs the other.
    return QRectF(m_bodyRect.x() + m_closeHandle->width() + 10, m_bodyRect.y() + 0.3 * h, labelWindowWidth(),
                  0.4 * h);
}

void Ruler::renderPixmap()
{
    const double l = m_imageRect.width();
    const double h = m_imageRect.height();
    // The picture covers just the body, unturned, with its corner at (0, 0).
    m_image = QPixmap(m_imageRect.size().toSize());
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    setRenderHints(&painter);

    QLinearGradient body(l / 2, 0, l / 2, h);
    body.setColorAt(0, m_lightBody);
    body.setColorAt(0.5, m_highlight);
    body.setColorAt(1, m_lightBody);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, l, h), 20, 20);
    painter.fillPath(outline, body);
    painter.setPen(m_highlight);
    // Drawn one pixel in, so the highlight lies inside the outline drawn last.
    painter.drawRoundedRect(QRectF(1, 1, l - 2, h - 2), 20, 20);
    painter.setPen(m_shadowLine);
    painter.drawLine(QLineF(10, h - 1, l - 10, h - 1));
    painter.setPen(m_outline);
    painter.drawPath(outline);

    const QRectF window(m_closeHandle->width() + 10, 0.3 * h, labelWindowWidth(), 0.4 * h);
    QLinearGradient face(0, 0.3 * h, 0, 0.7 * h);
    face.setColorAt(0, m_lightFace);
    face.setColorAt(1, m_highlight);
    painter.setBrush(face);
    painter.setPen(m_lightBody);
    painter.drawRoundedRect(window, 24, 24);
    // Otherwise the window's gradient would stay set while the scale is drawn.
    painter.setBrush(Qt::NoBrush);

    drawMillimetreScale(&painter, m_scaleRect, true);
}

void Ruler::updateShape()
{
    renderPixmap();
    m_maskPolygon = m_transform.map(QPolygon(m_bodyRect.toRect()));
    const double y = m_bodyRect.y() + 0.5 * m_imageRect.height();
    const double l = m_imageRect.width();
    // Takes a point on the unturned body's middle line to its turned place, so the handles follow
    // the body at any angle.
    const auto place = [this, y](DisciplineControlIcon *handle, double x) {
        const QPointF at = m_transform.map(QPointF(x, y));
        handle->placeCentredAt(at.x(), at.y());
    };
    place(m_closeHandle, m_bodyRect.x() + 5 + m_closeHandle->width() / 2);
    // Leaves 5 pixels between the resize and rotate handles; the rotate handle ends 10 pixels
    // before the body's end.
    place(m_resizeHandle, m_bodyRect.x() + l - m_resizeHandle->width() / 2 - m_rotateHandle->width() - 15);
    place(m_rotateHandle, m_bodyRect.x() + l - m_rotateHandle->width() / 2 - 10);
}

double Ruler::pointerX(const QPoint &pos) const
{
    return m_inverseTransform.map(pos).x();
}

void Ruler::mousePressEvent(QMouseEvent *event)
{
    // Tested against the turned body itself, so the result does not depend on whether a mask is
    // set at the moment.
    const QPolygonF body = m_transform.map(QPolygonF(m_bodyRect));
    if (!body.containsPoint(event->pos(), Qt::OddEvenFill)) {
        m_dragging = false;
        event->ignore();
        return;
    }
    m_drawingLine =
        m_transform.map(QPolygonF(m_scaleRectOnWidget)).containsPoint(event->pos(), Qt::OddEvenFill);
    if (m_drawingLine) {
        // The line runs one pixel above the body, where the mask would hide it.
        clearMask();
        // The start is rounded to a whole pixel along the ruler, and both ends begin there, so the
        // length starts at zero.
        const QPointF start(qRound(pointerX(event->pos())), m_bodyRect.y() - 1);
        m_drawnLine = QLineF(start, start);
    }
    Discipline::mousePressEvent(event);
}

void Ruler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drawingLine) {
        // The pointer may leave the strip, but the line's end stops at the ends of the scale. Its
        // y stays fixed, so the line keeps to the ruler's edge at any turn.
        const double x = qBound(m_scaleRectOnWidget.x(), pointerX(event->pos()),
                                m_scaleRectOnWidget.x() + m_scaleRectOnWidget.width());
        m_drawnLine.setP2(QPointF(x, m_bodyRect.y() - 1));
        update();
    } else if (m_dragging) {
        Discipline::mouseMoveEvent(event);
    } else {
        event->ignore();
    }
}

void Ruler::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drawingLine) {
        // Turned first, then taken to the screen. A press without movement emits a line whose ends
        // coincide.
        const QPoint start = mapToGlobal(m_transform.map(m_drawnLine.p1().toPoint()));
        const QPoint end = mapToGlobal(m_transform.map(m_drawnLine.p2().toPoint()));
        emit createLine(QLineF(start, end));
    }
    m_rotated = false;
    m_drawingLine = false;
    Discipline::mouseReleaseEvent(event);
    update();
}

QString Ruler::lengthText() const
{
    // The line is kept in unturned coordinates, so its length is that along the scale whatever the
    // ruler's angle.
    return QStringLiteral("%1 Cm").arg(centimetres(m_drawnLine.length(), m_pixelsPerMm));
}

QString Ruler::labelText() const
{
    // While a line is drawn its length goes before the angle; with neither in progress the label
    // is empty.
    if (m_drawingLine)
        return lengthText();
    if (m_rotated)
        return angleText(m_rotation);
    return QString();
}

void Ruler::paintEvent(QPaintEvent *event)
{
    {
        // This painter must be gone before Discipline::paintEvent() runs, as two painters cannot
        // be active on one widget; hence the block. What it draws lies under whatever the base
        // class paints.
        QPainter painter(this);
        setRenderHints(&painter);
        painter.setWorldTransform(m_transform);
        if (m_drawingLine) {
            // The preview takes the colour and width of the current tool.
            const ToolSelection::ToolParams params = ToolSelection::instance()->currentParams();
            QPen pen(params.color, params.width);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLine(m_drawnLine);
        }
    }
    Discipline::paintEvent(event);
    QPainter painter(this);
    setRenderHints(&painter);
    // The text is turned with the body, so labelRect() can stay in unturned coordinates.
    painter.setWorldTransform(m_transform);
    QFont font;
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPointSize(16);
    painter.setFont(font);
    if (m_rotated) {
        painter.setPen(Qt::red);
        drawTextThroughPixmap(&painter, labelRect(), Qt::AlignCenter, angleText(m_rotation));
    }
    if (m_drawingLine) {
        painter.setPen(Qt::blue);
        drawTextThroughPixmap(&painter, labelRect(), Qt::AlignCenter, lengthText());
    }
}
