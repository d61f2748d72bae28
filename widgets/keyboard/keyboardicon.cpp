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

QPoint KeyboardIcon::placeFor(const QRect &field, const QSize &icon, int screenHeight)
{
    const int x = field.right() - icon.width();
    int y = field.bottom() + 5;
    if (screenHeight < field.bottom() + icon.height() + 5)
        y = field.top() - icon.height() - 5;
    return QPoint(x, y);
}

void KeyboardIcon::moveBeside(const QRect &field)
{
    move(placeFor(field, size(), Settings::instance()->currentScreenGeometry().height()));
}

void KeyboardIcon::showKeyboardIcon(QRect lineEditRect)
{
    moveBeside(lineEditRect);
    // Shown without the focus: taking it, the icon's window took the activation from the
    // field's dialog, whose focus-out then hid the icon again.
    showWidget(false, false);
}
