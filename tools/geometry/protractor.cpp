/*
 * Shows a protractor face with two movable arms and works out the angle between them. The centre,
 * nodes and buttons are kept in the coordinates of the unturned face; m_transform turns them for
 * painting and hit tests, and its inverse brings the pointer back. A press picks one mode (node
 * drag, face turn or widget drag), moves carry it on from m_pressPos, and the release ends it and
 * puts the mask back. Subclasses swap the face through renderPixmap(), which showAt() calls
 * between the reset and the mask.
 */
#include "tools/geometry/protractor.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {
const char *const protractorFolder = ":/icons/icons/Tools/Disciplines/";

QPixmap protractorIcon(const char *name)
{
    const QString path = QString::fromLatin1(protractorFolder) + QString::fromLatin1(name);
    QPixmap picture(path);
    if (picture.isNull())
        qWarning() << "Protractor: no icon" << path;
    return picture;
}

// The upright rectangle around the turned one: at 45 degrees a 40 x 40 button answers in a square
// about 57 wide, a little past its picture's edges.
QRect mappedBounds(const QTransform &transform, const QRect &rect)
{
    return transform.mapRect(rect);
}
} // namespace

Protractor::Protractor(QWidget *parent)
    : QWidget(parent), m_blueNode(protractorIcon("blueNode.png")),
      m_blackNode(protractorIcon("blackNode.png")), m_close(protractorIcon("close.png")),
      m_rotate(protractorIcon("rotate.png")), m_ok(protractorIcon("ok.png"))
{
    // Only the sizes are settled here; prepareFace() moves the rectangles to their places once the
    // widget has its size.
    m_closeRect = QRect(QPoint(0, 0), m_close.size());
    m_blueNodeRect = QRect(QPoint(0, 0), m_blueNode.size());
    m_blackNodeRect = QRect(QPoint(0, 0), m_blackNode.size());
    m_labelNodeRect = QRect(QPoint(0, 0), m_blackNode.size());
    m_okRect = QRect(QPoint(0, 0), m_ok.size());
    m_rotateRect = QRect(QPoint(0, 0), m_rotate.size());
}

// The order matters: the face is laid out from the size set by resetGeometry(), the mask polygon
// needs the shape and nodes that renderPixmap() leaves, and applyMask() needs that polygon.
void Protractor::showAt(const QPoint &pos)
{
    resetGeometry();
    renderPixmap();
    updateMaskPolygon();
    applyMask();
    if (QWidget *owner = parentWidget()) {
        // A null point, which is also (0, 0), means the middle of the parent: in a 1920 x 1080
        // parent the widget goes to (560, 140).
        QPoint at = pos;
        if (at.isNull())
            at = QPoint(int(owner->width() * 0.5 - width() * 0.5),
                        int(owner->height() * 0.5 - height() * 0.5));
        move(at);
    }
    show();
}

// Undoes the turn and any drag but not the arms, which prepareFace() puts back, so a render has to
// follow. Whether the angle is shown survives the reset.
void Protractor::resetGeometry()
{
    resize(Side, Side);
    m_transform = QTransform();
    m_draggingNode = m_rotatingFace = false;
    m_rotation = 0;
}

void Protractor::updateMaskPolygon()
{
    // One rectangle around both nodes with 7 pixels to spare, so a node reaching past the face can
    // still be pressed. This changes the polygon for hit tests; the widget's own mask follows in
    // applyMask().
    const QRect nodes = m_blueNodeRect.adjusted(-7, -7, 7, 7).united(m_blackNodeRect.adjusted(-7, -7, 7, 7));
    m_maskPolygon = m_transform.map(m_shapePolygon.united(QPolygonF(QRectF(nodes))));
    update();
}

void Protractor::applyMask()
{
    setMask(QRegion(m_maskPolygon.toPolygon(), Qt::OddEvenFill));
}

