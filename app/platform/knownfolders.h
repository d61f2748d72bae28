#pragma once

#include <QString>

// Known folders of the platform, as the settings store needs them.
namespace Platform {
// The user's documents folder (no trailing separator).
QString documentsFolder();
// The system-wide folder that holds the administrator's files for every user, ending with
// a separator; may contain %VARIABLE% parts for the settings store's path resolver.
QString commonDocumentsFolder();
// A common, all-users data folder (no trailing separator), empty when there is none.
QString commonDataFolder();
// The folder of the program file.
QString applicationDirectory();
} // namespace Platform
