/*
 * Takes pictures of a screen, either at once or after an area has been picked on a translucent
 * window laid over it. makeScreenshot clears the last pick and sets m_type, which decides what the
 * mouse and paint handlers do. A rectangle stays open for changes until its accept or remove
 * button is pressed, while a trace is taken as soon as the mouse is released. Accepting either one
 * hides the picker first and grabs the screen after a short wait, so that the shading is not in
 * the picture. Mouse positions are in the picker's logical pixels and are converted to device
 * pixels before cutting.
 */
#include "tools/presentation/screenwidget.h"

#include "app/settings/settings.h"
#include "tools/presentation/screengrab.h"

#include <QDebug>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// A picture that fails to load is returned as it is, because Qt warns when a null pixmap is
// scaled.
QPixmap loadButton(const QString &path)
{
    const QPixmap picture(path);
    return picture.isNull() ? picture
                            : picture.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// QRect corners are inclusive, so these two give a width and height of 0 and isValid() is false,
// which is what pressRectangle and paintEvent test.
const QRect noSelection(QPoint(0, 0), QPoint(-1, -1));

QColor shade(int alpha)
{
    return QColor(0, 0, 0, alpha);
}

} // namespace

ScreenWidget::ScreenWidget(QWidget *parent)
    : QWidget(parent), m_selection(noSelection), m_accept(noSelection), m_remove(noSelection),
      m_acceptImage(loadButton(QStringLiteral(":/icons/icons/Hyperlink/Accept.png"))),
      m_removeImage(loadButton(QStringLiteral(":/icons/icons/Hyperlink/Remove.png")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void ScreenWidget::setRectangleOnly()
{
    m_rectangleOnly = true;
}

double ScreenWidget::screenRatio()
{
    QScreen *screen = Settings::instance()->currentScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// In logical pixels: with the picker at (1920, 40) on a screen that starts at (1920, 0) the offset
// is (0, 40).
QPoint ScreenWidget::pickerOffset() const
{
    return geometry().topLeft() - Settings::instance()->currentScreenGeometry().topLeft();
}

QRect ScreenWidget::mapToDevicePixels(const QRect &rect) const
{
    // Only a rectangle that is empty both ways counts as no selection; one of width 0 and height
    // 50 goes on and keeps its zero width.
    if (rect.width() == 0 && rect.height() == 0)
        return noSelection;
    const double ratio = screenRatio();
    // Floor also rounds negative coordinates downwards, which the cast alone would not. At a ratio
    // of 1.5, x = 11 and width 101 become 16 and 151, and x = -3 becomes -5.
    return QRect(int(std::floor(rect.x() * ratio)), int(std::floor(rect.y() * ratio)),
                 int(std::floor(rect.width() * ratio)), int(std::floor(rect.height() * ratio)));
}

void ScreenWidget::makeScreenshot(ScreenshotType type)
{
    m_type = type;
    // The button rectangles keep their places from the last capture, but an empty selection keeps
    // pressRectangle from testing them.
    m_selection = noSelection;
    m_handles.clear();
    m_dragMode = 3;
    m_pressed = false;
    switch (type) {
    case ST_DESKTOP:
        // Time for the tool bar that started it to leave the screen.
        QTimer::singleShot(ScreenGrab::settleMs, this, &ScreenWidget::acceptDesktopScreenshot);
        break;
    case ST_RECT:
    case ST_SELECTED:
        show();
        break;
    case ST_NONE:
        break;
    }
}

void ScreenWidget::acceptDesktopScreenshot()
{
    QPixmap picture = ScreenGrab::grab(Settings::instance()->currentScreen());
    picture.setDevicePixelRatio(1.0 / screenRatio());
    emit newScreenshot(picture);
}

// The selection is in the picker's coordinates; the picture starts at the screen's corner. It is
// taken once the picker has left the screen.
void ScreenWidget::acceptRectScreenshot()
{
    clearAndClose();
    // Worked out before the wait and copied into the lambda, so a new pick started meanwhile
    // cannot change the cut. With the picker as the timer's context, nothing runs if it is
    // destroyed first.
    const QRect cut = mapToDevicePixels(m_selection.translated(pickerOffset()));
    QTimer::singleShot(ScreenGrab::settleMs, this, [this, cut] {
        QPixmap screen = ScreenGrab::grab(Settings::instance()->currentScreen());
        screen.setDevicePixelRatio(1.0 / screenRatio());
        emit newScreenshot(screen.copy(cut));
    });
}

void ScreenWidget::acceptSelectedScreenshot()
{
    clearAndClose();
    // The path and its bounds are copied for the same reason. The width is the plain difference of
    // the extremes: a trace from x = 10 to x = 60 gives 50 columns, 10 to 59.
    QTimer::singleShot(
        ScreenGrab::settleMs, this,
        [this, path = m_path, bounds = QRect(m_minX, m_minY, m_maxX - m_minX, m_maxY - m_minY)] {
            cutOut(path, bounds);
        });
}

// The trace's bounds cut from the screen, everything outside the trace made transparent.
void ScreenWidget::cutOut(const QVector<QPoint> &path, const QRect &traceBounds)
{
    const double ratio = screenRatio();
    const QRect area = mapToDevicePixels(Settings::instance()->currentScreenGeometry());
    QImage mask(area.size(), QImage::Format_ARGB32);
    const QPixmap screen = ScreenGrab::grab(Settings::instance()->currentScreen());

    // A new QImage holds uninitialised memory, so it must be cleared before the outline is drawn.
    mask.fill(Qt::transparent);
    const QPoint offset = pickerOffset();
    QPolygon outline;
    for (const QPoint &point : path)
        outline << QPoint(qRound((point.x() + offset.x()) * ratio), qRound((point.y() + offset.y()) * ratio));
    {
        QPainter painter(&mask);
        // Smoothed edges would have partly transparent pixels, which the exact comparison with
        // opaque black below would throw away.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::black);
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        // The polygon joins the last point to the first, so the stroke need not be closed. Where
        // it crosses itself, parts enclosed twice count as outside.
        painter.drawPolygon(outline, Qt::OddEvenFill);
    }

    const QRect bounds = mapToDevicePixels(traceBounds.translated(offset));
    QImage picture = screen.copy(bounds).toImage().convertToFormat(QImage::Format_ARGB32);
    // QImage::copy pads a rectangle that runs past the image, while QPixmap::copy clips it, so a
    // trace leaving the screen gives two different sizes.
    const QImage cut = mask.copy(bounds).convertToFormat(QImage::Format_ARGB32);
    if (picture.size() != cut.size()) {
        // A trace that leaves the screen or runs along one line only; the tool bar comes back.
        qDebug() << "ScreenWidget error: image and mask size dont match";
        emit newScreenshot(QPixmap());
        return;
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const auto *inside = reinterpret_cast<const QRgb *>(cut.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (inside[x] != 0xff000000)
                pixels[x] = 0;
        }
    }
    picture.setDevicePixelRatio(1.0 / ratio);
    emit newScreenshot(QPixmap::fromImage(picture));
}

void ScreenWidget::clearAndClose()
{
    // From here on the mouse handlers ignore moves and releases, so the end of the same click
    // cannot start a second capture.
    m_type = ST_NONE;
    update();
    if (m_rectangleOnly) {
        if (m_removed)
            m_selection = noSelection;
        // An empty selection stays empty when shifted, so after the remove button the rectangle
        // reported is still a null one.
        m_selection.translate(geometry().topLeft());
        emit selectedRectangle(mapToDevicePixels(m_selection));
    }
    if (m_removed) {
        emit newScreenshot(QPixmap());
        // Otherwise the next accepted capture would be reported as removed too.
        m_removed = false;
    }
    hide();
}

void ScreenWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    m_pressed = true;
    if (m_type == ST_RECT) {
        pressRectangle(p);
    } else if (m_type == ST_SELECTED) {
        m_path.clear();
        m_path.append(p);
        m_minX = m_maxX = p.x();
        m_minY = m_maxY = p.y();
    }
}

// The order of the tests matters: the buttons can lie over the selection or a handle and must win
// there, and handles reach into the selection, so they come before moving it. A press elsewhere
// starts a new rectangle.
void ScreenWidget::pressRectangle(const QPoint &p)
{
    if (!m_selection.isValid()) {
        startRectangle(p);
        return;
    }
    if (m_accept.contains(p)) {
        acceptRectScreenshot();
        return;
    }
    if (m_remove.contains(p)) {
        m_removed = true;
        clearAndClose();
        return;
    }
    // The opposite corner stays where it is while a handle is dragged.
    const QPoint opposite[4] = {m_selection.bottomRight(), m_selection.bottomLeft(), m_selection.topRight(),
                                m_selection.topLeft()};
    // The index links m_handles to the opposite corners, so both must keep the order top left, top
    // right, bottom left, bottom right. On a small selection the handles overlap and the last one
    // wins.
    for (int index = m_handles.size() - 1; index >= 0; --index) {
        if (m_handles.at(index).contains(p)) {
            m_dragMode = 2;
            m_handleIndex = index;
            m_anchor = opposite[index];
            return;
        }
    }
    if (m_selection.contains(p)) {
        m_dragMode = 1;
        m_anchor = p;
        return;
    }
    startRectangle(p);
}

void ScreenWidget::startRectangle(const QPoint &p)
{
    m_anchor = p;
    m_selection = noSelection;
    // Drag modes: 0 draws a new rectangle, 1 moves the selection, 2 resizes it by a handle, 3 is
    // idle.
    m_dragMode = 0;
}

void ScreenWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint p = event->pos();
    if (m_type == ST_RECT) {
        moveRectangle(p);
    } else if (m_type == ST_SELECTED) {
        m_path.append(p);
        m_minX = qMin(m_minX, p.x());
        m_minY = qMin(m_minY, p.y());
        m_maxX = qMax(m_maxX, p.x());
        m_maxY = qMax(m_maxY, p.y());
        update();
    }
}

void ScreenWidget::moveRectangle(const QPoint &p)
{
    if (m_dragMode == 0 || m_dragMode == 2) {
        // A pointer on the anchor's row or column spans no rectangle yet.
        if (p.x() == m_anchor.x() || p.y() == m_anchor.y())
            return;
        // Sorting the coordinates lets the pointer cross the anchor: anchor (100, 100) and pointer
        // (80, 130) give the corners (80, 100) and (100, 130).
        m_selection = QRect(QPoint(qMin(p.x(), m_anchor.x()), qMin(p.y(), m_anchor.y())),
                            QPoint(qMax(p.x(), m_anchor.x()), qMax(p.y(), m_anchor.y())));
    } else if (m_dragMode == 1) {
        // The selection may leave the screen.
        m_selection.translate(p - m_anchor);
        // When moving, the anchor is the last pointer position; left unchanged, the whole distance
        // would be added again at each move.
        m_anchor = p;
    }
    rebuildHandles();
    placeButtons();
    update();
}

void ScreenWidget::rebuildHandles()
{
    m_handles.clear();
    for (const QPoint &corner :
         {m_selection.topLeft(), m_selection.topRight(), m_selection.bottomLeft(), m_selection.bottomRight()})
        m_handles.append(
            QRect(QPoint(corner.x() - 15, corner.y() - 15), QPoint(corner.x() + 14, corner.y() + 14)));
}

// Below the selection's left corner, pushed back onto the screen at its right and bottom.
void ScreenWidget::placeButtons()
{
    // With 64-pixel images, a 1920-pixel-wide screen and a selection starting at x = 1850, the
    // remove button would end at 1996, so both move left by 76 and the accept button starts at
    // 1774.
    m_accept = QRect(QPoint(m_selection.left(), m_selection.bottom() + 10), m_acceptImage.size());
    m_remove = QRect(QPoint(m_accept.right() + 20, m_accept.top()), m_removeImage.size());
    const QSize screen = Settings::instance()->currentScreenGeometry().size();
    if (m_remove.right() > screen.width()) {
        const int dx = m_remove.right() - screen.width();
        m_accept.translate(-dx, 0);
        m_remove.translate(-dx, 0);
    }
    // Near the bottom edge this can push the buttons up over the selection.
    if (m_remove.bottom() > screen.height()) {
        const int dy = m_remove.bottom() - screen.height();
        m_accept.translate(0, -dy);
        m_remove.translate(0, -dy);
    }
}

void ScreenWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    m_dragMode = 3;
    // A rectangle waits for its buttons instead, so for it a release only ends the drag.
    if (m_type == ST_SELECTED)
        acceptSelectedScreenshot();
}

