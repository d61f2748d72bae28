#pragma once

#include <QUrl>

// The desktop's web browser for an address that carries a secret (a sign-in token in its query).
namespace BrowserLaunch {

// Opens the address in the desktop's browser; false when no browser could be started. The
// address's query is kept out of every message logged meanwhile, Qt's own warnings about a
// browser it cannot find or start among them.
bool openWithoutLogging(const QUrl &url);

} // namespace BrowserLaunch
