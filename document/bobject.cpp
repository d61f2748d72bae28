/*
 * Holds the state common to page objects and turns it into maps of text and back. properties()
 * sends the compared values through putProperty, which reports only new or changed ones and sets
 * the replaced ones aside. takeChangedProperties() then hands those replaced values over, so a
 * report has to come before the take that belongs to it. setProperties() goes the other way and
 * applies a received map field by field. Object ids are drawn, claimed and released through
 * UniqueIds, and a process-wide counter tells lookups by id that they are out of date.
 */
#include "document/bobject.h"

#include "app/services/codecs.h"
#include "app/services/uniqueids.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/decodedpath.h"
#include "document/propertykeys.h"
#include "document/sharedtexts.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QTransform>
#include <QVector>

#include <atomic>
#include <cstring>

namespace {
// Relaxed access is enough because the number stands alone: it signals a change and orders no
// other memory. It starts at 1, which leaves 0 free as a number that no generation had.
std::atomic<quint64> lookupCounter{1};

bool textured(const QBrush &brush)
{
    return brush.style() == Qt::TexturePattern;
}

bool textured(const QPen &pen)
{
    return textured(pen.brush());
}

// The objects of a document share a handful of pens and brushes, each stored once per object: the
// last few decoded are kept with their text, so a text met again is not decoded again.
// A text shared with the other is the same text without reading it.
bool sameText(const QString &a, const QString &b)
{
    return const_cast<QString &>(a).data_ptr() == const_cast<QString &>(b).data_ptr() || a == b;
}

// Writes to value only on success, so a caller may pass its live pen or brush and still has the
// old one after a bad text. setProperties relies on this when it skips an invalid value.
template <typename T> bool readStoredShared(const QString &text, T &value)
{
    struct Decoded
    {
        QString text;
        T value;
    };
    // Each thread has one list for each T, so no lock is needed and pens are not mixed with
    // brushes.
    static thread_local QVector<Decoded> recent;
    for (const Decoded &known : qAsConst(recent)) {
        if (sameText(known.text, text)) {
            value = known.value;
            return true;
        }
    }
    // Decoding goes into a local first; a failed text neither touches value nor enters the list.
    T read;
    if (!readStreamValue(text, read))
        return false;
    value = read;
    // a textured one holds a picture, which must not outlive the application in a static
    if (textured(read))
        return true;
    // The oldest entry goes first, and a hit does not move an entry up. With eight texts kept, a
    // ninth different one drops the one that was decoded earliest, however often it was used.
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({text, read});
    return true;
}

// A pen or brush shares its data with the one it was copied from, and data shared is never
// changed (a change detaches it first): shared data writes the same stream.
template <typename T> bool sameData(const T &a, const T &b)
{
    // data_ptr() is a non-const member that returns the internal pointer without detaching, so the
    // casts change neither object. Equal values that were built apart may compare as different,
    // which costs another write but cannot give a wrong text.
    return const_cast<T &>(a).data_ptr() == const_cast<T &>(b).data_ptr();
}

// A textured value is written directly and not kept, since keeping it would keep its picture too.
template <typename T> QString storedText(const T &value)
{
    if (textured(value))
        return writeStreamValue(value);
    return writeStreamValueKept(value, sameData<T>);
}

QString storedText(const QTransform &transform)
{
    // The nine elements are compared by their bytes and not with ==, because 0.0 and -0.0 are
    // equal as numbers but differ in the stream. They are copied into arrays first, since a
    // QTransform also holds cached type information that must not take part.
    return writeStreamValueKept(transform, [](const QTransform &a, const QTransform &b) {
        const double first[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                                a.m23(), a.m31(), a.m32(), a.m33()};
        const double second[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                                 b.m23(), b.m31(), b.m32(), b.m33()};
        return std::memcmp(first, second, sizeof first) == 0;
    });
}

bool readStoredPen(const QString &text, QPen &pen)
{
    return readStoredShared(text, pen);
}

bool readStoredBrush(const QString &text, QBrush &brush)
{
    return readStoredShared(text, brush);
}
// Nanoseconds since the first object of the process was made; steady, like a timer of its own in
// every object, and as fine, so that a making of under a millisecond takes none.
qint64 creationClock()
{
    // The static is initialised once, by the first caller, even when several threads arrive
    // together. Readings start near zero and do not go below it, which leaves -1 free to mean that
    // no start time is held.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

} // namespace

// Without an id a new one is drawn; an id passed in is claimed instead, so the destructor has one
// to release in both cases.
BObject::BObject(const QString &id)
    : _brush(Qt::NoBrush), _pen(Qt::black),
      _objectId(id.isEmpty() ? UniqueIds::draw(UniqueIds::Object, 6) : id)
{
    if (!id.isEmpty())
        UniqueIds::claim(UniqueIds::Object, _objectId);
    _createdAt = creationClock();
}

// The copy gets an id of its own and starts without page, graphics item or reported values, so its
// first report is a complete one. Its creation time stays at -1, and stopCreationTimer() therefore
// gives it a duration of 0.
BObject::BObject(const BObject &other)
    : _brush(other._brush), _pen(other._pen), _objectId(UniqueIds::draw(UniqueIds::Object, 8)),
      _parentObject(other._parentObject), _lockedAttributes(other._lockedAttributes),
      _objectType(other._objectType), _hasChildObjects(other._hasChildObjects), _locked(other._locked),
      _replicate(other._replicate), _revealer(other._revealer)
{
    setHyperlink(other.hyperlink());
    // The effect is cloned because each object deletes its own in the destructor; a shared pointer
    // would be deleted twice. The clone is bound to this object when setGraphicsItem() runs.
    if (BSmartAnimation *animation = other.smartAnimation())
        _few.own().smartAnimation = animation->clone();
}

// The object owns its effect but not its graphics item, which is therefore not deleted here.
BObject::~BObject()
{
    UniqueIds::release(UniqueIds::Object, _objectId);
    delete smartAnimation();
}

void BObject::setObjectId(const QString &id)
{
    if (id == _objectId)
        return;
    // The old id has to be released before _objectId is overwritten, since it is known nowhere
    // else here.
    UniqueIds::release(UniqueIds::Object, _objectId);
    _objectId = id;
    UniqueIds::claim(UniqueIds::Object, _objectId);
    // Pages keep the lookups by id, so an object without a page makes none of them out of date.
    if (!_pageId.isEmpty())
        lookupsChanged();
}

quint64 BObject::lookupGeneration()
{
    return lookupCounter.load(std::memory_order_relaxed);
}

void BObject::lookupsChanged()
{
    lookupCounter.fetch_add(1, std::memory_order_relaxed);
}

void BObject::setPageId(const QString &id)
{
    if (_pageId != id)
        _pageId = id;
}

// Passing null clears only the pointer; the parent item id keeps its last text. In the other
// direction, setParentItemId() does not touch the pointer.
void BObject::setParentObject(BObject *parent)
{
    _parentObject = parent;
    if (parent)
        setParentItemId(parent->objectId());
}

int BObject::objectCategory() const
{
    return ToolSelection::toolGroup(_objectType);
}

void BObject::setGraphicsItem(QGraphicsItem *item)
{
    if (item) {
        // setFlags() replaces every flag the item had, so it has to come before setFlag(), which
        // adds to them. In the other order the extended style option would be lost again.
        item->setFlags(QGraphicsItem::ItemIsSelectable);
        item->setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
    }
    _graphicsItem = item;
    // An effect that was there before the item, such as a cloned one, is bound again now that
    // there is an item to work on.
    if (BSmartAnimation *animation = smartAnimation())
        animation->setObject(this);
}

void BObject::setParentItemId(const QString &id)
{
    // An empty text does not create the rarely used part, but it does overwrite an earlier text
    // once that part exists. setHyperlink() follows the same rule.
    if (_few || !id.isEmpty())
        _few.own().parentItemId = id;
}

void BObject::setHyperlink(const QString &link)
{
    if (_few || !link.isEmpty())
        _few.own().hyperlink = link;
}

// Takes ownership of the effect. The former one is deleted unless it is the same pointer, so
// setting the current effect again is harmless, and null removes it.
void BObject::setSmartAnimation(BSmartAnimation *animation)
{
    BSmartAnimation *old = smartAnimation();
    if (old != animation)
        delete old;
    if (_few || animation)
        _few.own().smartAnimation = animation;
    if (animation)
        animation->setObject(this);
}

// Does nothing without a graphics item, so smartAnimation() may still be null afterwards and
// callers have to check unless they know there is an item.
void BObject::ensureSmartAnimation()
{
    if (!smartAnimation() && _graphicsItem)
        _few.own().smartAnimation = new BSmartAnimation(this);
}

// Turns the time since construction into a duration in milliseconds, once: a duration other than 0
// is kept. For example 2,400,000,000 ns become 2400, while 75 seconds exceed the limit of 60000
// and become 50. The start is then cleared, so a later call after a result of 0 gives 0 again.
void BObject::stopCreationTimer()
{
    if (_drawingDuration != 0)
        return;
    const qint64 elapsed = _createdAt >= 0 ? (creationClock() - _createdAt) / 1000000 : 0;
    _createdAt = -1;
    // A creation that took more than a minute was interrupted; replay should not wait for it.
    _drawingDuration = elapsed > 60000 ? 50 : int(elapsed);
}

// Adds a value to output only if it is new or differs from the one last reported. If "0" is known
// for a key and "1" is put, "0" goes to _previousProperties while "1" becomes known and is added
// to output; putting "1" again adds nothing. A key not known before leaves no previous value.
void BObject::putProperty(const QString &key, const QString &value, BProperties &output)
{
    if (_firstReport) {
        // the output is what will be known: a key put twice is compared with its first value
        auto put = output.find(key);
        if (put == output.end()) {
            output.insert(SharedTexts::shared(key), SharedTexts::shared(value));
        } else if (put.value() != value) {
            _previousProperties.insert(key, put.value());
            put.value() = SharedTexts::shared(value);
        }
        return;
    }
    auto known = _knownProperties.find(key);
    if (known != _knownProperties.end()) {
        if (known.value() == value)
            return;
        _previousProperties.insert(key, known.value());
        known.value() = value;
        output.insert(key, value);
        return;
    }
    const QString sharedKey = SharedTexts::shared(key);
    const QString sharedValue = SharedTexts::shared(value);
    _knownProperties.insert(sharedKey, sharedValue);
    output.insert(sharedKey, sharedValue);
}

void BObject::putProperties(const BProperties &input, BProperties &output)
{
    for (auto it = input.constBegin(); it != input.constEnd(); ++it)
        putProperty(it.key(), it.value(), output);
}

// This is more than a getter: each call moves the known values forward. A caller that throws the
// map away also keeps those changes out of later reports.
BProperties BObject::properties(int mode)
{
    BProperties map;
    putProperty(Keys::Pen, storedText(_pen), map);
    putProperty(Keys::Brush, storedText(_brush), map);

    // The names of the object bypass putProperty, so a map carries them even when nothing else has
    // changed.
    map.insert(SharedTexts::shared(Keys::ObjectId), _objectId);
    map.insert(SharedTexts::shared(Keys::ObjectType),
               SharedTexts::shared(ToolSelection::toolName(_objectType)));
    map.insert(SharedTexts::shared(Keys::PageId), _pageId);

    // The time differs from one millisecond to the next, so a later report usually holds at least
    // this value, and the earlier time lands in _previousProperties.
    putProperty(Keys::Timestamp, QString::number(QDateTime::currentMSecsSinceEpoch()), map);
    putProperty(Keys::AnimationCreationTime, QString::number(_drawingDuration), map);
    putProperty(Keys::Hyperlink, hyperlink(), map);
    putProperty(Keys::Locked, flagValue(_locked), map);
    putProperty(Keys::Replicate, flagValue(_replicate), map);
    putProperty(Keys::Revealer, flagValue(_revealer), map);

    // Without an item these keys, the parent item id among them, are left out altogether and not
    // reported as empty.
    if (_graphicsItem) {
        const QTransform transform = (mode == 1 && smartAnimation() && smartAnimation()->isRunning())
                                         ? smartAnimation()->initialTransform()
                                         : _graphicsItem->transform();
        putProperty(Keys::Transform, storedText(transform), map);
        if (smartAnimation())
            putProperties(smartAnimation()->properties(), map);
        putProperty(Keys::ParentItemId, parentItemId(), map);
        putProperty(Keys::ZValue, numberValue(_graphicsItem->zValue()), map);
    }
    return map;
}

BProperties BObject::reportProperties(int mode)
{
    if (!_knownProperties.isEmpty())
        return properties(mode);
    // The flag makes putProperty compare with the map being filled instead of the known values. It
    // must be off again before any ordinary report, or changes would no longer be compared with
    // what was reported.
    _firstReport = true;
    BProperties map = properties(mode);
    _firstReport = false;
    // besides the values reported, the map names the object; those keys are never compared
    _knownProperties = map;
    return map;
}

// Hands over the values replaced since the last take and starts collecting afresh. The identity it
// adds is the one at the last take: an object taken on page "p1" and then moved to "p2" is named
// with "p1" in the next result.
BProperties BObject::takeChangedProperties()
{
    BProperties result = std::move(_previousProperties);
    // A moved-from map is valid but its content is not guaranteed, so it is set to empty
    // explicitly.
    _previousProperties = BProperties();
    if (_taken) {
        // a value changed since is the one the change left behind
        const struct
        {
            QLatin1String key;
            const QString *value;
        } names[] = {
            {Keys::ObjectId, &_takenId}, {Keys::PageId, &_takenPageId}, {Keys::ObjectType, &_takenType}};
        for (const auto &name : names) {
            const QString key = SharedTexts::shared(name.key);
            if (!result.contains(key))
                result.insert(key, *name.value);
        }
    }
    // Recorded after the old names were used above, ready for the next take.
    _taken = true;
    _takenId = _objectId;
    _takenPageId = _pageId;
    _takenType = SharedTexts::shared(ToolSelection::toolName(_objectType));
    // This matters for the first take, where no earlier names exist and the current ones are used.
    // If nothing was replaced by then, the result stays empty, the form that
    // BObjectListUndo::setPropertyLists() treats as an object that did not exist before.
    if (!result.isEmpty()) {
        if (!result.contains(Keys::ObjectId))
            result.insert(Keys::ObjectId, _objectId);
        if (!result.contains(Keys::PageId))
            result.insert(Keys::PageId, _pageId);
    }
    return result;
}

// The point is mapped into item coordinates, so a rotated or scaled item is tested against its own
// rectangle. It is the bounding rectangle that counts, not the drawn shape: a point in an empty
// corner is inside.
bool BObject::contains(const QPointF &scenePoint) const
{
    if (!_graphicsItem)
        return false;
    return _graphicsItem->boundingRect().contains(_graphicsItem->mapFromScene(scenePoint));
}

// Also true when the path encloses the whole rectangle without crossing its edges.
bool BObject::intersects(const QPainterPath &scenePath) const
{
    if (!_graphicsItem)
        return false;
    return _graphicsItem->mapFromScene(scenePath).intersects(_graphicsItem->boundingRect());
}

void BObject::addedToPage() {}

BObjectList BObject::childObjects() const
{
    return {};
}

void BObject::bakeTransform() {}

QRectF BObject::boundingRect() const
{
    return _graphicsItem ? _graphicsItem->boundingRect() : QRectF();
}

void BObject::penChanged(const QPen &) {}

void BObject::brushChanged(const QBrush &) {}

// Applies what the map gives and leaves the other fields as they are. Identity, flags and style
// need no item; z value, transform and effect are applied only when there is one.
void BObject::setProperties(const BProperties &map)
{
    // A map a reader has read ahead is not read again.
    ObjectMapValues own;
    const ObjectMapValues &values = DecodedPath::objectValues(map, own);

    // An empty parent id is ignored, so a map cannot detach an object this way. This step runs
    // ahead of the transform step, which looks at the parent.
    if (!values.parentItemId.isEmpty()) {
        setParentItemId(values.parentItemId);
        if (BoardController *controller = BoardController::mainController())
            controller->updateObjectParent(this);
    }
    // an id made from this very text is not compared character by character
    if (values.objectId.given &&
        const_cast<QString &>(values.objectId.value).data_ptr() != _objectId.data_ptr() &&
        values.objectId.value != _objectId) {
        qDebug() << "This should not be happening... changing object ID from" << _objectId << "to"
                 << values.objectId.value << "object type:" << ToolSelection::toolName(_objectType);
        setObjectId(values.objectId.value);
    }
    if (values.objectType.given)
        _objectType = ToolSelection::toolFromName(values.objectType.value);
    if (values.pageId.given)
        setPageId(values.pageId.value);
    values.locked.assignTo(_locked);
    values.replicate.assignTo(_replicate);
    values.revealer.assignTo(_revealer);
    if (values.hyperlink.given)
        setHyperlink(values.hyperlink.value);
    // The pen and brush are written directly, so neither the attribute locks nor penChanged() and
    // brushChanged() take part. An invalid text leaves the present one in place.
    if (values.pen.given && !readStoredPen(values.pen.value, _pen))
        qWarning() << "BObject: pen of" << _objectId << "is not a valid value, skipped";
    if (values.brush.given && !readStoredBrush(values.brush.value, _brush))
        qWarning() << "BObject: brush of" << _objectId << "is not a valid value, skipped";
    if (_graphicsItem && values.zValue.given) {
        if (values.zValue.valid)
            BPage::setObjectZValue(this, values.zValue.value);
        else
            qWarning() << "BObject: z value of" << _objectId << "is not a number, skipped";
    }
    // An item inside a parent item keeps its transform, except when the parent object is a table
    // cell; a top-level item takes the one from the map.
    if (_graphicsItem && values.transform.given &&
        (!_graphicsItem->parentItem() ||
         (_parentObject && _parentObject->objectType() == ToolSelection::T_TABLECELL))) {
        // the one transform, set once (an item keeps none while it has none)
        if (!values.transform.valid)
            qWarning() << "BObject: transform of" << _objectId << "is not a valid value, skipped";
        else if (_graphicsItem->transform() != values.transform.value)
            _graphicsItem->setTransform(values.transform.value);
    }

    if (!_graphicsItem)
        return;
    // The return above guarantees an item, so ensureSmartAnimation() leaves an effect to call. The
    // settings are applied before the state is looked at, so a start uses the new ones.
    if (values.animated) {
        ensureSmartAnimation();
        smartAnimation()->setProperties(map);
    }
    if (smartAnimation()) {
        const QString &state = values.animationState;
        if (state == QLatin1String("1"))
            smartAnimation()->start(BSmartAnimation::Click);
        else if (state == QLatin1String("0"))
            smartAnimation()->stop();
        else
            qDebug() << "Info: animation state not specified.";
    }
}

// The smallest map that removes an object. The undo steps use it as the counterpart of a full map.
BProperties BObject::deleteObjectProperties(const QString &objectId, const QString &pageId)
{
    BProperties map;
    map.insert(Keys::ObjectId, objectId);
    map.insert(Keys::PageId, pageId);
    map.insert(Keys::DeleteObject, QStringLiteral("1"));
    return map;
}

// The options are written with six fixed decimals, so 3 becomes "3.000000". Without an effect the
// start map is still returned, only without options.
BProperties BObject::animationStartProperties() const
{
    BProperties map = animationSwitchProperties(QStringLiteral("1"));
    if (smartAnimation())
        map.insert(Keys::SmartAnimationOptions,
                   QString::number(smartAnimation()->animationOptions(), 'f', 6));
    else
        qDebug() << "Error, getting animation properties on null animation object.";
    return map;
}

BProperties BObject::animationStopProperties() const
{
    return animationSwitchProperties(QStringLiteral("0"));
}

// Built without putProperty, so switching an effect neither depends on the known values nor
// changes them.
BProperties BObject::animationSwitchProperties(const QString &start) const
{
    BProperties map;
    map.insert(SharedTexts::shared(Keys::ObjectId), _objectId);
    map.insert(SharedTexts::shared(Keys::ObjectType),
               SharedTexts::shared(ToolSelection::toolName(_objectType)));
    map.insert(SharedTexts::shared(Keys::PageId), _pageId);
    map.insert(Keys::StartSmartAnimation, start);
    return map;
}

// Neither of two objects with equal z values is less than the other, as sorting requires; a stable
// sort keeps their order. Both pointers must be non-null.
bool zValueLess(const BObject *a, const BObject *b)
{
    const double za = a->graphicsItem() ? a->graphicsItem()->zValue() : 0;
    const double zb = b->graphicsItem() ? b->graphicsItem()->zValue() : 0;
    return za < zb;
}

QDebug operator<<(QDebug debug, const BObject *object)
{
    // Restores the spacing and quoting of the caller's stream on return.
    QDebugStateSaver saver(debug);
    if (!object)
        debug.nospace() << "BObject(null)";
    else
        debug.noquote().nospace() << ToolSelection::toolName(object->objectType()) << ":"
                                  << object->objectId();
    return debug;
}
