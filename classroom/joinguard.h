#pragma once

#include <QHash>
#include <QList>
#include <QString>

// When the teacher answers each join: attempts wait in a queue, and every answer, right or
// wrong, waits for the delay that the failures before it earned, so that guessing the class
// password by many attempts at once is no faster than one after the other.
// - An address answers one attempt at a time; after FreeFailures failures each next answer
//   waits FirstDelayMs, doubling up to LongestDelayMs.
// - Attempts from addresses that failed before, and every attempt once the class has seen
//   ClassAttackFailures failures, are answered one at a time for the whole class, ClassSpacingMs
//   apart; among them those with the fewest failures go first.
// - Failures are forgotten ForgetAfterMs after the last one; a success forgets none of them.
// Times are milliseconds on one steady clock, given by the caller.
class JoinGuard
{
public:
    static constexpr int FreeFailures = 3;
    static constexpr int FirstDelayMs = 1000;
    static constexpr int LongestDelayMs = 30000;
    static constexpr int ClassAttackFailures = 50;
    static constexpr int ClassSpacingMs = 5000;
    static constexpr qint64 ForgetAfterMs = 10 * 60 * 1000;
    // Attempts that may wait, from one address and in all; more are refused unanswered.
    static constexpr int MaximumWaitingPerAddress = 16;
    static constexpr int MaximumWaiting = 256;
    static constexpr int MaximumAddresses = 1024;

    struct Attempt
    {
        quint64 ticket = 0;
        QString address;
    };

    // Compares in a time that says nothing about where the texts differ.
    static bool passwordsMatch(const QString &given, const QString &expected);
    // The address whose failures count together: an IPv6 host may take any address of its /64.
    static QString addressKey(const QString &address);

    // Queues one attempt; its ticket, or 0 when the address or the class has too many waiting.
    quint64 enqueue(const QString &address, qint64 nowMs);
    // The attempt to answer now, taken from the queue (ticket 0 when none is due). Its outcome
    // must be recorded before the next is taken.
    Attempt takeDue(qint64 nowMs);
    void recordOutcome(const QString &address, bool failed, qint64 nowMs);
    // Takes a waiting attempt out unanswered (its connection ended): it holds no place any more.
    void cancel(quint64 ticket);
    // Time until the next answer is due; -1 when nothing waits.
    qint64 msUntilNext(qint64 nowMs) const;
    int waiting() const { return m_queue.size(); }
    // A new class: its failures start afresh, and nothing waits any more.
    void startClass();

    // The delay an address has earned before its next answer.
    int addressDelayMs(const QString &address, qint64 nowMs) const;
    int failures(const QString &address, qint64 nowMs) const;
    int classFailures(qint64 nowMs) const;
    int trackedAddresses() const { return m_addresses.size(); }

private:
    struct Address
    {
        int failures = 0;
        qint64 lastFailure = 0;
        qint64 readyAt = 0;
        int waiting = 0;
    };
    struct Waiting
    {
        quint64 ticket;
        QString address;
        qint64 arrival;
    };

    bool isSpaced(const QString &address, qint64 nowMs) const;
    qint64 dueAt(const Waiting &attempt, qint64 nowMs) const;
    // The first waiting attempt of each address, in queue order.
    QList<int> heads() const;
    // Keeps the table of addresses within its bound.
    void makeRoom();

    QHash<QString, Address> m_addresses;
    QList<Waiting> m_queue;
    int m_classFailures = 0;
    qint64 m_classLastFailure = 0;
    qint64 m_classReadyAt = 0;
    quint64 m_nextTicket = 1;
};
