/*
 * Shows a full-screen window with a picture that can be dragged about inside it, plus a column of
 * buttons that act on press. m_pictureRect is where the picture is now and m_savedGeometry is its
 * home, both in the window's own coordinates once showScreenWrap has run. While m_selecting is
 * set, the same mouse handlers draw a new home rectangle over a still of the screen instead of
 * dragging, and m_choosingFile blanks the window during the file dialog. The window has to be
 * opened through showScreenWrap, which loads the icons and places the buttons.
 */
#include "tools/presentation/screenwrap.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "document/picturebounds.h"
#include "tools/presentation/screengrab.h"

#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
const QString screenwrapIconFolder =
    QStringLiteral(":/icons/icons/SessionTools/PresentationTools/ScreenWrap/");

// The proportions are kept, so an icon that is not square fills only part of its square button.
QPixmap scaledIcon(const QString &name, int side)
{
    const QPixmap icon(screenwrapIconFolder + name);
    return icon.isNull() ? icon : icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

ScreenWrap::ScreenWrap(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect screen = Settings::instance()->currentScreenGeometry();
    m_savedGeometry = screen;
    m_pictureRect = screen;
    setGeometry(screen);
    loadDefaultPicture();
}

void ScreenWrap::loadDefaultPicture()
{
    m_picture = QPixmap(screenwrapIconFolder + QStringLiteral("screenWrap.png"));
}

QSize ScreenWrap::screenSize() const
{
    return Settings::instance()->currentScreenGeometry().size();
}

void ScreenWrap::showScreenWrap()
{
    updateScale();
    loadDefaultPicture();
    const QRect screen = Settings::instance()->currentScreenGeometry();
    // The window itself is placed at the screen's global position, so the picture inside it starts
    // at (0, 0) on whichever screen is current.
    m_savedGeometry = QRect(QPoint(0, 0), screen.size());
    m_pictureRect = m_savedGeometry;
    m_moved = false;
    ScreenGrab::putOn(this, Settings::instance()->currentScreen());
    setGeometry(screen);
    updateMask();
    show();
}

void ScreenWrap::closeScreenWrap()
{
    close();
}

void ScreenWrap::restoreSavedGeometry()
{
    // This also takes away the restore button, which is drawn and reacts only while m_moved is
    // set.
    m_moved = false;
    m_pictureRect = m_savedGeometry;
    update();
}

// The buttons stand one above the other near the lower right corner of the screen.
void ScreenWrap::updateScale()
{
    const double s = Settings::instance()->uiScale();
    const int d = int(40 * s);
    const int b = int(50 * s);
    const QSize screen = screenSize();
    m_restoreIcon = scaledIcon(QStringLiteral("Restore.png"), d);
    m_resizeIcon = scaledIcon(QStringLiteral("Resize.png"), d);
    m_settingsIcon = scaledIcon(QStringLiteral("Settings.png"), d);
    m_closeIcon = scaledIcon(QStringLiteral("Close.png"), d);
    const int x = screen.width() - int(65 * s);
    const int h = screen.height();
    // At scale 1 on a 1920 by 1080 screen the buttons are 40 pixels wide at x = 1855, with their
    // tops at 780, 830, 880 and 930.
    m_restoreRect = QRect(x, h - 6 * b, d, d);
    m_resizeRect = QRect(x, h - 5 * b, d, d);
    m_settingsRect = QRect(x, h - 4 * b, d, d);
    m_closeRect = QRect(x, h - 3 * b, d, d);
}

void ScreenWrap::updateMask()
{
    // Cleared before setMask, so that a paint caused by the new mask does not set it again.
    m_maskDirty = false;
    setMask(QRegion(QRect(QPoint(0, 0), screenSize())));
}

void ScreenWrap::changeCurrentPixmap()
{
    m_choosingFile = true;
    // Unlike update(), repaint() paints at once, so the window is blank before the dialog opens
    // and blocks this method.
    repaint();
    const QString file = QFileDialog::getOpenFileName(this, tr("Select image"), QString(),
                                                      Settings::instance()->imageFormatFilters());
    m_choosingFile = false;
    repaint();
    if (file.isEmpty())
        return;
    // decoded within the picture bounds: a chosen file may claim gigapixels
    m_picture = PictureBounds::pixmapFromFile(file);
    // The old picture is already replaced here: after a failed load only the buttons are drawn
    // until another file is chosen. Cancelling the dialog keeps the old picture.
    if (m_picture.isNull()) {
        qDebug() << "ScreenWrap: not a picture that can be shown:" << file;
        UserMessage::post(tr("The file %1 is damaged, not a picture or too large to be shown.")
                              .arg(QDir::toNativeSeparators(file)));
    }
    repaint();
}

void ScreenWrap::resizeWidget()
{
    m_selecting = true;
    m_screenPicture = QPixmap();
    QScreen *screen = Settings::instance()->currentScreen();
    if (screen)
        setGeometry(screen->geometry());
    // The window must be gone before the grab, or the still would show the cover and not what lies
    // under it.
    hide();
    QTimer::singleShot(ScreenGrab::settleMs, this, [this] {
        m_screenPicture = ScreenGrab::grab(Settings::instance()->currentScreen());
        show();
    });
}

void ScreenWrap::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    m_pressPoint = p;
    if (m_moved && m_restoreRect.contains(p))
        restoreSavedGeometry();
    else if (m_resizeRect.contains(p))
        resizeWidget();
    else if (m_settingsRect.contains(p))
        changeCurrentPixmap();
    else if (m_closeRect.contains(p))
        closeScreenWrap();
    else
        m_pressed = true;
}

