#pragma once

#include <QString>

namespace Platform {
// Whether a downloaded installer carries a signature the platform trusts. There is no code
// signing trust store for installers here, so nothing passes and nothing downloaded is run.
bool isTrustedInstaller(const QString &path);
} // namespace Platform
