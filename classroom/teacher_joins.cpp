// The teacher admitting students: each join waits its turn, is checked when it is answered, and
// only an accepted one makes its connection a student's.
#include "classroom/teacher.h"

#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "document/propertykeys.h"

#include <QDebug>

Teacher::~Teacher()
{
    // The connections go after the joins' table: their end must not reach it any more.
    const QList<PeerNetworkClient *> clients = gateKeeper().findChildren<PeerNetworkClient *>();
    for (PeerNetworkClient *client : clients)
        client->disconnect(this);
}

void Teacher::setJoinClock(std::function<qint64()> clock)
{
    m_joinClock = std::move(clock);
}

qint64 Teacher::joinClock() const
{
    return m_joinClock ? m_joinClock() : m_steadyClock.elapsed();
}

QString Teacher::joinRefusal(const PeerData &request) const
{
    QString reason;
    if (!isClassOpen())
        reason += QStringLiteral("Class is not open, so new students can't join. ");
    if (!JoinGuard::passwordsMatch(request.classPassword(), classPassword()))
        reason += QStringLiteral("Password you provided does not match the password set by the teacher. ");
    if (request.teacherId() != id())
        reason += QStringLiteral("Provided teacher id do not match. ");
    return reason;
}

bool Teacher::isGuess(const PeerData &request) const
{
    return isClassOpen() && (!JoinGuard::passwordsMatch(request.classPassword(), classPassword()) ||
                             request.teacherId() != id());
}

void Teacher::onClassJoinRequest(const PeerData &request, QTcpSocket *socket, const QHostAddress &address)
{
    qDebug() << name();
    if (!gateKeeper().students().contains(request.id()))
        qDebug().noquote() << "New student: " << request.toString();
    PeerNetworkClient *client = gateKeeper().clientOfSocket(socket);
    const quint64 ticket = m_joinGuard.enqueue(address.toString(), joinClock());
    if (ticket == 0) {
        // Nothing is checked: an attempt refused unanswered tells nothing about the password.
        qDebug() << "Teacher: too many joins wait from" << address.toString()
                 << "or in all; refused unanswered";
        rejectJoin(client, request,
                   QStringLiteral("Too many attempts to join at once. Please try again later. "));
        return;
    }
    m_waitingJoins.insert(ticket, WaitingJoin{request, client, address});
    // A join whose connection ends unanswered gives up its place: nobody hears its answer.
    if (client) {
        connect(client, &QObject::destroyed, this, [this, ticket] {
            if (m_waitingJoins.remove(ticket) == 0)
                return;
            m_joinGuard.cancel(ticket);
            scheduleJoinAnswers();
        });
    }
    answerWaitingJoins();
}

void Teacher::answerWaitingJoins()
{
    const qint64 now = joinClock();
    for (JoinGuard::Attempt attempt = m_joinGuard.takeDue(now); attempt.ticket != 0;
         attempt = m_joinGuard.takeDue(now)) {
        const WaitingJoin join = m_waitingJoins.take(attempt.ticket);
        // A guess counts even when its connection is just going.
        m_joinGuard.recordOutcome(attempt.address, isGuess(join.request), now);
        answerJoin(join);
    }
    scheduleJoinAnswers();
}

void Teacher::scheduleJoinAnswers()
{
    const qint64 wait = m_joinGuard.msUntilNext(joinClock());
    if (wait < 0)
        m_joinTimer.stop();
    else
        m_joinTimer.start(int(qMin<qint64>(wait, 60 * 1000)));
}

void Teacher::answerJoin(const WaitingJoin &join)
{
    const QString reason = joinRefusal(join.request);
    if (!reason.isEmpty()) {
        rejectJoin(join.client, join.request, reason);
        return;
    }
    if (!join.client || !join.client->socket() ||
        join.client->socket()->state() != QAbstractSocket::ConnectedState) {
        qDebug() << "Teacher: the connection of" << join.request.id() << "ended before its join was answered";
        return;
    }
    admitStudent(join);
}

void Teacher::admitStudent(const WaitingJoin &join)
{
    const PeerData &request = join.request;
    // Only now is the connection the student's: until here it carries no more than a join.
    gateKeeper().updatePeerNetworkClient(request.id(), join.client->socket());
    gateKeeper().insertPeer(request);
    emit peerChanged(request, join.address);
    qDebug() << "Student about to join. Current count:" << gateKeeper().students().size();
    if (m_pendingJoinIds.contains(request.id()))
        return;
    m_pendingJoinIds.append(request.id());
    QTimer::singleShot(AcknowledgementDelayMs, this, &Teacher::sendClassJoinAcknowledgement);
}

void Teacher::rejectJoin(PeerNetworkClient *client, const PeerData &request, const QString &reason)
{
    qDebug().noquote() << "Sending class join rejection to " << request.toString()
                       << ", with reason:" << reason;
    // Written on the connection the join came on; a student already in the class under that
    // id keeps its own.
    if (!client)
        return;
    client->writeTcp(ClassroomXml::buildActionXml(*this, Keys::Rejected, reason).toUtf8());
    gateKeeper().refuseConnection(client);
}

void Teacher::sendClassJoinAcknowledgement()
{
    qDebug() << name();
    if (m_pendingJoinIds.isEmpty())
        return;
    // Every accepted join has its own timer, all of the same delay, so they fire in order.
    const QString pending = m_pendingJoinIds.takeFirst();
    if (!gateKeeper().students().contains(pending)) {
        qDebug() << "Warning: unable to send join acknowledgement";
        return;
    }
    qDebug() << "Sending class join acknowledgement to: " << pending;
    gateKeeper().send(pending, ClassroomXml::buildActionXml(*this, Keys::Acknowledged, QString()),
                      Tamsel::None);
    if (!m_fullUpdateTimer.isActive())
        m_fullUpdateTimer.start();
}
