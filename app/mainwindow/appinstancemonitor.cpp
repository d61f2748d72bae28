#include "app/mainwindow/appinstancemonitor.h"

#include "app/platform/localuser.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

AppInstanceMonitor::AppInstanceMonitor(QObject *parent) : QObject(parent) {}

QString AppInstanceMonitor::socketName()
{
    // One name per user: another user's running copy never answers for this one.
    return QStringLiteral("Kestrovi-%1").arg(Platform::userId());
}

bool AppInstanceMonitor::isAnotherInstanceRunning()
{
    QLocalSocket socket;
    socket.connectToServer(socketName(), QIODevice::ReadWrite);
    socket.waitForConnected(30000);
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    // Whoever listens under our name must be this user too; anyone else is not our copy.
    if (!Platform::localPeerIsThisUser(socket.socketDescriptor())) {
        qDebug() << "AppInstanceMonitor: the instance socket is held by another user, ignored.";
        return false;
    }
    return true;
}

void AppInstanceMonitor::startListening()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketName())) {
        // A socket file left by a copy that crashed blocks the name; nobody answers on it.
        QLocalServer::removeServer(socketName());
        if (!m_server->listen(socketName()))
            qDebug().noquote() << "Info: unable to listen " + m_server->errorString();
    }
}
