#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP become an orderly close of the program (the window closes,
// the settings are written, the log is closed) instead of an abrupt end.
namespace Platform {
// Installs the signal handlers; call it first thing, before the application object.
void catchTerminationSignals();
// Runs the handler on the GUI thread's event loop whenever one of the signals arrived.
void onTerminationSignal(QObject *context, std::function<void()> handler);
} // namespace Platform
