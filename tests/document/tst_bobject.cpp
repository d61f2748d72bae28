/*
 * Checks how document objects report themselves as property maps, take such maps in, and pass
 * through XML. An object remembers what it last reported: properties() names what changed since
 * then, takeChangedProperties() hands over the values from before the changes, and
 * clearKnownProperties() makes the next report complete. The outcome therefore depends on the
 * order of these calls, and many tests report or take once just to set the starting point. Other
 * tests feed in damaged, foreign or out-of-range values and expect the object to keep a sound
 * state.
 */
#include "documentfixture.h"

#include "app/services/codecs.h"
#include "document/bgroup.h"
#include "document/bobjectxml.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/sharedtexts.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QGraphicsRectItem>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

namespace {

// The dash pattern puts a list with its own count into the pen's stream, which is the count
// damagedCount() overwrites. The brush can be replaced to make the part in front of that list
// longer.
QPen dashedPen(const QBrush &brush = QBrush(QColor(10, 20, 30)))
{
    QPen pen(brush, 4);
    pen.setDashPattern({3, 2});
    return pen;
}

// Two stops give the brush's stream a counted list, the counterpart of the dashes of the pen.
QBrush gradientBrush()
{
    QLinearGradient gradient(0, 0, 100, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    return QBrush(gradient);
}

// The value's stream with the element count at the byte offset (from the end when negative)
// replaced by one far beyond the data, as a damaged file or a hostile peer may send it.
template <typename T> QString damagedCount(const T &value, int offset)
{
    // The value is stored as base64 text, so it is decoded, patched as bytes and encoded again.
    // The patch replaces four bytes by four, which leaves the length and all the other fields as
    // they were.
    QByteArray bytes = QByteArray::fromBase64(writeStreamValue(value).toLatin1());
    // Counting from the end is for lists that follow parts of varying length. In a pen with two
    // dashes, the count stands 4 + 2 x 8 + 8 + 1 = 29 bytes before the end: itself, the dashes,
    // the offset and the flag.
    const int at = offset < 0 ? bytes.size() + offset : offset;
    bytes.replace(at, 4, QByteArray::fromHex("7ffffff0"));
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Lets Qt Test keep such a function in a table column and fetch it again, and has to stand before
// the first use of the type there.
Q_DECLARE_METATYPE(std::function<void(BPath *)>)

class TstBObject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void secondReportHoldsOnlyIdentity();
    void changedPenIsReportedWithItsOldValue();
    void firstHandOverOfNewObjectIsEmpty();
    void handOverNamesTheObjectAsTheOneBefore_data();
    void handOverNamesTheObjectAsTheOneBefore();
    void eachMapHoldsItsOwnValuesStored_data();
    void eachMapHoldsItsOwnValuesStored();
    void firstReportKeptAsReportedTracksChangesAsBefore_data();
    void firstReportKeptAsReportedTracksChangesAsBefore();
    void reportsOfOneScopeHoldEqualTextsOnce_data();
    void reportsOfOneScopeHoldEqualTextsOnce();
    void clearedTrackingReportsEveryKey();
    void copyGetsNewIdAndNoPage();
    void flagsReadAsIntegers_data();
    void flagsReadAsIntegers();
    void transformIgnoredForGroupMember();
    void damagedBinaryValuesAreSkipped_data();
    void damagedBinaryValuesAreSkipped();
    void soundDashesAndGradientStopsAreRead();
    void unknownTypeNameGivesMinusOne();
    void mapWithoutStartKeyStopsRunningEffect();
    void effectSettingsTravelInTheMap();
    void effectChoicesOutsideTheirRangeReadAsNone_data();
    void effectChoicesOutsideTheirRangeReadAsNone();
    void specialMaps();
    void creationTimerIsReadOnce();
    void objectMadeAtOnceTookNoTime();
    void xmlElementKeepsEveryValue_data();
    void xmlElementKeepsEveryValue();
    void xmlElementLeavesOutKeysNoAttributeCanCarry();
    void xmlElementsInARowKeepTheirOwnValues_data();
    void xmlElementsInARowKeepTheirOwnValues();
    void keyTableHasEveryEntryInOrder();
};

void TstBObject::secondReportHoldsOnlyIdentity()
{
    BEmptyObject object;
    // The first report names everything and is thrown away; the test is about what is left to say
    // when nothing has changed.
    object.properties();
    // Lets the clock move on, so that the second report carries a new time.
    QTest::qWait(2);
    const BProperties second = object.properties();
    QStringList keys = second.keys();
    // Sorted, so that the comparison does not depend on the order in which the map gives its keys.
    keys.sort();
    QCOMPARE(keys, (QStringList{"objectId", "objectType", "pageId", "timestamp"}));
}

void TstBObject::changedPenIsReportedWithItsOldValue()
{
    BEmptyObject object;
    object.setPageId(QStringLiteral("page.1"));
    const BProperties first = object.properties();
    // A new object's first hand-over has no earlier state to tell. Taking it here makes the first
    // report the state that the later changes are measured against.
    object.takeChangedProperties();
    object.setPen(QPen(Qt::red, 5));
    QTest::qWait(2);
    const BProperties second = object.properties();
    QVERIFY(second.contains(QStringLiteral("pen")));
    QVERIFY(!second.contains(QStringLiteral("brush")));

    // The report above names the new pen, while this map has to hold the old one together with the
    // time of the first report, which is enough to put the object back.
    const BProperties old = object.takeChangedProperties();
    QCOMPARE(old.value("pen"), first.value("pen"));
    QCOMPARE(old.value("timestamp"), first.value("timestamp"));
    QCOMPARE(old.value("objectId"), object.objectId());
    QCOMPARE(old.value("pageId"), QStringLiteral("page.1"));
    // The brush did not change, so it must be missing here just as it is in the report.
    QVERIFY(!old.contains("brush"));

    // Nothing changed since: the hand-over holds the identity only.
    const BProperties none = object.takeChangedProperties();
    QStringList keys = none.keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"objectId", "objectType", "pageId"}));
}

