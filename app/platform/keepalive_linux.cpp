/*
 * Sets the keep-alive options of a TCP socket one by one through setsockopt.
 */
#include "app/platform/keepalive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Platform {

namespace {
int wholeSeconds(int milliseconds)
{
    // Rounds up: 1000 gives 1 and 1500 gives 2. Zero gives 1 as well, since Linux refuses a time
    // of 0 here.
    return qMax(1, (milliseconds + 999) / 1000);
}

bool setOption(qintptr descriptor, int level, int name, int value)
{
    return ::setsockopt(int(descriptor), level, name, &value, sizeof(value)) == 0;
}
} // namespace

bool setTcpKeepAlive(qintptr descriptor, int idleMs, int intervalMs, int probeCount)
{
    if (descriptor < 0)
        return false;
    // Stops at the first refused option; those set before it stay set.
    return setOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, 1) &&
           setOption(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, wholeSeconds(idleMs)) &&
           setOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, wholeSeconds(intervalMs)) &&
           setOption(descriptor, IPPROTO_TCP, TCP_KEEPCNT, qMax(1, probeCount));
}

} // namespace Platform
