/*
 * Compares strokes built from a property map that was decoded beforehand with strokes built from
 * the map directly, and expects no difference in reported values or painted result. A DecodedPath
 * is made from a map and offered through a DecodedPathScope; while that scope lives,
 * applyObjectProperties can use it if aheadFor finds that the map still matches. Damaged values,
 * later changes to the map and later changes to the stroke are all run through both ways. The last
 * tests fix how a stored path is read, flattened and written back, down to the characters of its
 * text.
 */
#include "documentfixture.h"

#include "app/services/codecs.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/decodedpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

using Change = std::function<void(BProperties &)>;
// Qt Test keeps column values in QVariant, so a function type needs this declaration before it can
// be a column or be fetched.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(std::function<void(BPath *)>)

// A stroke's map read ahead on a reader's thread builds the very object the map itself builds.
class TstDecodedPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void aheadBuildsTheSameStroke_data();
    void aheadBuildsTheSameStroke();
    void aChangedCopyIsReadItself();
    void everyChangedValueIsReadItself();
    void keysNotReadMayBeAdded();
    void aMapOutsideTheScopeIsReadItself();
    void anEmptyPathIsNotDamaged();
    void aReadPathIsReportedAsItIsNow_data();
    void aReadPathIsReportedAsItIsNow();
    void aStoredPathIsKeptAsFlatteningLeavesIt_data();
    void aStoredPathIsKeptAsFlatteningLeavesIt();
};

namespace {

// A pen stroke of a few curves, moved and turned, as a drawing leaves it.
BProperties penStrokeMap()
{
    // The page lives only inside this function. The map is returned by value and stays valid after
    // the page is gone.
    BPage page;
    BPath *stroke = BPath::forMap(ToolSelection::T_PEN_PEN, QString(), nullptr);
    QPainterPath path(QPointF(20, 20));
    path.cubicTo(60, 10, 80, 90, 120, 60);
    path.lineTo(150, 140);
    stroke->setPath(path, true);
    page.addObject(stroke);
    // QTransform puts a later call in front of the earlier ones, so points are first turned by 8
    // degrees about the origin and then moved by (15, 5).
    stroke->setTransform(QTransform::fromTranslate(15, 5).rotate(8));
    return stroke->properties();
}

// The callback creates the object on a page that is still alive while the map is read; only the
// map leaves the function.
BProperties shapeMap(const std::function<BObject *(BPage &)> &add)
{
    BPage page;
    return add(page)->properties();
}

// The stroke the map builds on a page of its own, read ahead or not.
BObject *build(BPage &page, const BProperties &map, bool ahead)
{
    if (!ahead)
        return page.applyObjectProperties(map);
    // Declared before the scope, which holds its address, so it is destroyed after it. The object
    // returned outlives both and must not keep a pointer to either.
    const DecodedPath decoded = DecodedPath::decode(map);
    DecodedPathScope scope(&decoded);
    return page.applyObjectProperties(map);
}

QString damagedPathText()
{
    // a path that announces a million elements and holds one
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    // The layout is that of a streamed QPainterPath: a count, then type, x and y for each element.
    // The count says 1000000 but only 24 bytes exist, so a reader that reserves or loops by the
    // count alone would fail here.
    stream << qint32(1000000) << qint32(0) << 1.0 << 2.0;
    return QString::fromLatin1(bytes.toBase64());
}

// A stored path written element by element, as another program may have written it.
struct StoredElement
{
    // A QPainterPath::ElementType value, streamed as a 32-bit integer.
    int type;
    double x;
    double y;
};

// Writes what QPainterPath itself streams: a 4-byte count, 20 bytes per element, then the index
// where the current subpath starts and the fill rule. Four elements give 4 + 4 * 20 + 8 = 92
// bytes. The parameters allow forms that decode to a path although QPainterPath would not write
// them that way.
QString storedPathText(const QVector<StoredElement> &elements, int curveStart, int fillRule = 0,
                       const QByteArray &after = QByteArray(), bool padded = true)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version fixes the binary format, so it has to be the one used for stored properties.
    stream.setVersion(PropertyStreamVersion);
    stream << qint32(elements.size());
    for (const StoredElement &e : elements)
        stream << qint32(e.type) << e.x << e.y;
    stream << qint32(curveStart) << qint32(fillRule);
    // These bytes come after the fill rule, where the reading of the path has already ended.
    bytes += after;
    QByteArray text = bytes.toBase64();
    if (!padded)
        text = bytes.toBase64(QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(text);
}

// The other keys stay those of the pen stroke, so a difference in the result can only come from
// the path text.
BProperties withPathText(const QString &text)
{
    BProperties map = penStrokeMap();
    map.insert(Keys::Path, text);
    return map;
}

} // namespace

