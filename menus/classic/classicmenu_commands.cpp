// ClassicMenu: the dispatch of a click on a main item, where a pop-up opens and how it closes,
// the checked item, locking, and the page, undo, screen-share and background commands.
#include "menus/classic/classicmenu.h"

#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/pagebackground.h"
#include "document/picturebounds.h"
#include "document/propertykeys.h"
#include "menus/classic/classiccaptions.h"
#include "menus/classic/classicmenubackgroungs.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QUndoStack>

namespace {

// The items that act while the bar is locked: zoom, roam, math tools, others, external apps, the
// maker item, More and Switch.
bool actsWhileLocked(int id)
{
    return id == 8 || id == 9 || (id >= 21 && id <= 26);
}

// The item checked for a tool, by its group.
QString itemForTool(int tool)
{
    // The order of the tests decides the answer: the tools named here are matched before the plain
    // group tests, so they check Pens whatever group toolGroup() puts them in.
    const int group = ToolSelection::toolGroup(tool);
    if (tool == ToolSelection::T_PEN_POINT2POINT || tool == ToolSelection::T_LINE_RUBBER_BAND ||
        tool == ToolSelection::T_SHAPE_FREE || group == ToolSelection::T_PEN)
        return QStringLiteral("Pens");
    // Stands before the eraser test so that the scratch-card eraser checks Scratch Card and not
    // Eraser.
    if (tool == ToolSelection::T_ERASER_SCRATCHCARD || group == ToolSelection::T_SCRATCHCARD)
        return QStringLiteral("Scratch Card");
    if (group == ToolSelection::T_ERASER)
        return QStringLiteral("Eraser");
    if (group == ToolSelection::T_LINE)
        return QStringLiteral("Line");
    if (group == ToolSelection::T_SHAPE)
        return QStringLiteral("Shape");
    if (group == ToolSelection::T_COMPLEX_SHAPE)
        return QStringLiteral("3D Shape");
    // Tools not settled by a group are matched one by one. A tool with no item gives an empty
    // string, which highlightCurrentTool() takes as "check nothing".
    switch (tool) {
    case ToolSelection::T_FILL:
        return QStringLiteral("Fill");
    case ToolSelection::T_FILL_BORDER:
        return QStringLiteral("Border Fill");
    case ToolSelection::T_SELECTION:
        return QStringLiteral("Select");
    case ToolSelection::T_TEXT:
    case ToolSelection::T_TEXT_WORD:
    case ToolSelection::T_TEXT_STT:
        return QStringLiteral("Text");
    case ToolSelection::T_CRUISE:
        return QStringLiteral("Roam");
    default:
        return QString();
    }
}

} // namespace

