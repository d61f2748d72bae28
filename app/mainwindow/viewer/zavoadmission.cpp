/*
 * Admits, queues or refuses controllers by address, and asks the teacher about one unknown address
 * at a time. admit() files a waiting connection under its address, askNext() opens the question,
 * and answered() applies the answer to the connections waiting there. m_order and m_waiting hold
 * the same addresses, while m_asked blocks a second question until the first is answered. A yes is
 * saved in the settings; a no is kept in m_refused only. Connections are held by QPointer and not
 * owned, so one may be destroyed while it waits.
 */
#include "app/mainwindow/viewer/zavoadmission.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

ZavoAdmission::ZavoAdmission(QObject *parent) : QObject(parent) {}

bool ZavoAdmission::isAllowedPeer(const QHostAddress &peer, const QStringList &allowed)
{
    // An IPv4 peer can arrive in the IPv6 form ::ffff:a.b.c.d. It is reduced to a.b.c.d, since
    // isInSubnet() finds no match between an IPv6 address and an IPv4 subnet.
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    const QHostAddress address = isV4 ? QHostAddress(v4) : peer;
    if (allowed.isEmpty())
        return address.isLoopback();
    for (const QString &entry : allowed) {
        const QString text = entry.trimmed();
        if (text.contains(QLatin1Char('/'))) {
            const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(text);
            // A subnet that cannot be parsed yields a null address and admits nobody.
            if (!subnet.first.isNull() && address.isInSubnet(subnet))
                return true;
        } else if (!text.isEmpty() &&
                   QHostAddress(text).isEqual(address, QHostAddress::ConvertV4MappedToIPv4)) {
            return true;
        }
    }
    return false;
}

QString ZavoAdmission::addressText(const QHostAddress &peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

bool ZavoAdmission::isAllowedOrigin(const QString &origin, const QStringList &allowed)
{
    if (origin.isEmpty())
        return true;
    const auto bare = [](QString text) {
        text = text.trimmed();
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return text;
    };
    const QString wanted = bare(origin);
    for (const QString &entry : allowed) {
        // Blank entries are skipped, or one would equal an origin made of slashes alone, which
        // bare() also reduces to nothing.
        if (!entry.trimmed().isEmpty() && bare(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int ZavoAdmission::waitingCount() const
{
    int count = 0;
    for (const QList<QPointer<QObject>> &list : m_waiting)
        count += list.size();
    return count;
}

ZavoAdmission::Verdict ZavoAdmission::admit(QObject *connection, const QHostAddress &peer)
{
    Settings *settings = Settings::instance();
    if (isAllowedPeer(peer, settings->zavoViewerAllowedHosts()))
        return Admitted;
    const QString address = addressText(peer);
    if (m_refused.contains(address)) {
        qDebug() << "ZavoNetwork: refused a controller the teacher did not allow:" << address;
        return Refused;
    }
    // The limit counts connections, not addresses: with four waiting, a fifth is refused even from
    // an address already asked about. That refusal is not remembered, so the controller may try
    // again later.
    if (waitingCount() >= MaxWaiting) {
        qDebug() << "ZavoNetwork: refused a controller, too many wait for the teacher:" << address;
        return Refused;
    }
    qDebug() << "ZavoNetwork: a new controller waits for the teacher's answer:" << address;
    // An address already waiting keeps its place, and the new connection shares its question and
    // answer.
    if (!m_waiting.contains(address))
        m_order.append(address);
    m_waiting[address].append(connection);
    // Asked on a later turn: whoever admits the connection sets it up first.
    QTimer::singleShot(0, this, &ZavoAdmission::askNext);
    return Waiting;
}

bool ZavoAdmission::isWaiting(QObject *connection) const
{
    for (const QList<QPointer<QObject>> &list : m_waiting) {
        if (list.contains(connection))
            return true;
    }
    return false;
}

void ZavoAdmission::forget(QObject *connection)
{
    // The address stays behind with an empty list; askNext() removes it when its turn comes.
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        it->removeAll(connection);
}

void ZavoAdmission::askNext()
{
    if (!m_asked.isEmpty())
        return;
    while (!m_order.isEmpty()) {
        const QString address = m_order.first();
        QList<QPointer<QObject>> &list = m_waiting[address];
        list.removeAll(QPointer<QObject>());
        if (!list.isEmpty())
            break;
        // Every connection of that address has gone meanwhile: nothing to ask.
        m_waiting.remove(address);
        m_order.removeFirst();
    }
    if (m_order.isEmpty())
        return;
    m_asked = m_order.first();
    UserMessage::ask(QCoreApplication::translate("ZavoAdmission",
                                                 "A display controller at %1 asks to drive this board "
                                                 "(show lessons and turn their pages).\nAllow it, now "
                                                 "and from now on?")
                         .arg(m_asked),
                     this, SLOT(answered(bool)));
}

void ZavoAdmission::answered(bool allowed)
{
    const QString address = m_asked;
    // Must be cleared, or askNext() would return at once and no further address would be asked
    // about.
    m_asked.clear();
    m_order.removeAll(address);
    const QList<QPointer<QObject>> connections = m_waiting.take(address);
    if (allowed) {
        Settings *settings = Settings::instance();
        QStringList list = settings->zavoViewerAllowedHosts();
        // This computer was served without a list: it stays served once a list exists.
        if (list.isEmpty())
            list << QStringLiteral("127.0.0.1") << QStringLiteral("::1");
        list << address;
        settings->setZavoViewerAllowedHosts(list);
        settings->writeSettings();
        qDebug() << "ZavoNetwork: the teacher allowed the controller:" << address;
    } else {
        m_refused.insert(address);
        qDebug() << "ZavoNetwork: the teacher refused the controller:" << address;
    }
    // The list was taken out of m_waiting above, so a slot that calls forget() or admit() cannot
    // disturb this loop. A connection destroyed by an earlier slot shows up as null and is passed
    // over.
    for (const QPointer<QObject> &connection : connections) {
        if (!connection)
            continue;
        if (allowed)
            emit admitted(connection);
        else
            emit refused(connection);
    }
    QTimer::singleShot(0, this, &ZavoAdmission::askNext);
}
