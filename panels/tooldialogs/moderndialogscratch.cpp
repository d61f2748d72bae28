/*
 * Registers the two scratch-card tools with the base dialog and starts on the scratch area; no
 * parameter pages are added.
 */
#include "panels/tooldialogs/moderndialogscratch.h"

ModernDialogScratch::ModernDialogScratch(QWidget *parent, bool docked, ToolSelection *tools)
    : CustomToolDialog(parent, docked, tools)
{
    addTool(QStringLiteral("scratch_area"), tr("Scratch Area"), ToolSelection::T_SCRATCHCARD);
    addTool(QStringLiteral("scratch_reveal"), tr("Reveal"), ToolSelection::T_ERASER_SCRATCHCARD);
    selectTool(ToolSelection::T_SCRATCHCARD);
}
