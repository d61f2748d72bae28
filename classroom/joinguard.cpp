#include "classroom/joinguard.h"

#include <QByteArray>
#include <QCryptographicHash>

bool JoinGuard::passwordsMatch(const QString &given, const QString &expected)
{
    // Digests of equal length, compared in full: the time says nothing about where they differ.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

int JoinGuard::answerDelayMs(const QString &address, const QDateTime &now) const
{
    const auto it = m_failures.constFind(address);
    if (it == m_failures.constEnd() || it->last.msecsTo(now) > ForgetAfterMs || it->count < FreeFailures)
        return 0;
    const int doublings = qMin(it->count - FreeFailures, 5);
    return qMin(FirstDelayMs << doublings, LongestDelayMs);
}

void JoinGuard::recordFailure(const QString &address, const QDateTime &now)
{
    if (!m_failures.contains(address) && m_failures.size() >= MaximumAddresses) {
        // Keep the table bounded: the addresses that stopped failing longest ago go first.
        for (auto it = m_failures.begin(); it != m_failures.end();) {
            if (it->last.msecsTo(now) > ForgetAfterMs)
                it = m_failures.erase(it);
            else
                ++it;
        }
        if (m_failures.size() >= MaximumAddresses)
            m_failures.erase(m_failures.begin());
    }
    Failures &failures = m_failures[address];
    if (failures.last.isValid() && failures.last.msecsTo(now) > ForgetAfterMs)
        failures.count = 0;
    ++failures.count;
    failures.last = now;
}

void JoinGuard::recordSuccess(const QString &address)
{
    m_failures.remove(address);
}