void TstBObject::firstHandOverOfNewObjectIsEmpty()
{
    BEmptyObject object;
    object.properties();
    // A new object has no state before its first report, so even the identity is left out; from
    // the second hand-over on, the identity is there.
    QVERIFY(object.takeChangedProperties().isEmpty());
}

void TstBObject::handOverNamesTheObjectAsTheOneBefore_data()
{
    QTest::addColumn<bool>("penChanged");
    QTest::newRow("nothing else changed") << false;
    QTest::newRow("its pen changed too") << true;
}

// A hand-over holds the state before the changes: the page the object stood on at the hand-over
// before, not the one it stands on now.
void TstBObject::handOverNamesTheObjectAsTheOneBefore()
{
    QFETCH(bool, penChanged);
    BEmptyObject object;
    object.setPageId(QStringLiteral("page.1"));
    const BProperties first = object.properties();
    // Fixes page.1 as the page of the hand-over before, ahead of the move to page.2.
    object.takeChangedProperties();
    object.setPageId(QStringLiteral("page.2"));
    if (penChanged) {
        object.setPen(QPen(Qt::red, 5));
        // The report comes before the hand-over, as in changedPenIsReportedWithItsOldValue, so
        // that the changed pen is a reported change when the old values are taken.
        object.properties();
    }
    const BProperties old = object.takeChangedProperties();
    QCOMPARE(old.value("pageId"), QStringLiteral("page.1"));
    QCOMPARE(old.value("objectId"), object.objectId());
    QCOMPARE(old.value("objectType"), first.value("objectType"));
    QCOMPARE(old.contains("pen"), penChanged);
    if (penChanged)
        QCOMPARE(old.value("pen"), first.value("pen"));
    // the next names the page of this one
    QCOMPARE(object.takeChangedProperties().value("pageId"), QStringLiteral("page.2"));
}

using StrokeChange = std::function<void(BPath *)>;

