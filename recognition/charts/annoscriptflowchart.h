#pragma once

#include "recognition/charts/annoscriptrecognizer.h"
#include "recognition/shapes/flowshapesrecognizer.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <memory>

class BText;
struct FlowConnectorRecord;

// One flow symbol drawn by hand.
struct FlowShapeRecord
{
    QPointer<BPath> stroke;
    QPainterPath path;
    int shapeClass = -1; // a flow class from the process box (2) on
    // The lines attached to it, in attachment order.
    QList<std::weak_ptr<FlowConnectorRecord>> connectors;
};

// One line drawn by hand; its ends wait for shapes while they are free.
struct FlowConnectorRecord
{
    QPointer<BPath> stroke;
    QPainterPath path;
    int shapeClass = -1; // 0 or 1
    QRectF beginSquare;  // 10 x 10 about each end
    QRectF endSquare;
    std::shared_ptr<FlowShapeRecord> beginShape;
    std::shared_ptr<FlowShapeRecord> endShape;
};

// The hand-drawn flow chart: strokes become flow symbols sized to the drawing and straight lines
// between them. The objects made stay linked through properties ("connectedLines",
// "beginEndpointShape", "endEndpointShape", "noteObject"); the recogniser keeps the lines and notes
// on their shapes when these are moved, resized or deleted. A link reads null once what it names
// has gone, by undo or otherwise.
class AnnoscriptFlowChart : public AnnoscriptRecognizer
{
    Q_OBJECT
public:
    // Each end of a line catches a shape within this square; shapes keep this far apart.
    static constexpr double EndSquare = 10;
    static constexpr double ShapeMargin = 10;

    explicit AnnoscriptFlowChart(QObject *parent = nullptr);

    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    void buildChart() override;
    void clear() override;
    // The note of a shape object, made at the first request.
    BText *noteForShape(BObject *shape);

    QList<std::shared_ptr<FlowShapeRecord>> findShapes(const QRectF &rect) const;
    // The route between two grown shape rectangles: from the middle of the side facing the other.
    static QLineF connectorRoute(const QRectF &from, const QRectF &to);
    BPath *makeConnectorLine(const QRectF &from, const QRectF &to);

    // The links between the objects made.
    static QList<BPath *> connectedLines(const QObject *shape);
    static QObject *lineEnd(const QObject *line, bool begin);
    static BText *noteOf(const QObject *shape);

public slots:
    void onShapeMoved(QPointF positionDelta);
    void onShapeResized();
    void onObjectsDeleted(BObjectList objects);

private:
    bool addConnector(BPath *stroke, const QPainterPath &path, int shapeClass, const QRectF &box);
    bool addShape(BPath *stroke, const QPainterPath &path, int shapeClass, const QRectF &box);
    static QRectF grown(const QRectF &rect);
    static void attachLine(QObject *shape, BPath *line);
    void reroute(BPath *line);
    static void placeNote(BText *note, const QRectF &shapeRect, double minimumWidth);

    FlowShapesRecognizer m_flowRecognizer;
    QList<std::shared_ptr<FlowConnectorRecord>> m_connectors;
    QList<std::shared_ptr<FlowShapeRecord>> m_shapes;
    GuardedStrokes m_collectedStrokes;
};
