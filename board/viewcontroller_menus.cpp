// The board controller's object menus: the selection menu of the modern style and its wiring,
// and the switch between the menu styles.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/selectionmenuinterface.h"
#include "document/bobject.h"

#include <QDebug>
#include <QMetaMethod>
#include <QWidget>

namespace {

struct MenuWire
{
    const char *signal;
    const char *slot;
};

// The object menus' signals and the controller slots behind them, one table for the selection menu
// and the classic context menu: the same action runs the same slot whichever menu asked. A menu
// wires the signals it has; a slot this board does not have yet gets menuActionNotAvailable,
// which says so in the log.
const MenuWire objectMenuWires[] = {
    {"cut()", "itemCut()"},
    {"copy()", "itemCopy()"},
    {"paste()", "itemPaste()"},
    {"itemDelete()", "itemDelete()"},
    {"showVoteSettings()", "showVoteSettings()"},
    {"selectAll()", "itemSelectAll()"},
    {"group()", "itemGroup()"},
    {"ungroup()", "itemUnGroup()"},
    {"itemToBack()", "itemToBack()"},
    {"itemToBottom()", "itemToBottom()"},
    {"itemToFront()", "itemToFront()"},
    {"itemToTop()", "itemToTop()"},
    {"center()", "itemCenter()"},
    {"radius()", "itemRadius()"},
    {"inscribed()", "itemInscribed()"},
    {"itemExport()", "itemExport()"},
    {"setAsBackground()", "setAsBackground()"},
    {"editObject()", "editObject()"},
    {"lock()", "itemLock()"},
    {"editHyperLink()", "itemEditHyperLink()"},
    {"replay()", "itemReplay()"},
    {"cloneItem()", "itemClone()"},
    {"infiniteClone()", "toggleInfiniteClone()"},
    {"mirrored()", "itemMirrored()"},
    {"reversal()", "itemReversal()"},
    {"readAloud()", "itemReadAloud()"},
    {"smartAnimation()", "itemSmartAnimation()"},
    {"copyToDocument()", "itemCopyToDocument()"},
    {"recognizeHandwriting()", "itemRecognizeHandwriting()"},
    {"imageOcr()", "itemImageOcr()"},
    {"imageSlice()", "itemImageSlice()"},
    {"addToResources()", "itemAddToResources()"},
    {"addNote()", "addNoteToFlowChartShape()"},
    {"editMindMap()", "editMindMap()"},
    {"selectMindMap()", "selectMindMap()"},
    {"requestMenuPosUpdate()", "updateMenuPos()"},
    // Width, colours and fill change the selection live; the end of the edit records it.
    {"widthChanged(int)", "itemSetPenWidth(int)"},
    {"penColorChanged(QColor)", "itemSetPenColor(QColor)"},
    {"fillColorChanged(QColor)", "itemSetFillColor(QColor)"},
    {"objectBorderChanged()", "requestObjectPropertiesChanged()"},
    {"objectFillChanged()", "requestObjectPropertiesChanged()"},
};

} // namespace

// Made once per menu, with plain connections: the menus live as long as the controller.
void ViewController::wireObjectMenu(QObject *menu)
{
    const QMetaObject *menuClass = menu->metaObject();
    const QMetaObject *controller = metaObject();
    for (const MenuWire &wire : objectMenuWires) {
        if (menuClass->indexOfSignal(wire.signal) < 0)
            continue;
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + wire.signal;
        const bool present = controller->indexOfSlot(wire.slot) >= 0;
        const QByteArray slot = QByteArray::number(QSLOT_CODE) +
                                (present ? QByteArray(wire.slot) : QByteArray("menuActionNotAvailable()"));
        if (!connect(menu, signal.constData(), this, slot.constData()))
            qDebug() << "ViewController: the object menu's" << wire.signal << "reaches no slot";
    }
    if (menuClass->indexOfSignal("showPropertyBrowser()") >= 0)
        connect(menu, SIGNAL(showPropertyBrowser()), this, SIGNAL(showPropertyBrowserRequested()));
}

SelectionMenuInterface *ViewController::selectionMenu() const
{
    return m_selectionMenuWidget ? m_selectionMenu : nullptr;
}

void ViewController::setMenuPanelExtents(std::function<int()> height, std::function<int()> width)
{
    m_menuPanelHeight = std::move(height);
    m_menuPanelWidth = std::move(width);
}

void ViewController::setSelectionMenu()
{
    Selection *frame = selection();
    if (!frame->selectedObjects().isEmpty())
        frame->removeSelectedItems();
    SelectionMenuInterface *menu = selectionMenu();
    if (menu) {
        if (_view)
            menu->reparent(_view);
    } else {
        // The menu lives on the board view and goes with it.
        if (!_view)
            return;
        menu = SelectionMenuHook::create(_view);
        if (!menu) {
            qDebug() << "ViewController: no selection menu is available";
            return;
        }
        m_selectionMenu = menu;
        m_selectionMenuWidget = menu->menuWidget();
        wireObjectMenu(menu->menuWidget());
    }
    menu->menuWidget()->hide();
    frame->setClassicMenu(nullptr);
    frame->setSelectionMenu(menu);
}

void ViewController::menuActionNotAvailable()
{
    const QObject *menu = sender();
    const int index = senderSignalIndex();
    const QByteArray signal =
        menu && index >= 0 ? menu->metaObject()->method(index).methodSignature() : QByteArray("?");
    qDebug() << "ViewController: no action for" << signal.constData() << "on this board yet";
}

void ViewController::setClassicMode(bool classic)
{
    if (!_page)
        return;
    if (classic) {
        Selection *frame = selection();
        if (!frame->selectedObjects().isEmpty())
            frame->removeSelectedItems();
        if (SelectionMenuInterface *menu = selectionMenu())
            menu->hideSelectionMenu();
        frame->setSelectionMenu(nullptr);
        setClassicMenu();
        return;
    }
    unsetClassicMenu();
    setSelectionMenu();
}

void ViewController::setSelectionMenuWidget(QObject *widget)
{
    selection()->setMenuWidget(qobject_cast<QWidget *>(widget));
}