void TstBObject::eachMapHoldsItsOwnValuesStored_data()
{
    QTest::addColumn<StrokeChange>("change");
    // The control row: two strokes with nothing different between them must still store correct
    // values.
    QTest::newRow("alike") << StrokeChange([](BPath *) {});
    QTest::newRow("pen width") << StrokeChange([](BPath *stroke) { stroke->setPenWidthF(7.5); });
    QTest::newRow("pen colour") << StrokeChange([](BPath *stroke) { stroke->setPenColor(Qt::darkGreen); });
    QTest::newRow("dashed pen") << StrokeChange([](BPath *stroke) { stroke->setPen(dashedPen()); });
    // The brush carries a pixmap, so the pens differ in the picture inside the brush and not just
    // in numbers or colours.
    QTest::newRow("textured pen") << StrokeChange([](BPath *stroke) {
        QPixmap picture(4, 4);
        picture.fill(Qt::magenta);
        stroke->setPen(QPen(QBrush(picture), 3));
    });
    QTest::newRow("gradient brush") << StrokeChange([](BPath *stroke) { stroke->setBrush(gradientBrush()); });
    QTest::newRow("moved") << StrokeChange(
        [](BPath *stroke) { stroke->graphicsItem()->setTransform(QTransform::fromTranslate(3, 4)); });
    // equal to the unturned transform, stored apart
    QTest::newRow("minus zero") << StrokeChange(
        [](BPath *stroke) { stroke->graphicsItem()->setTransform(QTransform(1, -0.0, -0.0, 1, 0, 0)); });
    // The rectangle is given through a property map, again with a minus zero, and so goes the way
    // a stored value takes when it is read.
    QTest::newRow("shape rectangle") << StrokeChange([](BPath *stroke) {
        stroke->setProperties({{QString(Keys::ShapeInitRect), writeStreamValue(QRectF(-0.0, 0, 40, 30))}});
    });
    QTest::newRow("points") << StrokeChange([](BPath *stroke) { stroke->setPoints({{1, 2}, {3, 4}}); });
    QTest::newRow("magic shape") << StrokeChange([](BPath *stroke) {
        QPainterPath shape(QPointF(2, 2));
        shape.lineTo(9, 9);
        stroke->setMagicShape(shape);
    });
}

// Strokes report one after another, most of them alike: each map holds what its own stroke
// stores, however little it differs from the one before.
void TstBObject::eachMapHoldsItsOwnValuesStored()
{
    QFETCH(StrokeChange, change);
    BPath first(ToolSelection::T_PEN_PEN);
    first.finishDrawing();
    const BProperties before = first.properties();
    // A copy starts with the values of the first stroke, so the row's change is what sets the two
    // apart.
    BPath second(first);
    second.finishDrawing();
    change(&second);
    const BProperties map = second.properties();
    // What is expected is written afresh from the second stroke's own getters. A text taken over
    // from the first stroke's report would differ from it in the row that changes that value.
    QCOMPARE(map.value(Keys::Pen), writeStreamValue(second.pen()));
    QCOMPARE(map.value(Keys::Brush), writeStreamValue(second.brush()));
    QCOMPARE(map.value(Keys::Transform), writeStreamValue(second.graphicsItem()->transform()));
    QCOMPARE(map.value(Keys::ShapeInitRect), writeStreamValue(second.shapeInitRect()));
    QCOMPARE(map.value(Keys::Points), pointListToString(second.points()));
    QCOMPARE(map.value(Keys::MagicShape), painterPathToString(second.magicShape()));
    // and the first, asked again, still holds its own
    first.clearKnownProperties();
    const BProperties again = first.properties();
    QCOMPARE(again.value(Keys::Pen), before.value(Keys::Pen));
    QCOMPARE(again.value(Keys::Transform), before.value(Keys::Transform));
}

namespace {

// Stored in the test table as int and cast back in change().
enum Change { NoChange, Moved, Recoloured, MovedTwice, TrackingCleared };

// Builds the same stroke at each call, on the same page and with the same path, so two of them
// differ in object id and in times only. The caller owns the result.
BPath *readStroke()
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(QPointF(10, 10));
    path.lineTo(30, 12);
    path.lineTo(44, 40);
    stroke->finishDrawing();
    stroke->setPath(path, true);
    stroke->setPageId(QStringLiteral("page.1"));
    return stroke;
}

// Makes one and the same change to a stroke, so that two strokes treated alike can be compared
// afterwards.
void change(BPath *stroke, int what)
{
    switch (Change(what)) {
    case NoChange:
        break;
    case Moved:
        stroke->graphicsItem()->setPos(5, 7);
        break;
    case Recoloured:
        stroke->setPenColor(Qt::red);
        break;
    // Reports and hands over between the two moves. The next hand-over must therefore tell the
    // position (5, 7), the last one handed over, and not the place where the stroke began.
    case MovedTwice:
        stroke->graphicsItem()->setPos(5, 7);
        stroke->properties(0);
        stroke->takeChangedProperties();
        stroke->graphicsItem()->setPos(9, 1);
        break;
    // Changes nothing in the stroke, but makes its next report name every key again.
    case TrackingCleared:
        stroke->clearKnownProperties();
        break;
    }
}

// The time of the report and how long the stroke took to make: two strokes alike differ in both
// on a busy machine.
BProperties withoutTime(BProperties map)
{
    // The map is a copy, so the caller's report keeps its times.
    map.remove(QStringLiteral("timestamp"));
    map.remove(QString(Keys::AnimationCreationTime));
    return map;
}

} // namespace

