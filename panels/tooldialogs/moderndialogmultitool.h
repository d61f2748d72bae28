#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The Draw pop-up: three family buttons (shapes, solids, lines) and the tools of the chosen
// family; each family remembers its last tool.
class ModernDialogMultiTool : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogMultiTool(QWidget *parent, bool docked);

    int family() const { return m_family; }
    void changeType(int family);
    void arrangeForMenuPosition() override;

private:
    void onToolClicked(ToolSelection::Tools tool);

    QMap<int, QList<CustomWidget *>> m_familyTools;
    QMap<int, CustomWidget *> m_familyButtons;
    QMap<int, ToolSelection::Tools> m_lastTool;
    int m_family = ToolSelection::T_SHAPE;
};
