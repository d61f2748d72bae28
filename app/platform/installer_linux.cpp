#include "app/platform/installer.h"

namespace Platform {

bool isTrustedInstaller(const QString &path)
{
    Q_UNUSED(path)
    return false;
}

} // namespace Platform