// Handles a click in three stages: a click that merely closed the item's own pop-up is swallowed,
// an item in the pop-up table opens its pop-up, and the remaining ids run a command in the switch.
// The item is taken from sender(), so a direct call without a signal does nothing.
void ClassicMenu::clickedHandler()
{
    auto *item = qobject_cast<CustomWidget *>(sender());
    if (!item)
        return;
    const QString name = item->property("name").toString();
    // A reverse lookup from the item's name to its id. An unknown name gives -1, which matches
    // neither the table nor a case, so the click ends in the default branch.
    const int id = m_itemNames.key(name, -1);
    if (!checkIfWidgetOnMoreDialog(name))
        hideMore();
    // The press that started this click took the focus from the item's own pop-up, which has
    // just closed: the click must not open it again.
    if (item == m_popupOwner) {
        // Clearing the owner uses up the swallowed click: the next click on the same item opens
        // the pop-up again.
        m_popupOwner = nullptr;
        return;
    }
    if (m_locked && !actsWhileLocked(id))
        return;

    // The items that open a pop-up: the tool items check themselves first and pick again the
    // entry last picked in their pop-up.
    struct PopupItem
    {
        // The popup field is a key of m_popups. The lastEntry field is a pointer to a member, not
        // an entry: it is dereferenced at the click, so it yields whatever entry the group holds
        // at that moment, or null if none was picked yet.
        int id;
        const char *popup;
        bool selects;
        CustomWidget *ClassicMenu::*lastEntry;
    };
    const PopupItem popupItems[] = {
        {0, "File", false, nullptr},
        {8, "Zoom", true, nullptr},
        {11, "Pens", true, &ClassicMenu::m_lastPenEntry},
        {12, "Line", true, &ClassicMenu::m_lastLineEntry},
        {13, "Property", true, nullptr},
        {14, "Eraser", true, &ClassicMenu::m_lastEraserEntry},
        {15, "Insert", true, nullptr},
        {16, "Text", true, &ClassicMenu::m_lastTextEntry},
        {18, "Scratch Card", true, nullptr},
        {21, "Math Tools", true, nullptr},
        {22, "Others", true, nullptr},
        {23, "External Apps", false, nullptr},
        {29, "Shape", true, &ClassicMenu::m_lastShapeEntry},
        {30, "3D Shape", true, &ClassicMenu::m_last3DShapeEntry},
    };
    for (const PopupItem &popupItem : popupItems) {
        if (popupItem.id != id)
            continue;
        if (popupItem.selects)
            selectMainItem(item);
        // A name without a pop-up gives null here, and openPopup() then returns at once. The owner
        // it sets must be in place before reclick() saves it.
        openPopup(item, m_popups.value(QLatin1String(popupItem.popup)));
        if (popupItem.lastEntry)
            reclick(this->*popupItem.lastEntry);
        return;
    }

    ToolSelection *tools = ToolSelection::instance();
    switch (id) {
    case 1:
        hideMore();
        // The document is held by a QPointer, so it reads as null once the document is destroyed
        // and the command is skipped.
        if (m_document)
            m_document->undo();
        break;
    case 2:
        hideMore();
        if (m_document)
            m_document->redo();
        break;
    case 3:
        if (m_pagesDialog)
            m_pagesDialog->addEmptyPage(false);
        break;
    case 4:
        hideMore();
        // Nothing is deleted here. The answer arrives in continueDeletePage(), which takes the
        // page that is current at that time, not the one that was current when the question was
        // asked.
        MessageHubForm::instance()->addQuestion(tr("Confirm delete this page?"), this,
                                                SLOT(continueDeletePage(bool)), true);
        break;
    case 5:
        if (m_document)
            m_document->previousPage();
        hideMore();
        break;
    case 6:
        if (m_document)
            m_document->nextPage();
        hideMore();
        break;
    case 7:
        emit tools->showClassicMenu();
        break;
    case 9:
        selectMainItem(item);
        tools->setCurrentTool(ToolSelection::T_CRUISE);
        hideMore();
        break;
    case 10:
        selectMainItem(item);
        tools->setCurrentTool(ToolSelection::T_SELECTION);
        hideMore();
        break;
    case 19:
    case 20:
        // Both fill items share these steps and differ in the tool alone: 19 sets T_FILL and 20
        // sets T_FILL_BORDER. The current parameters are handed over after the tool has been set.
        selectMainItem(item);
        tools->setCurrentTool(id == 19 ? ToolSelection::T_FILL : ToolSelection::T_FILL_BORDER);
        updateSettingsDialog();
        tools->setCurrentParams(m_currentParams, false);
        break;
    case 24:
        // exec() runs its own event loop until the menu closes, so other slots of the bar can run
        // before this line returns.
        m_makerMenu->exec(QCursor::pos());
        break;
    case 25:
        // Works like the pop-up owner above: when this click has already closed More, the flag is
        // used up and nothing opens, and the following click opens it.
        if (m_moreClosedByClick) {
            m_moreClosedByClick = false;
        } else if (QWidget *parent = parentWidget()) {
            // geometry() is relative to the item's own parent, so the corner is mapped to the
            // window that holds the bar before showMoreActions() gets it. The size stays as it is.
            QRect rect = m_moreItem->geometry();
            rect.moveTopLeft(m_moreItem->parentWidget()->mapTo(parent, rect.topLeft()));
            showMoreActions(rect);
        }
        break;
    case 26:
        moveToOtherEdge();
        break;
    case 27:
        Settings::instance()->desktopMode();
        hideMore();
        break;
    case 28:
        selectMainItem(item);
        showResourceBank();
        hideMore();
        break;
    case 31: {
        OneTouchTool *palette = OneTouchTool::instance();
        if (palette->isVisible())
            palette->hideWidget();
        else
            palette->showOnScreen();
        break;
    }
    case 32:
        showPagesDialog();
        hideMore();
        break;
    case 33:
        // The method is looked up by name at run time: if it is renamed or is no longer a slot or
        // invokable, this still compiles and the click merely logs a warning.
        QMetaObject::invokeMethod(ViewController::instance(), "toggleScreenShare");
        break;
    default:
        break;
    }
}

