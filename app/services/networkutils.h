#pragma once

class QAbstractSocket;

namespace NetworkUtils {
// Idle time before the first probe and time between probes of a classroom or transfer
// connection; a peer that answers none of ten probes is given up.
constexpr int KeepAliveIdleMs = 8000;
constexpr int KeepAliveIntervalMs = 800;
constexpr int KeepAliveProbes = 10;

// Switches keep-alive on for a connected socket; logs and does nothing otherwise.
void setKeepAlive(QAbstractSocket *socket);
} // namespace NetworkUtils
