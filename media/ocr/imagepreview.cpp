/*
 * Shows a picture at a zoom and lets the mouse mark, move, resize and delete rectangles on it.
 * Mouse points pass through toImage into picture pixels; m_areas, m_held and m_wordBox stay in
 * those pixels, and paintEvent scales its painter to match. A press puts an area into m_held,
 * moves change it there, and the release clips it and appends it to m_areas. The mark mode decides
 * which of these steps apply. setPixmap has to come before setZoom, as the zoomed size is computed
 * from m_baseSize.
 */
#include "media/ocr/imagepreview.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// QRect's corners are inclusive, so right and bottom at -1 with left and top at 0 give width and
// height 0. paintEvent compares m_held.rect with this value to tell whether an area is held.
const QRect EmptyRect(QPoint(0, 0), QPoint(-1, -1));

const char *typeName(int type)
{
    switch (type) {
    case ImagePreview::DT_NONE:
        return "DT_NONE";
    case ImagePreview::DT_SELECT:
        return "DT_SELECT";
    case ImagePreview::DT_TEXT:
        return "DT_TEXT";
    case ImagePreview::DT_IMAGE:
        return "DT_IMAGE";
    default:
        return "";
    }
}

// Halves upwards.
int roundHalfUp(double value)
{
    // 2.5 gives 3 and -2.5 gives -2, so points dragged off the left or top of the picture round in
    // the same direction as points on it.
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

ImagePreview::ImagePreview(QWidget *parent) : QWidget(parent), m_menu(new QMenu(tr("Menu"), this))
{
    m_held.rect = EmptyRect;
    m_wordBox = EmptyRect;
    // Matches the initial mode DT_SELECT, which needs moves without a button to find the hovered
    // handles.
    setMouseTracking(true);
    QFont font = m_menu->font();
    // pointSizeF() is -1 for a font sized in pixels, and scaling that would hand setPointSizeF an
    // invalid size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * Settings::instance()->uiScale());
    m_menu->setFont(font);
    connect(m_menu->addAction(tr("Expand")), &QAction::triggered, this, &ImagePreview::expand);
    connect(m_menu->addAction(tr("Delete")), &QAction::triggered, this, &ImagePreview::deleteRect);
}

void ImagePreview::setPixmap(const QPixmap &pixmap)
{
    m_areas.clear();
    m_pixmap = pixmap;
    m_zoom = 1.0;
    m_handleSize = 10;
    m_baseSize = pixmap.size();
    resize(m_baseSize);
    // The minimum follows the size so that a surrounding layout cannot squeeze the widget below
    // the picture.
    setMinimumSize(m_baseSize);
    update();
}

// Swaps the picture but keeps areas and zoom. m_baseSize stays too, so clipping on release and
// later zooming still use the size given to setPixmap.
void ImagePreview::updatePixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void ImagePreview::setZoom(double factor)
{
    // Also stops the wheel from stepping down to zero, by which toImage and the handle size below
    // would divide.
    if (factor < 0.01)
        return;
    m_zoom = factor;
    // Held in picture pixels so that handles keep their size on screen: at zoom 0.5 this is 20,
    // painted as 10.
    m_handleSize = static_cast<int>(10 / factor);
    // Starts from the unzoomed size, so rounding errors do not add up over many zoom steps.
    const QSize size(qRound(m_baseSize.width() * factor), qRound(m_baseSize.height() * factor));
    resize(size);
    setMinimumSize(size);
    update();
}

void ImagePreview::addTextArea(const QRect &rect)
{
    if (rect.right() < rect.left() || rect.bottom() < rect.top()) {
        qDebug() << "ImagePreview: error added invalid text rect";
        return;
    }
    // With MT_CENTER, select mode tints the middle of the new area until the next mouse move works
    // out the real handle.
    m_areas.append({MT_CENTER, rect, DT_TEXT});
}

void ImagePreview::setMarkAreaSelect()
{
    m_markMode = DT_SELECT;
    setMouseTracking(true);
}

void ImagePreview::setMarkAreaText()
{
    m_markMode = DT_TEXT;
    setMouseTracking(false);
}

void ImagePreview::setMarkAreaImage()
{
    m_markMode = DT_IMAGE;
    setMouseTracking(false);
}

void ImagePreview::setMarkAreaDelete()
{
    // 4 lies outside AreaType: press and move leave the areas alone in this mode, and
    // mouseReleaseEvent does the deleting.
    m_markMode = 4;
    setMouseTracking(false);
}

void ImagePreview::clearRects()
{
    m_areas.clear();
    update();
}

// Highlights one word. "bbox 10 20 110 45; x" is cut at the semicolon, loses its first part and
// gives left 10, top 20, right 110, bottom 45. Text of another form leaves the box empty, which
// removes the former highlight.
void ImagePreview::selectRect(const QString &coords)
{
    m_wordBox = EmptyRect;
    if (coords.startsWith(QLatin1String("bbox"))) {
        const int from = coords.indexOf(QLatin1String("bbox"));
        const int end = coords.indexOf(QLatin1Char(';'), from);
        QStringList parts =
            coords.mid(from, end < 0 ? -1 : end - from).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        parts.removeFirst();
        if (parts.size() == 4)
            m_wordBox =
                QRect(QPoint(parts[0].toInt(), parts[1].toInt()), QPoint(parts[2].toInt(), parts[3].toInt()));
    }
    update();
}

void ImagePreview::expand()
{
    // Looked up by point rather than by a stored index, because popup() returns at once and the
    // list may change before the action is chosen.
    const int index = areaAt(m_pressPoint);
    if (index < 0)
        return;
    m_areas[index].rect = QRect(QPoint(0, 0), m_pixmap.size());
    update();
}

void ImagePreview::deleteRect()
{
    const int index = areaAt(m_pressPoint);
    if (index >= 0)
        m_areas.remove(index);
    update();
}

QPoint ImagePreview::toImage(const QPoint &widgetPoint) const
{
    // At zoom 2, widget point (101, 50) becomes 50.5 and 25, rounded to (51, 25).
    return QPoint(roundHalfUp(widgetPoint.x() / m_zoom), roundHalfUp(widgetPoint.y() / m_zoom));
}

int ImagePreview::areaAt(const QPoint &point) const
{
    // Where areas overlap, the earliest in the list wins.
    for (int i = 0; i < m_areas.size(); ++i) {
        if (m_areas[i].rect.contains(point))
            return i;
    }
    return -1;
}

int ImagePreview::hitTest(const Area &area, const QPoint &p) const
{
    const QRect &r = area.rect;
    if (!r.contains(p))
        return MT_NONE;
    const int b = m_handleSize;
    // With a handle size of 10 and a left edge at 100, x from 100 to 109 counts as left, the same
    // ten columns that paintHover tints.
    const bool left = std::abs(p.x() - r.left()) < b;
    const bool right = std::abs(r.right() - p.x()) < b;
    const bool top = std::abs(p.y() - r.top()) < b;
    const bool bottom = std::abs(r.bottom() - p.y()) < b;
    // Corners go before edges, since a point in a corner also satisfies both edge tests.
    if (left && top)
        return MT_CORNER_TOPLEFT;
    if (right && top)
        return MT_CORNER_TOPRIGHT;
    if (left && bottom)
        return MT_CORNER_BOTTOMLEFT;
    if (right && bottom)
        return MT_CORNER_BOTTOMRIGHT;
    if (top)
        return MT_EDGE_TOP;
    if (right)
        return MT_EDGE_RIGHT;
    if (bottom)
        return MT_EDGE_BOTOM;
    if (left)
        return MT_EDGE_LEFT;
    return MT_CENTER;
}

void ImagePreview::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = toImage(event->pos());
    if (m_markMode == DT_SELECT) {
        const int index = areaAt(point);
        if (index < 0)
            return;
        // The area leaves the list while it is dragged and returns at the end of it, so its number
        // and its place in areaAt's search can change even after a plain click.
        m_held = m_areas.takeAt(index);
        m_pressPoint = point;
        m_moving = true;
        m_held.hoverHandle = hitTest(m_held, point);
    } else if (m_markMode == DT_TEXT || m_markMode == DT_IMAGE) {
        // A one-pixel rectangle; moves then drag its bottom right corner while the pressed corner
        // stays put.
        m_held = {MT_NONE, QRect(point, point), m_markMode};
        update();
    }
}

