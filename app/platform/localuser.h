#pragma once

#include <QtGlobal>

// Who this process runs as, and who sits at the other end of a local socket: what the
// single-instance guard and the settings-file check ask of the system.
namespace Platform {
// The real user id of this process.
uint userId();
// The effective user id, the one files are created and checked under.
uint effectiveUserId();
// True when the peer of the connected local socket runs as this process's real user.
bool localPeerIsThisUser(qintptr socketDescriptor);
} // namespace Platform
