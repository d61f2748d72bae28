#pragma once

#include "import/flipchart/flipchartgraph.h"
#include "import/flipchart/recordfile.h"

#include <QBrush>
#include <QSharedPointer>

namespace PrometheanImport {

class LinkAction;
class MediaLink;

// Kinds of flipchart objects, as their object streams name them.
enum ItemKind : qint16 {
    PageSettingsKind = 2,
    LineKind = 3,
    ShapeKind = 7,
    ImageKind = 9,
    MediaResourceKind = 10,
    TextKind = 11,
    GridKind = 13,
    GridDesignerKind = 14,
    PageJumpKind = 23,
    FlyOutKind = 24,
    IgnoredActionKind = 25,
    MediaLinkKind = 26,
    EffectKind = 28,
    BackgroundKind = 29
};

// Qt style values as a flipchart stores them; a value Qt does not define gives the field's
// default (no fill, no line, a round cap, a round join) instead of an undefined enum.
Qt::BrushStyle brushStyleOf(int value);
Qt::PenStyle penStyleOf(int value);
Qt::PenCapStyle capStyleOf(int value);
Qt::PenJoinStyle joinStyleOf(int value);

// What every element of a page has: its size and place on the page (scale times natural size, in
// page units as they are), its rotation and fill. fillStyle 0 is no fill, 25 a gradient, any other
// value a Qt brush style.
struct Element
{
    explicit Element(const FlipchartVertexPtr &vertex) : vertex(vertex) {}
    virtual ~Element() = default;

    FlipchartVertexPtr vertex;
    float width = 0;
    float height = 0;
    float scaleX = 0;
    float scaleY = 0;
    float y = 0;
    float x = 0;
    float rotation = 0;
    FlipchartColour fillColour;
    FlipchartColour fillColour2;
    qint32 gradientDirection = 0;
    qint32 fillStyle = 0;
    QSharedPointer<MediaLink> mediaLink;
    QSharedPointer<LinkAction> action;
    qint32 actionId = 0;
    qint16 actionValue = 0;
};

// A page element read from its record file: the common properties here, the kind's own in the
// subclass constructor. A file that cannot be read leaves the defaults.
struct Item : Element
{
    static constexpr qint32 GradientFill = 25;

    explicit Item(const FlipchartVertexPtr &vertex);

    quint32 vertexId() const { return vertex ? vertex->id() : 0; }
    int kind() const { return vertex ? vertex->kind() : 0; }
    // The fill for the item's current width and height.
    QBrush fillBrush() const;

private:
    void readLayered(RecordFile &file);
    void readPlain(RecordFile &file);
};

} // namespace PrometheanImport
