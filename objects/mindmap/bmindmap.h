#pragma once

#include "board/mindmaphook.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "objects/mindmap/mindmapnodedata.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

// One node of a mind map: a filled rounded rectangle with its title centred in it. The record
// carries everything the node is; the lines to its children belong to its MindMap. The item is
// placed by its transform (a translation), never by its position.
class BMindMap : public QObject, public BObject, public QGraphicsItem, public MindMapNodeFace
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // QObject and QGraphicsItem have parents of their own; the page object's parent is meant.
    using BObject::parentObject;

    // The smallest node, whatever its title.
    static constexpr double MinimumWidth = 130.0;
    static constexpr double MinimumHeight = 70.0;

    explicit BMindMap(const QString &id);
    // A copy owns a copy of the record under its own id, as a node of its own (no parent, no
    // children), in no mind map.
    BMindMap(const BMindMap &other);
    ~BMindMap() override;

    // Null until setNodeData or setProperties gives one.
    MindMapNodeData *nodeData() const { return m_record.data(); }
    MindMapNodeRecord nodeRecord() const { return m_record; }
    void setNodeData(const MindMapNodeRecord &record);

    QSizeF size() const { return m_size; }
    // From the title in the record's font, never below 130 x 70.
    void updateSize();

    QString mindMapId() const override { return m_mindMapId; }
    void setMindMapId(const QString &id) { m_mindMapId = id; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

    // The record's colours and width and the object's pen and brush, together.
    void setFillColor(const QColor &color) override;
    // The fill's alpha, 0 to 255.
    void setFillOpacity(double alpha) override;
    void setStrokeColor(const QColor &color) override;
    void setStrokeWidth(int width) override;

    // MindMapNodeFace: the board emits the signals through these.
    void notifyMoved() override;
    void notifyRemoved() override;
    void notifyTapped() override;
    void notifySelectAll(Selection *frame) override;

    // BObject
    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void penChanged(const QPen &oldPen) override;
    void setProperties(const BProperties &map) override;

    // QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void itemMoved();
    void itemRemoved(QString itemId, QString parentId, QStringList childrens);
    void doubleClicked();
    void selectAllNodes(QPointer<Selection> selection);

private:
    void readRecordKeys(const BProperties &map);

    MindMapNodeRecord m_record;
    QSizeF m_size{-1, -1};
    QString m_mindMapId;
    bool m_expanded = true;
};