void ImagePreview::moveHeld(const QPoint &point)
{
    QRect &r = m_held.rect;
    switch (m_held.hoverHandle) {
    case MT_CENTER:
        r.translate(point - m_pressPoint);
        // Each move shifts by the distance since the last one. Without this the whole distance
        // from the press would be added every time.
        m_pressPoint = point;
        break;
    case MT_CORNER_TOPLEFT:
        r.setTopLeft(point);
        break;
    case MT_CORNER_TOPRIGHT:
        r.setTopRight(point);
        break;
    case MT_CORNER_BOTTOMLEFT:
        r.setBottomLeft(point);
        break;
    case MT_CORNER_BOTTOMRIGHT:
        r.setBottomRight(point);
        break;
    case MT_EDGE_TOP:
        r.setTop(point.y());
        break;
    case MT_EDGE_RIGHT:
        r.setRight(point.x());
        break;
    case MT_EDGE_BOTOM:
        r.setBottom(point.y());
        break;
    case MT_EDGE_LEFT:
        r.setLeft(point.x());
        break;
    default:
        break;
    }
}

void ImagePreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = toImage(event->pos());
    if (event->buttons() != Qt::NoButton) {
        if (m_markMode == DT_SELECT && m_moving)
            moveHeld(point);
        else if (m_markMode == DT_TEXT || m_markMode == DT_IMAGE)
            m_held.rect.setBottomRight(point);
        update();
        return;
    }
    for (Area &area : m_areas) {
        area.hoverHandle = hitTest(area, point);
        // update() takes widget coordinates, so the area's picture pixels are multiplied by the
        // zoom.
        update(QRect(qRound(area.rect.left() * m_zoom), qRound(area.rect.top() * m_zoom),
                     qRound(area.rect.width() * m_zoom), qRound(area.rect.height() * m_zoom)));
    }
}

