#pragma once

#include <QString>

// What the rows of settingskeys.inc share with their readers, writers and tests.
namespace SettingKeys {

// When a key is read from and written to settings.data.
enum class Storage {
    Stored,       // always read and written
    Remembered,   // a remembered folder: not read while ignoreLastSavePathOnRestart is set
    Background,   // read only when hasDefaultBg is set, always written
    Administered, // set by the administrator: read, never written
    Installation, // guards the installation: only from the administrator's globalsettings.data
    CommandLine,  // not written while the command line gives the value for this run
};

// The key's path in the INI file: the General group is the file's top level.
inline QString path(const char *group, const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (qstrcmp(group, "General") == 0)
        return name;
    return QString::fromLatin1(group) + QLatin1Char('/') + name;
}

} // namespace SettingKeys
