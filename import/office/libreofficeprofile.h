#pragma once

#include <QString>

// The settings folder of one LibreOffice conversion. A fresh folder makes LibreOffice run its
// first-start graphics tests, which cost more than the conversion itself; the folder is marked as
// already set up for the installed version, read from the installation's own registry.
namespace LibreOfficeProfile {
// The version ("7.4") the installation in the program folder declares; empty when not found.
QString installedVersion(const QString &programFolder);
// Writes the mark into the empty profile folder; false when nothing was written (the conversion
// then works all the same, only slower).
bool prepare(const QString &profileFolder, const QString &programFolder);
} // namespace LibreOfficeProfile
