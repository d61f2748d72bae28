/*
 * A floating bar from which the user picks how to capture the screen: whole, by rectangle or by
 * free-hand selection. A click sets the capture type, hides the bar and starts the picker; the
 * picker's signal brings the bar back and passes the picture on through ToolSelection. The mouse
 * handlers drag the bar and share a moved flag with the click handler, so that a drag is not taken
 * for a click.
 */
#include "tools/presentation/screenshot.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "tools/presentation/screengrab.h"
#include "widgets/widgetscaling.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {
const QString captureIcons = QStringLiteral(":/icons/icons/ScreenCapture/");
} // namespace

Screenshot::Screenshot(QWidget *parent) : CustomWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setBackgroundColor(QColor(255, 255, 255, 10));
    setBorder(true, QColor(41, 45, 49), 2);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    m_move = addButton(QStringLiteral(":/icons/icons/modernMenu/DesktopMenu/Move.png"),
                       QStringLiteral(":/icons/icons/modernMenu/DesktopMenu/MoveActive.png"), 64);
    // A press on the move button drags the whole bar.
    m_move->setPassMouseEvents(true);
    m_allScreens = addButton(captureIcons + QStringLiteral("AllScreen.png"),
                             captureIcons + QStringLiteral("AllScreenActive.png"), 64);
    m_rectangle = addButton(captureIcons + QStringLiteral("Selection.png"),
                            captureIcons + QStringLiteral("SelectionActive.png"), 64);
    m_freeHand = addButton(captureIcons + QStringLiteral("FreeSelection.png"),
                           captureIcons + QStringLiteral("FreeSelectionActive.png"), 64);
    m_close = addButton(captureIcons + QStringLiteral("Close.png"), QString(), 50);
    // The move button is left out: it serves for dragging and starts no action.
    for (CustomWidget *button : {m_allScreens, m_rectangle, m_freeHand, m_close}) {
        button->setContextMenuPolicy(Qt::NoContextMenu);
        connect(button, &CustomWidget::released, this, &Screenshot::buttonClicked);
    }
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Screenshot::updateScale);
    hide();
}

// Needs the layout to be set already. Buttons stand in the bar in the order of these calls.
CustomWidget *Screenshot::addButton(const QString &normal, const QString &checked, int side)
{
    auto *button = new CustomWidget(this);
    button->setFixedWidgetSize(side, side);
    button->setIconPaths(normal, checked);
    layout()->addWidget(button);
    return button;
}

void Screenshot::showAtDefaultPosition()
{
    const QRect area = Settings::instance()->currentScreenAvailableGeometry();
    ScreenGrab::putOn(this, Settings::instance()->currentScreen());
    // An area of 1920 by 1040 at (0, 0) puts the bar at (192, 728).
    move(area.x() + int(area.width() * 0.1), area.y() + int(area.height() * 0.7));
    showWidget(false, true);
}

void Screenshot::buttonClicked()
{
    // A release that ends a drag chooses nothing; the flag is cleared so the next click counts.
    if (m_moved) {
        m_moved = false;
        return;
    }
    QObject *button = sender();
    if (button == m_close) {
        hideWidget();
        emit ToolSelection::instance()->showDesktopMenu();
        return;
    }
    if (button == m_allScreens)
        m_type = ScreenWidget::ST_DESKTOP;
    else if (button == m_rectangle)
        m_type = ScreenWidget::ST_RECT;
    else if (button == m_freeHand)
        m_type = ScreenWidget::ST_SELECTED;
    else
        return;
    prepareToScreenshot();
}

// The bar hides first to stay out of the picture. The picker is made on first use and then kept,
// so its signal is connected only once.
void Screenshot::prepareToScreenshot()
{
    hide();
    if (!m_picker) {
        m_picker = new ScreenWidget(this);
        connect(m_picker, &ScreenWidget::newScreenshot, this, &Screenshot::newScreenshot);
    }
    ScreenGrab::putOn(m_picker, Settings::instance()->currentScreen());
    m_picker->setGeometry(Settings::instance()->currentScreenAvailableGeometry());
    m_picker->makeScreenshot(m_type);
}

// Brings the bar back whatever the outcome; a null picture adds nothing to the board.
void Screenshot::newScreenshot(QPixmap pixmap)
{
    m_type = ScreenWidget::ST_NONE;
    showWidget(false, true);
    if (pixmap.isNull())
        return;
    emit ToolSelection::instance()->addScreenshot(pixmap.toImage());
}

void Screenshot::updateScale()
{
    Settings *settings = Settings::instance();
    // When the Settings signal calls this, its scaleRatio applies; in any other call uiScale does.
    scaleWidgetTree(this, sender() == settings ? settings->scaleRatio() : settings->uiScale());
}

void Screenshot::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_lastPosition = event->globalPos();
    if (m_move->geometry().contains(event->pos()))
        m_move->setChecked(true);
}

void Screenshot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_moved = true;
    move(pos() + event->globalPos() - m_lastPosition);
    // Each move adds only the step since the last event: from 500 to 510 shifts the bar by 10.
    // Without this update earlier steps would be added again.
    m_lastPosition = event->globalPos();
}

void Screenshot::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    m_moved = false;
    if (m_move->isChecked())
        m_move->setChecked(false);
}