double Protractor::longestArm() const
{
    // With a 49 px node this is 400 - 80.85 = 319.15 pixels.
    return width() * 0.5 - m_blueNode.width() * 1.65;
}

QLineF Protractor::firstArm() const
{
    return QLineF(m_centre, QRectF(m_blueNodeRect).center());
}

QLineF Protractor::secondArm() const
{
    return QLineF(QPointF(m_centre.x() + 2, m_centre.y()), QRectF(m_blackNodeRect).center());
}

QString Protractor::angleText() const
{
    // Counter-clockwise from the first arm to the second, from 0 up to 360.
    double a = firstArm().angleTo(secondArm());
    if (m_faceKind == 0) {
        // On the plain protractor 300 becomes -60 and then 60. The toggleable one has kind 2 and
        // so keeps the whole turn, even on its half face.
        if (a > 180)
            a -= 360;
        a = qAbs(a);
    }
    // The blue node's centre lies half a pixel under the diameter, so straight after a show the
    // arms are a tenth of a degree short of a whole turn: what would be written as 360 reads 0.
    int shown = qRound(a);
    if (m_faceKind != 0 && shown == 360)
        shown = 0;
    return QStringLiteral("%1°").arg(shown);
}

void Protractor::emitAngle()
{
    // The face's turn is applied first and the widget's place on the screen second. Both arms
    // share the same centre here, without the two pixel offset of secondArm().
    const auto global = [this](const QPointF &point) {
        return QPointF(mapToGlobal(m_transform.map(point.toPoint())));
    };
    const QPointF centre = global(m_centre);
    emit createAngle({QLineF(centre, global(QRectF(m_blueNodeRect).center())),
                      QLineF(centre, global(QRectF(m_blackNodeRect).center()))});
}

void Protractor::mousePressEvent(QMouseEvent *event)
{
    // Ignoring the event lets it go on to the parent, so a press beside the face is not swallowed.
    if (!m_maskPolygon.containsPoint(event->pos(), Qt::OddEvenFill)) {
        qDebug() << "Pos not within" << m_maskPolygon.isEmpty();
        event->ignore();
        return;
    }
    m_pressPos = event->pos();
    const QPoint at = event->pos();
    // The first match wins: where the two nodes overlap, as they do after a show, the blue one is
    // taken. A press that hits none of the rectangles just leaves m_pressPos set, which is enough
    // for dragWidget().
    if (mappedBounds(m_transform, m_labelNodeRect).contains(at)) {
        m_showAngle = !m_showAngle;
        update();
    } else if (mappedBounds(m_transform, m_blueNodeRect).contains(at)) {
        m_draggingNode = true;
        m_draggedNode = &m_blueNodeRect;
    } else if (mappedBounds(m_transform, m_blackNodeRect).contains(at)) {
        m_draggingNode = true;
        m_draggedNode = &m_blackNodeRect;
    } else if (mappedBounds(m_transform, m_okRect).contains(at)) {
        emitAngle();
    } else if (mappedBounds(m_transform, m_rotateRect).contains(at)) {
        m_rotatingFace = true;
        // The mask has the outline of the face before the turn and would cut off the turning face.
        clearMask();
    } else if (mappedBounds(m_transform, m_closeRect).contains(at)) {
        close();
    }
}

bool Protractor::dragWidget(QMouseEvent *event)
{
    // A null press point means that no press is in progress. False hands the move back to the
    // caller for a node drag or a turn.
    if (!(event->buttons() & Qt::LeftButton) || isFullScreen() || m_pressPos.isNull() || m_draggingNode ||
        m_rotatingFace)
        return false;
    // A window is moved in screen coordinates, a child in its parent's. m_pressPos stays as it is,
    // since the widget travels with the pointer.
    if (isWindow())
        move(event->globalPos() - m_pressPos);
    else
        move(mapToParent(event->pos()) - m_pressPos);
    return true;
}

