#pragma once

#include <QString>
#include <QStringList>

// Where the Office import finds its outside programs: what stands in for the Windows names
// (soffice.exe, pdfinfo.exe, pdftopng.exe), the registry entry of the LibreOffice
// installation and the process names of a running LibreOffice.
namespace Platform {
// The LibreOffice program inside its folder.
QString libreOfficeProgramName();
// The folder of the installed LibreOffice program (found on the search path, links resolved),
// without a trailing separator; empty when none is installed.
QString installedLibreOfficeFolder();
// Names under which a running LibreOffice shows in the process list.
QStringList libreOfficeProcessNames();
// The absolute path of a PDF tool: the program folder's "bins" copy when there is one, else the
// installed one on the search path, else the "bins" path (which then does not exist).
QString pdfToolPath(const QString &appDir, const QString &tool);
} // namespace Platform
