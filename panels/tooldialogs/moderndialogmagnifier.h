#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The zoom pop-up: zoom out and zoom in; it selects no tool.
class ModernDialogMagnifier : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogMagnifier(QWidget *parent, bool docked, ToolSelection *tools = nullptr);
};
