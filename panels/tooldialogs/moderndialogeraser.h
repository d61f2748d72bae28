#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The eraser pop-up: the line eraser, the selection eraser and Clear Page, which acts at once.
class ModernDialogEraser : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogEraser(QWidget *parent, bool docked, ToolSelection *tools = nullptr);
};
