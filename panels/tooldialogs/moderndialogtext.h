#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The text pop-up: text, and in the main window's menu also handwriting, speech to text and
// text search.
class ModernDialogText : public CustomToolDialog
{
    Q_OBJECT

public:
    // kind: 0 the main window's menu, 1 a split-screen half's (text only).
    ModernDialogText(QWidget *parent, bool docked, int kind = 0);
};