void TstBObject::firstReportKeptAsReportedTracksChangesAsBefore_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("nothing changed since") << int(NoChange);
    QTest::newRow("moved") << int(Moved);
    QTest::newRow("recoloured") << int(Recoloured);
    QTest::newRow("moved twice, reported between") << int(MovedTwice);
    QTest::newRow("its tracking cleared") << int(TrackingCleared);
}

// A document's objects report all at once after a load, each keeping that very map as what it
// reported: the reports and hand-overs of every later change are those of a plain first report.
void TstBObject::firstReportKeptAsReportedTracksChangesAsBefore()
{
    QFETCH(int, what);
    std::unique_ptr<BPath> plain(readStroke());
    std::unique_ptr<BPath> kept(readStroke());
    // Both strokes give away their empty first hand-over before they have reported, so they start
    // from the same point.
    plain->takeChangedProperties();
    kept->takeChangedProperties();
    // This pair of calls is the one difference between the strokes: one reports plainly, the other
    // keeps the reported map itself. All that follows is done to both alike and has to give equal
    // results.
    const BProperties plainFirst = plain->properties(0);
    const BProperties keptFirst = kept->reportProperties(0);
    QCOMPARE(withoutTime(keptFirst).remove(QStringLiteral("objectId")),
             withoutTime(plainFirst).remove(QStringLiteral("objectId")));
    QCOMPARE(kept->takeChangedProperties().size(), plain->takeChangedProperties().size());
    change(plain.get(), what);
    change(kept.get(), what);
    BProperties plainNext = withoutTime(plain->properties(0));
    BProperties keptNext = withoutTime(kept->properties(0));
    // Each stroke has its own id, so the ids have to go before the maps can be equal.
    plainNext.remove(QStringLiteral("objectId"));
    keptNext.remove(QStringLiteral("objectId"));
    QCOMPARE(keptNext, plainNext);
    // The old values come from what each stroke remembered of its first report, so this is where a
    // kept map that had lost or altered a value would show.
    BProperties plainOld = withoutTime(plain->takeChangedProperties());
    BProperties keptOld = withoutTime(kept->takeChangedProperties());
    plainOld.remove(QStringLiteral("objectId"));
    keptOld.remove(QStringLiteral("objectId"));
    QCOMPARE(keptOld, plainOld);
    // the first report itself is not changed by what came after
    QCOMPARE(withoutTime(keptFirst).value(QStringLiteral("transform")),
             withoutTime(plainFirst).value(QStringLiteral("transform")));
}

void TstBObject::reportsOfOneScopeHoldEqualTextsOnce_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("pen") << QString(Keys::Pen);
    QTest::newRow("brush") << QString(Keys::Brush);
    QTest::newRow("transform") << QString(Keys::Transform);
    QTest::newRow("kind") << QString(Keys::ObjectType);
    QTest::newRow("locked flag") << QString(Keys::Locked);
}

// Two strokes alike report their keys and equal short values as one text each while a scope
// lives; what the maps say is what they say without the scope.
void TstBObject::reportsOfOneScopeHoldEqualTextsOnce()
{
    QFETCH(QString, key);
    std::unique_ptr<BPath> plain(readStroke());
    std::unique_ptr<BPath> first(readStroke());
    std::unique_ptr<BPath> second(readStroke());
    // Made outside any scope, as the measure of what the maps have to say.
    BProperties plainMap = withoutTime(plain->reportProperties(0));
    BProperties firstMap;
    BProperties secondMap;
    {
        // Lives only within these braces. The maps outlast it, which is fine because QString
        // counts its references and each map keeps its texts alive.
        const SharedTexts scope;
        firstMap = withoutTime(first->reportProperties(0));
        secondMap = withoutTime(second->reportProperties(0));
    }
    // Iterators are used because the key stored in the map itself is needed, and not just an equal
    // text.
    const auto one = firstMap.constFind(key);
    const auto other = secondMap.constFind(key);
    QVERIFY(one != firstMap.constEnd());
    QVERIFY(other != secondMap.constEnd());
    QCOMPARE(one.value(), plainMap.value(key));
    // Compares addresses, not characters: both maps must point to the same text in memory. Equal
    // but separate texts would pass a plain comparison and still take the memory twice.
    QCOMPARE(one.key().constData(), other.key().constData());
    QCOMPARE(one.value().constData(), other.value().constData());
    // The ids are the one thing that still differs between the three strokes.
    for (BProperties *map : {&plainMap, &firstMap, &secondMap})
        map->remove(QStringLiteral("objectId"));
    QCOMPARE(firstMap, plainMap);
    QCOMPARE(secondMap, plainMap);
    // after the scope nothing is held for later reports
    QCOMPARE(SharedTexts::shared(key).constData(), key.constData());
}

