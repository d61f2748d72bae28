// Reading the values of object and stroke maps from their texts, on whichever thread holds the map.
#include "document/objectmapvalues.h"

#include "app/services/codecs.h"

#include "document/bpathcurves.h"
#include "document/decodedpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"

#include <QSet>

namespace {

// The keys as strings once: every stroke of a document looks up some forty of them.
const QString *findText(const BProperties &map, const QString &key)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &it.value();
}

void readText(const BProperties &map, const QString &key, MapValue<QString> &value)
{
    if (const QString *text = findText(map, key)) {
        value.given = true;
        value.value = *text;
    }
}

void readFlag(const BProperties &map, const QString &key, MapValue<bool> &value)
{
    if (const QString *text = findText(map, key)) {
        value.given = true;
        value.value = text->toInt() != 0;
    }
}

// Most strokes of a document store the same transform, rectangle, empty shapes and point list:
// the text last read at a place is kept with what it gave, and read only when another comes.
template <typename T> struct LastRead
{
    QString text;
    MapValue<T> value;
};

template <typename T, typename Read>
void readCached(const BProperties &map, const QString &key, MapValue<T> &value, LastRead<T> *last, Read read)
{
    const QString *text = findText(map, key);
    if (!text)
        return;
    if (last && !last->text.isNull() && last->text == *text) {
        value = last->value;
        return;
    }
    value.given = true;
    value.valid = read(*text, value.value);
    if (last)
        *last = {*text, value};
}

template <typename T> bool readStreamed(const QString &text, T &value)
{
    if (readStreamValue(text, value))
        return true;
    value = T();
    return false;
}

// A point list whose count the data cannot hold is damaged, not cut short.
bool readPoints(const QString &text, QList<QPointF> &points)
{
    points.clear();
    QByteArray bytes;
    if (!decodeStreamText(text, bytes))
        return false;
    if (bytes.isEmpty())
        return true;
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 16 > bytes.size() - 4)
        return false;
    points = pointListFromBytes(bytes);
    return true;
}

} // namespace

// Every key that readHead, read and StrokeMapValues::read look up.
bool isReadMapKey(const QString &key)
{
    static const QSet<QString> keys = {Keys::ObjectId,
                                       Keys::ObjectType,
                                       Keys::DeleteObject,
                                       Keys::AnimationCreationTime,
                                       Keys::PageId,
                                       Keys::ParentItemId,
                                       Keys::Locked,
                                       Keys::Replicate,
                                       Keys::Revealer,
                                       Keys::Hyperlink,
                                       Keys::Pen,
                                       Keys::Brush,
                                       Keys::ZValue,
                                       Keys::Transform,
                                       Keys::SmartType,
                                       Keys::SmartDirection,
                                       Keys::SmartSpeed,
                                       Keys::SmartTrigger,
                                       Keys::SmartRepeat,
                                       Keys::StartSmartAnimation,
                                       Keys::SmartAnimationOptions,
                                       Keys::LastWidth,
                                       Keys::AnimationDuration,
                                       Keys::CircleShowCenter,
                                       Keys::CircleShowRadius,
                                       Keys::TriangleShowInscribedCircle,
                                       Keys::Opacity,
                                       Keys::ShapeInitRect,
                                       Keys::Pattern,
                                       Keys::Points,
                                       Keys::MagicShape,
                                       Keys::TexturedLine,
                                       Keys::Path,
                                       Keys::PenInks,
                                       Keys::AnimationEraserParent,
                                       Keys::EndStrokeWidth};
    return keys.contains(key);
}

ObjectMapValues ObjectMapValues::readHead(const BProperties &map)
{
    static const QString objectIdKey = Keys::ObjectId, objectTypeKey = Keys::ObjectType,
                         deleteKey = Keys::DeleteObject, creationKey = Keys::AnimationCreationTime;
    ObjectMapValues values;
    readText(map, objectIdKey, values.objectId);
    readText(map, objectTypeKey, values.objectType);
    const QString *deletion = findText(map, deleteKey);
    values.deletion = deletion && *deletion == QLatin1String("1");
    if (const QString *duration = findText(map, creationKey))
        values.creationDuration = duration->toInt();
    return values;
}

