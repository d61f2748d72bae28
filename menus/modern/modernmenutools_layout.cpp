// ModernMenuTools: its layout for the menu's edge, the places of its pop-ups, and the tool it
// checks when it is shown.
#include "menus/modern/modernmenutools.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenupanel.h"
#include "panels/tooldialogs/moderndialogcolorbox.h"
#include "panels/tooldialogs/moderndialogeraser.h"
#include "panels/tooldialogs/moderndialogmagnifier.h"
#include "panels/tooldialogs/moderndialogmultitool.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/moderndialogscratch.h"
#include "panels/tooldialogs/moderndialogtext.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>

// Takes each widget out of its cell and puts it back at the same index along the other axis: the
// button at (3, 0) goes to (0, 3). The cell (0, 0) belongs to both layouts, so the loop starts at
// 1. When the grid already lies the wanted way, the lookups find nothing and the call changes
// nothing.
void ModernMenuTools::moveGridItems(bool toRow)
{
    for (QGridLayout *grid : {m_grid, m_pinnedGrid}) {
        // m_count includes Undo and Redo, which sit in the pinned grid, so for m_grid the loop
        // runs past the last item and relies on the null check below.
        const int count = grid == m_grid ? m_count : grid->count();
        for (int i = 1; i < count; ++i) {
            QLayoutItem *item = toRow ? grid->itemAtPosition(i, 0) : grid->itemAtPosition(0, i);
            if (!item || !item->widget())
                continue;
            QWidget *widget = item->widget();
            grid->removeWidget(widget);
            if (toRow)
                grid->addWidget(widget, 0, i);
            else
                grid->addWidget(widget, i, 0);
        }
    }
}

// Fixes only the size across the strip. The size along it comes from resetButtonVisibleChanged.
void ModernMenuTools::setStripThickness(int thickness)
{
    if (isHorizontalMenuPos(m_position)) {
        m_content->setFixedHeight(thickness);
        m_pinned->setFixedHeight(thickness);
    } else {
        m_content->setFixedWidth(thickness);
        m_pinned->setFixedWidth(thickness);
    }
}

// Reads m_position but does not set it, so the position must already be a horizontal one;
// otherwise the row of buttons would get the sizes of a column. The lengths are worked out again
// after the items have moved.
void ModernMenuTools::arrangeHorizontally()
{
    moveGridItems(true);
    setStripThickness(menuStripThickness(this, m_position));
    resetButtonVisibleChanged(!m_reset->isHidden());
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->arrangeForMenuPosition();
}

void ModernMenuTools::arrangeVertically()
{
    moveGridItems(false);
    setStripThickness(menuStripThickness(this, m_position));
    resetButtonVisibleChanged(!m_reset->isHidden());
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->arrangeForMenuPosition();
}

// The Pens button stands for all the others: every length of the strip rests on the buttons having
// one common size.
int ModernMenuTools::buttonLength() const
{
    return isHorizontalMenuPos(m_position) ? m_pens->width() : m_pens->height();
}

// The buttons that scroll: all but Undo and Redo, and Reset only while it shows.
int ModernMenuTools::scrolledLength() const
{
    // isHidden looks at the button's own state, so hiding the whole menu does not change the
    // length. With 13 buttons and Reset hidden, n is 13 - 2 - 1 = 10; at 60 pixels a button and a
    // spacing of 2 that makes 10 * 60 + 9 * 2 = 618.
    const int n = m_count - 2 - (m_reset->isHidden() ? 1 : 0);
    return n * buttonLength() + m_grid->spacing() * (n - 1);
}

int ModernMenuTools::pinnedLength() const
{
    return 2 * buttonLength() + m_pinnedGrid->spacing();
}

// One more spacing separates the two parts: with 60-pixel buttons and spacings of 2, 618 + 2 + 122
// = 742.
int ModernMenuTools::naturalLength() const
{
    return scrolledLength() + m_grid->spacing() + pinnedLength();
}

// The argument is ignored and the state is read from m_reset itself, so the button must be shown
// or hidden before this call. That also lets the other methods here use it as a plain "measure and
// lay out again".
void ModernMenuTools::resetButtonVisibleChanged(bool visible)
{
    Q_UNUSED(visible)
    const int length = scrolledLength();
    if (isHorizontalMenuPos(m_position)) {
        m_content->setFixedWidth(length);
        m_pinned->setFixedWidth(pinnedLength());
    } else {
        m_content->setFixedHeight(length);
        m_pinned->setFixedHeight(pinnedLength());
    }
    layoutStrip();
}

