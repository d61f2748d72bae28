/*
 * Runs the panel that opens the home menu and the one-touch tool and passes share and save
 * requests on. All four buttons share mainItemClicked(), which picks the action by sender. The
 * checked state of the home and one-touch buttons is never set by the click: it follows the
 * visibility of the widget they open, and the click handlers read it back to learn whether that
 * widget is open. The home menu is placed by hand beside its button, according to the edge the
 * strip is docked at.
 */
#include "menus/modern/modernmenunavigation.h"

#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "menus/modern/moderndialoghome.h"
#include "menus/modern/modernmenubutton.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"

#include <QGridLayout>

ModernMenuNavigation::ModernMenuNavigation(ModernMenuPos position, QWidget *parent)
    : ModernMenuPanel(position, parent)
{
    m_homeButton = addButton("_buttonHome", QStringLiteral("menu_home"), tr("Home"));
    // "ScreenShare" is wider than any button: the caption says Share, the icon's tip says it whole.
    m_shareButton = addButton("_buttonScreenShare", QStringLiteral("menu_screenshare"), tr("Share"));
    m_shareButton->iconWidget()->setToolTip(tr("Screen share"));
    m_saveButton = addButton("_buttonSave", QStringLiteral("menu_save"), tr("Save"));
    m_oneTouchButton = addButton("_buttonOneTouch", QStringLiteral("menu_one_touch"), tr("One Touch"));
    for (ModernMenuButton *button : qAsConst(m_buttons))
        connect(button, &ModernMenuButton::buttonClicked, this, &ModernMenuNavigation::mainItemClicked);

    // Its parent is the widget around the menu, so that it can open outside the narrow strip
    // without being clipped.
    m_home = new ModernDialogHome(menuParent());
    m_home->hide();
    m_home->setAnimationType(OPACITY);
    m_oneTouch = OneTouchTool::instance();
    m_oneTouch->hide();
    m_oneTouch->setAnimationType(OPACITY);
    // As a child of the home button, the dot moves and hides with it.
    m_messageDot = new CustomWidget(m_homeButton);
    m_messageDot->setObjectName(QStringLiteral("messageDot"));
    m_messageDot->setBackgroundColor(Qt::red);
    m_messageDot->setCircleShape(true);
    m_messageDot->hide();

    connect(m_home, &CustomWidget::visibleChanged, this, &ModernMenuNavigation::onWidgetVisibleChanged);
    connect(m_oneTouch, &CustomWidget::visibleChanged, this, &ModernMenuNavigation::onWidgetVisibleChanged);
    connect(MessageHubForm::instance(), &MessageHubForm::newMessageAvailable, m_messageDot,
            &QWidget::setVisible);
    // The board controller reports screen sharing once it offers it.
    ViewController *controller = ViewController::instance();
    // The string form of connect() is used because the signal is looked up by name at run time.
    // The share button is lit by this report, not by its click.
    if (controller->metaObject()->indexOfSignal("setScreenShare(bool)") >= 0)
        connect(controller, SIGNAL(setScreenShare(bool)), m_shareButton, SLOT(setChecked(bool)));
}

// Falls back to the menu itself when that has no parent, and gives null when the panel has none.
QWidget *ModernMenuNavigation::menuParent() const
{
    QWidget *menu = parentWidget();
    return menu && menu->parentWidget() ? menu->parentWidget() : menu;
}

void ModernMenuNavigation::mainItemClicked()
{
    auto *button = qobject_cast<ModernMenuButton *>(sender());
    if (button == m_homeButton) {
        showHomeDialog();
    } else if (button == m_shareButton) {
        // Called by name, so the controller needs no declared method for this to compile; the
        // result is not checked.
        QMetaObject::invokeMethod(ViewController::instance(), "toggleScreenShare");
    } else if (button == m_saveButton) {
        emit Settings::instance()->quickSave();
    } else if (button == m_oneTouchButton) {
        if (m_oneTouchButton->isChecked())
            m_oneTouch->hideWidget();
        else
            m_oneTouch->showWidget(false);
    }
}

void ModernMenuNavigation::onWidgetVisibleChanged(bool visible)
{
    if (sender() == m_home)
        m_homeButton->setChecked(visible);
    else if (sender() == m_oneTouch)
        m_oneTouchButton->setChecked(visible);
}

void ModernMenuNavigation::showHomeDialog()
{
    // A click while the menu is open leaves it open and where it is.
    if (m_homeButton->isChecked())
        return;
    placeHomeMenu();
    m_home->showWidget(false, true);
}

