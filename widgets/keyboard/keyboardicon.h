#pragma once

#include "widgets/customwidget.h"

// The small keyboard button shown beside a text field that takes the focus: a click opens the
// touch keyboard for it.
class KeyboardIcon : public CustomWidget
{
    Q_OBJECT
public:
    explicit KeyboardIcon(QWidget *parent = nullptr);

    // Where the icon goes for a field (global rectangle): at the field's right end, below it, or
    // above it when the screen ends first; never off the screen.
    static QPoint placeFor(const QRect &field, const QSize &icon, const QRect &screen);
    // Whether there is room on the screen below or above the field.
    static bool fitsBeside(const QRect &field, const QSize &icon, const QRect &screen);
    void moveBeside(const QRect &field);

public slots:
    void showKeyboardIcon(QRect lineEditRect);
};