// The strip from its start: the scrolling buttons, then Undo and Redo. When the buttons do not
// all fit, the arrows take room of their own at the two ends of the scrolling part, which shows
// whole buttons only; Undo and Redo stay at the end, beside it.
void ModernMenuTools::layoutStrip()
{
    const bool horizontal = isHorizontalMenuPos(m_position);
    const int panel = horizontal ? width() : height();
    const int thickness = horizontal ? height() : width();
    const int b = buttonLength();
    const int p = m_grid->spacing();
    const int content = scrolledLength();
    // What is left for the scrolling part and its arrows once Undo, Redo and the gap before them
    // are taken off.
    const int room = panel - pinnedLength() - p;
    int view = content;
    m_cueBackDepth = 0;
    m_cueOnDepth = 0;
    if (content > room && b > 0) {
        // The arrows' least depth along the strip: 22 pixels at the normal scale.
        const int depth = std::max(12, int(22 * Settings::instance()->uiScale()));
        // Adding one spacing to the room makes up for the last button having none after it. With a
        // room of 376, arrows of 22, buttons of 60 and a spacing of 2, (376 - 44 + 2) / 62 gives 5
        // whole buttons, and the view is 5 * 60 + 4 * 2 = 308.
        const int shown = std::max(1, (room - 2 * depth + p) / (b + p));
        view = std::min(content, shown * b + (shown - 1) * p);
        // The pixels left over by whole buttons go to the arrows: 376 - 308 = 68 gives 34 to each.
        // A back depth above 0 is also how updateScrollCues knows that the strip overflows.
        m_cueBackDepth = std::max(depth, (room - view) / 2);
        m_cueOnDepth = std::max(depth, room - view - m_cueBackDepth);
    }
    // In the overflowing example this is 34 + 308 + 34 + 2 = 378, and the 122 pixels of Undo and
    // Redo end exactly at a panel length of 500. Without overflow both depths are 0 and the pair
    // follows the last button directly.
    const int pinnedAt = m_cueBackDepth + view + m_cueOnDepth + p;
    if (horizontal) {
        m_scrollArea->setFixedSize(view, thickness);
        m_scrollArea->move(m_cueBackDepth, 0);
        m_pinned->move(pinnedAt, 0);
    } else {
        m_scrollArea->setFixedSize(thickness, view);
        m_scrollArea->move(0, m_cueBackDepth);
        m_pinned->move(0, pinnedAt);
    }
    // Must come last: the arrows are placed from the scroll area's new geometry and the two depths
    // set above.
    updateScrollCues();
}

void ModernMenuTools::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() < 0 || size.height() < 0)
        return;
    setStripThickness(isHorizontalMenuPos(m_position) ? size.height() : size.width());
    updateButtons();
    // The strip is measured after updateButtons, because the lengths are taken from the buttons'
    // current size.
    resetButtonVisibleChanged(!m_reset->isHidden());
}

// Returns the place of a pop-up in the coordinates of its parent. A docked pop-up lies along the
// whole edge of the menu, any other is centred on its button at a small distance from it.
QRect ModernMenuTools::dialogGeometry(QWidget *button, QWidget *dialog) const
{
    QWidget *parent = dialog->parentWidget();
    QRect b = button->rect();
    // Button and pop-up may have different parents, so the corner goes through global coordinates.
    if (parent)
        b.moveTopLeft(parent->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))));
    auto *toolDialog = qobject_cast<CustomToolDialog *>(dialog);
    if (toolDialog && toolDialog->docked()) {
        QWidget *menu = parentWidget();
        // The menu is the parent of this panel, and its geometry is in the coordinates of the
        // menu's own parent.
        const QRect m = menu ? menu->geometry() : geometry();
        // One line of items (60 or 83 pixels at scale 1), or more where the menu is too short.
        const int thickness =
            toolDialog->dockedThickness(isHorizontalMenuPos(m_position) ? m.width() : m.height());
        const int breadth = thickness;
        QRect r;
        switch (m_position) {
        case MMP_BOTTOM:
            r = QRect(m.x(), m.y() - thickness, m.width(), thickness);
            break;
        case MMP_TOP:
            // The pop-up overlaps the menu's last pixel row: a menu at y 0 with a height of 60
            // gets its pop-up at y 59. The left edge does the same with the last column.
            r = QRect(m.x(), m.y() + m.height() - 1, m.width(), thickness);
            break;
        case MMP_LEFT:
            r = QRect(m.x() + m.width() - 1, m.y(), breadth, m.height());
            break;
        case MMP_RIGHT:
            r = QRect(m.x() - breadth, m.y(), breadth, m.height());
            break;
        }
        return r;
    }
    const int w = dialog->width();
    const int h = dialog->height();
    const QPoint c = b.center();
    int x = 0;
    int y = 0;
    switch (m_position) {
    case MMP_BOTTOM:
        x = int(c.x() - w * 0.5);
        // Leaves 10 free pixels above the button: for a button at y 700 and a height of 300 the
        // pop-up starts at 390 and its last row is 689.
        y = b.y() - h - 10;
        break;
    case MMP_TOP:
        x = int(c.x() - w * 0.5);
        y = b.y() + b.height() + 9;
        break;
    case MMP_LEFT:
        x = b.x() + b.width() + 9;
        y = int(c.y() - h * 0.5);
        break;
    case MMP_RIGHT:
        x = b.x() - w - 10;
        y = int(c.y() - h * 0.5);
        break;
    }
    const int parentWidth = parent ? parent->width() : 0;
    // In a parent 1000 wide, a pop-up 300 wide at x 750 would end at 1049, so it moves to 700.
    if (parent && x + w - 1 > parentWidth)
        x = parentWidth - w;
    // Checked after the right side, so a pop-up wider than its parent starts at 0 and keeps its
    // left part in view.
    if (x < 0)
        x = 0;
    return QRect(x, y, w, h);
}