void TstBObject::clearedTrackingReportsEveryKey()
{
    BEmptyObject object;
    object.properties();
    // Makes the object forget what it has reported. Without this call the second report would hold
    // just the identity, as secondReportHoldsOnlyIdentity shows.
    object.clearKnownProperties();
    const BProperties all = object.properties();
    for (const char *key : {"pen", "brush", "hyperlink", "locked", "replicate", "revealer", "transform",
                            "parentItemId", "zValue", "animationCreationTime"})
        QVERIFY2(all.contains(QLatin1String(key)), key);
}

// A copy is a new object with the look and the locks of its source: it takes over the link and the
// locked attributes, but gets its own id, stands on no page and has taken no time to draw.
void TstBObject::copyGetsNewIdAndNoPage()
{
    BEmptyObject source;
    source.setPageId(QStringLiteral("page.a"));
    source.setHyperlink(QStringLiteral("pidx://2"));
    source.setLocked(true);
    source.setDrawingDuration(300);
    source.setLockedAttributes(BObject::LockPenWidth);
    BEmptyObject copy(source);
    // Ids made for copies have 8 characters, while an object made directly has one of 6, as
    // checked at the end.
    QCOMPARE(copy.objectId().size(), 8);
    QVERIFY(copy.objectId() != source.objectId());
    QVERIFY(copy.pageId().isEmpty());
    QCOMPARE(copy.drawingDuration(), 0);
    QCOMPARE(copy.hyperlink(), source.hyperlink());
    QVERIFY(copy.isLocked());
    QCOMPARE(copy.lockedAttributes(), quint32(BObject::LockPenWidth));
    QCOMPARE(source.objectId().size(), 6);
}

// The text is read as a number, and any number but zero sets the flag. "abc" is no number, reads
// as 0 and so clears it.
void TstBObject::flagsReadAsIntegers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("locked");
    QTest::newRow("two locks") << "2" << true;
    QTest::newRow("one locks") << "1" << true;
    QTest::newRow("zero unlocks") << "0" << false;
    QTest::newRow("text unlocks") << "abc" << false;
}

void TstBObject::flagsReadAsIntegers()
{
    QFETCH(QString, value);
    QFETCH(bool, locked);
    BEmptyObject object;
    // Starts from the opposite state, so that the lock has to be changed by the map in every row
    // and cannot pass by having been right before.
    object.setLocked(!locked);
    object.setProperties({{"locked", value}, {"replicate", value}});
    QCOMPARE(object.isLocked(), locked);
    QCOMPARE(object.isReplicate(), locked);
}

void TstBObject::transformIgnoredForGroupMember()
{
    BGroup group;
    auto *member = new BEmptyObject;
    group.addObject(member);
    const QString moved = writeStreamValue(QTransform::fromTranslate(40, 50));
    member->setProperties({{"transform", moved}});
    // The same text that moves the object on its own below must leave a member untouched, since
    // its place is given by the group.
    QCOMPARE(member->graphicsItem()->transform(), QTransform());

    BEmptyObject alone;
    alone.setProperties({{"transform", moved}});
    QCOMPARE(alone.graphicsItem()->transform(), QTransform::fromTranslate(40, 50));
}

void TstBObject::damagedBinaryValuesAreSkipped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("pen that is not base64") << "pen"
                                            << "%%%not*base64";
    QTest::newRow("brush stream cut short") << "brush"
                                            << "AAE=";
    // An empty text must not be taken for a plain transform; that would move the object from (7,
    // 8) back to the origin.
    QTest::newRow("empty transform") << "transform"
                                     << "";
    QTest::newRow("transform stream cut short")
        << "transform" << QString::fromLatin1(QByteArray(20, 'x').toBase64());
    // after the dashes come the dash offset (double) and one flag
    QTest::newRow("pen announcing more dashes than it holds") << "pen" << damagedCount(dashedPen(), -29);
    // The gradient makes the brush in front of the dashes longer, but counted from the end the
    // offset stays at 29.
    QTest::newRow("gradient pen announcing more dashes than it holds")
        << "pen" << damagedCount(dashedPen(gradientBrush()), -29);
    // Counted from the start, as the offset is positive; the stops come after the brush's fixed
    // fields.
    QTest::newRow("brush announcing more gradient stops than it holds")
        << "brush" << damagedCount(gradientBrush(), 28);
}