ObjectMapValues ObjectMapValues::read(const BProperties &map)
{
    static const QString pageIdKey = Keys::PageId, parentKey = Keys::ParentItemId, lockedKey = Keys::Locked,
                         replicateKey = Keys::Replicate, revealerKey = Keys::Revealer,
                         hyperlinkKey = Keys::Hyperlink, penKey = Keys::Pen, brushKey = Keys::Brush,
                         zValueKey = Keys::ZValue, transformKey = Keys::Transform,
                         startKey = Keys::StartSmartAnimation;
    static const QString animationKeys[] = {
        Keys::SmartType,   Keys::SmartDirection,      Keys::SmartSpeed,           Keys::SmartTrigger,
        Keys::SmartRepeat, Keys::StartSmartAnimation, Keys::SmartAnimationOptions};
    ObjectMapValues values = readHead(map);
    readText(map, pageIdKey, values.pageId);
    if (const QString *parent = findText(map, parentKey))
        values.parentItemId = *parent;
    readFlag(map, lockedKey, values.locked);
    readFlag(map, replicateKey, values.replicate);
    readFlag(map, revealerKey, values.revealer);
    readText(map, hyperlinkKey, values.hyperlink);
    readText(map, penKey, values.pen);
    readText(map, brushKey, values.brush);
    if (const QString *z = findText(map, zValueKey)) {
        values.zValue.given = true;
        values.zValue.value = z->toDouble(&values.zValue.valid);
    }
    static thread_local LastRead<QTransform> lastTransform;
    readCached(map, transformKey, values.transform, &lastTransform, readStreamed<QTransform>);
    for (const QString &key : animationKeys)
        values.animated = values.animated || map.contains(key);
    const QString *state = findText(map, startKey);
    values.animationState = state ? *state : QStringLiteral("0");
    return values;
}

StrokeMapValues StrokeMapValues::read(const BProperties &map, bool flatten)
{
    static const QString lastWidth = Keys::LastWidth, animationDuration = Keys::AnimationDuration,
                         circleShowCenter = Keys::CircleShowCenter, circleShowRadius = Keys::CircleShowRadius,
                         inscribedCircle = Keys::TriangleShowInscribedCircle, opacityKey = Keys::Opacity,
                         shapeInitRect = Keys::ShapeInitRect, patternKey = Keys::Pattern,
                         pointsKey = Keys::Points, magicShape = Keys::MagicShape,
                         texturedLine = Keys::TexturedLine, pathKey = Keys::Path, penInks = Keys::PenInks,
                         eraserParent = Keys::AnimationEraserParent, endStrokeWidth = Keys::EndStrokeWidth;
    StrokeMapValues values;
    const QString *text = nullptr;
    if ((text = findText(map, lastWidth))) {
        values.lastWidth.given = true;
        values.lastWidth.value = text->toFloat();
    }
    if ((text = findText(map, animationDuration))) {
        values.animationDuration.given = true;
        values.animationDuration.value = text->toInt();
    }
    readFlag(map, circleShowCenter, values.circleShowCenter);
    readFlag(map, circleShowRadius, values.circleShowRadius);
    readFlag(map, inscribedCircle, values.triangleShowInscribedCircle);
    if ((text = findText(map, opacityKey))) {
        values.opacity.given = true;
        values.opacity.value = text->toDouble();
    }
    static thread_local LastRead<QRectF> lastShapeInitRect;
    readCached(map, shapeInitRect, values.shapeInitRect, &lastShapeInitRect, readStreamed<QRectF>);
    readText(map, patternKey, values.pattern);
    static thread_local LastRead<QList<QPointF>> lastPoints;
    static thread_local LastRead<QPainterPath> lastMagicShape, lastTexturedLine;
    readCached(map, pointsKey, values.points, &lastPoints, readPoints);
    readCached(map, magicShape, values.magicShape, &lastMagicShape, readStoredPath);
    readCached(map, texturedLine, values.texturedLine, &lastTexturedLine, readStoredPath);
    if (const QString *stored = findText(map, pathKey)) {
        bool flat = false;
        values.path.given = true;
        values.path.valid = readStoredPathFlat(*stored, values.path.value, flatten ? &flat : nullptr);
        // a path stored flat is its own flattened path, and its text the text of that
        if (flat && !values.path.value.isEmpty()) {
            values.flattened = values.path.value;
            values.flattenedText = *stored;
        } else if (flatten && !values.path.value.isEmpty()) {
            values.flattened = flattenPath(values.path.value);
        }
    }
    readText(map, penInks, values.penInks);
    readText(map, eraserParent, values.eraserParent);
    if ((text = findText(map, endStrokeWidth))) {
        values.endStrokeWidth.given = true;
        values.endStrokeWidth.value = text->toDouble();
    }
    return values;
}
