#include "app/platform/programfiles.h"

#include <QFileInfo>

// Programs here have no suffix and live in the system's binary folder; a Windows program picked
// through Wine keeps its ".exe" out of the name as on Windows.
namespace Platform {

QString programsFolder()
{
    return QStringLiteral("/usr/bin");
}

QString programFileFilter()
{
    return QStringLiteral("Programs (*);;EXE(*.exe)");
}

QString programDisplayName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

} // namespace Platform
