// A stroke's element read straight into its values: no map of its attributes is made.
#include "document/decodedpath.h"

#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QVector>
#include <QXmlStreamAttributes>

namespace {

constexpr int Ignored = ReadTexts::Count;

QString textOf(const QStringRef &text)
{
    return text.toString();
}

QString textOf(QLatin1String text)
{
    return QString(text);
}

// The key each attribute name stands for: elements of one kind name their attributes alike and
// in one order, so a name is looked up only when it differs from the one at its place before.
template <class Text> int keyAt(int place, const Text &name)
{
    static thread_local QVector<QString> names;
    static thread_local QVector<int> keys;
    if (place >= names.size()) {
        names.resize(place + 1);
        keys.resize(place + 1);
    }
    if (names.at(place).isNull() || name != names.at(place)) {
        static const QString timestamp = Keys::Timestamp;
        names[place] = textOf(name);
        // when a stroke was last changed: no stroke reads it
        keys[place] = names.at(place) == timestamp ? Ignored : ReadTexts::keyOf(names.at(place));
    }
    return keys.at(place);
}

// An empty value stays an empty (not a null) text; short values equal to the last element's share
// its text, as a map read from the same element would.
template <class Text> void takeValue(const Text &value, int key, QString &text)
{
    constexpr int LongestShared = 512;
    static thread_local QString last[ReadTexts::Count];
    if (value.isEmpty()) {
        text = QString(QLatin1String(""));
        return;
    }
    if (value.size() > LongestShared) {
        text = textOf(value);
        return;
    }
    if (value != last[key])
        last[key] = textOf(value);
    text = last[key];
}

bool readsByItself(int type)
{
    const int group = ToolSelection::toolGroup(type);
    return type > 0 && (group == ToolSelection::T_PEN || group == ToolSelection::T_LINE);
}

} // namespace

template <class Attributes>
bool DecodedPath::readElementOf(const Attributes &attributes, DecodedPath &decoded)
{
    QString texts[ReadTexts::Count];
    for (int i = 0; i < attributes.size(); ++i) {
        const auto &attribute = attributes.at(i);
        const int key = keyAt(i, attribute.name());
        if (key == Ignored)
            continue;
        if (key < 0)
            return false;
        // a name given twice: the later value holds, as in a map
        takeValue(attribute.value(), key, texts[key]);
    }
    // its object reads a smart animation from the map
    for (const ReadTexts::Key key : ReadTexts::smartAnimationKeys()) {
        if (!texts[key].isNull())
            return false;
    }
    // a link is resolved against the package in the element's map
    if (!texts[ReadTexts::Hyperlink].isEmpty())
        return false;
    if (!readsByItself(ToolSelection::toolFromName(texts[ReadTexts::ObjectType])))
        return false;
    const ReadTexts read(texts);
    decoded = DecodedPath();
    decoded.mapless = true;
    decoded.object = ObjectMapValues::read(read);
    decoded.stroke = StrokeMapValues::read(read, true);
    decoded.finishOnReader();
    return true;
}

bool DecodedPath::readElement(const QXmlStreamAttributes &attributes, DecodedPath &decoded)
{
    return readElementOf(attributes, decoded);
}

bool DecodedPath::readElement(const QVector<PlainAttribute> &attributes, DecodedPath &decoded)
{
    return readElementOf(attributes, decoded);
}
