#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The scratch-card pop-up: the scratch area and the reveal brush.
class ModernDialogScratch : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogScratch(QWidget *parent, bool docked, ToolSelection *tools = nullptr);
};