void TstDecodedPath::aheadBuildsTheSameStroke_data()
{
    QTest::addColumn<BProperties>("source");
    QTest::addColumn<Change>("change");
    // Used by the rows that test an intact map, so that every row can go through the same test
    // body.
    const Change none = [](BProperties &) {};
    const BProperties pen = penStrokeMap();
    const BProperties circle =
        shapeMap([](BPage &page) { return page.addCircle(QPointF(90, 80), 40, QString()); });
    const BProperties polyline = shapeMap([](BPage &page) {
        return page.addPolyline({QPointF(10, 10), QPointF(90, 40), QPointF(40, 150)}, QString());
    });
    QTest::newRow("a pen stroke moved and turned") << pen << none;
    QTest::newRow("a circle") << circle << none;
    QTest::newRow("a polyline with its points") << polyline << none;
    // The rows with damaged values do not say what a bad value turns into. They only require that
    // reading ahead treats it as the direct way does.
    QTest::newRow("a transform that is not base64")
        << pen
        << Change([](BProperties &map) { map.insert(Keys::Transform, QStringLiteral("#not base64#")); });
    QTest::newRow("a path whose count the data cannot hold")
        << pen << Change([](BProperties &map) { map.insert(Keys::Path, damagedPathText()); });
    QTest::newRow("a damaged magic shape and point list") << polyline << Change([](BProperties &map) {
        map.insert(Keys::MagicShape, damagedPathText());
        map.insert(Keys::Points, QStringLiteral("f////w=="));
    });
    QTest::newRow("a z value that is no number and a shape rectangle cut short")
        << circle << Change([](BProperties &map) {
               map.insert(Keys::ZValue, QStringLiteral("high"));
               map.insert(Keys::ShapeInitRect, QStringLiteral("AAAA"));
           });
    QTest::newRow("flags and numbers of their own") << circle << Change([](BProperties &map) {
        map.insert(Keys::Locked, QStringLiteral("1"));
        map.insert(Keys::CircleShowCenter, QStringLiteral("1"));
        map.insert(Keys::Opacity, QStringLiteral("0.5"));
        map.insert(Keys::LastWidth, QStringLiteral("7"));
        map.insert(Keys::AnimationCreationTime, QStringLiteral("1200"));
    });
}

void TstDecodedPath::aheadBuildsTheSameStroke()
{
    QFETCH(BProperties, source);
    QFETCH(Change, change);
    BProperties map = source;
    change(map);
    // Both builds use the same object id, so each one gets a page of its own.
    BPage plainPage;
    BPage aheadPage;
    BObject *plain = build(plainPage, map, false);
    BObject *ahead = build(aheadPage, map, true);
    QVERIFY(plain);
    QVERIFY(ahead);
    // The duration and the lock are asked from the object itself, in addition to the map compared
    // below.
    QCOMPARE(ahead->drawingDuration(), plain->drawingDuration());
    QCOMPARE(ahead->isLocked(), plain->isLocked());
    // the two pages have ids of their own
    const auto pageId = [](const QString &key) { return key == Keys::PageId; };
    QCOMPARE(withoutKeys(withoutTimestamps(ahead->properties()), pageId),
             withoutKeys(withoutTimestamps(plain->properties()), pageId));
    // Painting catches a difference in the item that its reported values would not show.
    QCOMPARE(paintedPage(aheadPage), paintedPage(plainPage));
}

using PathChange = std::function<void(BPath *)>;

