/*
 * Lays out a column of icon items at the right edge of the screen and turns clicks on them into
 * tool changes, pop-ups or commands. The constructor creates the items once; showMenu() works out
 * how many fit and fills the column, and showMoreActions() puts the rest into the More pop-up, so
 * an item can change parent between the two. A click goes through clickedHandler(), which finds
 * the item's number by its name, closes open pop-ups and then acts. ToolSelection holds the
 * current tool, and its change signal drives the highlight. showMenu() has to run before
 * showMoreActions(), because it sets the slot count used there.
 */
#include "menus/desktop/desktopclassicmenu.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "menus/desktop/moverwidget.h"
#include "menus/desktop/positionwidget.h"
#include "panels/tooldialogs/onetouchtool.h"

#include <QCursor>
#include <QDebug>
#include <QMoveEvent>
#include <QVBoxLayout>

namespace {

const QString kIcons = QStringLiteral(":/icons/icons/classicMenu/");
const QColor kBackground(213, 213, 213, 255);
const QColor kChecked(232, 255, 255);

// The column in list order: name (also the tool tip) and icon.
const struct
{
    // The name is also the key that m_itemIds, m_popups, mainItem() and moreHolds() look up, so a
    // renamed entry must be renamed there as well. "More..." must stay the last row, since
    // showMenu() takes the last item as the one that opens the More pop-up.
    const char *name;
    // Relative to kIcons and may contain a folder: "Others/screenCapture.png" becomes
    // ":/icons/icons/classicMenu/Others/screenCapture.png".
    const char *icon;
} kMainItems[] = {
    {"Select", "select.png"},
    {"Context Menu", "contextMenu.png"},
    {"Undo", "undo.png"},
    {"Redo", "redo.png"},
    {"Zoom", "zoom.png"},
    {"Roam", "roam.png"},
    {"Floating Menu", "floatingToolbar.png"},
    {"Pens", "pen.png"},
    {"Line", "line.png"},
    {"Property", "property.png"},
    {"Eraser", "Eraser.png"},
    {"Text", "text.png"},
    {"Scratch Card", "scratch.png"},
    {"Fill", "fill.png"},
    {"Border Fill", "borderFill.png"},
    {"Insert", "insert.png"},
    {"Resource Bank", "resource.png"},
    {"Math Tools", "math.png"},
    {"Screen Capture", "Others/screenCapture.png"},
    {"Others", "others.png"},
    {"External Apps", "customToolsIcon.png"},
    {"More...", "dir.png"},
};

} // namespace

DesktopClassicMenu::DesktopClassicMenu(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("DesktopClassicMenu"));
    setBackgroundColor(kBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Hints only: the menu stays a child of its parent.
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    Settings *settings = Settings::instance();
    m_scale = settings->uiScale();
    m_available = settings->currentScreenAvailableGeometry();
    m_rightHalf = true;

    seedToolParameters();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    setFixedWidth(int(50 * m_scale));

    // The position in this list is the case number in clickedHandler(), and it is independent of
    // the column order: Resource Bank has index 16 in kMainItems but number 21 here. The unnamed
    // position 11 gets no entry yet still counts, which keeps Scratch Card at 12. Inserting a name
    // in the middle would shift every later case.
    const QStringList ids = {QStringLiteral("Select"),
                             QStringLiteral("Context Menu"),
                             QStringLiteral("Undo"),
                             QStringLiteral("Redo"),
                             QStringLiteral("Zoom"),
                             QStringLiteral("Roam"),
                             QStringLiteral("Pens"),
                             QStringLiteral("Line"),
                             QStringLiteral("Property"),
                             QStringLiteral("Eraser"),
                             QStringLiteral("Text"),
                             QString(),
                             QStringLiteral("Scratch Card"),
                             QStringLiteral("Fill"),
                             QStringLiteral("Border Fill"),
                             QStringLiteral("Insert"),
                             QStringLiteral("Math Tools"),
                             QStringLiteral("Others"),
                             QStringLiteral("Application Mode"),
                             QStringLiteral("External Apps"),
                             QStringLiteral("More..."),
                             QStringLiteral("Resource Bank"),
                             QStringLiteral("Screen Capture"),
                             QStringLiteral("Floating Menu")};
    for (int id = 0; id < ids.size(); ++id) {
        if (!ids.at(id).isEmpty())
            m_itemIds.insert(ids.at(id), id);
    }

    createMainItems();
    m_mover = new MoverWidget(this);
    m_mover->updateScale(m_scale);
    m_mover->setDragBounds(m_available);
    m_position = new PositionWidget(this);
    m_position->updateScale(m_scale);
    // A sibling of the menu and not a child, because it has to appear beside the column, where a
    // child would be clipped.
    m_moreDialog = new CustomWidget(parentWidget());
    m_moreDialog->setObjectName(QStringLiteral("moreDialog"));
    auto *more = new QVBoxLayout(m_moreDialog);
    more->setContentsMargins(0, 0, 0, 0);
    m_moreDialog->setBackgroundColor(kBackground);
    m_moreDialog->hide();
    connect(m_moreDialog, &CustomWidget::focusOut, this, &DesktopClassicMenu::moreDialogFocusOut);

    buildPopups();

    m_currentMainItem = m_mainItems.first();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
    // Connected after the initial setCurrentTool(), so that call does not reach
    // checkToolSelection(); the first highlight is set at the end of showMenu().
    connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this,
            &DesktopClassicMenu::checkToolSelection);
    m_moreShown = false;
    // The menu follows the UI scale like every other panel.
    connect(settings, &Settings::scaleUpdateRequest, this, &DesktopClassicMenu::updateScale);
}

