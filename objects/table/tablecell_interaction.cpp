// What the teacher does with a cell: picks it, opens its menu, shades it, edits its text in place
// and drags an object onto it (or out of it).
#include "objects/table/tablecell.h"

#include "app/messages/messagehubform.h"
#include "board/selection.h"
#include "board/viewcontrollerbase.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "objects/table/table.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecellitems.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QTextDocument>

namespace {

ViewControllerBase *boardController()
{
    return dynamic_cast<ViewControllerBase *>(BoardController::mainController());
}

// The map an object was last reported with, with the keys that name it.
BProperties lastReported(BObject *object)
{
    BProperties map = object->knownProperties();
    if (map.isEmpty()) {
        object->clearKnownProperties();
        map = object->properties(0);
    }
    map.insert(Keys::ObjectId, object->objectId());
    map.insert(Keys::PageId, object->pageId());
    map.insert(Keys::ObjectType, ToolSelection::toolName(object->objectType()));
    return map;
}

} // namespace

bool TableCell::takesPointer() const
{
    return m_table && m_table->isSelectionVisible() && !m_table->isMerging();
}

void TableCell::pointerPressed(const QPointF &scenePoint, Qt::MouseButton button)
{
    if (!takesPointer())
        return;
    if (button == Qt::RightButton) {
        showMenu();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (!m_selected) {
        m_table->deselectAllCells();
        setCellSelected(true);
        m_table->setActiveBorder(nullptr);
        setMenuButtonVisible(true);
        return;
    }
    const QPoint onButton = m_menuButton->mapFromScene(scenePoint).toPoint();
    if (m_menuButton->isVisible() && m_menuButton->boundingRect().contains(onButton)) {
        showMenu();
        return;
    }
    setCellSelected(false);
    m_table->setActiveBorder(nullptr);
    setMenuButtonVisible(false);
}

void TableCell::pointerDoubleClicked()
{
    if (m_table && !m_table->isMerging())
        editCell();
}

void TableCell::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    pointerPressed(event->scenePos(), event->button());
    event->ignore();
}

void TableCell::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    pointerDoubleClicked();
    event->accept();
}

QMenu *TableCell::createMenu()
{
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto entry = [this, menu](const char *text, void (TableCell::*slot)()) {
        menu->addAction(QCoreApplication::translate("TableCell", text), this, slot);
    };
    entry("Add column", &TableCell::addColumn);
    entry("Add row", &TableCell::addRow);
    entry("Split 2x2", &TableCell::split2x2);
    entry("Remove cell", &TableCell::removeCell);
    entry(m_shaded ? "Unshade" : "Shade", &TableCell::shadeCell);
    entry("Merge", &TableCell::mergeCell);
    entry("Edit", &TableCell::editCell);
    connect(menu, &QMenu::aboutToShow, this, &TableCell::menuAboutToShow);
    connect(menu, &QMenu::aboutToHide, this, &TableCell::menuAboutToHide);
    return menu;
}

// The menu opens at the pointer; while it is up the selection frame keeps the table selected.
void TableCell::showMenu()
{
    createMenu()->popup(QCursor::pos());
}

void TableCell::menuAboutToShow()
{
    m_noMenuOpen = false;
}

void TableCell::menuAboutToHide()
{
    m_noMenuOpen = true;
}

void TableCell::addColumn()
{
    if (m_table)
        m_table->addColumn(this);
}

void TableCell::addRow()
{
    if (m_table)
        m_table->addRow(this);
}

void TableCell::split2x2()
{
    if (m_table)
        m_table->split2x2(this);
}

void TableCell::removeCell()
{
    m_removed = true;
    if (m_table)
        m_table->deleteRemovedCells();
}

void TableCell::mergeCell()
{
    if (m_table)
        m_table->initMergeCell(this);
}

void TableCell::shadeCell()
{
    m_shaded = !m_shaded;
    if (m_content && m_content->graphicsItem())
        m_content->graphicsItem()->setVisible(!m_shaded);
    update();
    m_shade->update();
    if (m_table)
        m_table->cellsChanged();
    else
        qDebug() << "Info: calling TableCell::shadeCell() while table is null.";
}

// The text grows the row: the cell's bottom border moves down by what does not fit.
void TableCell::growToFitText()
{
    auto *text = dynamic_cast<BText *>(m_content);
    TableBorder *bottom = m_borders.value(3);
    if (!text || !bottom)
        return;
    const double overflow = text->boundingRect().height() - m_rect.height();
    if (overflow > 0)
        bottom->moveBy(QPointF(0, overflow), false);
}

