#pragma once

#include "widgets/customwidget.h"

// The one-touch tool bar: a small floating bar of the most used tools (pen, eraser, select,
// scroll), shown and hidden from the modern menu.
class OneTouchTool : public CustomWidget
{
    Q_OBJECT

public:
    static OneTouchTool *instance();

public slots:
    void showWidget(bool showLower = false);
    void hideWidget();

private:
    explicit OneTouchTool(QWidget *parent = nullptr);
};
