/*
 * Maintains the window's recipient tree from the signals of a teacher and a student peer, and
 * routes each outgoing record to a transport. One flag, m_studentInClass, switches the program
 * between two roles, and with it who is admitted, whose name is used and how announcements are
 * filtered. studentJoinedClass and studentLeftClass undo each other: they swap the student's
 * signal connections, set or clear the teacher's id and address, and empty the tree. The tree's
 * rows double as the address book that admits and nameOf search, so a change to a row can change
 * who may connect.
 */
#include "exchange/localexchange.h"

#include "classroom/askpeer.h"
#include "classroom/student.h"
#include "exchange/connection/client.h"
#include "exchange/connection/clientfileexchange.h"
#include "exchange/connection/messagehandlermanager.h"
#include "exchange/connection/serverfileexchange.h"
#include "exchange/filepeerinfo.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/udp/fileexchangeudpmanager.h"
#include "exchange/window/fileexchangewidget.h"

#include <QDebug>
#include <QTreeWidget>

namespace {
// Addresses as the sockets and the classroom give them: an IPv4 address may come mapped into IPv6.
bool sameHost(const QHostAddress &a, const QHostAddress &b)
{
    // Two null addresses would compare as equal, so a null first address is turned away: while no
    // teacher address is known, nobody matches it.
    return !a.isNull() && a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

Tamsel::Type typeOf(QObject *object)
{
    auto *peer = qobject_cast<Peer *>(object);
    return PeerQuestion::ask(
        peer, [](Peer *asked) { return asked->type(); }, Tamsel::NoType);
}
} // namespace

LocalExchange::LocalExchange(QObject *parent) : QObject(parent)
{
    // Queued connections copy their arguments by type name. studentJoinedClass connects
    // peerChanged that way, so PeerData and QHostAddress must be registered before the first class
    // is joined.
    qRegisterMetaType<Client *>("Client*");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<PeerData>("PeerData");
    qRegisterMetaType<QHostAddress>("QHostAddress");
    m_server = new ServerFileExchange(this);
    m_server->setPolicy(this);
}

LocalExchange::~LocalExchange()
{
    // Deleted here, while the members and the PeerPolicy base still exist. QObject's own
    // destructor would delete remaining children only after both are gone, and the server was
    // given this object as its policy.
    delete m_server;
    m_server = nullptr;
    delete m_tcpClient;
    m_tcpClient = nullptr;
    qDeleteAll(m_groupClients);
    m_groupClients.clear();
    delete m_udpManager;
    m_udpManager = nullptr;
}

QTreeWidget *LocalExchange::peerList() const
{
    return FileExchangeWidget::instance()->peerList();
}

bool LocalExchange::isTeacherSide() const
{
    // m_teacherPeer is a QPointer, so the answer turns false by itself once the teacher peer is
    // destroyed.
    return m_teacherPeer && !m_studentInClass;
}

bool LocalExchange::admits(const QHostAddress &address) const
{
    // In a class the one teacher address decides and the tree is not consulted, so a row for
    // anyone else admits nobody.
    if (m_studentInClass)
        return sameHost(m_teacherAddress, address);
    const QTreeWidget *list = peerList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // A row stored without an address parses to a null QHostAddress, which sameHost never
        // matches.
        if (sameHost(QHostAddress(list->topLevelItem(i)->data(0, PeerAddressRole).toString()), address))
            return true;
    }
    return false;
}

bool LocalExchange::isTeacher(const QHostAddress &address) const
{
    return m_studentInClass && sameHost(m_teacherAddress, address);
}

QString LocalExchange::nameOf(const QHostAddress &address) const
{
    // The admission check comes first, so a row alone is not enough to get a name. The result can
    // also be empty for an admitted teacher that has no row yet.
    if (!admits(address))
        return QString();
    const QTreeWidget *list = peerList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        if (sameHost(QHostAddress(row->data(0, PeerAddressRole).toString()), address))
            return row->text(0);
    }
    return QString();
}

QString LocalExchange::localName() const
{
    // The student peer speaks for this computer only while it is in a class; otherwise the teacher
    // peer's name is used.
    auto *peer = qobject_cast<Peer *>(m_studentInClass ? m_studentPeer.data() : m_teacherPeer.data());
    return PeerQuestion::ask(
        peer, [](Peer *asked) { return asked->name(); }, QString());
}

QHostAddress LocalExchange::askTeacherAddress() const
{
    return PeerQuestion::ask(
        qobject_cast<Student *>(m_studentPeer.data()), [](Student *asked) { return asked->teacherAddress(); },
        QHostAddress());
}

