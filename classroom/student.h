#pragma once

#include "classroom/peer.h"
#include "classroom/vote.h"

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// The student's side of the classroom: keeps the list of classes heard on the network, joins
// one, follows the teacher's orders, links with its team mates and answers votes. Lives in a
// thread of its own.
class Student : public Peer
{
    Q_OBJECT

public:
    // How long a new team mate's connection may take; the student's thread waits for it.
    static constexpr int TeamConnectWaitMs = 200;
    // Classes the list holds at most: announcements of more, which anyone can send, are dropped.
    static constexpr int MaximumClasses = 128;

    explicit Student(const QString &version, QObject *parent = nullptr);

    void parseXmlAction(const XmlProperties &properties) override;
    void parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                      const XmlProperties &properties) override;
    void parseXmlTeam(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                      const XmlProperties &properties) override;

    bool isInClass() const { return !teacherId().isEmpty() && !className().isEmpty(); }
    QHostAddress teacherAddress() const;
    PeerData teacherPeerData() const;
    Vote vote() const { return m_vote; }
    int classListInterval() const { return m_classListTimer.interval(); }

    QString buildTeamHelloXml() const;
    QString buildVoteAnswersXml() const;

signals:
    void roleChanged(Tamsel::Role role);
    void joinedClass(QString teacherId);
    void rejectedFromClass(QString reason);
    void leftClass();
    void wrongPassword();
    void voteStarted(QString teacherId, QString teacherName, Vote voteData);
    void cacheDocument(bool push);
    void clearDocumentCache();
    void voteEndedByTeacher(QString peerId, QString voteId);
    void clearSavedDocumentProperties();
    // The connection to the teacher of the class joined broke (the student did not leave).
    void connectionLost(QString teacherId, QString className);

public slots:
    void sendClassJoin();
    void joinClass(QString teacherId, QString password = QString());
    void joinClassWithIp(QString teacherIp, QString teacherId, QString password = QString());
    void leaveClass();
    void sendVoteAnswers(QStringList answers);
    void readyToPresentRequest(bool checked);
    void needHelpRequest(bool checked);

protected slots:
    void updatePeerDataLists();
    void teacherSocketDisconnected();
    void onDocumentUpdate();

private:
    void updateTeacher(PeerData teacher, const QHostAddress &address);
    // A teacher entered by address has no names until it is heard from that address.
    bool takeNamesOfHeardTeacher(PeerData &stored, const PeerData &heard, const QHostAddress &address) const;
    void prepareJoin(const QString &teacherId);
    void connectToTeacher(const QString &password, const char *logText, const char *failureText);
    void onRoleChanged(Tamsel::Role role);
    void onCreateTeam(const QMap<QString, QString> &team);
    void onTeamHello(const QString &id, QTcpSocket *socket);
    void onClosing(const XmlProperties &properties);

    QTimer m_classListTimer;
    // The connection of the class joined or being joined; null outside a class.
    QPointer<QTcpSocket> m_teacherSocket;
    Vote m_vote;
    LogThrottle m_droppedClasses{QStringLiteral("Student"),
                                 QStringLiteral("announcements of classes past the list's limit")};
};
