/*
 * Decides by the effective user, not the real one, whether the engine can start; for root,
 * "--no-sandbox" must be a whole space-separated flag.
 */
#include "app/platform/webengine.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

namespace Platform {

bool webEngineCanStart()
{
    if (::geteuid() != 0)
        return true;
    if (qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0)
        return true;
    const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    return flags.contains("--no-sandbox");
}

} // namespace Platform
