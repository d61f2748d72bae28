#include "app/platform/knownfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Platform {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString commonDocumentsFolder()
{
    // The system-wide configuration folder stands in for the public documents folder.
    return QStringLiteral("/etc/xdg/");
}

QString commonDataFolder()
{
    // Writable for every user, kept across reboots: the nearest to a ProgramData folder.
    const QString folder = QStringLiteral("/var/tmp");
    return QDir(folder).exists() ? folder : QString();
}

QString applicationDirectory()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace Platform
