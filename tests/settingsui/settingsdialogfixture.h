#pragma once

#include <QString>
#include <QVariant>

class CustomSliderWidget;
class QWidget;

namespace SettingsDialogFixture {
// The path in settings.data of the key a settings getter is named after, from the key table.
QString keyPath(const QString &name);
// What settings.data holds at that path, read from the file.
QVariant stored(const QString &path);
// A left click in the middle of the widget, as the user gives it.
void click(QWidget *widget);
// The slider moved by the user to the value (it reports the move as a user's).
void userMoves(CustomSliderWidget *slider, int value);
} // namespace SettingsDialogFixture
