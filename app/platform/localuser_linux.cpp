/*
 * Reads this process's user ids and compares the real one with that of a local socket's peer.
 */
#include "app/platform/localuser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

uint userId()
{
    return uint(::getuid());
}

uint effectiveUserId()
{
    return uint(::geteuid());
}

bool localPeerIsThisUser(qintptr socketDescriptor)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    // The kernel recorded these ids when the connection was made.
    return ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace Platform