void TableCell::editCell()
{
    if (m_content && m_content->objectType() != ToolSelection::T_TEXT)
        return;
    ViewControllerBase *controller = boardController();
    Selection *frame = controller ? controller->selection() : nullptr;
    if (!frame)
        return;
    BText *text = m_content ? new BText(*static_cast<BText *>(m_content))
                            : new BText(m_rect.x(), m_rect.y(), m_rect.width(), m_rect.height(), QString());
    // The copy keeps the text's identity: the change is recorded as the same object's.
    if (m_content)
        text->setObjectId(m_content->objectId());
    setTextItem(text, true);
    text->setPageId(m_table ? m_table->pageId() : pageId());
    const QPointF corner = mapToScene(m_rect.topLeft());
    text->setTransform(QTransform::fromTranslate(corner.x(), corner.y()));
    frame->removeSelectedItems();
    frame->setTableCellEditing(true);
    frame->addObject(text);
    frame->setEditTextMode(true);
    connect(frame, &Selection::textSelectionDisabled, this, &TableCell::textEditFinished,
            Qt::UniqueConnection);
    connect(text->document(), &QTextDocument::contentsChanged, this, &TableCell::textChanged,
            Qt::UniqueConnection);
    m_editing = true;
}

void TableCell::textChanged()
{
    if (m_editing)
        growToFitText();
}

void TableCell::textEditFinished()
{
    if (auto *controller = boardController()) {
        if (Selection *frame = controller->existingSelection()) {
            disconnect(frame, &Selection::textSelectionDisabled, this, &TableCell::textEditFinished);
            if (frame->isTableCellEditing())
                frame->setTableCellEditing(false);
        }
    }
    m_editing = false;
    if (m_content && m_content->graphicsItem()) {
        m_content->graphicsItem()->setParentItem(this);
        m_content->graphicsItem()->setFlag(ItemIsSelectable, false);
    }
    layoutContent();
}

// ---- a dragged selection over the cell

void TableCell::selectionDragOver(Selection *selection, const QPointF &scenePoint)
{
    Q_UNUSED(selection)
    Q_UNUSED(scenePoint)
    if (m_selected)
        return;
    setCellSelected(true);
    if (auto *controller = boardController())
        controller->setItemDragActive(true);
}

void TableCell::selectionDragLeave(Selection *selection, const QPointF &scenePoint)
{
    Q_UNUSED(selection)
    Q_UNUSED(scenePoint)
    setCellSelected(false);
    if (auto *controller = boardController())
        controller->setItemDragActive(false);
}

// The one dragged object becomes the content. The step that records it lists the object as gone
// from the page and the table with its new cell, so undo puts the object back on the page.
void TableCell::dropSelection(Selection *selection, const QPoint &viewPoint)
{
    Q_UNUSED(viewPoint)
    qDebug() << "Dropping selection on a table cell";
    ViewControllerBase *controller = boardController();
    const BObjectList dragged = selection->selectedObjects();
    if (m_content) {
        // its own content dragged about inside it goes back to its place
        if (dragged.contains(m_content))
            layoutContent();
        setCellSelected(false);
    } else if (dragged.size() > 1) {
        MessageHubForm::instance()->addMessage(
            QCoreApplication::translate(
                "TableCell", "Table cell support only single object.\nGroup selected objects and try again."),
            false);
    } else if (dragged.size() == 1 && m_table && controller && controller->page()) {
        BObject *object = dragged.first();
        const BProperties before = lastReported(object);
        controller->page()->removeObject(object, false);
        selection->removeSelectedItems();
        setTextItem(object, false);
        setCellSelected(false);
        update();
        const BProperties tableAfter = m_table->properties(0);
        const BProperties tableBefore = m_table->takeChangedProperties();
        controller->recordChangeLists(
            {before, tableBefore},
            {BObject::deleteObjectProperties(object->objectId(), object->pageId()), tableAfter}, true);
    }
    if (controller)
        controller->setItemDragActive(false);
}

// The content was dragged out and is still in the frame's hands: the cell lets go of it, and it
// goes back onto the page as an object of its own.
void TableCell::selectionTakenOut(Selection *selection, const QPoint &viewPoint)
{
    Q_UNUSED(selection)
    Q_UNUSED(viewPoint)
    BObject *content = m_content;
    ViewControllerBase *controller = boardController();
    if (!content || !controller || !controller->page() || !m_table)
        return;
    QGraphicsItem *item = content->graphicsItem();
    if (item && item->parentItem() == this)
        return;
    m_content = nullptr;
    content->setParentObject(nullptr);
    if (item) {
        item->setFlag(ItemIsSelectable, true);
        item->setZValue(0);
    }
    controller->page()->addObject(content);
    content->clearKnownProperties();
    const BProperties contentAfter = content->properties(0);
    const BProperties tableAfter = m_table->properties(0);
    const BProperties tableBefore = m_table->takeChangedProperties();
    controller->recordChangeLists(
        {BObject::deleteObjectProperties(content->objectId(), content->pageId()), tableBefore},
        {contentAfter, tableAfter}, true);
}

// ---- drag and drop of the scene (files and texts from outside)

void TableCell::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
    m_background->setDropHighlight(true);
    update();
}

void TableCell::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
    m_background->setDropHighlight(false);
    update();
}
