#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

// Which controllers may drive the board. Those on the allowed list (only this computer while the
// list is empty) are served at once; a controller of another address waits until the teacher
// has agreed, and its address then joins the list for good. A teacher's no holds for the rest of
// the run, so that a refused sender cannot ask again and again.
class ZavoAdmission : public QObject
{
    Q_OBJECT

public:
    // Connections kept waiting for the teacher's answer; more are refused at once.
    static constexpr int MaxWaiting = 4;

    enum Verdict { Admitted, Waiting, Refused };

    explicit ZavoAdmission(QObject *parent = nullptr);

    Verdict admit(QObject *connection, const QHostAddress &peer);
    bool isWaiting(QObject *connection) const;
    // The connection has gone: it waits for nothing any more.
    void forget(QObject *connection);

    // With an empty list only loopback controllers are served; otherwise only the addresses and
    // subnets ("192.168.1.0/24") on the list.
    static bool isAllowedPeer(const QHostAddress &peer, const QStringList &allowed);
    // The address as the list keeps it: an IPv4 address seen mapped into IPv6 in its IPv4 form.
    static QString addressText(const QHostAddress &peer);
    // A WebSocket's origin is served when there is none (a controller that is no web page) or
    // when the allowed origins name it.
    static bool isAllowedOrigin(const QString &origin, const QStringList &allowed);

signals:
    void admitted(QObject *connection);
    void refused(QObject *connection);

private slots:
    void answered(bool allowed);

private:
    void askNext();
    int waitingCount() const;

    // The connections waiting, by address, in the order their addresses first came.
    QHash<QString, QList<QPointer<QObject>>> m_waiting;
    QStringList m_order;
    // The address the open question is about; empty when none is open.
    QString m_asked;
    QSet<QString> m_refused;
};
