#pragma once

#include "document/bproperties.h"
#include "document/storedpoints.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

// One value of a map as an object reads it: whether the key is there, whether its text read.
template <typename T> struct MapValue
{
    bool given = false;
    bool valid = true;
    T value{};

    // Sets field when the map gives the key; leaves it as it is otherwise.
    template <typename Field> void assignTo(Field &field) const
    {
        if (given)
            field = value;
    }
};

// The texts the readers below look up, each under its key: a map's, or those of an element's
// attributes read into place without a map (a reader's thread, for thousands of strokes).
class ReadTexts
{
public:
    enum Key {
        ObjectId,
        ObjectType,
        DeleteObject,
        AnimationCreationTime,
        PageId,
        ParentItemId,
        Locked,
        Replicate,
        Revealer,
        Hyperlink,
        Pen,
        Brush,
        ZValue,
        Transform,
        SmartType,
        SmartDirection,
        SmartSpeed,
        SmartTrigger,
        SmartRepeat,
        StartSmartAnimation,
        SmartAnimationOptions,
        LastWidth,
        AnimationDuration,
        CircleShowCenter,
        CircleShowRadius,
        TriangleShowInscribedCircle,
        Opacity,
        ShapeInitRect,
        Pattern,
        Points,
        MagicShape,
        TexturedLine,
        Path,
        PenInks,
        AnimationEraserParent,
        EndStrokeWidth,
        EndMarkers,
        Count
    };
    static const QString &keyText(Key key);
    // The keys of a smart animation, which its object reads from the map itself.
    static const QVector<Key> &smartAnimationKeys();
    // The key named text, or -1 for a key no reader looks up.
    static int keyOf(const QString &text);

    explicit ReadTexts(const BProperties &map) : m_map(&map) {}
    // texts holds Count texts, a null one for a key not given.
    explicit ReadTexts(const QString *texts) : m_texts(texts) {}
    const QString *find(Key key) const;

private:
    const BProperties *m_map = nullptr;
    const QString *m_texts = nullptr;
};

// What an object's map says to BObject, read from the texts as BObject reads them. Reading is a
// pure function of the map, so a reader may do it on any thread; pens and brushes, which may hold
// pictures, stay text and are read where the object is.
struct ObjectMapValues
{
    MapValue<QString> objectId;
    MapValue<QString> objectType;
    MapValue<QString> pageId;
    QString parentItemId;
    MapValue<bool> locked;
    MapValue<bool> replicate;
    MapValue<bool> revealer;
    MapValue<QString> hyperlink;
    MapValue<QString> pen;
    MapValue<QString> brush;
    MapValue<double> zValue;
    MapValue<QTransform> transform;
    bool animated = false;    // a key of the smart animation is there
    QString animationState;   // its start key, "0" when absent
    bool deletion = false;    // the map deletes its object
    int creationDuration = 0; // the drawing duration

    static ObjectMapValues read(const BProperties &map) { return read(ReadTexts(map)); }
    static ObjectMapValues read(const ReadTexts &texts);
    // Only what a page needs to find or make the object: its id and type, deletion and duration.
    static ObjectMapValues readHead(const BProperties &map) { return readHead(ReadTexts(map)); }
    static ObjectMapValues readHead(const ReadTexts &texts);
};

// Whether the readers below look up key: a map whose other keys change reads as before.
bool isReadMapKey(const QString &key);

// What a stroke's map says to BPath, read as BPath reads it; pictures (pattern, pen inks) stay text.
struct StrokeMapValues
{
    MapValue<float> lastWidth;
    MapValue<int> animationDuration;
    MapValue<bool> circleShowCenter;
    MapValue<bool> circleShowRadius;
    MapValue<bool> triangleShowInscribedCircle;
    MapValue<double> opacity;
    MapValue<QRectF> shapeInitRect;
    MapValue<QString> pattern;
    MapValue<QList<QPointF>> points;
    MapValue<QPainterPath> magicShape;
    MapValue<QPainterPath> texturedLine;
    MapValue<QPainterPath> path;
    // The path as a pen stroke keeps it; only made when asked (a reader's thread), empty otherwise.
    // Its text is made again from it when a map or a save asks: a path stored flat is written
    // to the same text it was read from. A path of one move and lines stored flat is its points
    // alone, and path.value is then empty: no painter path is made of it on the reader's thread.
    StrokePath flattened;
    MapValue<QString> penInks;
    MapValue<QString> eraserParent;
    MapValue<double> endStrokeWidth;
    MapValue<QString> endMarkers;

    static StrokeMapValues read(const BProperties &map, bool flatten)
    {
        return read(ReadTexts(map), flatten);
    }
    static StrokeMapValues read(const ReadTexts &texts, bool flatten);
};
