#pragma once

#include <QString>

class CustomWidget;
class QWidget;

// The text buttons of the settings pages: the "SettingsButton" theme colours, a black
// one-pixel border, the text centred and drawn grey while disabled.
namespace SettingsButton {
CustomWidget *make(QWidget *parent, const QString &objectName, const QString &text, int width, int height);
} // namespace SettingsButton
