#pragma once

#include "import/flipchart/flipchartvertex.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include <map>
#include <set>

using FlipchartVertexPtr = QSharedPointer<FlipchartVertex>;

// The entries of one flipchart and the files its objects refer to, linked by directed edges: page
// index to pages, page container to its objects, object to resource, resource to media file.
// Entries named as a number, a dot and a suffix keep their number as id; every other name gets a
// dummy id counted up from 0xCCCCCCCC.
class FlipchartGraph
{
public:
    struct EdgeNode
    {
        std::set<quint32> in;
        std::set<quint32> out;
    };

    static constexpr quint32 FirstDummyId = 0xCCCCCCCCu;
    static constexpr quint32 PageIndexId = 101;

    // A negative kind means the caller does not know the entry's kind: the name then always goes
    // through the dummy names. Null when the name has no part between dots.
    FlipchartVertexPtr findOrCreateVertex(const QString &name, qint16 kind, quint32 *id = nullptr);
    void setVertex(quint32 id, const FlipchartVertexPtr &vertex) { m_vertices.insert(id, vertex); }
    FlipchartVertexPtr vertex(quint32 id) const { return m_vertices.value(id); }
    const QMap<quint32, FlipchartVertexPtr> &vertices() const { return m_vertices; }

    void addEdgeById(quint32 from, quint32 to);
    // False when either name gives no vertex; vertices made on the way stay.
    bool addEdge(const QString &from, const QString &to, qint16 fromKind, qint16 toKind, bool fromKindInUse,
                 bool toKindInUse, quint32 *fromId = nullptr, quint32 *toId = nullptr);
    // The ids the id has an edge to; null when the id never took part in an edge.
    const std::set<quint32> *children(quint32 id) const;
    const std::map<quint32, EdgeNode> &edges() const { return m_edges; }
    int edgeCount() const { return m_edgeCount; }

    // The page containers in the order of the page index; of two with the same position only the
    // lower id is kept.
    void pages(QList<quint32> &list) const;
    // After reading: links each dummy vertex to the first vertex with media suffixes that points at it.
    void linkDummies();

    static bool isMediaFile(const QString &fileName, QString *suffix);

    // Diagnostic dumps: the graph in Graphviz form and every vertex's record positions. A file that
    // cannot be opened is not written.
    void writeDot(const QString &path) const;
    void writeSegments(const QString &path) const;

private:
    QMap<quint32, FlipchartVertexPtr> m_vertices;
    std::map<quint32, EdgeNode> m_edges;
    QMap<QString, quint32> m_names;
    quint32 m_nextDummyId = FirstDummyId;
    int m_edgeCount = 0;
};

// The page objects that the element tree orders by layer and stacking order: lines, shapes,
// images and texts.
bool isLayeredKind(int kind);