void ImagePreview::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = toImage(event->pos());
    if (m_markMode == 4) {
        const int index = areaAt(point);
        if (index >= 0)
            m_areas.remove(index);
        update();
        return;
    }
    if (m_held.type == DT_NONE)
        return;
    // Dragging up or left leaves right below left; this swaps the sides before they are clipped.
    QRect r = m_held.rect.normalized();
    r.setLeft(qMax(r.left(), 0));
    r.setTop(qMax(r.top(), 0));
    // The last pixel is size minus one: for a picture 800 wide, right stops at 799.
    r.setRight(qMin(r.right(), m_baseSize.width() - 1));
    r.setBottom(qMin(r.bottom(), m_baseSize.height() - 1));
    m_held.rect = r;
    m_areas.append(m_held);
    // DT_NONE makes a further release return early instead of appending the same area again.
    m_held = {MT_NONE, EmptyRect, DT_NONE};
    m_moving = false;
    update();
    // Checked after the append, so the area just clicked is back in the list and can be found by
    // the menu's actions.
    if (m_markMode == DT_SELECT && event->button() == Qt::RightButton && areaAt(point) >= 0)
        m_menu->popup(QCursor::pos());
}

void ImagePreview::wheelEvent(QWheelEvent *event)
{
    if (!wheelZoom) {
        // The base class ignores the event, which lets a parent such as a scroll area handle it.
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    if (!event->angleDelta().isNull())
        setZoom(event->angleDelta().y() > 0 ? m_zoom + m_zoomStep : m_zoom - m_zoomStep);
}

void ImagePreview::paintArea(QPainter &painter, const Area &area, int number)
{
    if (area.type != DT_TEXT && area.type != DT_IMAGE) {
        qDebug() << "OCR ImagePreview: error wrong area type." << typeName(area.type);
        return;
    }
    painter.fillRect(area.rect, area.type == DT_IMAGE ? m_imageColor : m_textColor);
    const QString label = QString::number(number);
    const QFontMetrics metrics(painter.font());
    // Positions and metrics are in picture pixels, so the number grows and shrinks with the zoom.
    const QRect box(area.rect.left() + 3, area.rect.top() + 3, metrics.horizontalAdvance(label),
                    metrics.height());
    painter.fillRect(box, m_labelColor);
    painter.save();
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, label);
    painter.restore();
}

void ImagePreview::paintHover(QPainter &painter, const Area &area)
{
    const QColor colour = area.type == DT_TEXT ? m_textColor : m_imageColor;
    const QRect &r = area.rect;
    const int b = m_handleSize;
    QRect part;
    switch (area.hoverHandle) {
    case MT_CENTER:
        part = r.adjusted(b, b, -b, -b);
        break;
    case MT_CORNER_TOPLEFT:
        part = QRect(r.left(), r.top(), b, b);
        break;
    case MT_CORNER_TOPRIGHT:
        // The right edge is inclusive, hence the + 1: right 199 with b 10 gives columns 190 to
        // 199.
        part = QRect(r.right() - b + 1, r.top(), b, b);
        break;
    case MT_CORNER_BOTTOMLEFT:
        part = QRect(r.left(), r.bottom() - b + 1, b, b);
        break;
    case MT_CORNER_BOTTOMRIGHT:
        part = QRect(r.right() - b + 1, r.bottom() - b + 1, b, b);
        break;
    case MT_EDGE_TOP:
        part = QRect(r.left(), r.top(), r.width(), b);
        break;
    case MT_EDGE_RIGHT:
        part = QRect(r.right() - b + 1, r.top(), b, r.height());
        break;
    case MT_EDGE_BOTOM:
        part = QRect(r.left(), r.bottom() - b + 1, r.width(), b);
        break;
    case MT_EDGE_LEFT:
        part = QRect(r.left(), r.top(), b, r.height());
        break;
    default:
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setOpacity(0.75);
    painter.fillRect(part, colour);
    painter.restore();
}

void ImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painted before scale(), in widget coordinates; everything after scale() is in picture
    // pixels.
    painter.fillRect(rect(), QColor(50, 50, 50, 50));
    if (m_pixmap.isNull()) {
        painter.drawText(rect(), tr("Load image"));
        return;
    }
    painter.scale(m_zoom, m_zoom);
    painter.drawPixmap(0, 0, m_pixmap);
    // The held area is absent from m_areas during a drag, so it is drawn here, outlined and
    // without a number.
    if (m_held.rect != EmptyRect) {
        painter.drawRect(m_held.rect);
        painter.fillRect(m_held.rect, m_held.type == DT_IMAGE ? m_imageColor : m_textColor);
    }
    for (int i = 0; i < m_areas.size(); ++i)
        paintArea(painter, m_areas[i], i);
    if (m_markMode == DT_SELECT) {
        for (const Area &area : qAsConst(m_areas))
            paintHover(painter, area);
    }
    // False for EmptyRect, whose right of -1 is less than its left of 0.
    if (m_wordBox.right() >= m_wordBox.left() && m_wordBox.bottom() >= m_wordBox.top())
        painter.fillRect(m_wordBox, m_highlightColor);
}