void LocalExchange::tellWindowWhoSends()
{
    // The window is told a value, not a source to ask, so this has to run after each change of
    // m_teacherPeer or m_studentInClass.
    FileExchangeWidget::instance()->setSendsAsTeacher(isTeacherSide());
}

void LocalExchange::setPeer(QObject *peer)
{
    m_peer = peer;
    switch (typeOf(peer)) {
    case Tamsel::Teacher:
        m_teacherPeer = peer;
        // The signals are looked up by their text at run time, because peer is a plain QObject
        // here. The text also picks the peerRemoved overload that takes one id.
        connect(peer, SIGNAL(peerChanged(PeerData, QHostAddress)), this,
                SLOT(peerChanged(PeerData, QHostAddress)));
        connect(peer, SIGNAL(peerRemoved(QString)), this, SLOT(peerRemoved(QString)));
        break;
    case Tamsel::Student:
        m_studentPeer = peer;
        // Only the joining is listened for at this point; studentJoinedClass connects the
        // student's peer signals once there is a class.
        connect(peer, SIGNAL(joinedClass(QString)), this, SLOT(studentJoinedClass()), Qt::UniqueConnection);
        break;
    default:
        break;
    }
    tellWindowWhoSends();
}

void LocalExchange::studentJoinedClass()
{
    auto *student = qobject_cast<Student *>(m_studentPeer.data());
    if (!student)
        return;
    // Joining and leaving are listened for in turn: this connection goes and the one for leftClass
    // comes, and studentLeftClass swaps them back.
    disconnect(student, SIGNAL(joinedClass(QString)), this, SLOT(studentJoinedClass()));
    connect(student, SIGNAL(leftClass()), this, SLOT(studentLeftClass()), Qt::UniqueConnection);
    const PeerData teacher = PeerQuestion::ask(
        student, [](Student *asked) { return asked->teacherPeerData(); }, PeerData());
    const QHostAddress address = PeerQuestion::ask(
        student, [](Student *asked) { return asked->teacherAddress(); }, QHostAddress());
    // These three are set before peerChanged is called below, which in a class drops a teacher
    // whose id is not m_teacherId. With the id still empty, the class's own teacher would get no
    // row.
    m_studentInClass = true;
    m_teacherId = teacher.id();
    m_teacherAddress = address;
    tellWindowWhoSends();
    // The teacher's own students are no targets of a program that sits in another's class.
    clearPeerList();
    if (!teacher.id().isEmpty())
        peerChanged(teacher, address);
    // Queued, so that the tree changes in a later turn of the event loop and not inside the
    // student's own emit.
    connect(student, SIGNAL(peerChanged(PeerData, QHostAddress)), this,
            SLOT(peerChanged(PeerData, QHostAddress)), Qt::QueuedConnection);
    connect(student, SIGNAL(peerRemoved(QString)), this, SLOT(peerRemoved(QString)), Qt::QueuedConnection);
}

void LocalExchange::studentLeftClass()
{
    auto *student = qobject_cast<Student *>(m_studentPeer.data());
    if (!student)
        return;
    connect(student, SIGNAL(joinedClass(QString)), this, SLOT(studentJoinedClass()), Qt::UniqueConnection);
    disconnect(student, SIGNAL(leftClass()), this, SLOT(studentLeftClass()));
    // A null slot disconnects the signal from whatever slot of this object it reaches.
    disconnect(student, SIGNAL(peerChanged(PeerData, QHostAddress)), this, nullptr);
    disconnect(student, SIGNAL(peerRemoved(QString)), this, nullptr);
    m_studentInClass = false;
    m_teacherId.clear();
    m_teacherAddress = QHostAddress();
    clearPeerList();
    tellWindowWhoSends();
}

void LocalExchange::clearPeerList()
{
    QTreeWidget *list = peerList();
    while (list->topLevelItemCount() > 0) {
        // Taking a row from the tree passes its ownership to the caller, hence the delete. Working
        // from the end keeps the remaining indexes unchanged.
        QTreeWidgetItem *row = list->takeTopLevelItem(list->topLevelItemCount() - 1);
        if (!row) {
            qDebug() << "FileExchange: warning issued removal of null peer item";
            // Without a row taken the count would stay the same and the loop would never end.
            break;
        }
        delete row;
    }
}