// The counterpart of the damaged rows: the same pen and brush with their true counts have to be
// read in full, so a check against false counts must not turn away sound data.
void TstBObject::soundDashesAndGradientStopsAreRead()
{
    BEmptyObject object;
    object.setProperties(
        {{"pen", writeStreamValue(dashedPen())}, {"brush", writeStreamValue(gradientBrush())}});
    QCOMPARE(object.pen(), dashedPen());
    QCOMPARE(object.brush(), gradientBrush());
}

void TstBObject::damagedBinaryValuesAreSkipped()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    BEmptyObject object;
    // Gives all three values something other than their defaults, so that a damaged value that
    // resets one of them is noticed and not just one that sets nonsense.
    object.setPen(QPen(Qt::blue, 3));
    object.setBrush(QBrush(Qt::green));
    object.graphicsItem()->setTransform(QTransform::fromTranslate(7, 8));
    // Has to stand before the call that causes the warning. Qt Test also fails the test if the
    // announced message does not come, so skipping a value silently is not accepted either.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^BObject: .* is not a valid value, skipped"));
    object.setProperties({{key, value}});
    QCOMPARE(object.pen(), QPen(Qt::blue, 3));
    QCOMPARE(object.brush(), QBrush(Qt::green));
    QCOMPARE(object.graphicsItem()->transform(), QTransform::fromTranslate(7, 8));
}

void TstBObject::unknownTypeNameGivesMinusOne()
{
    BEmptyObject object;
    object.setProperties({{"objectType", "T_NO_SUCH_TOOL"}});
    // An unknown name gives -1 instead of leaving the earlier type in place, and the next map with
    // a known name has to set the type again.
    QCOMPARE(object.objectType(), -1);
    object.setProperties({{"objectType", "T_TEXT"}});
    QCOMPARE(object.objectType(), 779);
}

void TstBObject::mapWithoutStartKeyStopsRunningEffect()
{
    BText text;
    text.setPlainText(QStringLiteral("effect"));
    text.ensureSmartAnimation();
    BSmartAnimation *animation = text.smartAnimation();
    // Repeats without end, so that a stop seen below can only come from the map and not from the
    // effect running out.
    animation->setParameters(BSmartAnimation::Spin, BSmartAnimation::Clockwise, BSmartAnimation::Slow,
                             BSmartAnimation::Indefinite, BSmartAnimation::Click);
    text.setProperties({{"startSmartAnimation", "1"}});
    QVERIFY(animation->isRunning());
    // The map says nothing about the effect, and that absence alone has to stop it.
    text.setProperties({{"hyperlink", "x"}});
    QVERIFY(!animation->isRunning());
}

void TstBObject::effectSettingsTravelInTheMap()
{
    BText source;
    source.ensureSmartAnimation();
    source.smartAnimation()->setParameters(BSmartAnimation::FlyIn, BSmartAnimation::Left,
                                           BSmartAnimation::Fast, BSmartAnimation::Twice,
                                           BSmartAnimation::PageEntry);
    const BProperties map = source.properties();
    // The map carries the numbers of the choices: FlyIn is 4 and Left is 9. Giving the enumerators
    // other numbers would change the meaning of maps already saved.
    QCOMPARE(map.value("smartType"), QStringLiteral("4"));
    QCOMPARE(map.value("smartDirection"), QStringLiteral("9"));

    BText target(map.value("objectId"));
    // The target has no effect of its own yet, so reading the map has to create it before the
    // settings can be taken over.
    target.setProperties(map);
    QVERIFY(target.smartAnimation());
    QCOMPARE(target.smartAnimation()->properties(), source.smartAnimation()->properties());
    // A page-entry effect does not start on a peer's click request.
    target.setProperties({{"startSmartAnimation", "1"}});
    QVERIFY(!target.smartAnimation()->isRunning());
}

void TstBObject::effectChoicesOutsideTheirRangeReadAsNone_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The largest int, as far outside the choices as a positive number can be.
    QTest::newRow("a trigger past page entry") << "smartTrigger"
                                               << "2147483647";
    QTest::newRow("a negative direction") << "smartDirection"
                                          << "-1";
    QTest::newRow("a type past random") << "smartType"
                                        << "10";
    QTest::newRow("a speed past fast") << "smartSpeed"
                                       << "3";
    QTest::newRow("a repeat past indefinite") << "smartRepeat"
                                              << "7";
}