void ScreenWrap::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    if (!m_selecting) {
        m_moved = true;
        m_pictureRect.translate(event->pos() - m_pressPoint);
        // The shift is taken from the last position, so the press point follows the drag. While
        // selecting it stays put as the fixed corner.
        m_pressPoint = event->pos();
        m_maskDirty = true;
    }
    update();
}

void ScreenWrap::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (!m_selecting)
        return;
    m_selecting = false;
    QPoint p = event->pos();
    // A click without a drag keeps the previous home rectangle and puts the picture back there.
    if (p != m_pressPoint) {
        // A drag that ends on the last pixels of the screen reaches its edge.
        const QSize screen = screenSize();
        // The width is a plain difference, so the last column needs one more: from x = 100 to a
        // release at 1919 on a 1920-pixel screen, x becomes 1920 and the width 1820, covering 100
        // to 1919.
        if (p.x() > screen.width() - 2)
            p.setX(screen.width());
        if (p.y() > screen.height() - 2)
            p.setY(screen.height());
        m_savedGeometry = QRect(qMin(p.x(), m_pressPoint.x()), qMin(p.y(), m_pressPoint.y()),
                                qAbs(p.x() - m_pressPoint.x()), qAbs(p.y() - m_pressPoint.y()));
    }
    m_moved = false;
    m_pictureRect = m_savedGeometry;
    m_maskDirty = true;
    update();
}

void ScreenWrap::paintEvent(QPaintEvent *event)
{
    if (m_choosingFile) {
        // Fully transparent while the file dialog is open over it.
        setMask(QRegion(QRect(QPoint(0, 0), screenSize())));
        // Makes the first normal paint after the dialog set the mask again.
        m_maskDirty = true;
        return;
    }
    {
        // The inner block ends the painter before the mask can change.
        QPainter painter(this);
        if (m_selecting)
            paintSelecting(painter);
        else
            paintPicture(painter);
    }
    QWidget::paintEvent(event);
    if (m_maskDirty)
        updateMask();
}

void ScreenWrap::paintSelecting(QPainter &painter)
{
    if (!m_screenPicture.isNull())
        painter.drawPixmap(0, 0, m_screenPicture);
    if (!m_pressed)
        return;
    // The cursor position is global; subtracting the screen's corner gives window coordinates,
    // because the window starts at that corner.
    const QPoint cursor = QCursor::pos() - Settings::instance()->currentScreenGeometry().topLeft();
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    const QPoint a = m_pressPoint;
    painter.drawLine(a.x(), a.y(), cursor.x(), a.y());
    painter.drawLine(cursor.x(), a.y(), cursor.x(), cursor.y());
    painter.drawLine(cursor.x(), cursor.y(), a.x(), cursor.y());
    painter.drawLine(a.x(), cursor.y(), a.x(), a.y());
}

void ScreenWrap::paintPicture(QPainter &painter)
{
    // The picture is stretched to the rectangle at each paint, also during a drag, hence the fast
    // scaling. The original stays in m_picture, so repeated scaling loses no quality.
    if (!m_picture.isNull() && !m_pictureRect.isEmpty())
        painter.drawPixmap(
            m_pictureRect.topLeft(),
            m_picture.scaled(m_pictureRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    if (m_moved)
        painter.drawPixmap(m_restoreRect.topLeft(), m_restoreIcon);
    painter.drawPixmap(m_resizeRect.topLeft(), m_resizeIcon);
    painter.drawPixmap(m_settingsRect.topLeft(), m_settingsIcon);
    painter.drawPixmap(m_closeRect.topLeft(), m_closeIcon);
}