void Protractor::dragNode(const QPoint &pointer, bool aboveDiameter)
{
    if (!m_draggedNode)
        return;
    // The pointer's path is turned back into face coordinates; otherwise a node on a face turned
    // by 90 degrees would move at right angles to the pointer.
    const QTransform inverse = m_transform.inverted();
    const QPointF previous = inverse.map(QPointF(m_pressPos));
    const QPointF current = inverse.map(QPointF(pointer));
    // The node is centred on a whole-pixel point; starting from its fractional centre (a 49 px node
    // has one) would creep the node a pixel with every move.
    const QPoint half(m_draggedNode->width() / 2, m_draggedNode->height() / 2);
    QPointF end = QPointF(m_draggedNode->topLeft() + half) + (current - previous);
    // y grows downwards, so the smaller value is the higher one.
    if (aboveDiameter)
        end.setY(qMin(end.y(), m_centre.y()));
    QLineF arm(m_centre, end);
    if (arm.length() > longestArm())
        arm.setLength(longestArm());
    const QPoint at = arm.p2().toPoint();
    m_draggedNode->moveTo(at - half);
    // Moved on even when the node was held back at a limit, so the node answers at once when the
    // pointer turns round.
    m_pressPos = pointer;
    updateMaskPolygon();
}

void Protractor::mouseMoveEvent(QMouseEvent *event)
{
    if (dragWidget(event))
        return;
    if (m_draggingNode) {
        dragNode(event->pos(), true);
    } else if (m_rotatingFace) {
        turnFace(event->pos());
    }
}

void Protractor::turnFace(const QPoint &pointer)
{
    // The counter-clockwise angle from the new direction to the old is the clockwise turn made:
    // from twelve to three o'clock gives +90, which rotate() also takes as clockwise.
    const QLineF a(m_centre, m_pressPos);
    const QLineF b(m_centre, pointer);
    // Not folded: a small turn back adds almost a whole turn, which shows the same.
    m_rotation += b.angleTo(a);
    m_pressPos = pointer;
    // Built afresh from the total angle, so rounding does not pile up from move to move.
    QTransform turn;
    turn.translate(m_centre.x(), m_centre.y());
    turn.rotate(m_rotation);
    turn.translate(-m_centre.x(), -m_centre.y());
    m_transform = turn;
    update();
    updateMaskPolygon();
}

void Protractor::mouseReleaseEvent(QMouseEvent *)
{
    m_rotatingFace = m_draggingNode = false;
    // Keeps dragWidget() from acting until the next press.
    m_pressPos = QPoint();
    // A turn took the mask away; without it the whole square would swallow presses on the board.
    applyMask();
}

void Protractor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(m_transform);
    // The whole picture is scaled into the face square: with a 49 px node, 800 pixels go into 692,
    // so what is drawn on the picture appears at about 0.865 of its size.
    painter.drawPixmap(QRectF(m_faceRect), m_faceImage, QRectF(m_faceImage.rect()));
    painter.setPen(QPen(Qt::black, m_armPenWidth));
    painter.drawLine(firstArm());
    painter.drawLine(secondArm());
    painter.drawPixmap(m_labelNodeRect, m_blackNode);
    painter.drawPixmap(m_okRect, m_ok);
    if (m_faceKind != 1)
        painter.drawPixmap(m_rotateRect, m_rotate);
    painter.drawPixmap(m_closeRect, m_close);
    if (m_showAngle) {
        painter.setPen(Qt::white);
        painter.drawText(m_labelNodeRect, Qt::AlignCenter, angleText());
    }
    // The node pressed last lies on top.
    if (m_draggedNode == &m_blueNodeRect) {
        painter.drawPixmap(m_blackNodeRect, m_blackNode);
        painter.drawPixmap(m_blueNodeRect, m_blueNode);
    } else {
        painter.drawPixmap(m_blueNodeRect, m_blueNode);
        painter.drawPixmap(m_blackNodeRect, m_blackNode);
    }
}