void ModernMenuTools::updateDialogsGeometry()
{
    const QList<QPair<ModernMenuButton *, CustomToolDialog *>> pairs = {
        {m_pens, m_penDialog},       {m_eraser, m_eraserDialog},   {m_draw, m_multiToolDialog},
        {m_zoom, m_magnifierDialog}, {m_scratch, m_scratchDialog}, {m_text, m_textDialog}};
    for (const auto &pair : pairs) {
        // A split menu has no Scratch button; its pop-up stays beside nothing.
        if (pair.first && pair.second->isVisible())
            pair.second->setDialogGeometry(dialogGeometry(pair.first, pair.second));
    }
    if (m_colorBox->isVisible())
        m_colorBox->setGeometry(dialogGeometry(m_fill, m_colorBox));
}

// Maps a tool to its button through the tool's group, so that all lines and shapes lead to the one
// Draw button. The result can be null, and showEvent then keeps the button it had.
ModernMenuButton *ModernMenuTools::buttonForTool(int tool) const
{
    const int group = ToolSelection::toolGroup(tool);
    // Tested before the switch, because the scratch card eraser belongs to the Scratch button
    // whatever its group is.
    if (tool == ToolSelection::T_ERASER_SCRATCHCARD || group == ToolSelection::T_SCRATCHCARD)
        return m_scratch;
    switch (group) {
    case ToolSelection::T_SELECTION:
        return m_select;
    case ToolSelection::T_PEN:
        return m_pens;
    case ToolSelection::T_ERASER:
        return m_eraser;
    case ToolSelection::T_LINE:
    case ToolSelection::T_SHAPE:
    case ToolSelection::T_COMPLEX_SHAPE:
        return m_draw;
    case ToolSelection::T_FILL:
        return m_fill;
    case ToolSelection::T_TEXT:
        return m_text;
    case ToolSelection::T_CRUISE:
        return m_scroll;
    default:
        return nullptr;
    }
}

// The tool a button stands for when it is checked without a tool to restore.
int ModernMenuTools::toolOfButton(ModernMenuButton *button) const
{
    if (button == m_select)
        return ToolSelection::T_SELECTION;
    if (button == m_scroll)
        return ToolSelection::T_CRUISE;
    if (button == m_fill)
        return ToolSelection::T_FILL;
    if (button == m_vote)
        return ToolSelection::T_VOTE;
    if (button == m_pens)
        return m_penDialog->currentTool();
    if (button == m_draw)
        return m_multiToolDialog->currentTool();
    if (button == m_eraser)
        return m_eraserDialog->currentTool();
    if (button == m_text)
        return m_textDialog->currentTool();
    if (button == m_scratch)
        return m_scratchDialog->currentTool();
    return ToolSelection::T_NONE;
}

// Brings the button and the tool back in step each time the menu appears. The button of the tool
// taken from the selection becomes the current one; failing that, the button from before the menu
// was hidden is used again.
void ModernMenuTools::showEvent(QShowEvent *event)
{
    const ToolSelection::Tools tool = m_toolSelection->takeCurrentTool();
    if (ModernMenuButton *button = buttonForTool(tool))
        m_current = button;
    if (m_current) {
        m_current->setChecked(true);
        emit m_current->clicked();
    }
    // The checked button's tool is the current one once the menu shows, not T_NONE.
    const int restored = tool != ToolSelection::T_NONE ? int(tool) : toolOfButton(m_current);
    // Set after the clicked signal, so the restored tool has the last word over what directly
    // connected slots chose.
    if (restored != ToolSelection::T_NONE)
        m_toolSelection->setCurrentTool(restored);
    CustomWidget::showEvent(event);
}

// m_current is only unchecked, not cleared, so that the next showEvent can check it again.
void ModernMenuTools::hideEvent(QHideEvent *event)
{
    if (m_current)
        m_current->setChecked(false);
    closeOpenDialog();
    CustomWidget::hideEvent(event);
    emitPullOutUpdate();
}