void DesktopClassicMenu::createMainItems()
{
    for (const auto &item : kMainItems) {
        CustomWidget *w =
            createWidget(QString::fromLatin1(item.name), kIcons + QString::fromLatin1(item.icon));
        connect(w, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedHandler);
        m_mainItems.append(w);
    }
    // Kept out of m_mainItems, as is Close Application: neither counts towards the slots, neither
    // can move into the More pop-up, and mainItem() does not find them. Code that loops over the
    // items has to treat both separately, as updateScale() does.
    m_appModeItem = createWidget(QStringLiteral("Application Mode"), kIcons + QStringLiteral("oxalIcon.png"));
    connect(m_appModeItem, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedHandler);
    if (Settings::instance()->startInDesktopMode()) {
        // Exists only when the program starts in desktop mode, so users of the pointer test it
        // first. It has its own slot and no number in m_itemIds.
        m_closeAppItem =
            createWidget(QStringLiteral("Close Application"), kIcons + QStringLiteral("QuitApp.png"));
        connect(m_closeAppItem, &CustomWidget::clicked, this, &DesktopClassicMenu::closeApplication);
    }
}

CustomWidget *DesktopClassicMenu::createWidget(QString name, QString iconPath)
{
    auto *w = new CustomWidget(this);
    const int side = int(44 * m_scale);
    w->setFixedSize(side, side);
    w->setObjectName(name);
    // clickedHandler() reads this property to tell which item was clicked.
    w->setProperty("name", name);
    w->setToolTip(name);
    w->setIconPaths(iconPath, QString());
    w->setGrayOnDisable(true, QList<QColor>(), 0.6);
    w->setBackgroundColors(QColor(), kChecked);
    return w;
}

CustomWidget *DesktopClassicMenu::addAction(QString name, QString iconPath)
{
    CustomWidget *w = createWidget(name, iconPath);
    connect(w, &CustomWidget::clicked, this, &DesktopClassicMenu::clickedHandler);
    m_mainItems.append(w);
    return w;
}

void DesktopClassicMenu::setDocument(BDocument *document)
{
    m_document = document;
}

BDocument *DesktopClassicMenu::document() const
{
    return m_document;
}

CustomWidget *DesktopClassicMenu::mainItem(const QString &name) const
{
    for (CustomWidget *w : m_mainItems) {
        if (w->property("name").toString() == name)
            return w;
    }
    return nullptr;
}

int DesktopClassicMenu::itemStep() const
{
    // One item plus the gap below it, cut to whole pixels: with a spacing of 2 and a scale of 1.5
    // this is 2 + 66 = 68.
    return int(layout()->spacing() + 44 * m_scale);
}

int DesktopClassicMenu::itemSlots() const
{
    // The value from the last showMenu() call; it is not recalculated when the screen or the scale
    // changes in between.
    return m_slots;
}

