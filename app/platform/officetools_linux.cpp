/*
 * Finds LibreOffice and the PDF tools through the executable search path, a PDF tool in the
 * program's own folder going first.
 */
#include "app/platform/officetools.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Platform {

QString libreOfficeProgramName()
{
    return QStringLiteral("soffice");
}

QString installedLibreOfficeFolder()
{
    const QString onPath = QStandardPaths::findExecutable(libreOfficeProgramName());
    if (onPath.isEmpty())
        return QString();
    // /usr/bin/soffice is a link into the installation folder, which the import needs.
    const QFileInfo program(QFileInfo(onPath).canonicalFilePath());
    // A dangling link has an empty canonical path, which fails this test and gives an empty
    // result.
    return program.isExecutable() ? program.absolutePath() : QString();
}

QString pdfToolPath(const QString &appDir, const QString &tool)
{
    // "/opt/app" and "pdfinfo" give "/opt/app/bins/pdfinfo".
    const QString bundled = QStringLiteral("%1/bins/%2").arg(appDir, tool);
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    const QString installed = QStandardPaths::findExecutable(tool);
    return installed.isEmpty() ? bundled : installed;
}

} // namespace Platform
