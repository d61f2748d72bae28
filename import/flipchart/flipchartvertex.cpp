/*
 * Takes an entry's id and suffix from its name, gathers media suffixes in one comma-separated
 * string that is split on demand, and finds record positions by tag.
 */
#include "import/flipchart/flipchartvertex.h"

FlipchartVertex::FlipchartVertex(const QString &name, qint16 kind, bool dummy)
    : m_suffix(name), m_kind(kind > 0 ? kind : 0), m_dummy(dummy)
{
    const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // "7.a.xml" gives id 7 and suffix "xml"; a name with a single part stays whole as the suffix
    // and keeps id 0.
    if (parts.size() >= 2) {
        m_suffix = parts.last();
        m_id = parts.first().toUInt(nullptr, 10);
    }
}

void FlipchartVertex::addMediaSuffix(const QString &suffix)
{
    if (m_dummy) {
        m_mediaSuffixes += suffix;
        return;
    }
    QString bare = suffix;
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    // The comma comes first, so ".png" then "jpg" give ",png,jpg"; mediaSuffixList() drops the
    // empty first part.
    m_mediaSuffixes += QLatin1Char(',') + bare;
}

QStringList FlipchartVertex::mediaSuffixList() const
{
    return m_mediaSuffixes.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

std::optional<qint64> FlipchartVertex::firstSegment(qint32 tag) const
{
    const auto found = m_segments.lower_bound(tag);
    if (found == m_segments.end() || found->first != tag)
        return std::nullopt;
    return found->second;
}

QString FlipchartVertex::label(quint32 storedId) const
{
    return QString::number(storedId) + QLatin1Char('.') + m_suffix + QLatin1Char('(') +
           QString::number(m_kind) + QLatin1Char(')');
}
