#pragma once

#include "recognition/charts/annoscriptrecognizer.h"

#include <QList>
#include <QMap>
#include <QRectF>

#include <memory>

struct MindMapTree;

// One node drawn by hand.
struct MindMapNodeInfo
{
    QString id;
    BObject *parent = nullptr; // the parent node's stroke, null for a root
    QList<BObject *> children; // the child nodes' strokes, in the order they were connected
    double angle = 0;          // degrees, as QLineF::angle gives it, from the parent's centre
    GuardedStrokes descriptionStrokes;
    QString text;
    QRectF rect;
};

// The hand-drawn mind map: closed shapes are nodes, a stroke from a node into another connects
// parent and child (and becomes an arrow), and strokes over a node are its title. Each tree of
// connected nodes becomes one mind map, laid out around where its root was drawn.
class AnnoscriptMindMap : public AnnoscriptRecognizer
{
    Q_OBJECT
public:
    explicit AnnoscriptMindMap(QObject *parent = nullptr);

    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    bool addDescription(BObject *stroke, const QPainterPath &path) override;
    bool connectNodes(BObject *stroke, const QPainterPath &path);
    BObject *nodeAt(const QPointF &point) const;
    void buildChart() override;
    void clear() override;

    QList<BPath *> nodeStrokes() const;
    std::shared_ptr<MindMapNodeInfo> node(BObject *stroke) const { return m_nodeByStroke.value(stroke); }

private:
    static QPointF centreOf(const BObject *stroke);
    void turnIntoArrow(BPath *stroke);
    MindMapTree treeOf(const std::shared_ptr<MindMapNodeInfo> &root) const;

    GuardedStrokes m_connectionStrokes;
    GuardedStrokes m_nodeStrokes;
    QMap<BObject *, std::shared_ptr<MindMapNodeInfo>> m_nodeByStroke;
    QMap<QString, std::shared_ptr<MindMapNodeInfo>> m_nodeById;
};
