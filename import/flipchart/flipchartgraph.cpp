/*
 * Maps entry names to ids and keeps the edges between those ids in both directions. Names enter
 * through findOrCreateVertex, which addEdge calls for both ends before addEdgeById records the
 * link. Once the streams are read, pages derives the page order from the edges and the vertices'
 * order values, and linkDummies adds edges that depend on the media suffixes gathered by then.
 */
#include "import/flipchart/flipchartgraph.h"

FlipchartVertexPtr FlipchartGraph::findOrCreateVertex(const QString &name, qint16 kind, quint32 *id)
{
    const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // Comes before the number is considered: a name once given a dummy keeps it, even when a later
    // call knows the kind.
    const auto named = m_names.constFind(name);
    if (named != m_names.constEnd()) {
        if (id)
            *id = named.value();
        return m_vertices.value(named.value());
    }
    // Everything but the last part: "57.ir" gives "57", "a.1.png" gives "a.1", and "57" alone
    // stays "57".
    QString base = parts.first();
    for (int i = 1; i < parts.size() - 1; ++i)
        base += QLatin1Char('.') + parts.at(i);
    bool number = false;
    const quint32 n = base.toUInt(&number, 10);
    if (id)
        *id = number ? n : 0;
    // Only the number is the key, so "57.ir" and "57.png" share vertex 57. A vertex found here
    // keeps its kind; the one passed is ignored. A number too large for 32 bits fails the
    // conversion and gets a dummy.
    if (number && kind >= 0) {
        FlipchartVertexPtr found = m_vertices.value(n);
        if (!found) {
            found = FlipchartVertexPtr::create(name, kind, false);
            m_vertices.insert(n, found);
        }
        return found;
    }
    const quint32 dummyId = m_nextDummyId++;
    auto dummy = FlipchartVertexPtr::create(name, kind, true);
    dummy->setId(dummyId);
    m_vertices.insert(dummyId, dummy);
    m_names.insert(name, dummyId);
    if (id)
        *id = dummyId;
    return dummy;
}

void FlipchartGraph::addEdgeById(quint32 from, quint32 to)
{
    // The set refuses a repeated edge, so the count is of distinct ones. Both ends get a node, so
    // children gives an empty set, not null, for an id that is only pointed at.
    if (m_edges[from].out.insert(to).second)
        ++m_edgeCount;
    m_edges[to].in.insert(from);
}

bool FlipchartGraph::addEdge(const QString &from, const QString &to, qint16 fromKind, qint16 toKind,
                             bool fromKindInUse, bool toKindInUse, quint32 *fromId, quint32 *toId)
{
    quint32 a = 0;
    quint32 b = 0;
    const FlipchartVertexPtr first = findOrCreateVertex(from, fromKindInUse ? fromKind : qint16(-1), &a);
    const FlipchartVertexPtr second = findOrCreateVertex(to, toKindInUse ? toKind : qint16(-1), &b);
    if (fromId)
        *fromId = a;
    if (toId)
        *toId = b;
    if (!first || !second)
        return false;
    addEdgeById(a, b);
    return true;
}

const std::set<quint32> *FlipchartGraph::children(quint32 id) const
{
    const auto node = m_edges.find(id);
    return node == m_edges.end() ? nullptr : &node->second.out;
}

void FlipchartGraph::pages(QList<quint32> &list) const
{
    list.clear();
    const std::set<quint32> *index = children(PageIndexId);
    if (!index)
        return;
    std::map<qint32, quint32> byOrder;
    // The set runs in ascending id and emplace keeps the first: of pages 12 and 15, both of order
    // 3, only 12 is listed.
    for (quint32 id : *index) {
        if (const FlipchartVertexPtr page = vertex(id))
            byOrder.emplace(page->order(), id); // an earlier entry of the same order stays
    }
    for (const auto &entry : byOrder)
        list.append(entry.second);
}

void FlipchartGraph::linkDummies()
{
    for (auto it = m_vertices.constBegin(); it != m_vertices.constEnd(); ++it) {
        if (!it.value()->isDummy())
            continue;
        const auto node = m_edges.find(it.key());
        if (node == m_edges.end())
            continue;
        // Parents come in ascending id: with 57 and 60 pointing here and only 60 having a suffix,
        // the edge goes to 60. The new edge may change the sets being walked, so the loop has to
        // end right after it.
        for (quint32 parent : node->second.in) {
            const FlipchartVertexPtr candidate = vertex(parent);
            if (candidate && !candidate->mediaSuffixList().isEmpty()) {
                addEdgeById(it.key(), parent);
                break;
            }
        }
    }
}

bool FlipchartGraph::isMediaFile(const QString &fileName, QString *suffix)
{
    const QStringList parts = fileName.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        if (suffix)
            suffix->clear();
        return false;
    }
    static const QStringList media = {QStringLiteral("mp3"),  QStringLiteral("ogg"), QStringLiteral("wmv"),
                                      QStringLiteral("avi"),  QStringLiteral("mpg"), QStringLiteral("mp4"),
                                      QStringLiteral("tif"),  QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("bmp"),
                                      QStringLiteral("html")};
    const QString last = parts.last().toLower();
    // Filled in even when the answer is false: "a.TXT" gives "txt". A name without a dot is its
    // own last part, so "png" counts as media.
    if (suffix)
        *suffix = last;
    return media.contains(last);
}

bool isLayeredKind(int kind)
{
    return kind == 3 || kind == 7 || kind == 9 || kind == 11;
}
