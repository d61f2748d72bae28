/*
 * Counts refused inputs and writes one line for many, giving the number since the line before.
 */
#include "classroom/logthrottle.h"

#include <QDebug>

LogThrottle::LogThrottle(const QString &prefix, const QString &text) : m_prefix(prefix), m_text(text)
{
    m_clock.start();
}

bool LogThrottle::note(const QString &origin)
{
    return note(origin, m_clock.elapsed());
}

bool LogThrottle::note(const QString &origin, qint64 nowMs)
{
    ++m_total;
    ++m_waiting;
    // A negative m_lastLine means nothing was logged yet, so the first input passes at any clock
    // value.
    if (m_lastLine >= 0 && nowMs - m_lastLine < IntervalMs)
        return false;
    qDebug().noquote() << QStringLiteral("%1: refused %2 %3, the last from %4")
                              .arg(m_prefix)
                              .arg(m_waiting)
                              .arg(m_text, origin);
    m_lastLine = nowMs;
    m_waiting = 0;
    return true;
}
