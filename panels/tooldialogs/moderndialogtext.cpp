#include "panels/tooldialogs/moderndialogtext.h"

ModernDialogText::ModernDialogText(QWidget *parent, bool docked, int kind) : CustomToolDialog(parent, docked)
{
    addTool(QStringLiteral("text_text"), tr("Text"), ToolSelection::T_TEXT);
    if (kind == 0) {
        addTool(QStringLiteral("text_handwriting"), tr("Handwriting to Text"), ToolSelection::T_TEXT_WORD);
        addTool(QStringLiteral("text_stt"), tr("Speech to Text"), ToolSelection::T_TEXT_STT);
        CustomWidget *search = addAction(QStringLiteral("text_search"), tr("Text Search"));
        connect(search, &CustomWidget::clicked, this, [this] { emit toolSelection()->showTextSearch(); });
    }
    selectTool(ToolSelection::T_TEXT);
}
