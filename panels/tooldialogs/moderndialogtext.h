#pragma once

#include "panels/tooldialogs/customtooldialog.h"

// The text pop-up: typing, and unless reduced (a split-screen half's menu) also handwriting to
// text, speech to text and text search.
class ModernDialogText : public CustomToolDialog
{
    Q_OBJECT

public:
    ModernDialogText(QWidget *parent, bool reduced, bool docked, ToolSelection *tools = nullptr);
};