void DesktopClassicMenu::showMenu()
{
    Settings *settings = Settings::instance();
    m_available = settings->currentScreenAvailableGeometry();
    m_mover->setDragBounds(m_available);
    // The screenshot tool brings the menu back through this signal when it ends.
    if (!m_showDesktopMenuConnected) {
        connect(ToolSelection::instance(), &ToolSelection::showDesktopMenu, this,
                &DesktopClassicMenu::showMenu, Qt::UniqueConnection);
        m_showDesktopMenuConnected = true;
    }

    const int W = m_available.width();
    const int H = m_available.height();
    const int n = m_mainItems.size();
    const double s = layout()->spacing();
    // The height the items would like, but at most 80 % of the available height. With 22 items,
    // scale 1 and H = 1080, the items want 22 * 46 = 1012 and get 864; with H = 1400 the limit is
    // 1120, so they get all 1012.
    const int h = qMin(int(n * (s + 44 * m_scale)), int(H * 0.8));
    const QPoint at(int(W - 46 * m_scale), int((H - h) * 0.5));
    qDebug() << "Moving classic desktop menu to:" << at << "height:" << h;
    setGeometry(QRect(at, QSize(int(46 * m_scale), h)));
    // Whole slots that fit: 864 / 46 gives 18, fewer than 22, so More is needed; 1012 / 46 gives
    // 22, and every item goes into the column while More is hidden.
    const int k = int(h / (s + 44 * m_scale));
    m_slots = k;

    auto *column = static_cast<QVBoxLayout *>(layout());
    // Deletes only the layout items; the widgets live on and are added again below.
    while (QLayoutItem *item = column->takeAt(0))
        delete item;
    column->addWidget(m_mover, 0, Qt::AlignHCenter);
    CustomWidget *moreItem = m_mainItems.last();
    if (k < n) {
        for (int i = 0; i < n - 1; ++i) {
            CustomWidget *w = m_mainItems.at(i);
            // The first k - 2 items stay in the column, followed by More. With k = 18 these are
            // indexes 0 to 15, and 16 to 20 are left for the More pop-up. showMoreActions() starts
            // at the same k - 2, so change both together or items will be lost or taken twice.
            if (i < k - 2) {
                // Adding a widget to a layout also makes it a child of the layout's owner, so this
                // takes back an item that an earlier showMoreActions() had moved into the More
                // pop-up.
                column->addWidget(w, 0, Qt::AlignHCenter);
                w->show();
            } else if (w->parentWidget() == this) {
                // An item outside the layout would otherwise remain visible at its old place in
                // the column. Items that already belong to the More pop-up are left alone, as they
                // are shown and hidden with it.
                w->hide();
            }
        }
        column->addWidget(moreItem, 0, Qt::AlignBottom | Qt::AlignHCenter);
        moreItem->show();
    } else {
        for (int i = 0; i < n - 1; ++i) {
            CustomWidget *w = m_mainItems.at(i);
            column->addWidget(w, 0, Qt::AlignHCenter);
            w->show();
        }
        moreItem->hide();
    }
    column->addWidget(m_appModeItem, 0, Qt::AlignHCenter);
    if (m_closeAppItem)
        column->addWidget(m_closeAppItem, 0, Qt::AlignHCenter);
    column->addWidget(m_position, 0, Qt::AlignHCenter);
    // The handle, Application Mode and the arrows come on top of the k slots: the column grows to
    // hold them, centred again, so that nothing is cut off at its bottom.
    const int needed = column->minimumSize().height();
    // For example, with H = 1080 and 1000 needed, the top moves to (1080 - 1000) / 2 = 40. A
    // column taller than H starts at 0 and not above the screen.
    if (needed > h)
        setGeometry(
            QRect(QPoint(at.x(), qMax(0, int((H - needed) * 0.5))), QSize(int(46 * m_scale), needed)));
    column->update();
    show();
    checkToolSelection();
}

void DesktopClassicMenu::hideMore()
{
    if (!m_moreDialog->isHidden())
        m_moreDialog->hideWidget();
}

bool DesktopClassicMenu::moreHolds(const QString &name) const
{
    // An item stays a child of the pop-up after the pop-up is hidden, so a true result does not
    // mean that the item is visible. Only direct children count, which are the items themselves.
    for (CustomWidget *w :
         m_moreDialog->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->property("name").toString() == name)
            return true;
    }
    return false;
}

