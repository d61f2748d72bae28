// Custom folders (locations_settings.data), the path resolver, administrator overrides
// (globalsettings.data) and the permission check of settings.data.
#include "app/settings/settings.h"

#include "app/platform/knownfolders.h"
#include "app/platform/localuser.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <type_traits>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The switches an administrator may override, in their override order (the key table's
// last column).
struct Override
{
    // The pointer refers to the settings member itself, so writing through it changes the live
    // setting.
    const char *key = nullptr;
    bool *value = nullptr;
};

// The key table is included with a macro that turns each row into "+1" or "+0", so the count is
// summed at compile time. Three rows with a positive last column give 3, and the array in
// readGlobalSettings() grows with the table.
constexpr int OverrideCount = 0
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override) +((override) > 0)
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING
    ;

// Called once per table row. Places start at 1 and are stored at index Place - 1; rows with place
// 0 store nothing. Each place must be used once, because a doubled one would overwrite an entry
// and leave another slot with null pointers.
template <int Place, typename T> void gatherOverride(Override *overrides, const char *key, T *value)
{
    // The compile-time condition discards the body for rows that are not overridden. That lets
    // rows of other types, such as strings, pass through this template without hitting the
    // assertion or the bool pointer.
    if constexpr (Place > 0) {
        static_assert(std::is_same_v<T, bool> && Place <= OverrideCount, "only switches are overridden");
        overrides[Place - 1] = {key, value};
    }
}

} // namespace

// Replaces %NAME% parts with environment values, directly in the caller's string. With A set to
// "/data", "%A%/x" becomes "/data/x". After a failure the string may be partly replaced, so a
// caller that needs the original text must keep a copy.
bool Settings::resolvePath(QString &path)
{
    if (path.isEmpty())
        return false;
    if (!path.contains(QLatin1Char('%')))
        return true;

    qDebug() << "Resolving path:" << path;
    // Values that keep producing percent signs must not loop for ever.
    for (int replacements = 0;; ++replacements) {
        // The search restarts at the beginning after each replacement, so variables inside a
        // substituted value are resolved too.
        const int start = path.indexOf(QLatin1Char('%'));
        if (start < 0)
            break;
        // Up to 52 replacements are carried out; a percent sign still present after them makes the
        // path fail.
        if (replacements >= 52) {
            qDebug() << "Guard triggered on resolving path...";
            return false;
        }
        const int end = path.indexOf(QLatin1Char('%'), start + 1);
        if (end < 0) {
            qDebug() << "Error, unable to find end index.";
            return false;
        }
        const QString name = path.mid(start + 1, end - start - 1);
        // Two adjacent percent signs give an empty name and fail like an unset variable; they are
        // not an escape for a literal percent sign.
        if (name.isEmpty() || !qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            qDebug() << "Env variable" << name << "not set, fall back...";
            return false;
        }
        path.replace(start, end - start + 1, qEnvironmentVariable(name.toLocal8Bit().constData()));
    }
    qDebug() << "Resolved path:" << path;
    return true;
}

// The file is optional: when it is missing, empty, larger than 2048 bytes or cannot be opened, the
// folders keep their current values. Directives are applied line by line, and those applied before
// a failing line stay in force.
void Settings::readLocationsFile()
{
    const QString path = Platform::applicationDirectory() + QStringLiteral("/locations_settings.data");
    QFileInfo info(path);
    if (!info.exists()) {
        qDebug() << "Info: custom path file don't exists at:" << path;
        return;
    }
    if (info.size() == 0) {
        qDebug() << "Info: custom path file is empty at:" << path;
        return;
    }
    if (info.size() > 2048) {
        qDebug() << "Info: custom path file is to large (2KB), skipping.";
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Error opening custom file.";
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &raw : lines) {
        const QString line = raw.simplified();
        if (line.isEmpty())
            continue;
        if (!applyLocationDirective(line))
            return; // later lines are not applied
    }
}