// Shows a pop-up beside its item and records the item as the owner, which clickedHandler()
// compares with the next clicked item to tell a closing click from an opening one.
void ClassicMenu::openPopup(CustomWidget *item, CustomWidget *popup)
{
    if (!popup)
        return;
    m_popupOwner = item;
    // Wrapping comes before placing because getDialogPos() works from the pop-up's width and
    // height, and wrapping changes both.
    wrapPopupRow(popup);
    popup->move(getDialogPos(item, popup));
    popup->showWidget(false, true);
}

// A row of tiles wider than the window would lose its last tiles past the edge: the row goes on
// below, in as many rows as it needs. A row that fits keeps its own layout.
void ClassicMenu::wrapPopupRow(CustomWidget *popup)
{
    // Only a left-to-right box layout is wrapped; pop-ups with another kind of layout are left
    // alone.
    auto *row = qobject_cast<QBoxLayout *>(popup->layout());
    if (!row || row->direction() != QBoxLayout::LeftToRight)
        return;
    // Direct children only: a tile's own inner widgets, such as its icon, must not be laid out as
    // tiles.
    const auto tiles = popup->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const int spacing = qMax(0, row->spacing());
    const int rowHeight = int(65 * m_scale);
    // A disabled layout marks a pop-up wrapped by an earlier call. It is first put back to its
    // full one-row width, so that the test below measures the whole row and a bar that has grown
    // wider gets a single row again.
    if (!row->isEnabled()) {
        row->setEnabled(true);
        popup->setGeometry(0, 0, ClassicCaptions::rowWidth(tiles, spacing) + spacing, rowHeight);
    }
    const int available = width();
    if (popup->width() <= available || tiles.isEmpty())
        return;
    // The layout is switched off while the tiles are placed by hand; left on, it would put them
    // back into one row at the next resize.
    row->setEnabled(false);
    int x = 0;
    int y = 0;
    int widest = 0;
    for (CustomWidget *tile : tiles) {
        // The x > 0 test lets a tile wider than the bar take a row of its own without an empty row
        // before it. With 300 available, spacing 5 and three tiles of 100, the tiles start at 0
        // and 105; the third would end at 310, so it moves to x 0 one row down.
        if (x > 0 && x + tile->width() > available) {
            x = 0;
            y += rowHeight + spacing;
        }
        tile->move(x, y + (rowHeight - tile->height()) / 2);
        x += tile->width() + spacing;
        widest = qMax(widest, x);
    }
    // The widest row counts its trailing spacing, as the one-row width above does. In a case of
    // three 100-wide tiles, spacing 5 and 300 available, the widest is 210; at scale 1.0 the two
    // rows make a height of 65 + 5 + 65 = 135.
    popup->resize(qMin(available, widest), y + rowHeight);
}

// Opening a choosing pop-up selects its group's last tool again; the entry's handler sees the
// flag and leaves the pop-ups open. The entry's handler clears the pop-up owner, which the
// item that has just opened its pop-up keeps, so that a second click on it closes the pop-up.
void ClassicMenu::reclick(CustomWidget *entry)
{
    if (!entry)
        return;
    // The owner is saved and put back around the signal. This relies on a direct connection, where
    // the entry's handler has finished by the time emit returns; a queued handler would clear the
    // owner afterwards.
    CustomWidget *owner = m_popupOwner;
    m_programmaticClick = true;
    emit entry->clicked();
    m_popupOwner = owner;
}