void DesktopClassicMenu::openPopup(CustomWidget *sender, CustomWidget *popup)
{
    // The owner lets clickedHandler() recognise a second click on the same item. The popup must
    // not be null, so each item whose case calls this needs an entry in m_popups under its own
    // name.
    m_popupOwner = sender;
    popup->move(getDialogPos(sender, popup));
    popup->showWidget(false, true);
}

// The entry's handler sets that entry's tool again.
void DesktopClassicMenu::reclick(const QString &item)
{
    // Emitting the signal from outside runs the entry's own handler as if it had been clicked. An
    // item with no current entry keeps the tool as it is.
    if (CustomWidget *current = m_currentEntries.value(item))
        emit current->clicked();
}

void DesktopClassicMenu::clickedHandler()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot
    // returns here.
    auto *sender = qobject_cast<CustomWidget *>(this->sender());
    if (!sender)
        return;
    const QString name = sender->property("name").toString();
    // A name without a number gives -1 and ends in the default case, though open pop-ups are
    // closed before that.
    const int id = m_itemIds.value(name, -1);
    // A click in the column closes the More pop-up, while a click on an item inside it leaves it
    // open, because the item's own pop-up is then placed beside it.
    if (m_moreDialog->isHidden() || !moreHolds(name))
        hideMore();
    // A click on the item whose pop-up is open closes it and does not open it again.
    if (sender == m_popupOwner) {
        m_popupOwner = nullptr;
        const CustomWidget *own = m_popups.value(name);
        if (own && own->isVisible()) {
            closeItemPopups();
            return;
        }
    }
    // Has to come before the switch: closing may clear m_popupOwner, and the cases below then set
    // it for the newly opened pop-up.
    closeItemPopups();
    ToolSelection *tools = ToolSelection::instance();
    switch (id) {
    case 0:
    case 5:
    case 10:
        selectMainItem(sender);
        tools->setCurrentTool(id == 0   ? ToolSelection::T_SELECTION
                              : id == 5 ? ToolSelection::T_CRUISE
                                        : ToolSelection::T_TEXT);
        hideMore();
        break;
    case 1:
        emit tools->showClassicMenu();
        break;
    case 2:
    case 3:
        hideMore();
        // Without a document, undo and redo only close the More pop-up.
        if (m_document) {
            if (id == 2)
                m_document->undo();
            else
                m_document->redo();
        }
        break;
    case 4:
    case 8:
    case 17:
    case 19:
        openPopup(sender, m_popups.value(name));
        break;
    case 6:
    case 7:
    case 9:
        selectMainItem(sender);
        openPopup(sender, m_popups.value(name));
        reclick(name);
        break;
    case 12:
        openPopup(sender, m_popups.value(name));
        reclick(name);
        break;
    case 13:
    case 14:
        selectMainItem(sender);
        tools->setCurrentTool(id == 13 ? ToolSelection::T_FILL : ToolSelection::T_FILL_BORDER);
        updateSettingsDialog();
        tools->setCurrentParams(m_currentParams, false);
        break;
    case 15:
        openPopup(sender, m_popups.value(name));
        m_popups.value(name)->setFocus(Qt::OtherFocusReason);
        break;
    case 16: {
        CustomWidget *math = m_popups.value(name);
        // This case does not use openPopup(), so it has to record the owner itself for the second
        // click to close the pop-up.
        m_popupOwner = sender;
        math->move(getDialogPos(sender, math));
        math->show();
        math->setFocus(Qt::OtherFocusReason);
        break;
    }
    case 18:
        // Otherwise a screenshot that ends in application mode would bring this menu back. The
        // flag is cleared with it, so the next showMenu() connects again.
        disconnect(tools, &ToolSelection::showDesktopMenu, this, &DesktopClassicMenu::showMenu);
        m_showDesktopMenuConnected = false;
        Settings::instance()->appMode();
        hideMore();
        break;
    case 20:
        if (m_moreShown) {
            m_moreShown = false;
            hideMore();
        } else {
            m_moreShown = true;
            showMoreActions(sender->geometry());
        }
        break;
    case 21:
        showResourceBank();
        break;
    case 22:
        startScreenCapture();
        break;
    case 23:
        toggleOneTouch();
        break;
    default:
        break;
    }
}

