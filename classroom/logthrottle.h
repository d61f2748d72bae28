#pragma once

#include <QElapsedTimer>
#include <QString>

// One log line for many refused inputs of one kind: the first is told at once, the rest are
// counted and told at most once per interval, so that a flood of them cannot flood the log.
class LogThrottle
{
public:
    static constexpr qint64 IntervalMs = 60 * 1000;

    // The text names the kind of input ("datagrams that are not heartbeats"); it is logged as
    // "<prefix>: refused <count> <text>, the last from <origin>".
    LogThrottle(const QString &prefix, const QString &text);

    // Counts one refused input; true when a line was written for it.
    bool note(const QString &origin);
    // The same with the time given, for tests: milliseconds on any steady clock.
    bool note(const QString &origin, qint64 nowMs);
    // Inputs refused in all.
    qint64 total() const { return m_total; }

private:
    QString m_prefix;
    QString m_text;
    QElapsedTimer m_clock;
    qint64 m_lastLine = -1;
    qint64 m_waiting = 0;
    qint64 m_total = 0;
};