// Keeps one checked item at a time. Null is allowed and leaves none checked. The old item is
// unchecked first, so that selecting the same item again still ends with it checked.
void ClassicMenu::selectMainItem(CustomWidget *w)
{
    if (m_checkedItem)
        m_checkedItem->setChecked(false);
    m_checkedItem = w;
    if (w)
        w->setChecked(true);
}

void ClassicMenu::highlightCurrentTool()
{
    const QString name = itemForTool(ToolSelection::instance()->currentTool());
    for (CustomWidget *item : qAsConst(m_mainItems)) {
        // The test for an empty name matters: an item without a "name" property also reads as an
        // empty string and would otherwise be checked for a tool that has no item.
        const bool match = !name.isEmpty() && item->property("name").toString() == name;
        item->setChecked(match);
        if (match)
            m_checkedItem = item;
    }
}

// Gives the pop-up's top left corner in the coordinates of the bar's parent: centred on the item,
// kept within the bar's width, and on the side of the item that faces away from the window edge.
// Without a parent for the bar or the item it returns (0, 0).
QPoint ClassicMenu::getDialogPos(CustomWidget *sender, CustomWidget *dialog)
{
    QWidget *window = parentWidget();
    QWidget *holder = sender->parentWidget();
    if (!window || !holder)
        return QPoint();
    const QRect geometry = sender->geometry();
    const QPoint c = holder->mapTo(window, geometry.center());
    const int w = dialog->width();
    // For a bar 1000 wide, an item centred at 950 and a pop-up 200 wide, x starts at 850, would
    // end at 1050 and is pulled back to 800. The left limit is applied last, so a pop-up wider
    // than the bar starts at 0 and runs over on the right.
    int x = int(c.x() - w * 0.5);
    if (x + w > width())
        x = width() - w;
    x = qMax(0, x);
    // An item inside More opens its pop-up past the whole More pop-up, whose other rows stay in
    // sight.
    QRect from(holder->mapTo(window, geometry.topLeft()), geometry.size());
    if (m_morePopup->isVisible() && m_morePopup->isAncestorOf(sender))
        from = QRect(from.left(), m_morePopup->y(), from.width(), m_morePopup->height());
    int y = 0;
    // A y of 0 means the bar is at the top edge and the pop-up drops below it. QRect::bottom() is
    // top + height - 1, so an item 65 high at 0 gives y 69. At the bottom edge, an item at 700 and
    // a pop-up 100 high give y 595.
    if (this->y() == 0)
        y = from.bottom() + 5;
    else
        y = from.top() - dialog->height() - 5;
    // Beside the edge tabs, not over them.
    return PullOutWidget::clearOfTabs(window, QRect(QPoint(x, y), dialog->size())).topLeft();
}

// Runs with the global point of the press that closed a pop-up. A press inside More gives the
// focus back to More and keeps it open; a press elsewhere closes More too.
void ClassicMenu::dialogHidden(QPoint p)
{
    QWidget *window = parentWidget();
    const QPoint local = window ? window->mapFromGlobal(p) : p;
    if (m_morePopup->geometry().contains(local))
        m_morePopup->setFocus(Qt::OtherFocusReason);
    else
        hideMore();
    // The owner is kept only when the press fell on the owning item, since the click that follows
    // is the one clickedHandler() must swallow. For a press elsewhere it is forgotten, so the next
    // click on that item opens its pop-up.
    if (m_popupOwner && !m_popupOwner->rect().contains(m_popupOwner->mapFromGlobal(p)))
        m_popupOwner = nullptr;
}

// The form without a point judges by the cursor's present position and forgets the owner in any
// case, so no later click is swallowed.
void ClassicMenu::dialogHidden()
{
    const QPoint p = QCursor::pos();
    QWidget *window = parentWidget();
    const QPoint local = window ? window->mapFromGlobal(p) : p;
    if (m_morePopup->geometry().contains(local))
        m_morePopup->setFocus(Qt::OtherFocusReason);
    else
        hideMore();
    m_popupOwner = nullptr;
}

