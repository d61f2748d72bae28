/*
 * Keeps the list of classes a student can join and carries out joining and leaving. A heartbeat or
 * a join by address enters a teacher through updateTeacher(), which also gives it a waiting
 * connection; the class list timer removes teachers that fall silent. Joining runs from
 * prepareJoin() through connectToTeacher() to sendClassJoin() once TCP is up, and ends in
 * leaveClass() or onClosing(). The class state is the teacher id, class name and password together
 * with m_teacherSocket, which tells the current connection from ones given up earlier.
 */
#include "classroom/student.h"

#include "app/services/codecs.h"
#include "app/settings/settings.h"
#include "classroom/classroomxml.h"
#include "classroom/peernetworkclient.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QDateTime>
#include <QDebug>
#include <QXmlStreamWriter>

Student::Student(const QString &version, QObject *parent) : Peer(version, parent)
{
    // As a child object the timer moves along when the student is moved to another thread; a mere
    // member would stay behind.
    m_classListTimer.setParent(this);
    setType(Tamsel::Student);
    PeerData::setRole(Tamsel::Normal);
    connect(this, &Peer::documentUpdate, this, &Student::onDocumentUpdate, Qt::DirectConnection);
    m_classListTimer.setInterval(randomOffset(Settings::instance()->studentHeartbeatInterval()));
    m_classListTimer.setSingleShot(false);
    connect(&m_classListTimer, &QTimer::timeout, this, &Student::updatePeerDataLists);
    m_classListTimer.start();
    gateKeeper().setMe(this);
}

QHostAddress Student::teacherAddress() const
{
    const PeerNetworkClient *client = gateKeeper().peerNetworkClient(teacherId());
    return client ? client->address() : QHostAddress();
}

PeerData Student::teacherPeerData() const
{
    // For a teacher not in the list value() yields a default record, whose id is empty.
    return gateKeeper().teachers().value(teacherId());
}

// ---- the class list

void Student::updateTeacher(PeerData teacher, const QHostAddress &address)
{
    const QHash<QString, PeerData> teachers = gateKeeper().teachers();
    PeerNetworkClient *client = nullptr;
    if (!teachers.contains(teacher.id())) {
        // The limit applies to new teachers: with 128 listed, a 129th is noted and ignored, while
        // heartbeats of listed ones still refresh them.
        if (teachers.size() >= MaximumClasses) {
            m_droppedClasses.note(address.toString());
            return;
        }
        qDebug().noquote() << "New teacher:" << teacher.toString();
    } else {
        const QDateTime timestamp = teacher.timestamp();
        const PeerData heard = teacher;
        // The stored record wins over what was heard; apart from the timestamp, only a nameless
        // teacher entered by address takes anything over.
        teacher = teachers.value(teacher.id());
        takeNamesOfHeardTeacher(teacher, heard, address);
        teacher.setTimestamp(timestamp);
    }
    // A teacher left before keeps its entry but lost its connection: the next join needs one.
    if (!gateKeeper().peerNetworkClient(teacher.id())) {
        client = new PeerNetworkClient(&gateKeeper());
        client->setId(teacher.id());
        client->setAddress(address);
    }
    gateKeeper().insertPeer(teacher, client);
    emit peerChanged(teacher, address);
}

bool Student::takeNamesOfHeardTeacher(PeerData &stored, const PeerData &heard,
                                      const QHostAddress &address) const
{
    if (!stored.manuallyAdded() || !stored.name().isEmpty() || !stored.className().isEmpty())
        return false;
    const PeerNetworkClient *client = gateKeeper().peerNetworkClient(stored.id());
    // A heartbeat with the same id from another address must not name the class. Only the passed
    // record changes, so the caller has to insert it again.
    if (!client || client->address() != address)
        return false;
    stored.setName(heard.name());
    stored.setClassName(heard.className());
    return true;
}

void Student::updatePeerDataLists()
{
    // An interval of 5000 ms gives a limit of 10000 ms: a teacher last heard exactly 10000 ms ago
    // stays, a millisecond more removes it.
    const qint64 limit = 2 * qint64(Settings::instance()->studentHeartbeatInterval());
    const QDateTime now = QDateTime::currentDateTime();
    // A copy, so removing peers inside the loop does not disturb the iteration.
    const QHash<QString, PeerData> teachers = gateKeeper().teachers();
    for (const PeerData &teacher : teachers) {
        // The own teacher's timestamp is not refreshed by its heartbeats, and one entered by
        // address may never be heard, so neither is aged.
        if (teacher.id() == teacherId() || teacher.manuallyAdded())
            continue;
        if (teacher.timestamp().msecsTo(now) > limit) {
            qDebug() << "Teacher has become inactive: " << teacher.id();
            gateKeeper().removePeer(teacher.id());
            emit peerRemoved(teacher.id());
        }
    }
}

// ---- joining and leaving

void Student::prepareJoin(const QString &teacherId)
{
    // Leaving comes first because leaveClass() clears the teacher id that is set below.
    if (isInClass()) {
        qDebug() << "Disconnecting from class" << className() << "in order to connect to" << teacherId;
        leaveClass();
    }
    setRole(Tamsel::Normal);
    if (!teacherId.isEmpty())
        setTeacherId(teacherId);
}

void Student::joinClass(QString teacherId, QString password)
{
    prepareJoin(teacherId);
    connectToTeacher(password, "Connecting to class...", "Student critical error: PNC is null");
}