// A peer's or a file's number for an effect's choice that names none is the first choice, never a
// value outside the choices (which the sanitizers stop as undefined behaviour).
void TstBObject::effectChoicesOutsideTheirRangeReadAsNone()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    BText source;
    source.ensureSmartAnimation();
    source.smartAnimation()->setParameters(BSmartAnimation::FlyIn, BSmartAnimation::Left,
                                           BSmartAnimation::Fast, BSmartAnimation::Twice,
                                           BSmartAnimation::PageEntry);
    BProperties map = source.properties();
    // One choice is spoilt in a map that is otherwise complete, so the other settings cannot be
    // the reason for the result.
    map.insert(key, value);
    BText target(map.value("objectId"));
    target.setProperties(map);
    QVERIFY(target.smartAnimation());
    // "0" is the first choice. The source's own settings must not show through, nor may the number
    // from the map.
    QCOMPARE(target.smartAnimation()->properties().value(key), QStringLiteral("0"));
}

void TstBObject::specialMaps()
{
    QCOMPARE(BObject::deleteObjectProperties("o1", "page.1"),
             (BProperties{{"objectId", "o1"}, {"pageId", "page.1"}, {"deleteObject", "1"}}));
    BEmptyObject object;
    object.setObjectType(779);
    // The object has no effect yet, so asking for its start map is expected to log this message;
    // it has to be announced before the call.
    QTest::ignoreMessage(QtDebugMsg, "Error, getting animation properties on null animation object.");
    BProperties start = object.animationStartProperties();
    QCOMPARE(start.value("startSmartAnimation"), QStringLiteral("1"));
    QCOMPARE(start.value("objectType"), QStringLiteral("T_TEXT"));
    // Without an effect the map still asks for the start, but leaves out the options, which are
    // there as soon as the effect exists.
    QVERIFY(!start.contains("smartAnimationOptions"));
    object.ensureSmartAnimation();
    start = object.animationStartProperties();
    QCOMPARE(start.value("smartAnimationOptions"), QStringLiteral("-1.000000"));
    QCOMPARE(object.animationStopProperties().value("startSmartAnimation"), QStringLiteral("0"));
}

void TstBObject::creationTimerIsReadOnce()
{
    BEmptyObject object;
    QTest::qWait(20);
    object.stopCreationTimer();
    const int first = object.drawingDuration();
    // Less than the 20 ms waited, to leave room for a coarse clock.
    QVERIFY(first >= 15);
    QTest::qWait(20);
    object.stopCreationTimer();
    // The time is taken at the first stop; a second stop 20 ms later must not add to it.
    QCOMPARE(object.drawingDuration(), first);
}

void TstBObject::objectMadeAtOnceTookNoTime()
{
    BEmptyObject object;
    // Settles the time at 0 before any stop, so neither the wait before the first stop nor the one
    // before the second may count.
    object.setMadeAtOnce();
    QTest::qWait(20);
    object.stopCreationTimer();
    QCOMPARE(object.drawingDuration(), 0);
    QTest::qWait(20);
    object.stopCreationTimer();
    QCOMPARE(object.drawingDuration(), 0);
}

void TstBObject::xmlElementKeepsEveryValue_data()
{
    QTest::addColumn<BProperties>("map");
    QTest::newRow("empty map") << BProperties();
    QTest::newRow("markup characters") << BProperties{{"hyperlink", "a<b & \"c\" 'd'>"}, {"objectId", "x1"}};
    // An XML reader turns a bare line break or tab inside an attribute into a space, so these
    // values come back whole only if they were written as character references.
    QTest::newRow("line breaks and tabs") << BProperties{{"htmlText", "line one\nline\ttwo"}};
}

void TstBObject::xmlElementKeepsEveryValue()
{
    QFETCH(BProperties, map);
    QString xml;
    QXmlStreamWriter writer(&xml);
    writePropertiesXml(writer, map);
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("BObject"));
    QCOMPARE(propertiesFromXmlAttributes(reader.attributes()), map);
    // The very next token is the end of the element, since all the values are held in attributes
    // and none in content.
    reader.readNext();
    QVERIFY(reader.isEndElement());
}