void LocalExchange::peerChanged(PeerData data, QHostAddress address)
{
    // A student's program hears every teacher on the network; only its own class's is a target,
    // and it is reached where the classroom connection to it goes, whatever a heartbeat says.
    if (m_studentInClass && data.type() == Tamsel::Teacher) {
        if (data.id() != m_teacherId)
            return;
        const QHostAddress connected = askTeacherAddress();
        // A null answer keeps the last known address, so a teacher whose connection cannot be
        // asked just now stays reachable and admitted.
        if (!connected.isNull())
            m_teacherAddress = connected;
        address = m_teacherAddress;
    }
    QTreeWidget *list = peerList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        // The id identifies a row; name and address may both change under it without a second row
        // appearing.
        if (row->data(0, PeerIdRole).toString() != data.id())
            continue;
        if (row->text(0) != data.name())
            row->setText(0, data.name());
        // A peer that comes back from another address is reached there.
        if (!address.isNull())
            row->setData(0, PeerAddressRole, address.toString());
        return;
    }
    // Constructing the item with the tree appends it and makes the tree its owner. A null address
    // is stored as empty text, and the row matches no host until a later announcement brings one.
    auto *row = new QTreeWidgetItem(list);
    row->setText(0, data.name());
    row->setData(0, PeerIdRole, data.id());
    row->setData(0, PeerAddressRole, address.toString());
}

void LocalExchange::peerRemoved(QString peerId)
{
    QTreeWidget *list = peerList();
    bool found = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, PeerIdRole).toString() == peerId) {
            delete list->takeTopLevelItem(i);
            found = true;
            break;
        }
    }
    if (!found)
        qDebug() << "FileExchange: warning issued removal of peer that's no longer on peer list";
    // Sent after the row is gone, and also for an id that had no row, so a listener must not
    // expect to find the peer in the tree.
    emit peerLeft(peerId);
}

void LocalExchange::peerRemoved(QStringList peerIds)
{
    for (const QString &id : qAsConst(peerIds))
        peerRemoved(id);
}

void LocalExchange::sendFileToLocalPeer(FilePeerInfo *filePeerInfo)
{
    if (!filePeerInfo)
        return;
    // The flag is only ever raised here; a record that already carries it keeps it.
    if (isTeacherSide())
        filePeerInfo->senderIsTeacher = true;
    // A file sent from the window's own page carries no name of a request: the class's name
    // for this computer goes instead.
    if (filePeerInfo->localName.isEmpty())
        filePeerInfo->localName = localName();
    // The order of the checks decides the path: useUdp wins over a job id, a tcpJobId of 0 or more
    // gets a connection of its own, and -1 goes to the one shared client.
    if (filePeerInfo->useUdp) {
        if (!m_udpManager)
            m_udpManager = new FileExchangeUDPManager(this);
        m_udpManager->setUp(filePeerInfo, true);
        m_udpManager->addClient(filePeerInfo);
        return;
    }
    if (filePeerInfo->tcpJobId >= 0) {
        groupClient(filePeerInfo->peerIp)->sendFile(filePeerInfo);
        return;
    }
    if (!m_tcpClient) {
        m_tcpClient = new ClientFileExchange(this, nullptr, QString());
        m_tcpClient->setObjectName(QStringLiteral("LocalClient"));
    }
    m_tcpClient->sendFile(filePeerInfo);
}

ClientFileExchange *LocalExchange::groupClient(const QString &address)
{
    // The open connection to the address when it is free, else any free one, else a new one.
    ClientFileExchange *spare = nullptr;
    for (ClientFileExchange *client : qAsConst(m_groupClients)) {
        // A handler without a record can read TS_IDLE while a job is still waiting for it, so the
        // pending job is asked about separately.
        if (!client->manager() || client->hasPendingJob() ||
            client->manager()->status() != MessageHandlerFileExchange::TS_IDLE)
            continue;
        const QAbstractSocket *socket = client->socket();
        if (socket && socket->state() == QAbstractSocket::ConnectedState &&
            sameHost(socket->peerAddress(), QHostAddress(address)))
            return client;
        // The search goes on after the first free client, since a later one may already be
        // connected to the address. With client 0 busy, 1 free and 2 free and connected there, 2
        // is returned; were 2 busy, it would be 1.
        if (!spare)
            spare = client;
    }
    if (spare)
        return spare;
    auto *client = new ClientFileExchange(this, nullptr, QString());
    // The size is read before the append, so numbering starts at 0. Clients stay in the list until
    // the destructor, and are reused once idle.
    client->setObjectName(QStringLiteral("GroupClient %1").arg(m_groupClients.size()));
    m_groupClients.append(client);
    return client;
}
