/*
 * Finds a running copy through a local socket name that both methods share. Call
 * isAnotherInstanceRunning() before startListening(), or a copy would connect to its own server.
 */
#include "app/appinstancemonitor.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

AppInstanceMonitor::AppInstanceMonitor(QObject *parent) : QObject(parent) {}

QString AppInstanceMonitor::socketName()
{
    return QStringLiteral("Kestrovi");
}

bool AppInstanceMonitor::isAnotherInstanceRunning()
{
    QLocalSocket socket;
    socket.connectToServer(socketName(), QIODevice::ReadWrite);
    // Blocks for up to 30 seconds; a timeout leaves the socket unconnected and counts as no other
    // copy.
    socket.waitForConnected(30000);
    return socket.state() == QLocalSocket::ConnectedState;
}

void AppInstanceMonitor::startListening()
{
    m_server = new QLocalServer(this);
    if (!m_server->listen(socketName())) {
        // A socket file left by a copy that crashed blocks the name; nobody answers on it.
        QLocalServer::removeServer(socketName());
        if (!m_server->listen(socketName()))
            qDebug().noquote() << "Info: unable to listen " + m_server->errorString();
    }
}