void TstDecodedPath::aReadPathIsReportedAsItIsNow_data()
{
    QTest::addColumn<PathChange>("change");
    QTest::newRow("unchanged") << PathChange([](BPath *) {});
    // The first report may leave something remembered in the stroke; the text checked later has to
    // be the same after it.
    QTest::newRow("reported twice") << PathChange([](BPath *stroke) {
        stroke->clearKnownProperties();
        stroke->properties();
    });
    QTest::newRow("a path of its own") << PathChange([](BPath *stroke) {
        QPainterPath path(QPointF(5, 5));
        path.lineTo(90, 30);
        stroke->setPath(path, true);
    });
    // The new path derives from the one read, so it has the same number of elements and differs
    // only in its coordinates.
    QTest::newRow("its path moved") << PathChange(
        [](BPath *stroke) { stroke->setPath(stroke->path().translated(7, -3), true); });
    // The earlier elements stay equal here, so a comparison that looked only at the beginning of
    // the path would miss the change.
    QTest::newRow("its path with a point more") << PathChange([](BPath *stroke) {
        QPainterPath path = stroke->path();
        path.lineTo(170, 10);
        stroke->setPath(path, true);
    });
}

// The map of a stroke read ahead holds the stored text of the path the stroke has when asked, as
// one built from the map itself would, however the path changed since it was read.
void TstDecodedPath::aReadPathIsReportedAsItIsNow()
{
    QFETCH(PathChange, change);
    const BProperties map = penStrokeMap();
    BPage plainPage;
    BPage aheadPage;
    auto *plain = dynamic_cast<BPath *>(build(plainPage, map, false));
    auto *ahead = dynamic_cast<BPath *>(build(aheadPage, map, true));
    // The cast gives null both for a failed build and for an object of another type.
    QVERIFY(plain && ahead);
    // the whole map, as a save asks for it
    const auto whole = [](BPath *stroke) {
        stroke->clearKnownProperties();
        return stroke->properties();
    };
    // Compared before the change, while the path is still the one that was read.
    QCOMPARE(ahead->reportProperties(0).value(Keys::Path), plain->reportProperties(0).value(Keys::Path));
    change(plain);
    change(ahead);
    const QString text = whole(ahead).value(Keys::Path);
    // The text is checked in three ways: against the stroke's present path, against the stroke
    // built directly, and by reading it back. A remembered text that no longer fits the path would
    // fail the first.
    QCOMPARE(text, painterPathToString(ahead->path()));
    QCOMPARE(text, whole(plain).value(Keys::Path));
    QCOMPARE(painterPathFromString(text), ahead->path());
    // a page built again from what it reports has the path
    BPage again;
    // The reported map is itself read ahead, so what this way writes also has to be readable by
    // it.
    auto *rebuilt = dynamic_cast<BPath *>(build(again, whole(ahead), true));
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->path(), ahead->path());
}

void TstDecodedPath::aChangedCopyIsReadItself()
{
    const BProperties map = penStrokeMap();
    const DecodedPath decoded = DecodedPath::decode(map);
    // The copy keeps the same object id, so a match by id alone would wrongly accept it.
    BProperties changed = map;
    const QTransform moved = QTransform::fromTranslate(70, 40);
    changed.insert(Keys::Transform, writeStreamValue(moved));
    BPage page;
    // The scope stays open for the rest of the test, so the object is built while the outdated
    // decoding is on offer.
    DecodedPathScope scope(&decoded);
    QVERIFY(DecodedPath::aheadFor(map));
    QVERIFY(!DecodedPath::aheadFor(changed));
    BObject *object = page.applyObjectProperties(changed);
    QVERIFY(object);
    // Had the decoding been used, the item would have the old turned transform instead of the
    // plain move by (70, 40).
    QCOMPARE(object->graphicsItem()->transform(), moved);
}