// False stops reading the file.
bool Settings::applyLocationDirective(const QString &line)
{
    struct Kind
    {
        const char *prefix;
        const char *error;
    };
    // The position in this table is the case number in the switch below, and the search loop runs
    // over exactly these four rows. A new kind needs a row, a higher loop limit and a case.
    static const Kind kinds[] = {
        {"res=", "Resource path empty or path resolver error for:"},
        {"set=", "Settings path empty or path resolver error for:"},
        {"doc=", "Document path empty or path resolver error for:"},
        {"globalSettings=", "Global settings path empty or path resolver error for:"},
    };
    int kind = -1;
    for (int i = 0; i < 4; ++i) {
        if (line.startsWith(QLatin1String(kinds[i].prefix), Qt::CaseInsensitive)) {
            kind = i;
            break;
        }
    }
    // Lines with an unknown prefix are skipped, and reading goes on.
    if (kind < 0)
        return true;

    QString value = line.mid(int(qstrlen(kinds[kind].prefix)));
    // Kept for the log, because resolvePath() changes the value in place.
    const QString written = value;
    // An empty or unresolvable value ends the reading of the file. A folder that fails the checks
    // further down is merely logged, and the following lines are still applied.
    if (value.isEmpty() || !resolvePath(value)) {
        qDebug() << kinds[kind].error << written;
        return false;
    }
    value = QDir::toNativeSeparators(value);
    const QFileInfo folder(value);

    switch (kind) {
    case 0:
        if (!folder.exists() || !folder.isDir()) {
            qDebug() << "Error, resource path don't exists, using default.";
        } else if (!folder.isWritable()) {
            qDebug() << "Error, resource path not writable, using default.";
        } else {
            m_resourcePath = withSeparator(value);
            qDebug() << "Resource path:" << m_resourcePath;
        }
        break;
    case 1:
        if (!folder.exists() || !folder.isDir()) {
            qDebug() << "Error, settings path don't exists, using default.";
        } else if (!folder.isWritable()) {
            qDebug() << "Error, settings path not writable, using default.";
        } else {
            m_settingsPath = withSeparator(value);
            // A writable folder is not enough: an existing settings.data in it must be writable
            // too. Otherwise the path assigned just above is cleared again.
            const QFileInfo file(m_settingsPath + QStringLiteral("settings.data"));
            if (file.exists() && !file.isWritable()) {
                qDebug() << "Error, settings file exist but not writable:" << m_settingsPath
                         << file.filePath();
                m_settingsPath.clear();
            } else {
                qDebug() << "Settings path set to:" << m_settingsPath;
            }
        }
        break;
    case 2:
        if (!folder.exists()) {
            qDebug() << "Info, save document path don't exists, creating:" << value;
            if (!QDir().mkpath(value))
                qDebug() << "Error, unable to create document directory.";
        }
        // The folder is looked at afresh, since the earlier QFileInfo may still hold the state
        // from before mkpath() created it.
        if (QFileInfo(value).isDir() && QFileInfo(value).isWritable()) {
            m_savePath = withSeparator(value);
            qDebug() << "Settings save document path to:" << m_savePath;
        } else {
            qDebug() << "Error, save document path not writable, using default.";
        }
        break;
    // Unlike the other folders, this one is taken even when its file is missing. The warning is
    // also kept among the startup messages, not just logged.
    case 3: {
        const QString global = withSeparator(value);
        const QString file = global + QStringLiteral("globalsettings.data");
        if (!QFile::exists(file)) {
            const QString message =
                QStringLiteral(
                    "Warning, global settings path set but globalsettings.data file is missing in: %1")
                    .arg(file);
            qDebug().noquote() << message;
            m_startupMessages.append(message);
        }
        m_globalSettingsPath = global;
        qDebug() << "Global settings path set to:" << m_globalSettingsPath;
        break;
    }
    }
    return true;
}

// Installation settings are read first, then the switches in their table order. Every switch
// leaves a startup message, whether it was changed or not found. With an empty path the loop still
// runs and reports each option as not contained.
void Settings::readGlobalSettings(const QString &filePath)
{
    if (filePath.isEmpty())
        qDebug() << "Error, global settings file path is empty.";
    QSettings global(filePath, QSettings::IniFormat);
    readInstallationSettings(global);

    Override overrides[OverrideCount];
// Here each table row becomes one gatherOverride() call, which fills the array with keys and
// member addresses.
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    gatherOverride<override>(overrides, key, &m_##name);
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING

    for (const Override &entry : overrides) {
        const QString key = QString::fromLatin1(entry.key);
        QString message;
        if (!filePath.isEmpty() && global.contains(key)) {
            const bool newValue = global.value(key, false).toBool();
            // The message is built before the assignment, because it reports the old value next to
            // the new one.
            message = QStringLiteral("Changing settings option: %1 from: %2 to: %3")
                          .arg(key, boolText(*entry.value), boolText(newValue));
            *entry.value = newValue;
        } else {
            message = QStringLiteral("Global settings don't contains option: %1").arg(key);
        }
        qDebug().noquote() << message;
        m_startupMessages.append(message);
    }
}

// Needs m_file to be set already. Missing read permission is only reported, whereas missing write
// permission is repaired if the system allows it.
void Settings::checkSettingsFilePermissions()
{
    QFile file(m_settingsFilePath);
    const QFileInfo info(m_settingsFilePath);
    const QFileDevice::Permissions permissions = file.permissions();
    // For the file's owner the owner bits count, even where the system would let an
    // administrator through anyway.
    const bool own = info.ownerId() == Platform::effectiveUserId();
    const bool canRead =
        own ? permissions.testFlag(QFileDevice::ReadOwner) : permissions.testFlag(QFileDevice::ReadUser);
    const bool canWrite =
        own ? permissions.testFlag(QFileDevice::WriteOwner) : permissions.testFlag(QFileDevice::WriteUser);
    if (!canRead) {
        const QString message =
            QStringLiteral("Info: no read permission for setting file at: %1").arg(m_settingsFilePath);
        qDebug().noquote() << message;
        m_startupMessages.append(message);
    }
    // The permission bits allow writing, yet QSettings cannot write. Changing the bits would not
    // help here, so this is only reported.
    if (canWrite && !m_file->isWritable()) {
        const QString message =
            QStringLiteral("Info: settings file is not writable at: ") + m_settingsFilePath;
        qDebug().noquote() << message;
        m_startupMessages.append(message);
    }
    if (!canWrite) {
        const QFileDevice::Permission write = own ? QFileDevice::WriteOwner : QFileDevice::WriteUser;
        // setPermissions() replaces the whole set, so the existing bits are passed along with the
        // added ones. The owner's write bit is added in either case.
        if (file.setPermissions(permissions | write | QFileDevice::WriteOwner)) {
            qDebug() << "Info: changing settings permission to RW.";
        } else {
            const QString message =
                QStringLiteral("Info: unable to change settings permission to RW. ") + m_settingsFilePath;
            qDebug().noquote() << message;
            m_startupMessages.append(message);
        }
    }
}
