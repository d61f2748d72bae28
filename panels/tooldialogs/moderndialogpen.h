#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The pen pop-up: hard pen, dotted pen, highlighter, brushes, laser, magic and texture pens.
class ModernDialogPen : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogPen(QWidget *parent, bool docked);
};