void ClassicMenu::hideDialog()
{
    // More stays open while it holds the focus itself. The pop-up to hide is the sender, so a
    // direct call can close nothing but More.
    if (m_morePopup->isVisible() && !m_morePopup->hasFocus())
        hideMore();
    if (auto *widget = qobject_cast<CustomWidget *>(sender()))
        widget->hideWidget();
}

void ClassicMenu::moveToOtherEdge()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    auto *icon = m_switchItem->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
    // The y position is the bar's only record of its edge: anything but 0 counts as the bottom.
    // The arrow is changed to point the way the next move will go.
    if (y() != 0) {
        icon->setIconPaths(QStringLiteral(":/icons/icons/classicMenu/downArrow.png"), QString());
        setGeometry(0, 0, parent->width(), barHeight());
        // The signal carries the height the bar takes at the top edge, and 0 when the bar goes to
        // the bottom.
        emit ToolSelection::instance()->menuToTop(barHeight());
    } else {
        icon->setIconPaths(QStringLiteral(":/icons/icons/classicMenu/upArrow.png"), QString());
        setGeometry(0, int(parent->height() - 65 * m_scale), parent->width(), barHeight());
        emit ToolSelection::instance()->menuToTop(0);
    }
}

void ClassicMenu::showResourceBank()
{
    // The source is asked on each opening, and a missing source or a null answer leaves the bank
    // closed.
    CustomWidget *bank = m_resourceBankSource ? m_resourceBankSource() : nullptr;
    if (!bank)
        return;
    Settings *settings = Settings::instance();
    const int w = qMax(0, int(440 * m_scale));
    // Beside the bar, which would otherwise cover the panel's title.
    const int top = settings->classicBarTop();
    const int window =
        parentWidget() ? parentWidget()->height() : settings->currentScreenAvailableGeometry().height();
    // The smaller of the screen's available height and the window's height is used, less the room
    // of the bar at either edge. With 1040 available, a window of 1080, 65 at the top and 0 at the
    // bottom, the height is 975.
    const int h = qMin(settings->currentScreenAvailableGeometry().height(), window) - top -
                  settings->classicBarBottom(window);
    bank->setGeometry(settings->currentScreenGeometry().left(), top, w, h);
    bank->setProperty("animationSize", QSize(w, h));
    bank->showWidget(false, true);
}

void ClassicMenu::showPagesDialog()
{
    if (!m_pagesDialog)
        return;
    const QRect available = Settings::instance()->currentScreenAvailableGeometry();
    const int pw = m_pagesDialog->width();
    const int window =
        m_pagesDialog->parentWidget() ? m_pagesDialog->parentWidget()->height() : available.height();
    const Settings *settings = Settings::instance();
    const int top = settings->classicBarTop();
    const int ph = window - top - settings->classicBarBottom(window);
    // QRect::right() is the last column inside the rectangle, hence the + 1: with a right of 1919
    // and a width of 300 the dialog starts at 1620 and ends exactly at 1919.
    const QRect shown(available.right() - pw + 1, top, pw, ph);
    m_pagesDialog->setGeometry(shown);
    // It slides in from the right edge (the modern menu's rectangles would put it under the bar).
    m_pagesDialog->setAnimationRects(shown.translated(pw, 0), shown);
    m_pagesDialog->setProperty("animationSize", QSize(pw, ph));
    m_pagesDialog->showPages();
}

// ---- binding

