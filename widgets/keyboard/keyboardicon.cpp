#include "widgets/keyboard/keyboardicon.h"

#include "app/settings/settings.h"

KeyboardIcon::KeyboardIcon(QWidget *parent) : CustomWidget(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(tr("Keyboard icon"));
    setGeometry(0, 0, 40, 40);
    setIconPaths(QStringLiteral(":/icons/icons/Keyboard.png"),
                 QStringLiteral(":/icons/icons/KeyboardActive.png"));
}

QPoint KeyboardIcon::placeFor(const QRect &field, const QSize &icon, const QRect &screen)
{
    int x = field.right() - icon.width();
    int y = field.bottom() + 5;
    if (screen.y() + screen.height() < field.bottom() + icon.height() + 5)
        y = field.top() - icon.height() - 5;
    // A field as tall as the screen (the full-screen board) leaves no room above or below it:
    // the icon is kept on the screen all the same.
    x = qBound(screen.left(), x, screen.right() - icon.width() + 1);
    y = qBound(screen.top(), y, screen.bottom() - icon.height() + 1);
    return QPoint(x, y);
}

bool KeyboardIcon::fitsBeside(const QRect &field, const QSize &icon, const QRect &screen)
{
    return field.bottom() + 5 + icon.height() <= screen.bottom() + 1 ||
           field.top() - 5 - icon.height() >= screen.top();
}

void KeyboardIcon::moveBeside(const QRect &field)
{
    move(placeFor(field, size(), Settings::instance()->currentScreenGeometry()));
}

void KeyboardIcon::showKeyboardIcon(QRect lineEditRect)
{
    moveBeside(lineEditRect);
    // Shown without the focus: taking it, the icon's window took the activation from the
    // field's dialog, whose focus-out then hid the icon again.
    showWidget(false, false);
}
