#include "panels/tooldialogs/moderndialogeraser.h"

ModernDialogEraser::ModernDialogEraser(QWidget *parent, bool docked) : CustomToolDialog(parent, docked)
{
    addTool(QStringLiteral("eraser_eraser"), tr("Eraser"), ToolSelection::T_ERASER_LINE);
    addTool(QStringLiteral("eraser_selection"), tr("Clear Selection"), ToolSelection::T_ERASER_SELECTDELETE);
    CustomWidget *clear = addAction(QStringLiteral("eraser_page"), tr("Clear Page"));
    connect(clear, &CustomWidget::clicked, this, [this] { emit toolSelection()->clearPage(); });
    ToolSelection::ToolParams eraser;
    eraser.width = 40;
    eraser.color = QColor();
    setToolParamsMap({{ToolSelection::T_ERASER, eraser}});
    selectTool(ToolSelection::T_ERASER_LINE);
}
