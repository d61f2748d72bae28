#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The pen pop-up: the eight pens with line colour, thickness and transparency.
class ModernDialogPen : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogPen(QWidget *parent, bool docked, ToolSelection *tools = nullptr);
};