void ModernMenuNavigation::placeHomeMenu()
{
    QWidget *parent = m_home->parentWidget();
    QRect b = m_homeButton->rect();
    const QPoint global = m_homeButton->mapToGlobal(QPoint(0, 0));
    // The button and the home menu have different parents, so the position goes through global
    // coordinates into those of the menu's parent.
    b.moveTopLeft(parent ? parent->mapFromGlobal(global) : global);
    // Must come before the size is read, as the placing below depends on it.
    m_home->adjustToContents();
    const int w = m_home->width();
    const int h = m_home->height();
    int x = 0;
    int y = 0;
    // The menu opens away from the docked edge. For a bottom strip, a button at (200, 700) and a
    // menu 300 by 400 give x = 195 and y = 290, a gap of 10 pixels above the button.
    switch (m_position) {
    case MMP_BOTTOM:
        x = b.x() - 5;
        y = b.y() - h - 10;
        break;
    case MMP_TOP:
        x = b.x() - 5;
        y = b.y() + b.height() + 9;
        break;
    case MMP_LEFT:
        x = b.x() + b.width() + 4;
        y = b.y();
        break;
    case MMP_RIGHT:
        x = b.x() - w - 5;
        y = b.y();
        break;
    }
    m_home->setArrowAtBottom(m_position == MMP_BOTTOM);
    const int parentWidth = parent ? parent->width() : 0;
    // In a parent 1000 wide, a menu of 300 at x = 750 is pulled back to 700. The check for a
    // negative x follows, so a menu wider than its parent starts at its left edge.
    if (parent && x + w - 1 > parentWidth)
        x = parentWidth - w;
    if (x < 0)
        x = 0;
    // Beside the edge tabs, not over them: they stay in reach while the menu is open.
    m_home->move(PullOutWidget::clearOfTabs(parent, QRect(x, y, w, h)).topLeft());
}

void ModernMenuNavigation::updateHomeMenuGeometry()
{
    // A hidden menu needs no update, since showHomeDialog() places it anew each time it opens.
    if (m_home->isVisible())
        placeHomeMenu();
}

void ModernMenuNavigation::setSessionToolsDialog(CustomWidget *dialog)
{
    m_sessionTools = dialog;
    if (dialog)
        connect(dialog, &CustomWidget::visibleChanged, this, &ModernMenuNavigation::onWidgetVisibleChanged);
}

void ModernMenuNavigation::setResourceBankDialog(CustomWidget *dialog)
{
    m_resourceBank = dialog;
    if (dialog)
        connect(dialog, &CustomWidget::visibleChanged, this, &ModernMenuNavigation::onWidgetVisibleChanged);
}

void ModernMenuNavigation::showSessionToolsDialog()
{
    if (m_sessionTools)
        m_sessionTools->showWidget(false, true);
}

void ModernMenuNavigation::showResourceBankDialog()
{
    // The source is called for its effect and its result is not used. The bank is shown only if
    // m_resourceBank has been filled by then, which setResourceBankDialog() does.
    if (!m_resourceBank && m_resourceBankSource)
        m_resourceBankSource();
    if (m_resourceBank)
        m_resourceBank->showWidget(false, true);
}

void ModernMenuNavigation::showScreenShareIcon()
{
    m_shareButton->show();
}

void ModernMenuNavigation::hideScreenShareIcon()
{
    m_shareButton->hide();
}

// Save stays: it changes nothing on the board, and a student following the teacher keeps the lesson
// with it.
void ModernMenuNavigation::lockButtons()
{
    // The home button stays connected, so the menu still opens; the lock is passed on to the menu
    // itself.
    m_home->lockButtons();
    disconnect(m_oneTouchButton, &ModernMenuButton::buttonClicked, this,
               &ModernMenuNavigation::mainItemClicked);
}

void ModernMenuNavigation::unlockButtons()
{
    m_home->unlockButtons();
    // A second connection would run the show-or-hide choice twice for one click;
    // Qt::UniqueConnection rules that out when unlock is called without a lock before it.
    connect(m_oneTouchButton, &ModernMenuButton::buttonClicked, this, &ModernMenuNavigation::mainItemClicked,
            Qt::UniqueConnection);
}

void ModernMenuNavigation::resizeEvent(QResizeEvent *event)
{
    ModernMenuPanel::resizeEvent(event);
    // The dot is scaled from the button's width: 64 gives a dot of 19 pixels at (38, 6), in the
    // upper right part of the button.
    const int w = m_homeButton->width();
    const int d = int(0.3 * w);
    m_messageDot->setGeometry(int(0.6 * w), int(0.1 * w), d, d);
}
