#pragma once

#include <QString>

// What the external application list asks of the system when the teacher picks a program: where
// the file dialog starts, which files it offers and the name a program file is known by.
namespace Platform {
QString programsFolder();
QString programFileFilter();
// The program's name for the list: its file name without the system's program suffix.
QString programDisplayName(const QString &path);
} // namespace Platform
