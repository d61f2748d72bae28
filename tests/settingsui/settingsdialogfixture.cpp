/*
 * Helpers for the dialog's tests: the key table expanded into a map from getter name to path, a
 * read of the settings file, and mouse and slider input given as a user would.
 */
#include "settingsdialogfixture.h"

#include "app/settings/settings.h"
#include "app/settings/settingskeys.h"
#include "widgets/customsliderwidget.h"

#include <QHash>
#include <QSettings>
#include <QTest>

namespace SettingsDialogFixture {

QString keyPath(const QString &name)
{
    static const QHash<QString, QString> paths = {
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    {QStringLiteral(#name), SettingKeys::path(#group, key)},
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING
    };
    // A name the table lacks gives an empty string, which a test can check for.
    return paths.value(name);
}

QVariant stored(const QString &path)
{
    const QSettings file(Settings::instance()->settingsFilePath(), QSettings::IniFormat);
    return file.value(path);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void userMoves(CustomSliderWidget *slider, int value)
{
    // One step up from one below: a step is the user's and is reported.
    slider->setStep(1);
    // For 20 the slider is put at 19, then stepped once.
    slider->setValue(value - 1);
    slider->stepUp();
}

} // namespace SettingsDialogFixture