void TstDecodedPath::everyChangedValueIsReadItself()
{
    // a reader may change any text between reading the map ahead and building the stroke
    const BProperties circle =
        shapeMap([](BPage &page) { return page.addCircle(QPointF(90, 80), 40, QString()); });
    const DecodedPath decoded = DecodedPath::decode(circle);
    const BProperties other = penStrokeMap();
    const auto pageId = [](const QString &key) { return key == Keys::PageId || key == Keys::ObjectId; };
    // Puts one value of the pen stroke at a time into the circle's map. A key the circle lacks is
    // added, and a value that happens to be equal leaves the map unchanged; in both cases the two
    // ways have to agree.
    for (auto it = other.constBegin(); it != other.constEnd(); ++it) {
        BProperties changed = circle;
        changed.insert(it.key(), it.value());
        BPage plainPage;
        BPage aheadPage;
        BObject *plain = plainPage.applyObjectProperties(changed);
        BObject *ahead = nullptr;
        {
            // The inner block closes the scope right after the build, so the properties and the
            // painting below are taken without a decoding on offer.
            DecodedPathScope scope(&decoded);
            ahead = aheadPage.applyObjectProperties(changed);
        }
        // The key is passed as the message, because a failure in this loop would otherwise not
        // tell which value caused it.
        QVERIFY2(plain && ahead, qPrintable(it.key()));
        QVERIFY2(withoutKeys(withoutTimestamps(ahead->properties()), pageId) ==
                     withoutKeys(withoutTimestamps(plain->properties()), pageId),
                 qPrintable(it.key()));
        QVERIFY2(paintedPage(aheadPage) == paintedPage(plainPage), qPrintable(it.key()));
    }
}

void TstDecodedPath::keysNotReadMayBeAdded()
{
    const BProperties map = penStrokeMap();
    const DecodedPath decoded = DecodedPath::decode(map);
    DecodedPathScope scope(&decoded);
    BProperties internal = map;
    internal.insert(Keys::IsInternal, QString());
    // The answer is the very decoding in scope, by address: a key that decoding does not read
    // cannot make it outdated.
    QCOMPARE(DecodedPath::aheadFor(internal), &decoded);
    BProperties inked = map;
    inked.insert(Keys::PenInks, QString());
    // A key that decoding does read counts as a change when it is added, and below also when it is
    // removed. Comparing only the keys present in both maps would miss these two cases.
    QVERIFY(!DecodedPath::aheadFor(inked));
    BProperties shorter = map;
    shorter.remove(Keys::Transform);
    QVERIFY(!DecodedPath::aheadFor(shorter));
}

void TstDecodedPath::aMapOutsideTheScopeIsReadItself()
{
    const BProperties map = penStrokeMap();
    const DecodedPath decoded = DecodedPath::decode(map);
    {
        DecodedPathScope scope(&decoded);
        QCOMPARE(DecodedPath::aheadFor(map), &decoded);
    }
    // The decoding still exists at this point; only its scope has ended. That alone has to make
    // aheadFor give null.
    QVERIFY(!DecodedPath::aheadFor(map));
    QVERIFY(!DecodedPath::aheadFor(BProperties()));
}

void TstDecodedPath::anEmptyPathIsNotDamaged()
{
    QPainterPath path;
    // An empty path is a valid result, so callers have to go by the return value and not by
    // isEmpty() to notice damage.
    QVERIFY(readStoredPath(painterPathToString(QPainterPath()), path));
    QVERIFY(path.isEmpty());
    QCOMPARE(path.elementCount(), 0);
    QVERIFY(!readStoredPath(damagedPathText(), path));
    // The one element that the damaged data does hold must not be left behind in the path.
    QVERIFY(path.isEmpty());
}

