#pragma once

#include "objects/mindmap/mindmapnodedata.h"

#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QStringList>

class BPage;
class BPath;
class MindMap;
class MindMapManager;

namespace MindMapFixture {

// One node of a tree as the hand-drawn mind map hands it over: its id, its parent's ("" for the
// root), its angle from the parent and its title. The root comes first; children in the order
// they are given.
struct Node
{
    QString id;
    QString parent;
    double angle;
    QString title;
};

// The records of the nodes, styled as the hand-drawn mind map styles them, in a font every
// machine has.
MindMapTree treeOf(const QList<Node> &nodes);
// A new map of the tree laid out around the centre, on the current page, as one undo step.
MindMap *buildMap(const QString &id, const QPointF &centre, const QList<Node> &nodes);

// The line's first and last point on the page.
QPointF lineStart(const BPath *line);
QPointF lineEnd(const BPath *line);

// The mind maps of the page as text, one line per node and per connection line, sorted: what
// every node records and where it stands, and where every line runs and whether it shows.
QStringList describe(BPage *page, MindMapManager *manager);

} // namespace MindMapFixture

Q_DECLARE_METATYPE(MindMapFixture::Node)