void ClassicMenu::setUndoStack(BDocument *document)
{
    // The bar follows one document at a time: the one it was bound to before lets go, so that its
    // undo state and page changes no longer reach the items.
    if (m_document && m_document != document) {
        disconnect(m_document->undoStack(), nullptr, this, nullptr);
        disconnect(m_document, nullptr, this, nullptr);
    }
    // Stored before the state is pushed below, because currentPagesChangedString() reads the page
    // index from m_document.
    m_document = document;
    if (!document)
        return;
    QUndoStack *stack = document->undoStack();
    connect(stack, &QUndoStack::canRedoChanged, this, &ClassicMenu::setRedoButtonEnabled,
            Qt::UniqueConnection);
    // Undo is offered only for what the document can take back: not the steps a load rebuilt.
    connect(document, &BDocument::undoAvailable, this, &ClassicMenu::setUndoButtonEnabled,
            Qt::UniqueConnection);
    connect(document, &BDocument::pageChanged, this, &ClassicMenu::currentPagesChangedString,
            Qt::UniqueConnection);
    // The signals report later changes only, so the present undo, redo and page state is copied to
    // the items by hand. Calling this again with the same document is harmless to the connections,
    // which are unique, and refreshes the items.
    setUndoButtonEnabled(document->canUndo());
    setRedoButtonEnabled(stack->canRedo());
    if (BPage *page = document->currentPage())
        currentPagesChangedString(page->pageId());
}

void ClassicMenu::setPagesDialog(PagesDialog *dialog)
{
    m_pagesDialog = dialog;
    if (dialog)
        connect(dialog, &PagesDialog::currentIndexChanged, this, &ClassicMenu::currentPagesChanged,
                Qt::UniqueConnection);
}

void ClassicMenu::connectDocumentUpdate(QObject *peer)
{
    // The peer is any QObject with a sendDocumentUpdate(BPropertiesList, bool) slot, matched by
    // text at run time. The connection is queued: the peer runs after the emitting method has
    // returned to the event loop, and BPropertiesList has to be a registered meta type for its
    // arguments to be stored.
    if (peer)
        connect(this, SIGNAL(documentUpdate(BPropertiesList, bool)), peer,
                SLOT(sendDocumentUpdate(BPropertiesList, bool)), Qt::QueuedConnection);
}

// Locking moves the user to Roam and closes More, and from then on clickedHandler() drops the
// items that do not act while locked. Unlocking clears the flag alone, so Roam stays the current
// tool until another is chosen.
void ClassicMenu::setUiLocked(bool locked)
{
    m_locked = locked;
    if (!locked)
        return;
    selectMainItem(itemNamed(QStringLiteral("Roam")));
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_CRUISE);
    hideMore();
}

void ClassicMenu::enableItem(CustomWidget *&item, const QString &name, bool enabled)
{
    // The item is a reference to the caller's member, so a found item is remembered there, and one
    // not found is looked up again at the next call.
    if (!item)
        item = itemNamed(name);
    if (!item)
        return;
    item->setEnabled(enabled);
    if (auto *icon = item->findChild<CustomWidget *>(QStringLiteral("iconWidget")))
        icon->setEnabled(enabled);
}

void ClassicMenu::setUndoButtonEnabled(bool canUndo)
{
    enableItem(m_undoItem, QStringLiteral("Undo"), canUndo);
}

void ClassicMenu::setRedoButtonEnabled(bool canRedo)
{
    enableItem(m_redoItem, QStringLiteral("Redo"), canRedo);
}

void ClassicMenu::currentPagesChanged(int idx)
{
    qDebug() << Q_FUNC_INFO << "Changing page number to" << idx;
    // The number is shown as it comes, while currentPagesChangedString() starts from a zero-based
    // index and adds one: index 0 shows as 1.
    m_pageLabel->setText(QString::number(idx), Qt::AlignCenter);
}

void ClassicMenu::currentPagesChangedString(QString id)
{
    qDebug() << Q_FUNC_INFO << "Changing page number to" << id;
    if (m_document)
        m_pageLabel->setText(QString::number(m_document->pageIndex(id) + 1), Qt::AlignCenter);
}

