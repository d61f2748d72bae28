#pragma once

#include <QObject>

class QLocalServer;

// Keeps one copy of the program running: the running copy listens on a named local socket,
// a starting copy tries to connect to it.
class AppInstanceMonitor : public QObject
{
    Q_OBJECT

public:
    explicit AppInstanceMonitor(QObject *parent = nullptr);

    bool isAnotherInstanceRunning();
    void startListening();

    static QString socketName();

private:
    QLocalServer *m_server = nullptr;
};
