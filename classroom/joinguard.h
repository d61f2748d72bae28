#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// What the teacher side needs to admit joins safely: a password comparison that takes as long
// whatever the guess, and a growing delay for an address that keeps failing.
class JoinGuard
{
public:
    // Failures an address may make before its answers are delayed.
    static constexpr int FreeFailures = 3;
    static constexpr int FirstDelayMs = 1000;
    static constexpr int LongestDelayMs = 30000;
    // An address that fails no more for this long starts afresh.
    static constexpr int ForgetAfterMs = 10 * 60 * 1000;
    static constexpr int MaximumAddresses = 1024;

    static bool passwordsMatch(const QString &given, const QString &expected);

    // How long to wait before answering the next join from the address.
    int answerDelayMs(const QString &address, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    void recordFailure(const QString &address, const QDateTime &now = QDateTime::currentDateTimeUtc());
    void recordSuccess(const QString &address);
    int trackedAddresses() const { return m_failures.size(); }

private:
    struct Failures
    {
        int count = 0;
        QDateTime last;
    };
    QHash<QString, Failures> m_failures;
};