void Student::joinClassWithIp(QString teacherIp, QString teacherId, QString password)
{
    if (teacherIp.isEmpty()) {
        qDebug() << "Teacher Ip is empty.";
        return;
    }
    prepareJoin(teacherId);
    // connectToTeacher() looks the teacher up in the list, so an entry is made first. Marked as
    // manually added, it does not age, and while nameless it can take its names from a heartbeat
    // sent from this address.
    PeerData teacher(teacherId);
    teacher.setTimestamp(QDateTime::currentDateTime());
    teacher.setType(Tamsel::Teacher);
    teacher.setRole(Tamsel::Normal);
    teacher.setManuallyAdded(true);
    updateTeacher(teacher, QHostAddress(teacherIp));
    connectToTeacher(password, "Connecting to class with ip...",
                     "Student critical error: join by IP PNC is null.");
}

void Student::connectToTeacher(const QString &password, const char *logText, const char *failureText)
{
    gateKeeper().debugDump();
    const PeerData teacher = gateKeeper().teachers().value(teacherId());
    if (teacher.id().isEmpty()) {
        if (teacherId().isEmpty())
            qDebug() << "No such class has been found.";
        return;
    }
    qDebug() << logText << teacherId() << teacher.id() << teacher.className();
    PeerNetworkClient *client = gateKeeper().peerNetworkClient(teacherId());
    if (!client) {
        qDebug() << failureText;
        gateKeeper().debugDump();
        // Saved for the message, as leaveClass() empties the id.
        const QString id = teacherId();
        leaveClass();
        emit errorNotification(tr("Network error"),
                               tr("Unable to connect to classroom with ID:") + QLatin1Char(' ') + id);
        return;
    }
    QTcpSocket *socket = client->connectToHost(client->address(), Settings::instance()->tcpPort());
    // Queued, so the join is built after the class name and password below are set.
    connect(socket, &QTcpSocket::connected, this, &Student::sendClassJoin, Qt::QueuedConnection);
    // A connection given up before (a left class) must not end the class joined since.
    connect(
        socket, &QTcpSocket::disconnected, this,
        [this, socket] {
            if (socket && socket == m_teacherSocket.data())
                teacherSocketDisconnected();
        },
        Qt::QueuedConnection);
    m_teacherSocket = socket;
    setClassName(teacher.className());
    setClassPassword(password);
    gateKeeper().insertPeer(teacher);
}

void Student::sendClassJoin()
{
    qDebug() << name() << "TCP connection established. Sending class join signal";
    gateKeeper().sendMessage(MessageKind::ClassAction,
                             ClassroomXml::buildActionXml(*this, Keys::Join, QString()));
}

// leftClass goes out while teacher id and class name are still set. m_teacherSocket is cleared
// before the connection is removed, so a disconnect that follows does not come back here through
// teacherSocketDisconnected(). The address is read before the removal because the fresh connection
// needs it.
void Student::leaveClass()
{
    qDebug() << "Ordered to leave class" << teacherId();
    emit leftClass();
    m_teacherSocket.clear();
    const PeerNetworkClient *client = gateKeeper().peerNetworkClient(teacherId());
    const QHostAddress address = client ? client->address() : QHostAddress();
    gateKeeper().removePeerNetworkClient(teacherId());
    // The class stays in the list; a fresh connection waits for the next join.
    if (!address.isNull() && gateKeeper().teachers().contains(teacherId())) {
        auto *fresh = new PeerNetworkClient(&gateKeeper());
        fresh->setId(teacherId());
        fresh->setAddress(address);
        gateKeeper().insertPeer(gateKeeper().teachers().value(teacherId()), fresh);
    }
    setTeacherId(QString());
    setClassName(QString());
    setClassPassword(QString());
    gateKeeper().clearTeamMembers();
    emit blockPaintingUi(false);
}

void Student::teacherSocketDisconnected()
{
    qDebug() << "--- teacherSocketDisconnected:" << type();
    // Announced before leaveClass(), which empties both arguments.
    if (isInClass())
        emit connectionLost(teacherId(), className());
    leaveClass();
}

// Unlike leaveClass(), this takes the class out of the list, sets up no fresh connection and does
// not emit leftClass. Clearing m_teacherSocket before the connection is removed keeps the
// disconnect from being reported as a lost connection.
void Student::onClosing(const XmlProperties &properties)
{
    qDebug().noquote() << "\n\nIncoming closing\n" << ClassroomXml::forLog(properties.rawMessage);
    if (gateKeeper().teachers().contains(properties.peerId)) {
        emit peerRemoved(properties.peerId);
        gateKeeper().removePeer(properties.peerId);
    }
    qDebug() << "Class" << className() << "has been closed";
    m_teacherSocket.clear();
    gateKeeper().removePeerNetworkClient(teacherId());
    setTeacherId(QString());
    setClassName(QString());
    setClassPassword(QString());
    gateKeeper().clearTeamMembers();
    // Without a class nobody steers the board: it is the student's own again.
    emit blockPaintingUi(false);
}

void Student::onDocumentUpdate()
{
    emit joinedClass(teacherId());
}

// ---- flags

void Student::readyToPresentRequest(bool checked)
{
    // Unchecking sends a cancel message of its own, so the flag is withdrawn explicitly.
    sendInformation(checked ? QString(Keys::ReadyToPresent) : QString(Keys::CancelReadyToPresent));
}

void Student::needHelpRequest(bool checked)
{
    sendInformation(checked ? QString(Keys::NeedHelp) : QString(Keys::CancelNeedHelp));
}
