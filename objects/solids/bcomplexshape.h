#pragma once

#include "document/bgroup.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>

class BPath;
class ToolSelection;

// A figure made of several strokes: the wire-frame solids of the solid tools, the 2D and 3D
// coordinate systems and the measured angle of a protractor. It is a group of line members, one
// with the visible edges and, where the figure has hidden ones, one with those drawn dotted. Once
// built it is an ordinary group: its map holds its members' paths and no build parameter, so it is
// rebuilt from the map without running the geometry again.
class BComplexShape : public BGroup
{
public:
    using Builder = void (BComplexShape::*)(const QRectF &rect);

    // A solid drawn with its tool: built at once over the rectangle, then rebuilt by every drag.
    BComplexShape(int type, const QRectF &rect, ToolSelection *toolSelection);
    // A shape whose members come from a map, or that the coordinate and angle builders fill.
    BComplexShape(int type, const QString &id);
    BComplexShape(const BComplexShape &other);
    ~BComplexShape() override;

    BObject *clone() const override;
    BProperties takeChangedProperties() override;
    void initialize() override;
    void penChanged(const QPen &oldPen) override;
    void setProperties(const BProperties &map) override;

    // The build operation of a solid type; any other type is a programming error.
    static Builder builderFor(int type);

    void buildCoordinateSystem2D(const QRectF &rect, double xInterval, double yInterval, double scale);
    void buildCoordinateSystem3D(const QRectF &rect, double xInterval, double yInterval, double zInterval,
                                 double scale);
    void buildAngle(const QList<QLineF> &lines, bool fromPlainProtractor);
    void commit();

    // Whole figures, built and committed, not yet on a page: a coordinate system over a scene
    // area for the view scale, and the angle between two lines of the scene.
    static BComplexShape *coordinateSystem(bool threeD, const QRectF &sceneArea, double xInterval,
                                           double yInterval, double zInterval, double viewScale);
    static BComplexShape *angleBetween(const QList<QLineF> &sceneLines, bool fromPlainProtractor);

    bool isInCreation() const { return m_inCreation; }
    // The angle's value in degrees as its label shows it (before rounding), after building.
    double angle() const { return m_angle; }

    // The solids, each over a rectangle whose width and height are signed.
    void buildCube(const QRectF &rect);
    void buildCylinder(const QRectF &rect);
    void buildTruncatedCone(const QRectF &rect);
    void buildCone(const QRectF &rect);
    void buildThreePyramid(const QRectF &rect);
    void buildFourPyramid(const QRectF &rect);
    void buildSphere(const QRectF &rect);
    void buildHemisphere(const QRectF &rect);
    void buildDihedral(const QRectF &rect);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    BPath *newMember(const QString &id) const;
    BPath *addVisibleMember(const QPainterPath &path);
    BPath *addHiddenMember(const QPainterPath &path);
    void finish();
    void styleAsCoordinateSystem(double scale);

    Builder m_builder = nullptr;
    bool m_inCreation = false;
    ToolSelection *m_toolSelection = nullptr;
    double m_angle = 0;
};
