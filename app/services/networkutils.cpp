/*
 * Switches on keep-alive for a connected socket and sets its timing through the platform layer. An
 * idle connection whose peer has vanished is given up after roughly 8000 + 10 * 800 = 16000 ms.
 */
#include "app/services/networkutils.h"

#include "app/platform/keepalive.h"

#include <QAbstractSocket>
#include <QDebug>

#include <cerrno>

namespace NetworkUtils {

void setKeepAlive(QAbstractSocket *socket)
{
    if (!socket) {
        qDebug() << "NetworkUtils: keep alive socket ptr is null";
        return;
    }
    qDebug() << "Set keep alive. Socket state: " << socket->state();
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "NetworkUtils: error setting keep alive on socket.";
        return;
    }
    // Qt's option only switches probing on; the times and the probe count need the native
    // descriptor.
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0) {
        qDebug() << "--- error invalid socket descriptor";
    } else if (!Platform::setTcpKeepAlive(descriptor, KeepAliveIdleMs, KeepAliveIntervalMs,
                                          KeepAliveProbes)) {
        qDebug().nospace() << "NetworkUtils: set keep alive failed:; " << errno;
    }
    // Read back from the socket, so the log shows what is in force, even after a failed step
    // above.
    qDebug() << "NetworkUtils: keep alive:" << socket->socketOption(QAbstractSocket::KeepAliveOption)
             << "low delay:" << socket->socketOption(QAbstractSocket::LowDelayOption);
}

} // namespace NetworkUtils