void ClassicMenu::continueDeletePage(bool result)
{
    qDebug() << Q_FUNC_INFO << result;
    // The document and its page are checked again here, since either may have gone while the
    // question was open.
    if (!result || !m_document || !m_document->currentPage())
        return;
    BDocument *document = m_document;
    const QString id = document->currentPage()->pageId();
    // The page's properties are read before the removal, as the undo command needs them to bring
    // the page back.
    BPropertiesList oldProperties;
    if (BPage *page = document->pageById(id))
        oldProperties = document->pageProperties(page);
    BProperties newProperties;
    // When the last page is deleted, a default page is added first, so the document does not
    // become empty. Undo recording is off meanwhile: the new page belongs to this deletion and
    // must not become an undo step of its own.
    if (document->pageCount() == 1) {
        ViewController *controller = ViewController::instance();
        controller->setUndoSuppressed(true);
        document->setUndoEnabled(false);
        BPage *page = document->addPage(QString(), QStringLiteral("Default"));
        document->setUndoEnabled(true);
        controller->setUndoSuppressed(false);
        if (page) {
            // The replacement is described as page 0 and current, the place it has once the old
            // page is gone. When other pages remain, newProperties stays empty.
            newProperties = page->properties();
            newProperties.insert(Keys::PageIndex, QStringLiteral("0"));
            newProperties.insert(Keys::CurrentPage, QStringLiteral("1"));
        }
    }
    auto *command = new BPageUndo(tr("Removing a page"));
    // A refused command still belongs to this method and is deleted; an accepted one must not be.
    // It gets its document and properties after the push, so a redo run during the push, as
    // QUndoStack does, finds them not yet set.
    if (!document->pushUndo(command)) {
        delete command;
    } else {
        command->setDocument(document);
        command->setPagesDeletion(oldProperties, newProperties);
        emit documentUpdate(command->redoProperties(), false);
    }
    // The actual removal happens here, whether or not the undo command was accepted.
    document->removePage(id);
}

// ---- screen sharing

void ClassicMenu::setScreenShare(bool active)
{
    if (!m_screenShareItem)
        return;
    auto *icon = m_screenShareItem->findChild<CustomWidget *>(QStringLiteral("iconWidget"));
    // The icon shows what a click will do, not the present state: while sharing is active it is
    // the one for switching off.
    icon->setIconPaths(active ? QStringLiteral(":/icons/icons/classicMenu/ScreenshareOff.png")
                              : QStringLiteral(":/icons/icons/classicMenu/Screenshare.png"),
                       QString());
}

void ClassicMenu::showScreenShareIcon()
{
    // The offer is remembered even when the item has no place to be shown now, so that a later
    // fitting can tell whether to show it.
    m_screenShareOffered = true;
    // Shown only where the fitting placed it: in the bar's row or in the open More pop-up.
    if (m_itemRow->indexOf(m_screenShareItem) >= 0 || m_screenShareItem->parentWidget() == m_moreRow)
        m_screenShareItem->show();
}

void ClassicMenu::hideScreenShareIcon()
{
    m_screenShareOffered = false;
    m_screenShareItem->hide();
}

// ---- files and backgrounds

QString ClassicMenu::getFilePath(QString filter)
{
    // Forgetting the owner before the file dialog opens keeps the next click on that item from
    // being swallowed. A cancelled dialog returns an empty path.
    m_popupOwner = nullptr;
    return QFileDialog::getOpenFileName(
        this, tr("Open File"), Settings::instance()->resourcePath() + QStringLiteral("/ResourceBank"),
        filter);
}

void ClassicMenu::loadBackgroundFromFile()
{
    // The picker, the Insert pop-up and More are closed first, because the file dialog blocks this
    // method until the user answers.
    m_backgrounds->hideWidget();
    m_popups.value(QStringLiteral("Insert"))->hideWidget();
    hideMore();
    const QString path = getFilePath(Settings::instance()->imageFormatFilters());
    if (path.isEmpty())
        return;
    PageBackground background;
    background.pixmap = PictureBounds::pixmapFromFile(path);
    background.pixmapPath = path;
    ToolSelection::instance()->setPageBackground(background);
}

void ClassicMenu::backgroundDialogFocusOut(QPoint p)
{
    // The point is global. A press inside the picker also takes the focus away when it lands on
    // one of its children, and must not close it.
    if (!m_backgrounds->rect().contains(m_backgrounds->mapFromGlobal(p)))
        m_backgrounds->hideWidget();
}
