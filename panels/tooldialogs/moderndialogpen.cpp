/*
 * Builds the pen palette in one pass: seeds a settings entry for every pen, hands the whole map to
 * the base dialog, then registers the tool buttons and the parameter pages and selects the hard
 * pen. All the work happens in the constructor; switching tools and editing parameters are left to
 * CustomToolDialog.
 */
#include "panels/tooldialogs/moderndialogpen.h"

#include "app/settings/settings.h"

ModernDialogPen::ModernDialogPen(QWidget *parent, bool docked, ToolSelection *tools)
    : CustomToolDialog(parent, docked, tools)
{
    // Each pen keeps its own colour, width and transparency, starting from the settings' pen.
    QMap<ToolSelection::Tools, ToolSelection::ToolParams> params;
    // Walks the enum by number, so the pen values must stay contiguous from T_PEN_PEN to
    // T_PEN_TEXTURE; a value inserted between them gets an entry here too.
    for (int tool = ToolSelection::T_PEN_PEN; tool <= ToolSelection::T_PEN_TEXTURE; ++tool) {
        const QPen pen = Settings::instance()->toolPen(tool).pen;
        ToolSelection::ToolParams p;
        // Truncates: a stored width of 2.7 becomes 2.
        p.width = int(pen.widthF());
        p.color = pen.color();
        // An invalid colour means no fill.
        p.fillColor = QColor();
        p.penStyle = tool == ToolSelection::T_PEN_DOTTED ? int(Qt::DotLine) : int(Qt::SolidLine);
        params.insert(ToolSelection::Tools(tool), p);
    }
    setToolParamsMap(params);

    addTool(QStringLiteral("pen_hard"), tr("Hard Pen"), ToolSelection::T_PEN_PEN);
    addTool(QStringLiteral("pen_dotted"), tr("Dotted Pen"), ToolSelection::T_PEN_DOTTED);
    addTool(QStringLiteral("pen_highlighter"), tr("Highlighter"), ToolSelection::T_PEN_HIGHTLIGHTER);
    addTool(QStringLiteral("pen_paintbrush"), tr("Paintbrush"), ToolSelection::T_PEN_PAINT_BRUSH);
    addTool(QStringLiteral("pen_chinese"), tr("Chinese Brush"), ToolSelection::T_PEN_CHINESE_BRUSH);
    addTool(QStringLiteral("pen_laser"), tr("Laser Pen"), ToolSelection::T_PEN_LASER);
    addTool(QStringLiteral("pen_magic"), tr("Magic Pen"), ToolSelection::T_PEN_MAGIC);
    addTool(QStringLiteral("pen_texture"), tr("Texture Pen"), ToolSelection::T_PEN_TEXTURE);

    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/LineColor.png"), tr("Line Colour"),
             TP_LINE_COLOR);
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/LineThickness.png"), tr("Line Thickness"),
             TP_LINE_THICKNESS);
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/Transparency.png"), tr("Transparency"),
             TP_TRANSPARENCY);
    // Comes after the addTool calls, so that the tool being selected is already registered.
    selectTool(ToolSelection::T_PEN_PEN);
    setWatchFocus(true);
}
