#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// One entry of a flipchart, or one file an object refers to, while the flipchart is imported.
class FlipchartVertex
{
public:
    // Tag to record position; equal tags keep the order in which they were added. A negative
    // position marks a record whose position the object stream stores negated.
    using Segments = std::multimap<qint32, qint64>;

    FlipchartVertex(const QString &name, qint16 kind, bool dummy);

    QString suffix() const { return m_suffix; }
    QString mediaSuffixes() const { return m_mediaSuffixes; }
    void addMediaSuffix(const QString &suffix);
    QStringList mediaSuffixList() const;

    qint16 kind() const { return m_kind; }
    void setKind(qint16 kind) { m_kind = kind; }
    bool isDummy() const { return m_dummy; }
    quint32 id() const { return m_id; }
    void setId(quint32 id) { m_id = id; }

    const Segments &segments() const { return m_segments; }
    void addSegment(qint32 tag, qint64 position) { m_segments.emplace(tag, position); }
    void clearSegments() { m_segments.clear(); }
    // The position of the first segment of the tag in the order added; none when the tag is absent.
    std::optional<qint64> firstSegment(qint32 tag) const;

    qint32 order() const { return m_order; }
    void setOrder(qint32 order) { m_order = order; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    qint32 layer() const { return m_layer; }
    void setLayer(qint32 layer) { m_layer = layer; }

    // The id it is stored under, ".", its suffix and its kind in brackets, as both dumps write it.
    QString label(quint32 storedId) const;

private:
    QString m_suffix;
    QString m_mediaSuffixes;
    qint16 m_kind = 0;
    bool m_dummy = false;
    quint32 m_id = 0;
    Segments m_segments;
    qint32 m_order = 0;
    bool m_flag = false;
    qint32 m_layer = 0;
};
