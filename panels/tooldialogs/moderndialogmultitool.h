#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The Draw pop-up: the shapes, the solids and the lines in one panel, one family shown at a
// time and switched by the family bar; each family remembers its last tool.
class ModernDialogMultiTool : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogMultiTool(QWidget *parent, bool docked, ToolSelection *tools = nullptr);

    QList<QWidget *> lineButtons() const { return m_lineButtons; }
    QList<QWidget *> shapeButtons() const { return m_shapeButtons; }
    QList<QWidget *> solidButtons() const { return m_solidButtons; }

public slots:
    void changeType(ToolSelection::Tools tool);
    void onToolClicked(ToolSelection::Tools tool);

private:
    QList<QWidget *> m_lineButtons;
    QList<QWidget *> m_shapeButtons;
    QList<QWidget *> m_solidButtons;
    ToolSelection::Tools m_lastLineTool = ToolSelection::T_LINE_LINE;
    ToolSelection::Tools m_lastShapeTool = ToolSelection::T_SHAPE_RECTANGLE;
    ToolSelection::Tools m_lastSolidTool = ToolSelection::T_3DSHAPE_CUBE;
};