void TstBObject::xmlElementLeavesOutKeysNoAttributeCanCarry()
{
    // A map received from a peer or an old file may carry keys no XML attribute can be named;
    // writing them would end every reader at that element.
    const BProperties map{
        {"objectId", "x1"}, {"two words", "a"}, {"a\"b", "b"}, {"1st", "c"}, {"chartData", "d"}};
    QString xml;
    QXmlStreamWriter writer(&xml);
    // Two elements are written, and an XML document may have only one at the top, so a root is
    // needed around them.
    writer.writeStartElement(QStringLiteral("root"));
    writePropertiesXml(writer, map);
    // Shows that the reader gets past the element whose odd keys were left out.
    writePropertiesXml(writer, {{"objectId", "after"}});
    writer.writeEndElement();
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    QVERIFY(reader.readNextStartElement());
    // The names with a space, a quote or a leading digit are gone, while the sound ones beside
    // them keep their values.
    QCOMPARE(propertiesFromXmlAttributes(reader.attributes()),
             (BProperties{{"objectId", "x1"}, {"chartData", "d"}}));
    // Moves on to the end of the first element; without it the next call would meet that end and
    // return false instead of finding the second element.
    reader.skipCurrentElement();
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.attributes().value(QStringLiteral("objectId")).toString(), QStringLiteral("after"));
    QVERIFY(!reader.hasError());
}

void TstBObject::xmlElementsInARowKeepTheirOwnValues_data()
{
    const QString longOne(700, QLatin1Char('p'));
    // As long as the first text and different in the last of 700 characters only, so that
    // comparing the lengths or the beginnings would take the two for the same.
    const QString longTwo = QString(699, QLatin1Char('p')) + QLatin1Char('q');
    QTest::addColumn<BPropertiesList>("maps");
    QTest::newRow("alike") << BPropertiesList{{{"pen", "A1"}, {"objectId", "x1"}},
                                              {{"pen", "A1"}, {"objectId", "x2"}}};
    // The pen goes from A1 to B2 and back, so a value shared with the element before must not be
    // carried over to the third.
    QTest::newRow("a value in between") << BPropertiesList{
        {{"pen", "A1"}, {"locked", "0"}}, {{"pen", "B2"}, {"locked", "0"}}, {{"pen", "A1"}, {"locked", "1"}}};
    QTest::newRow("empty after a value")
        << BPropertiesList{{{"hyperlink", "http://a"}}, {{"hyperlink", ""}}, {{"hyperlink", "http://a"}}};
    QTest::newRow("long values") << BPropertiesList{
        {{"path", longOne}}, {{"path", longTwo}}, {{"path", longOne}}};
    // The same value stands under another name in the second element; sharing by position alone
    // would give the wrong key.
    QTest::newRow("other names") << BPropertiesList{{{"pen", "A1"}}, {{"brush", "A1"}}, {{"pen", "A2"}}};
}

// Elements read one after another share what they have alike; each still reads as written, and
// an empty value stays an empty text.
void TstBObject::xmlElementsInARowKeepTheirOwnValues()
{
    QFETCH(BPropertiesList, maps);
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("root"));
    for (const BProperties &map : qAsConst(maps))
        writePropertiesXml(writer, map);
    writer.writeEndElement();
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    BPropertiesList read;
    while (reader.readNextStartElement()) {
        read.append(propertiesFromXmlAttributes(reader.attributes()));
        // Goes to the end of this element, so that the loop finds the next one beside it and stops
        // at the end of the root.
        reader.skipCurrentElement();
    }
    QCOMPARE(read, maps);
    for (const BProperties &map : qAsConst(read)) {
        for (const QString &value : map)
            QVERIFY(!value.isNull());
    }
}

void TstBObject::keyTableHasEveryEntryInOrder()
{
    const auto &table = Keys::table();
    // The count is fixed on purpose: a key added to the table or taken out of it has to be matched
    // here, as do the first and last entries if the order changes.
    QCOMPARE(int(table.size()), 182);
    QCOMPARE(QLatin1String(table.front().text), QLatin1String("1"));
    QCOMPARE(QLatin1String(table.back().text), QLatin1String("embeddedVotePath"));
    for (const Keys::Entry &entry : table)
        QCOMPARE(entry.length, int(qstrlen(entry.text)));
    QCOMPARE(Keys::DebugShowCenter, QLatin1String("debug_showCenter"));
}

// Starts the application object first, which the pixmap of the textured pen needs, and then runs
// the slots in their declared order.
QTEST_MAIN(TstBObject)
#include "tst_bobject.moc"
