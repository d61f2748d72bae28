/*
 * Keeps join attempts in one queue and works out when each may be answered, from failures counted
 * per address and for the whole class. An attempt enters through enqueue and leaves through
 * takeDue once its due time has come, or through cancel. recordOutcome then moves the ready times,
 * which shifts the attempts still waiting. An address's waiting count must match its entries in
 * the queue, so the two change together.
 */
#include "classroom/joinguard.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QSet>

bool JoinGuard::passwordsMatch(const QString &given, const QString &expected)
{
    // Digests of equal length, compared in full: the time says nothing about where they differ.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    // A differing byte sets bits that no later byte can clear, so this stays 0 only when all bytes
    // match.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QString JoinGuard::addressKey(const QString &address)
{
    const QHostAddress parsed(address);
    if (parsed.protocol() != QAbstractSocket::IPv6Protocol)
        return address;
    // IPv4 addresses written in IPv6 form share their first 8 bytes; cut to a /64 they would all
    // count as one address.
    bool isIpv4 = false;
    parsed.toIPv4Address(&isIpv4);
    if (isIpv4)
        return address;
    const Q_IPV6ADDR bytes = parsed.toIPv6Address();
    // The result does not parse as an address, so a key passed through addressKey again comes back
    // unchanged. takeDue and recordOutcome rely on this.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes.c), 8).toHex()) +
           QStringLiteral("::/64");
}

int JoinGuard::failures(const QString &address, qint64 nowMs) const
{
    const auto it = m_addresses.constFind(addressKey(address));
    if (it == m_addresses.constEnd() || nowMs - it->lastFailure > ForgetAfterMs)
        return 0;
    return it->failures;
}

int JoinGuard::classFailures(qint64 nowMs) const
{
    return nowMs - m_classLastFailure > ForgetAfterMs ? 0 : m_classFailures;
}

int JoinGuard::addressDelayMs(const QString &address, qint64 nowMs) const
{
    const int count = failures(address, nowMs);
    if (count < FreeFailures)
        return 0;
    // With 3 failures the delay is 1000 ms, with 4 it is 2000, with 7 it is 16000; 8 would give
    // 32000 and is cut to 30000. Limiting the shift to 5 keeps large counts from overflowing.
    return qMin(FirstDelayMs << qMin(count - FreeFailures, 5), LongestDelayMs);
}

bool JoinGuard::isSpaced(const QString &address, qint64 nowMs) const
{
    return failures(address, nowMs) > 0 || classFailures(nowMs) >= ClassAttackFailures;
}

quint64 JoinGuard::enqueue(const QString &address, qint64 nowMs)
{
    // value() adds no entry, so a refused attempt leaves the table as it was.
    const QString key = addressKey(address);
    if (m_queue.size() >= MaximumWaiting || m_addresses.value(key).waiting >= MaximumWaitingPerAddress)
        return 0;
    if (!m_addresses.contains(key))
        makeRoom();
    ++m_addresses[key].waiting;
    m_queue.append(Waiting{m_nextTicket, key, nowMs});
    return m_nextTicket++;
}

qint64 JoinGuard::dueAt(const Waiting &attempt, qint64 nowMs) const
{
    // Example: arrival 1000, address ready at 4000, class ready at 6000 gives 6000 for a spaced
    // attempt and 4000 for any other.
    qint64 due = qMax(attempt.arrival, m_addresses.value(attempt.address).readyAt);
    if (isSpaced(attempt.address, nowMs))
        due = qMax(due, m_classReadyAt);
    return due;
}

QList<int> JoinGuard::heads() const
{
    QList<int> first;
    QSet<QString> seen;
    for (int i = 0; i < m_queue.size(); ++i) {
        if (seen.contains(m_queue.at(i).address))
            continue;
        seen.insert(m_queue.at(i).address);
        first.append(i);
    }
    return first;
}

JoinGuard::Attempt JoinGuard::takeDue(qint64 nowMs)
{
    int chosen = -1;
    for (const int index : heads()) {
        const Waiting &attempt = m_queue.at(index);
        if (dueAt(attempt, nowMs) > nowMs)
            continue;
        // Queue order breaks ties: the indexes come in it.
        if (chosen < 0 || failures(attempt.address, nowMs) < failures(m_queue.at(chosen).address, nowMs))
            chosen = index;
    }
    if (chosen < 0)
        return Attempt();
    const Waiting attempt = m_queue.takeAt(chosen);
    --m_addresses[attempt.address].waiting;
    // Whatever the outcome, a spaced answer takes the class's turn.
    if (isSpaced(attempt.address, nowMs))
        m_classReadyAt = nowMs + ClassSpacingMs;
    return Attempt{attempt.ticket, attempt.address};
}

void JoinGuard::recordOutcome(const QString &address, bool failed, qint64 nowMs)
{
    const QString key = addressKey(address);
    if (!m_addresses.contains(key))
        makeRoom();
    Address &entry = m_addresses[key];
    if (failed) {
        // Old failures are dropped before the new one is added, so after a long pause the count
        // restarts at 1.
        if (nowMs - entry.lastFailure > ForgetAfterMs)
            entry.failures = 0;
        ++entry.failures;
        entry.lastFailure = nowMs;
        if (nowMs - m_classLastFailure > ForgetAfterMs)
            m_classFailures = 0;
        ++m_classFailures;
        m_classLastFailure = nowMs;
        // The class's next spaced answer waits its turn from this one.
        m_classReadyAt = qMax(m_classReadyAt, nowMs + ClassSpacingMs);
    }
    // Computed after the count has changed, so a third failure already earns its delay.
    entry.readyAt = nowMs + addressDelayMs(key, nowMs);
}

void JoinGuard::cancel(quint64 ticket)
{
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).ticket != ticket)
            continue;
        --m_addresses[m_queue.at(i).address].waiting;
        m_queue.removeAt(i);
        return;
    }
}

qint64 JoinGuard::msUntilNext(qint64 nowMs) const
{
    // 0 means an attempt is due now, which differs from -1 for an empty queue.
    qint64 soonest = -1;
    for (const int index : heads()) {
        const qint64 left = qMax<qint64>(0, dueAt(m_queue.at(index), nowMs) - nowMs);
        if (soonest < 0 || left < soonest)
            soonest = left;
    }
    return soonest;
}

// Addresses keep their failures and ready times. Tickets run on, so an old one cannot cancel a new
// attempt.
void JoinGuard::startClass()
{
    m_queue.clear();
    m_classFailures = 0;
    m_classReadyAt = 0;
    for (Address &entry : m_addresses)
        entry.waiting = 0;
}

void JoinGuard::makeRoom()
{
    if (m_addresses.size() < MaximumAddresses)
        return;
    // The address whose last failure lies furthest back goes; the class's count, which spaces
    // every answer once it is high, stays.
    auto oldest = m_addresses.end();
    for (auto it = m_addresses.begin(); it != m_addresses.end(); ++it) {
        // An address with waiting attempts must keep its entry. At most 256 attempts wait, so a
        // table of 1024 has an idle one.
        if (it->waiting == 0 && (oldest == m_addresses.end() || it->lastFailure < oldest->lastFailure))
            oldest = it;
    }
    if (oldest != m_addresses.end())
        m_addresses.erase(oldest);
}
