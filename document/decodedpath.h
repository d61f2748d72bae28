#pragma once

#include "document/bproperties.h"
#include "document/objectmapvalues.h"

#include <QPainterPath>
#include <QPair>
#include <QString>
#include <QVector>

class QXmlStreamAttributes;
class StoredPoints;

// An attribute of an element scanned without the XML reader: its name and value as the bytes of
// the text stand (ASCII).
struct PlainAttribute
{
    QLatin1String nameText;
    QLatin1String valueText;
    QLatin1String name() const { return nameText; }
    QLatin1String value() const { return valueText; }
};

// A stored path read false when its text is damaged (the path is then empty); an empty text is an
// empty path.
bool readStoredPath(const QString &text, QPainterPath &path);
// Also tells in storedFlat whether the path is as flattening leaves it and text is what storing
// it writes: the text then stands for the flattened path too.
// With points, a path of one move and lines stored flat is read into them alone (path stays empty).
bool readStoredPathFlat(const QString &text, QPainterPath &path, bool *storedFlat,
                        StoredPoints *points = nullptr);

// A stroke's map read ahead of its object, on a reader's thread: every value of it that is a pure
// function of its text, the path also as a pen stroke keeps it.
struct DecodedPath
{
    // The map's keys and texts as read. Held, they share their characters with the map's, so a
    // map text found at the same place is the text read (it cannot have been made anew there).
    QVector<QPair<QString, QString>> texts;
    // Where the map held each text when it was read: fetched into the cache together before the
    // map is walked, instead of one after the other (a map made on another thread is far away).
    QVector<const void *> places;
    ObjectMapValues object;
    StrokeMapValues stroke;
    // The last map found to say what texts say (the reader may have added keys or given an
    // object a new id since); held, so that a map sharing its data is that very map.
    mutable BProperties described;
    // Read straight from an element's attributes: no map holds these values (texts is empty).
    bool mapless = false;

    static DecodedPath decode(const BProperties &map);
    // The values of a pen or line stroke's element read from its attributes without a map;
    // false when the element says more than such a stroke reads by itself (a key no reader looks
    // up, a smart animation, a link to resolve, another kind): its map is made then.
    static bool readElement(const QXmlStreamAttributes &attributes, DecodedPath &decoded);
    static bool readElement(const QVector<PlainAttribute> &attributes, DecodedPath &decoded);
    // The values read ahead on this thread, when map holds the texts they were read from for
    // every key they read; null otherwise.
    static const DecodedPath *aheadFor(const BProperties &map);
    // The values read ahead for map, or else those read from it now into own (of an object's
    // values only the head when head).
    static const ObjectMapValues &objectValues(const BProperties &map, ObjectMapValues &own,
                                               bool head = false);
    static const StrokeMapValues &strokeValues(const BProperties &map, StrokeMapValues &own);

private:
    bool describes(const BProperties &map) const;
    // What a reader's thread makes besides the values: the flattened path's text, shared pens.
    void finishOnReader();
    template <class Attributes> static bool readElementOf(const Attributes &attributes, DecodedPath &decoded);
};

// While it lives, a map applied on this thread that holds the texts of decoded is taken from
// decoded instead of being read again; for values read without a map, an empty map stands for
// them.
class DecodedPathScope
{
public:
    explicit DecodedPathScope(const DecodedPath *decoded);
    ~DecodedPathScope();
    DecodedPathScope(const DecodedPathScope &) = delete;
    DecodedPathScope &operator=(const DecodedPathScope &) = delete;

private:
    const DecodedPath *m_previous;
};
