#pragma once

#include <QtGlobal>

namespace Platform {
// Switches TCP keep-alive on for a connected socket: the first probe after idleMs without
// traffic, then one every intervalMs, the connection given up after probeCount unanswered
// probes. Times are rounded up to whole seconds where the system counts in seconds.
// False when the system refuses an option.
bool setTcpKeepAlive(qintptr descriptor, int idleMs, int intervalMs, int probeCount);
} // namespace Platform
