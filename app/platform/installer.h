#pragma once

#include <QString>
#include <QStringList>

// What stands in for running the update installer elevated: the program is started directly with
// its arguments (no shell), detached, so that it outlives this process.
namespace Platform {
// The arguments that tell the installer where the program lives: "/D=" and the program's folder
// in the system's own separators.
QStringList installerArguments(const QString &applicationFolder);
// Makes the file executable for its owner and starts it; false when it did not start.
bool startInstaller(const QString &path, const QStringList &arguments);
} // namespace Platform

namespace Platform {
// The system an update manifest's version must name (or name none) to count here.
QString updateSystemName();
} // namespace Platform
