#pragma once

#include "classroom/joinguard.h"
#include "classroom/peer.h"
#include "classroom/vote.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// The teacher's side of the classroom: announces the open class, admits or refuses joining
// students, sets their roles and teams, and runs votes. Lives in a thread of its own.
class Teacher : public Peer
{
    Q_OBJECT

public:
    // Delays after an accepted join: its acknowledgement, then the whole board for the class.
    static constexpr int AcknowledgementDelayMs = 200;
    static constexpr int FullUpdateDelayMs = 200;

    explicit Teacher(const QString &version, QObject *parent = nullptr);
    ~Teacher() override;

    void parseXmlAction(const XmlProperties &properties) override;
    void parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                      const XmlProperties &properties) override;

    bool isClassOpen() const { return !className().isEmpty(); }
    Vote vote() const { return m_vote; }
    bool isVoteRunning() const { return m_voteRunning; }
    int heartbeatInterval() const { return m_heartbeatTimer.interval(); }
    QStringList pendingJoinIds() const { return m_pendingJoinIds; }
    // Joins that wait for their answer.
    int waitingJoins() const { return m_waitingJoins.size(); }
    // The clock of the join answers (milliseconds, steady); tests and benchmarks pass their own.
    void setJoinClock(std::function<qint64()> clock);
    qint64 joinClock() const;
    // Time until the next waiting join is due for its answer; -1 when none waits.
    qint64 msUntilNextJoinAnswer() const { return m_joinGuard.msUntilNext(joinClock()); }

    QString buildHeartbeatXml() const;
    QString buildTeamXml(const QHash<QString, PeerData> &members) const;
    QString buildVoteXml() const;
    QString buildVoteEndXml() const;

signals:
    void readyToPresent(QString peerId, bool ready);
    void needHelp(QString peerId, bool needHelp);
    void classCreated();
    void classClosed();
    void presentingStudentLeaveClass();
    void studentRoleChanged(Tamsel::Role role, QString id);
    void voteStateChanged(bool isRunning);
    void votingFinished(Vote results);
    void voteParsed(Vote vote);
    void voteReceived(QString _id, QString _name, QString quizId, QStringList answers);
    // Connections that ended without being let in since the class opened (refused joins,
    // strangers, connections that never said who they are).
    void connectionsRefused(int count);

public slots:
    void startVote(Vote vote = Vote());
    void endVote(bool silent = false);
    bool setVoteXml(QString voteXml);
    void clearVoteAnswers();
    QString createClassRoom(QString className, QString classPassword);
    QString openClassRoom(QString className, QString classPassword);
    void closeClassRoom();
    void setStudentRole(Tamsel::Role role, QString id);
    void createStudentTeam(int teamIndex, QStringList members);
    void disbandStudentTeam(int teamIndex);
    // Answers the joins whose time has come; the timer of the answers calls it.
    void answerWaitingJoins();

protected slots:
    void sendClassJoinAcknowledgement();
    void studentSocketError(QString id);
    void sendHeartbeat();
    void onClassLeave(QString userId);

private:
    struct WaitingJoin
    {
        PeerData request;
        QPointer<PeerNetworkClient> client;
        QHostAddress address;
    };

    void onClassJoinRequest(const PeerData &request, QTcpSocket *socket, const QHostAddress &address);
    void answerJoin(const WaitingJoin &join);
    void admitStudent(const WaitingJoin &join);
    void scheduleJoinAnswers();
    QString joinRefusal(const PeerData &request) const;
    // A guess of the password or of the class's id, which counts towards the delays.
    bool isGuess(const PeerData &request) const;
    void rejectJoin(PeerNetworkClient *client, const PeerData &request, const QString &reason);
    void onVoteAnswers(const QStringList &answers, const QString &voteId, const QString &senderId);
    // Students now in the class whose answers belong to the current run, each counted once.
    int currentAnswerCount() const;
    bool isAnyStudentPresenting() const;

    QStringList m_pendingJoinIds;
    QTimer m_heartbeatTimer;
    QTimer m_voteTimer;
    QTimer m_fullUpdateTimer;
    Vote m_vote;
    bool m_voteRunning = false;
    JoinGuard m_joinGuard;
    QHash<quint64, WaitingJoin> m_waitingJoins;
    QTimer m_joinTimer;
    QElapsedTimer m_steadyClock;
    std::function<qint64()> m_joinClock;
};
