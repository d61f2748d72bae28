#pragma once

#include "widgets/customwidget.h"

// The notice that the window is locked while the magnifier is open; it fades in where the press
// was and hides itself when it loses the focus.
class MagnifierInfoDialog : public CustomWidget
{
    Q_OBJECT
public:
    explicit MagnifierInfoDialog(QWidget *parent);

    static QString lockText();

protected:
    void paintEvent(QPaintEvent *event) override;
};
