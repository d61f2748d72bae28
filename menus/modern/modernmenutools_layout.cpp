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

void ModernMenuTools::moveGridItems(bool toRow)
{
    for (int i = 1; i < m_count; ++i) {
        QLayoutItem *item = toRow ? m_grid->itemAtPosition(i, 0) : m_grid->itemAtPosition(0, i);
        if (!item || !item->widget())
            continue;
        QWidget *widget = item->widget();
        m_grid->removeWidget(widget);
        if (toRow)
            m_grid->addWidget(widget, 0, i);
        else
            m_grid->addWidget(widget, i, 0);
    }
}

void ModernMenuTools::arrangeHorizontally()
{
    moveGridItems(true);
    m_content->setFixedHeight(menuStripThickness(this, m_position));
    resetButtonVisibleChanged(!m_reset->isHidden());
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->arrangeForMenuPosition();
}

void ModernMenuTools::arrangeVertically()
{
    moveGridItems(false);
    m_content->setFixedWidth(menuStripThickness(this, m_position));
    resetButtonVisibleChanged(!m_reset->isHidden());
    for (CustomToolDialog *dialog : toolDialogs())
        dialog->arrangeForMenuPosition();
}

void ModernMenuTools::resetButtonVisibleChanged(bool visible)
{
    const bool vertical = !isHorizontalMenuPos(m_position);
    const int b = vertical ? m_pens->height() : m_pens->width();
    const int n = m_count;
    const int p = m_grid->spacing();
    const int length = visible ? n * b + p * (n - 1) : (n - 1) * b + p * (n - 2);
    if (vertical) {
        m_content->setFixedHeight(length);
        m_scrollArea->setFixedHeight(std::min(length, height()));
    } else {
        m_content->setFixedWidth(length);
        m_scrollArea->setFixedWidth(std::min(length, width()));
    }
    updateScrollCues();
}

void ModernMenuTools::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() < 0 || size.height() < 0)
        return;
    m_scrollArea->setFixedSize(size);
    m_scrollArea->move(0, 0);
    const bool resetVisible = !m_reset->isHidden();
    resetButtonVisibleChanged(resetVisible);
    if (isHorizontalMenuPos(m_position))
        m_content->setFixedHeight(size.height());
    else
        m_content->setFixedWidth(size.width());
    updateButtons();
    resetButtonVisibleChanged(resetVisible);
    updateScrollCues();
}

QRect ModernMenuTools::dialogGeometry(QWidget *button, QWidget *dialog) const
{
    QWidget *parent = dialog->parentWidget();
    QRect b = button->rect();
    if (parent)
        b.moveTopLeft(parent->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))));
    const double s = Settings::instance()->uiScale();
    auto *toolDialog = qobject_cast<CustomToolDialog *>(dialog);
    if (toolDialog && toolDialog->docked()) {
        QWidget *menu = parentWidget();
        const QRect m = menu ? menu->geometry() : geometry();
        const int thickness = int(s * 60);
        const int breadth = int(s * 83);
        QRect r;
        switch (m_position) {
        case MMP_BOTTOM:
            r = QRect(m.x(), m.y() - thickness, m.width(), thickness);
            break;
        case MMP_TOP:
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
    if (parent && x + w - 1 > parentWidth)
        x = parentWidth - w;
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

ModernMenuButton *ModernMenuTools::buttonForTool(int tool) const
{
    const int group = ToolSelection::toolGroup(tool);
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
    if (restored != ToolSelection::T_NONE)
        m_toolSelection->setCurrentTool(restored);
    CustomWidget::showEvent(event);
}

void ModernMenuTools::hideEvent(QHideEvent *event)
{
    if (m_current)
        m_current->setChecked(false);
    closeOpenDialog();
    CustomWidget::hideEvent(event);
    emitPullOutUpdate();
}
