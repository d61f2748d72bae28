#pragma once

#include <QObject>

class QLocalServer;

// Keeps one copy of the program running per user: the running copy listens on a named local
// socket in the temporary folder, a starting copy tries to connect to it.
class AppInstanceMonitor : public QObject
{
    Q_OBJECT

public:
    explicit AppInstanceMonitor(QObject *parent = nullptr);

    bool isAnotherInstanceRunning();
    void startListening();

    // "Kestrovi-<user id>"; the socket lies in the temporary folder.
    static QString socketName();

private:
    QLocalServer *m_server = nullptr;
};
