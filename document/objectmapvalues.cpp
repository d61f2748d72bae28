// Reading the values of object and stroke maps from their texts, on whichever thread holds the map.
#include "document/objectmapvalues.h"

#include "app/services/codecs.h"

#include "document/bpathcurves.h"
#include "document/decodedpath.h"
#include "document/storedpoints.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"

#include <QHash>

namespace {

// The keys as strings once, in the order of ReadTexts::Key: every stroke of a document looks up
// some forty of them.
const QString *keyTexts()
{
    // The table is indexed by the enum's value, so a key added to ReadTexts::Key needs its text at
    // the same position here. One entry out of step would make the keys after it look up their
    // neighbours' values.
    static const QString texts[ReadTexts::Count] = {Keys::ObjectId,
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
                                                    Keys::EndStrokeWidth,
                                                    Keys::EndMarkers};
    return texts;
}

using Key = ReadTexts::Key;

// An absent key leaves value as it was, given included. An empty text that is present still counts
// as given, so the two cases stay apart.
void readText(const ReadTexts &texts, Key key, MapValue<QString> &value)
{
    if (const QString *text = texts.find(key)) {
        value.given = true;
        value.value = *text;
    }
}

void readFlag(const ReadTexts &texts, Key key, MapValue<bool> &value)
{
    if (const QString *text = texts.find(key)) {
        value.given = true;
        // Any nonzero integer is true. Text that is not an integer is false, because toInt gives 0
        // for it.
        value.value = text->toInt() != 0;
    }
}

// Most strokes of a document store the same transform, rectangle, empty shapes and point list:
// the text last read at a place is kept with what it gave, and read only when another comes.
template <typename T> struct LastRead
{
    // Null until something has been read at this place, which tells an unused cache from one that
    // holds an empty text.
    QString text;
    MapValue<T> value;
};

// Remembers a single text, so the texts A, A, B, A are read three times. A failed read is
// remembered with its valid mark as well, and the same damaged text gives the same result again
// without another attempt. With last null the text is read on each call.
template <typename T, typename Read>
void readCached(const ReadTexts &texts, Key key, MapValue<T> &value, LastRead<T> *last, Read read)
{
    const QString *text = texts.find(key);
    if (!text)
        return;
    // Qt treats a null string and an empty one as equal. Without the isNull test an empty text
    // would match an unused cache and take its default value, never reaching read.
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
    // Whatever the failed read left in value is replaced by a default one, so an invalid entry
    // carries no half-read data.
    value = T();
    return false;
}

// A point list whose count the data cannot hold is damaged, not cut short.
bool readPoints(const QString &text, QList<QPointF> &points)
{
    // Cleared first, so each failure below returns with an empty list and not with older points.
    points.clear();
    QByteArray bytes;
    if (!decodeStreamText(text, bytes))
        return false;
    // No bytes at all is a valid empty list, while one to three bytes fail below because the count
    // cannot be read.
    if (bytes.isEmpty())
        return true;
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    // The count takes 4 bytes and each point 16, two doubles. Three points need 48 bytes after the
    // count, so 52 bytes pass and 51 are refused; surplus bytes are accepted. The product is
    // formed in 64 bits, since a large count times 16 would overflow an int.
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 16 > bytes.size() - 4)
        return false;
    // The whole array is passed on, count included: the stream above only read from it and took
    // nothing out.
    points = pointListFromBytes(bytes);
    return true;
}

} // namespace

// There is no range check, so Count and the -1 that keyOf returns must not be passed as a key.
const QString &ReadTexts::keyText(Key key)
{
    return keyTexts()[key];
}

const QVector<ReadTexts::Key> &ReadTexts::smartAnimationKeys()
{
    static const QVector<Key> keys = {SmartType,   SmartDirection,      SmartSpeed,           SmartTrigger,
                                      SmartRepeat, StartSmartAnimation, SmartAnimationOptions};
    return keys;
}

int ReadTexts::keyOf(const QString &text)
{
    // Built on the first call from the same table that find uses, so both directions agree. The
    // language makes this initialization happen once even when several threads arrive together.
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> byText;
        for (int key = 0; key < Count; ++key)
            byText.insert(keyTexts()[key], key);
        return byText;
    }();
    return keys.value(text, -1);
}

// Looks in m_texts, an array in key order, when there is one, and otherwise in m_map, which must
// then be set. The result points into that storage, so it holds only while the storage lives and
// is not changed.
const QString *ReadTexts::find(Key key) const
{
    // A null string in the array means the key is absent, so an empty value that is present must
    // be stored there as empty but not null.
    if (m_texts)
        return m_texts[key].isNull() ? nullptr : &m_texts[key];
    const auto it = m_map->constFind(keyTexts()[key]);
    return it == m_map->constEnd() ? nullptr : &it.value();
}

// Every key that readHead, read and StrokeMapValues::read look up.
bool isReadMapKey(const QString &key)
{
    return ReadTexts::keyOf(key) >= 0;
}

// The part that read starts from as well, so a head read by itself agrees with the full values of
// the same texts.
ObjectMapValues ObjectMapValues::readHead(const ReadTexts &texts)
{
    ObjectMapValues values;
    readText(texts, ReadTexts::ObjectId, values.objectId);
    readText(texts, ReadTexts::ObjectType, values.objectType);
    const QString *deletion = texts.find(ReadTexts::DeleteObject);
    // Only the exact text "1" marks a deletion, unlike the flags of readFlag, where any nonzero
    // number will do.
    values.deletion = deletion && *deletion == QLatin1String("1");
    if (const QString *duration = texts.find(ReadTexts::AnimationCreationTime))
        values.creationDuration = duration->toInt();
    return values;
}

