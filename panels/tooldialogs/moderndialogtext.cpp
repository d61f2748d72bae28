/*
 * Registers the text tools with the base dialog and selects plain typing.
 */
#include "panels/tooldialogs/moderndialogtext.h"

ModernDialogText::ModernDialogText(QWidget *parent, bool reduced, bool docked, ToolSelection *tools)
    : CustomToolDialog(parent, docked, tools)
{
    addTool(QStringLiteral("text_text"), tr("Text"), ToolSelection::T_TEXT);
    // Plain text is added outside this test, so the selection below finds its tool in both the
    // reduced and the full menu.
    if (!reduced) {
        addTool(QStringLiteral("text_handwriting"), tr("Handwriting to Text"), ToolSelection::T_TEXT_WORD);
        addTool(QStringLiteral("text_stt"), tr("Speech to Text"), ToolSelection::T_TEXT_STT);
        addTool(QStringLiteral("text_search"), tr("Text Search"), ToolSelection::T_TEXT_SEARCH);
    }
    selectTool(ToolSelection::T_TEXT);
}
