#pragma once

#include <QString>
#include <QStringList>

// Where the Office import finds its outside programs: what stands in for the Windows names
// (soffice.exe, pdfinfo.exe, pdftopng.exe) and the registry entry of the LibreOffice
// installation.
namespace Platform {
// The LibreOffice program inside its folder.
QString libreOfficeProgramName();
// The folder of the installed LibreOffice program (found on the search path, links resolved),
// without a trailing separator; empty when none is installed.
QString installedLibreOfficeFolder();
// The absolute path of a PDF tool: the program folder's "bins" copy when there is one, else the
// installed one on the search path, else the "bins" path (which then does not exist).
QString pdfToolPath(const QString &appDir, const QString &tool);
} // namespace Platform