ObjectMapValues ObjectMapValues::read(const ReadTexts &texts)
{
    ObjectMapValues values = readHead(texts);
    readText(texts, ReadTexts::PageId, values.pageId);
    if (const QString *parent = texts.find(ReadTexts::ParentItemId))
        values.parentItemId = *parent;
    readFlag(texts, ReadTexts::Locked, values.locked);
    readFlag(texts, ReadTexts::Replicate, values.replicate);
    readFlag(texts, ReadTexts::Revealer, values.revealer);
    readText(texts, ReadTexts::Hyperlink, values.hyperlink);
    readText(texts, ReadTexts::Pen, values.pen);
    readText(texts, ReadTexts::Brush, values.brush);
    if (const QString *z = texts.find(ReadTexts::ZValue)) {
        values.zValue.given = true;
        values.zValue.value = z->toDouble(&values.zValue.valid);
    }
    // One cache per thread, so maps can be read on several threads without a lock. It outlives the
    // call, which lets one object profit from the text read for the object before it.
    static thread_local LastRead<QTransform> lastTransform;
    readCached(texts, ReadTexts::Transform, values.transform, &lastTransform, readStreamed<QTransform>);
    // One key of the group is enough to count as animated; once it is found, the remaining keys
    // are no longer looked up.
    for (const Key key : ReadTexts::smartAnimationKeys())
        values.animated = values.animated || texts.find(key);
    const QString *state = texts.find(ReadTexts::StartSmartAnimation);
    // The state is "0" when its key is absent, so an object that stores only a smart type has
    // animated true and state "0".
    values.animationState = state ? *state : QStringLiteral("0");
    return values;
}

StrokeMapValues StrokeMapValues::read(const ReadTexts &texts, bool flatten)
{
    StrokeMapValues values;
    const QString *text = nullptr;
    // The plain numbers here set no valid mark, so a text that is not a number arrives as a given
    // 0.
    if ((text = texts.find(ReadTexts::LastWidth))) {
        values.lastWidth.given = true;
        values.lastWidth.value = text->toFloat();
    }
    if ((text = texts.find(ReadTexts::AnimationDuration))) {
        values.animationDuration.given = true;
        values.animationDuration.value = text->toInt();
    }
    readFlag(texts, ReadTexts::CircleShowCenter, values.circleShowCenter);
    readFlag(texts, ReadTexts::CircleShowRadius, values.circleShowRadius);
    readFlag(texts, ReadTexts::TriangleShowInscribedCircle, values.triangleShowInscribedCircle);
    if ((text = texts.find(ReadTexts::Opacity))) {
        values.opacity.given = true;
        values.opacity.value = text->toDouble();
    }
    static thread_local LastRead<QRectF> lastShapeInitRect;
    readCached(texts, ReadTexts::ShapeInitRect, values.shapeInitRect, &lastShapeInitRect,
               readStreamed<QRectF>);
    readText(texts, ReadTexts::Pattern, values.pattern);
    static thread_local LastRead<QList<QPointF>> lastPoints;
    // Both are paths but have a cache each: sharing one, they would push each other out on every
    // stroke whose two texts differ.
    static thread_local LastRead<QPainterPath> lastMagicShape, lastTexturedLine;
    readCached(texts, ReadTexts::Points, values.points, &lastPoints, readPoints);
    readCached(texts, ReadTexts::MagicShape, values.magicShape, &lastMagicShape, readStoredPath);
    readCached(texts, ReadTexts::TexturedLine, values.texturedLine, &lastTexturedLine, readStoredPath);
    // The path is not among the texts that most strokes share, so it is read without a cache.
    if (const QString *stored = texts.find(ReadTexts::Path)) {
        bool flat = false;
        StoredPoints points;
        values.path.given = true;
        // Without flatten both extra results are refused with null pointers, and flat stays false.
        values.path.valid =
            readStoredPathFlat(*stored, values.path.value, flatten ? &flat : nullptr, flatten ? &points : nullptr);
        // a path stored flat is its own flattened path
        if (!points.isNull()) {
            // The cheapest source wins: points that came with the read, then the path itself when
            // it was stored flat, and only then a flattening of its curves. An empty path without
            // points leaves flattened unset.
            values.flattened = points;
        } else if (flat && !values.path.value.isEmpty()) {
            values.flattened = values.path.value;
        } else if (flatten && !values.path.value.isEmpty()) {
            // Done here, on the thread that reads the map, so whoever receives the values need not
            // flatten the path again.
            values.flattened = flattenPath(values.path.value);
        }
    }
    // Inks, eraser parent and end markers are handed on as plain text; nothing in them is decoded
    // or checked here.
    readText(texts, ReadTexts::PenInks, values.penInks);
    readText(texts, ReadTexts::AnimationEraserParent, values.eraserParent);
    if ((text = texts.find(ReadTexts::EndStrokeWidth))) {
        values.endStrokeWidth.given = true;
        values.endStrokeWidth.value = text->toDouble();
    }
    readText(texts, ReadTexts::EndMarkers, values.endMarkers);
    return values;
}
