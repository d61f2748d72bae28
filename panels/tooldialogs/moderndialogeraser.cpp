/*
 * Fills a tool pop-up with three eraser entries and one parameter set, of width 40 and with an
 * invalid colour, stored under the group rather than the single tools; the line eraser starts
 * selected.
 */
#include "panels/tooldialogs/moderndialogeraser.h"

ModernDialogEraser::ModernDialogEraser(QWidget *parent, bool docked, ToolSelection *tools)
    : CustomToolDialog(parent, docked, tools)
{
    // One entry for the whole eraser group.
    ToolSelection::ToolParams eraser;
    eraser.width = 40;
    eraser.color = QColor();
    setToolParamsMap({{ToolSelection::T_ERASER, eraser}});
    addTool(QStringLiteral("eraser_eraser"), tr("Eraser"), ToolSelection::T_ERASER_LINE);
    addTool(QStringLiteral("eraser_selection"), tr("Clear Selection"), ToolSelection::T_ERASER_SELECTDELETE);
    addTool(QStringLiteral("eraser_page"), tr("Clear Page"), ToolSelection::T_ERASER_PAGECLEAR);
    selectTool(ToolSelection::T_ERASER_LINE);
}
