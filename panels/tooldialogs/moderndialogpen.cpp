#include "panels/tooldialogs/moderndialogpen.h"

namespace {

struct Row
{
    const char *icon;
    QString caption;
    ToolSelection::Tools tool;
};

} // namespace

ModernDialogPen::ModernDialogPen(QWidget *parent, bool docked) : CustomToolDialog(parent, docked)
{
    const QList<Row> rows = {
        {"pen_hard", tr("Hard Pen"), ToolSelection::T_PEN_PEN},
        {"pen_dotted", tr("Dotted Pen"), ToolSelection::T_PEN_DOTTED},
        {"pen_highlighter", tr("Highlighter"), ToolSelection::T_PEN_HIGHTLIGHTER},
        {"pen_paintbrush", tr("Paintbrush"), ToolSelection::T_PEN_PAINT_BRUSH},
        {"pen_chinese", tr("Chinese Brush"), ToolSelection::T_PEN_CHINESE_BRUSH},
        {"pen_laser", tr("Laser Pen"), ToolSelection::T_PEN_LASER},
        {"pen_magic", tr("Magic Pen"), ToolSelection::T_PEN_MAGIC},
        {"pen_texture", tr("Texture Pen"), ToolSelection::T_PEN_TEXTURE},
    };
    QMap<ToolSelection::Tools, ToolSelection::ToolParams> params;
    for (const Row &row : rows) {
        addTool(QLatin1String(row.icon), row.caption, row.tool);
        // Width 0: the stroke takes the tool's default pen from the settings.
        ToolSelection::ToolParams p;
        p.penStyle = row.tool == ToolSelection::T_PEN_DOTTED ? int(Qt::DotLine) : int(Qt::SolidLine);
        params.insert(row.tool, p);
    }
    setToolParamsMap(params);
    selectTool(ToolSelection::T_PEN_PEN);
}
