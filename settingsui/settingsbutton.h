#pragma once

#include <QString>

class CustomWidget;
class QWidget;

// The text buttons of the settings pages: the "SettingsButton" theme colours, a black
// one-pixel border, the text centred and drawn grey while disabled.
namespace SettingsButton {
CustomWidget *make(QWidget *parent, const QString &objectName, const QString &text, int width, int height);
// The text's pixel size: the given one, or smaller until the text fits the button's width (never
// below 1), so that the kit never widens a button of a fixed size to its text.
void fitText(CustomWidget *button, int pixels, const QString &text);
void fitText(CustomWidget *button, int pixels);
} // namespace SettingsButton