// The column and its pop-ups are in one window, so a click on the column takes the focus from no
// pop-up: the click closes the open item pop-up itself, as losing the focus would.
void DesktopClassicMenu::closeItemPopups()
{
    for (CustomWidget *popup : qAsConst(m_popups)) {
        if (popup->isVisible()) {
            popup->hideWidget();
            popupClosedAt(QCursor::pos());
        }
    }
}

void DesktopClassicMenu::showResourceBank()
{
    // With no source set, or a source that returns null, only the More pop-up is closed. The bank
    // is placed at the left edge over the full available height and keeps its own width.
    if (CustomWidget *bank = m_resourceBankSource ? m_resourceBankSource() : nullptr) {
        bank->setGeometry(0, 0, bank->width(), m_available.height());
        bank->showWidget(false, true);
    }
    hideMore();
}

// The screenshot tool brings the menu back when it is done.
void DesktopClassicMenu::startScreenCapture()
{
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentParams(ToolSelection::ToolParams(), false);
    tools->setCurrentTool(ToolSelection::T_NONE);
    hideMore();
    // The menu is hidden before the signal goes out, so the receivers start with it already gone;
    // showDesktopMenu brings it back through showMenu().
    hide();
    emit tools->showScreenshot();
}

void DesktopClassicMenu::toggleOneTouch()
{
    OneTouchTool *palette = OneTouchTool::instance();
    if (palette->isVisible())
        palette->hideWidget();
    else
        palette->showOnScreen();
}

void DesktopClassicMenu::showMoreActions(QRect rect)
{
    const int k = itemSlots();
    auto *more = static_cast<QVBoxLayout *>(m_moreDialog->layout());
    while (QLayoutItem *item = more->takeAt(0))
        delete item;
    const int n = m_mainItems.size();
    int m = 0;
    // Takes the items that showMenu() left out, all but More itself; qMax guards against fewer
    // than two slots. Adding them here makes them children of the pop-up, which is what
    // moreHolds() checks.
    for (int i = qMax(0, k - 2); i < n - 1; ++i) {
        CustomWidget *w = m_mainItems.at(i);
        more->addWidget(w);
        w->show();
        ++m;
    }
    const int width = int(44 * m_scale);
    // The gaps lie between the rows, hence m - 1: five items at scale 1 with a spacing of 6 need
    // 24 + 220 = 244.
    const int height = int(more->spacing() * (m - 1) + 44 * m * m_scale);
    const QPoint centre = mapTo(parentWidget() ? parentWidget() : this, rect.center());
    int y = int(centre.y() - height * 0.5);
    // Centred on the More item unless that would pass the bottom: with a centre at 960 and a
    // height of 244, y is 838 and ends at 1082, so on a height of 1080 it becomes 836.
    if (y + height > m_available.height())
        y = m_available.height() - height;
    const int x = m_rightHalf ? geometry().left() - width - 2 : geometry().right() + 2;
    m_moreDialog->setGeometry(x, y, width, height);
    m_moreDialog->showWidget(false, true);
    m_moreDialog->update();
}

// Pop-ups and the More pop-up live in the menu's parent; positions are in its coordinates, which
// are the screen's when the parent covers the screen from its top-left corner.
QPoint DesktopClassicMenu::getDialogPos(CustomWidget *sender, CustomWidget *dialog)
{
    QWidget *area = parentWidget() ? parentWidget() : this;
    const bool inMore = !m_moreDialog->isHidden() && moreHolds(sender->property("name").toString());
    // For an item in the open More pop-up, the new pop-up goes beside More, as placing it beside
    // the column would cover More.
    const QRect reference = inMore ? m_moreDialog->geometry() : geometry();
    const QPoint centre = sender->mapTo(area, sender->rect().center());
    int y = int(centre.y() - dialog->height() * 0.5);
    if (m_available.height() < y + dialog->height())
        y = m_available.height() - dialog->height();
    // Opens towards the middle of the screen. With the reference's left edge at 1874 and a dialog
    // 300 wide, x is 1874 - 300 - 2 = 1572. The dialog's size must be final before this call.
    const int x = m_rightHalf ? reference.left() - dialog->width() - 2 : reference.right() + 2;
    return QPoint(x, y);
}

namespace {
// Cursor positions are global while geometry() is relative to the parent, so the hit tests compare
// against this rectangle.
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}
} // namespace