void TstDecodedPath::aStoredPathIsKeptAsFlatteningLeavesIt_data()
{
    using E = StoredElement;
    const int move = QPainterPath::MoveToElement;
    const int line = QPainterPath::LineToElement;
    const int curve = QPainterPath::CurveToElement;
    const int data = QPainterPath::CurveToDataElement;
    // A path that is flat already: one move followed by lines, with no point repeated. Several
    // rows below alter just one thing about its text.
    const QVector<E> lines = {{move, 10, 10}, {line, 40, 25}, {line, 70, 15}, {line, 90, 60}};
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keptAsStored");
    QTest::newRow("lines") << storedPathText(lines, 0) << true;
    QTest::newRow("lines, winding") << storedPathText(lines, 0, Qt::WindingFill) << true;
    // The curve start is 2 here, the index of the second move, where the last subpath begins.
    QTest::newRow("two strokes") << storedPathText(
                                        {{move, 10, 10}, {line, 40, 25}, {move, 70, 15}, {line, 90, 60}}, 2)
                                 << true;
    QTest::newRow("a point twice") << storedPathText(
                                          {{move, 10, 10}, {line, 40, 25}, {line, 40, 25}, {line, 90, 60}}, 0)
                                   << false;
    QTest::newRow("a line to its start")
        << storedPathText({{move, 10, 10}, {line, 10, 10}, {line, 90, 60}}, 0) << false;
    QTest::newRow("a move after a move")
        << storedPathText({{move, 10, 10}, {move, 40, 25}, {line, 90, 60}}, 1) << false;
    // QPainterPath stores a curve as three elements: the first control point, then two data
    // elements for the second control point and the end.
    QTest::newRow("a curve") << storedPathText(
                                    {{move, 10, 10}, {curve, 40, 90}, {data, 80, 90}, {data, 120, 10}}, 0)
                             << false;
    // The points are those of the first row and only the start index differs from the 0 that is
    // written back, so the text changes though the line does not.
    QTest::newRow("curve start elsewhere") << storedPathText(lines, 2) << false;
    // This row and the two after it hold the same path as the first row in a different text, which
    // shows that keptAsStored is about characters and not about geometry.
    QTest::newRow("bytes after the path") << storedPathText(lines, 0, 0, QByteArray("\x01\x02", 2)) << false;
    QTest::newRow("no padding") << storedPathText(lines, 0, 0, QByteArray(), false) << false;
    // the text of those 92 bytes ends in one "=": the character before it has spare bits, which
    // read the same when set
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString spareBits = storedPathText(lines, 0);
    // 92 bytes are 30 groups of three and two left over, giving 124 characters with one "=" at the
    // end. The character at index 122 carries only four bits of data and two spare ones.
    const int at = spareBits.size() - 2;
    // The encoder leaves the spare bits at zero, so setting the lowest one always gives another
    // character: index 4, "E", becomes index 5, "F". The decoded bytes stay the same.
    spareBits[at] = alphabet.at(alphabet.indexOf(spareBits.at(at)) | 1);
    QTest::newRow("spare bits set") << spareBits << false;
}

// A stroke read from a lesson keeps its path as flattening leaves it, keeps no text of it, and
// reports that path's own stored text: a path stored flat is written again to the very text read.
void TstDecodedPath::aStoredPathIsKeptAsFlatteningLeavesIt()
{
    QFETCH(QString, text);
    QFETCH(bool, keptAsStored);
    QPainterPath read;
    // Every row has to be readable, including those with extra bytes or without padding; only the
    // text written back may differ.
    QVERIFY(readStoredPath(text, read));
    // Worked out here from the path read directly, so the expectation does not depend on the
    // decoding under test.
    const QPainterPath expected = flattenPath(read);
    const BProperties map = withPathText(text);
    const DecodedPath decoded = DecodedPath::decode(map);
    QCOMPARE(decoded.stroke.flattened.path(), expected);
    QCOMPARE(decoded.stroke.flattened.storedText(), painterPathToString(expected));
    // Comparing two booleans tests both directions: a row marked false fails if its text does come
    // back unchanged.
    QCOMPARE(painterPathToString(decoded.stroke.flattened) == text, keptAsStored);
    BPage page;
    auto *stroke = dynamic_cast<BPath *>(build(page, map, true));
    QVERIFY(stroke);
    QCOMPARE(stroke->path(), expected);
    // Cleared first so that the following call reports the path again.
    stroke->clearKnownProperties();
    const QString written = stroke->properties().value(Keys::Path);
    QCOMPARE(written, painterPathToString(expected));
    // The stroke on the page has to give the same answer as the decoding did above, so the text
    // written does not depend on which of the two is asked.
    QCOMPARE(written == text, keptAsStored);
}

QTEST_MAIN(TstDecodedPath)
#include "tst_decodedpath.moc"
