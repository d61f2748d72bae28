#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// An update server on loopback for one test: each path answers with what the test set for it,
// every other path with 404. The connection closes after each answer.
class UpdateServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Bytes of the body sent before the connection is dropped (the length header still names
        // the whole body); -1 sends it all.
        qint64 sendOnly = -1;
        // No answer at all: the request is read and the connection left open.
        bool silent = false;
    };

    bool start();
    QString url(const QString &path) const;
    void answer(const QString &path, const Answer &answer);
    void answer(const QString &path, const QByteArray &body);
    void redirect(const QString &path, const QString &location, int status = 302);
    int requestsFor(const QString &path) const { return m_requests.count(path); }
    QStringList requests() const { return m_requests; }

private:
    void readRequest(QTcpSocket *socket);

    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QStringList m_requests;
};