// An item pop-up lost the focus with the cursor at p.
void DesktopClassicMenu::dialogHidden(QPoint p)
{
    // A hidden widget keeps the focus when nothing else takes it: a pop-up closed before loses it
    // only when the next pop-up opens, which says nothing about that one.
    if (const auto *popup = qobject_cast<CustomWidget *>(sender()); popup && popup->isHidden())
        return;
    popupClosedAt(p);
}

void DesktopClassicMenu::popupClosedAt(QPoint p)
{
    // With the cursor over the More pop-up, that pop-up stays open and takes the focus, so that
    // moreDialogFocusOut() can close it when the focus later leaves.
    if (m_moreDialog->isVisible() && globalRect(m_moreDialog).contains(p))
        m_moreDialog->setFocus(Qt::OtherFocusReason);
    else
        hideMore();
    // The owner is kept while the cursor is over it, so that a click on that item still matches in
    // clickedHandler().
    if (m_popupOwner && !globalRect(m_popupOwner).contains(p))
        m_popupOwner = nullptr;
}

void DesktopClassicMenu::moreDialogFocusOut(QPoint p)
{
    m_moreDialog->clearFocus();
    if (!globalRect(m_moreDialog).contains(p))
        m_moreDialog->hideWidget();
}

void DesktopClassicMenu::moveEvent(QMoveEvent *event)
{
    // Decides on which side pop-ups open, and follows each move, whether by dragging or by
    // showMenu(). A centre exactly in the middle counts as the right half: with a width of 1920,
    // 960 > 960 is false.
    m_rightHalf = !(m_available.width() * 0.5 > geometry().center().x());
    CustomWidget::moveEvent(event);
}

void DesktopClassicMenu::selectMainItem(CustomWidget *w)
{
    if (m_currentMainItem)
        m_currentMainItem->setChecked(false);
    m_currentMainItem = w;
    if (w)
        w->setChecked(true);
}

void DesktopClassicMenu::checkToolSelection()
{
    const int tool = ToolSelection::instance()->currentTool();
    const int group = ToolSelection::toolGroup(tool);
    QString name;
    // Tested before the groups, so both scratch card tools light Scratch Card whatever group
    // toolGroup() returns for them.
    if (tool == ToolSelection::T_SCRATCHCARD || tool == ToolSelection::T_ERASER_SCRATCHCARD)
        name = QStringLiteral("Scratch Card");
    else if (group == ToolSelection::T_SELECTION)
        name = QStringLiteral("Select");
    else if (group == ToolSelection::T_PEN)
        name = QStringLiteral("Pens");
    else if (group == ToolSelection::T_ERASER)
        name = QStringLiteral("Eraser");
    else if (group == ToolSelection::T_LINE)
        name = QStringLiteral("Line");
    else if (group == ToolSelection::T_FILL)
        name = QStringLiteral("Fill");
    else if (group == ToolSelection::T_TEXT)
        name = QStringLiteral("Text");
    else if (group == ToolSelection::T_CRUISE)
        name = QStringLiteral("Roam");
    CustomWidget *match = name.isEmpty() ? nullptr : mainItem(name);
    // Sets every item and not just the previous one, so only one can remain checked. A tool that
    // matches no name unchecks them all, and m_currentMainItem then keeps its old value.
    for (CustomWidget *w : qAsConst(m_mainItems))
        w->setChecked(w == match);
    if (match)
        m_currentMainItem = match;
}

void DesktopClassicMenu::updateScale()
{
    m_scale = Settings::instance()->uiScale();
    m_mover->updateScale(m_scale);
    m_position->updateScale(m_scale);
    setFixedWidth(int(50 * m_scale));
    const int side = int(44 * m_scale);
    // Also covers the items currently in the More pop-up, since they remain in m_mainItems
    // wherever they are shown.
    for (CustomWidget *w : qAsConst(m_mainItems))
        w->setFixedSize(side, side);
    m_appModeItem->setFixedSize(side, side);
    if (m_closeAppItem)
        m_closeAppItem->setFixedSize(side, side);
    resizePopups();
    // A larger or smaller item changes how many fit, so a visible menu is laid out again at once.
    // A hidden one waits for its next showMenu().
    if (isVisible())
        showMenu();
}