void ScreenWidget::paintEvent(QPaintEvent *)
{
    if (m_type == ST_DESKTOP)
        return;
    QPainter painter(this);
    if (m_type == ST_RECT && m_selection.isValid()) {
        paintRectangle(painter);
        return;
    }
    painter.fillRect(rect(), shade(50));
    if (m_type == ST_SELECTED && m_pressed && m_path.size() >= 2)
        paintTrace(painter);
}

void ScreenWidget::paintRectangle(QPainter &painter)
{
    const QRect s = m_selection;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(s);
    // Barely visible, but not fully transparent: some window systems pass clicks through fully
    // transparent pixels of such a window, and the selection must be draggable.
    painter.fillRect(s, shade(5));
    const int w = width();
    const int h = height();
    // The side bands take the full height and the other two only the columns between them, since
    // translucent fills that overlap would show darker corners.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(s.left(), h - 1)), shade(50));
    painter.fillRect(QRect(QPoint(s.right(), 0), QPoint(w - 1, h - 1)), shade(50));
    painter.fillRect(QRect(QPoint(s.left() + 1, 0), QPoint(s.right() - 1, s.top())), shade(50));
    painter.fillRect(QRect(QPoint(s.left() + 1, s.bottom()), QPoint(s.right() - 1, h - 1)), shade(50));
    for (const QRect &handle : qAsConst(m_handles))
        painter.fillRect(handle, shade(50));
    painter.drawPixmap(m_accept.topLeft(), m_acceptImage);
    painter.drawPixmap(m_remove.topLeft(), m_removeImage);
}

void ScreenWidget::paintTrace(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(m_path.constData(), m_path.size());
}
