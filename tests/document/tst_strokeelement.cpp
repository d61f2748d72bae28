/*
 * Checks that a stroke read straight from its XML attributes comes out the same as one read
 * through a property map. Data rows supply element text, many of them a pen stroke's map with one
 * key changed; build() turns that text into an object on a fresh page by either route, and
 * compareReadings() runs both routes and compares what they built. Damaged values must still be
 * read straight, while an element that holds more than a stroke reads must be refused by
 * readElement().
 */
#include "documentfixture.h"
#include "strokevalues.h"

#include "app/services/codecs.h"
#include "document/bobjectxml.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/decodedpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// A stroke's element read straight into its values builds the stroke its map builds; an element
// that says more than a stroke reads by itself is left to its map.
class TstStrokeElement : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the settings are in place before a page or
    // a stroke is made.
    void initTestCase() { initProgramSettings(); }

    // Qt Test pairs a slot with its _data slot by name and runs it once for each row added there.
    void everyAttributeIsKept_data();
    void everyAttributeIsKept();
    void hostileElementsReadAsTheirMaps_data();
    void hostileElementsReadAsTheirMaps();
    void elementsThatSayMoreAreLeftToTheirMaps_data();
    void elementsThatSayMoreAreLeftToTheirMaps();
    void anAttributeGivenTwiceIsNoElement();
};

namespace {

// A pen stroke as a drawing leaves it, as its element's attributes.
BProperties penStrokeMap(int type = ToolSelection::T_PEN_PEN)
{
    BPage page;
    BPath *stroke = BPath::forMap(type, QStringLiteral("stroke1"), nullptr);
    stroke->setPath(polylinePath({QPointF(20, 20), QPointF(60, 35), QPointF(120, 60), QPointF(150, 140)}),
                    true);
    page.addObject(stroke);
    // Points are turned first and shifted after. A transform other than the identity gives the
    // rows that remove it or cut it short something real to lose.
    stroke->setTransform(QTransform::fromTranslate(15, 5).rotate(8));
    return stroke->properties();
}

QString elementText(const BProperties &map)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writePropertiesXml(writer, map);
    return text;
}

// The reader starts in front of the root element and has to step onto it before attributes() has
// anything to return.
QXmlStreamAttributes attributesOf(const QString &element)
{
    QXmlStreamReader reader(element);
    reader.readNextStartElement();
    return reader.attributes();
}

// The map is taken by value, so a row's change stays out of the pen map that the other rows share.
QString elementWith(BProperties map, const QString &key, const QString &value)
{
    map.insert(key, value);
    return elementText(map);
}

// The object lies on the page held beside it, so the two are kept together and filled in place. A
// null object means the element built nothing.
struct Built
{
    BPage page;
    BObject *object = nullptr;
    bool straight = false;
};

// The object the element builds on a page of its own: read straight when it can be, or always
// through its map as the reader did before.
void build(const QString &element, bool throughMap, Built &built)
{
    const QXmlStreamAttributes attributes = attributesOf(element);
    DecodedPath values;
    // readElement() is not called at all when the map route is asked for. If it refuses the
    // element, straight stays false and control falls through to the map route below.
    built.straight = !throughMap && DecodedPath::readElement(attributes, values);
    if (built.straight) {
        built.object = built.page.applyObjectValues(values);
        return;
    }
    const BProperties map = propertiesFromXmlAttributes(attributes);
    const DecodedPath decoded = DecodedPath::decode(map);
    // The scope is given the address of decoded, so decoded is declared first and destroyed last.
    // The scope stays open while applyObjectProperties() builds the object.
    DecodedPathScope scope(&decoded);
    built.object = built.page.applyObjectProperties(map);
}

// The two readings use separate pages and run at different moments, so page id and timestamps are
// left out of the comparison.
BProperties reported(BObject *object)
{
    const auto pageId = [](const QString &key) { return key == Keys::PageId; };
    return withoutKeys(withoutTimestamps(object->properties()), pageId);
}

// Both readings of the element build the same object, or none.
void compareReadings(const QString &element, bool straight)
{
    Built viaMap;
    Built direct;
    build(element, true, viaMap);
    build(element, false, direct);
    // Only the direct reading is asked about its route: with throughMap set, straight is false by
    // construction.
    QCOMPARE(direct.straight, straight);
    // The pointers belong to different objects, so only their being null or not is compared.
    // QCOMPARE leaves the function on a mismatch, so after the next check both are known to be
    // non-null.
    QCOMPARE(bool(direct.object), bool(viaMap.object));
    if (!direct.object)
        return;
    QCOMPARE(direct.object->drawingDuration(), viaMap.object->drawingDuration());
    QCOMPARE(reported(direct.object), reported(viaMap.object));
    // The painted pages are compared too, which catches a difference that the reported properties
    // do not show.
    QCOMPARE(paintedPage(direct.page), paintedPage(viaMap.page));
}

} // namespace

void TstStrokeElement::everyAttributeIsKept_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const StrokeValue &row : everyStrokeValue())
        QTest::newRow(row.name) << row.type << row.key << row.value;
}

// Expects the very text that was put in, so a value that is rounded or rewritten while being read
// fails its row.
void TstStrokeElement::everyAttributeIsKept()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    BProperties map = penStrokeMap(type);
    map.insert(key, value);
    const QString element = elementText(map);

    Built direct;
    build(element, false, direct);
    QVERIFY(direct.straight);
    QVERIFY(direct.object);
    // what the stroke reports, and so saves, is what it read
    QCOMPARE(direct.object->properties().value(key), value);
    // Builds the direct reading a second time beside the map's, because the checks above say
    // nothing about how the map route reads this value.
    compareReadings(element, true);
}

void TstStrokeElement::hostileElementsReadAsTheirMaps_data()
{
    QTest::addColumn<QString>("element");
    const BProperties pen = penStrokeMap();
    const auto with = [&pen](const QString &key, const QString &value) {
        return elementWith(pen, key, value);
    };
    const auto without = [&pen](const QString &key) {
        BProperties map = pen;
        map.remove(key);
        return elementText(map);
    };
    // An id and a kind are enough for the straight reading; the same element without its kind is
    // refused in the rows of the other test.
    QTest::newRow("only an id and a kind")
        << QStringLiteral("<BObject objectId=\"bare\" objectType=\"T_PEN_PEN\"/>");
    QTest::newRow("no id") << without(Keys::ObjectId);
    QTest::newRow("no path") << without(Keys::Path);
    QTest::newRow("no pen") << without(Keys::Pen);
    QTest::newRow("no transform") << without(Keys::Transform);
    QTest::newRow("an empty path") << with(Keys::Path, QString(QLatin1String("")));
    QTest::newRow("a path that is not base64") << with(Keys::Path, QStringLiteral("#not base64#"));
    QTest::newRow("a path whose count the data cannot hold")
        << with(Keys::Path, QStringLiteral("AA9CQAAAAAA/8AAAAAAAAEAAAAAAAAAA"));
    // In base64 each A stands for six zero bits, so these 4,194,304 characters decode to 3,145,728
    // zero bytes.
    QTest::newRow("a huge path of zero bytes")
        << with(Keys::Path, QString(4 * 1024 * 1024, QLatin1Char('A')));
    QTest::newRow("a huge pen") << with(Keys::Pen, QString(2 * 1024 * 1024, QLatin1Char('Q')));
    QTest::newRow("a huge id") << with(Keys::ObjectId, QString(1024 * 1024, QLatin1Char('x')));
    QTest::newRow("a transform cut short") << with(Keys::Transform, pen.value(Keys::Transform).left(12));
    QTest::newRow("a z value that is no number") << with(Keys::ZValue, QStringLiteral("high"));
    QTest::newRow("an opacity that is no number") << with(Keys::Opacity, QStringLiteral("half"));
    // The largest double is near 1.8e308, so this is written like a number but has no finite
    // value.
    QTest::newRow("a last width beyond any number") << with(Keys::LastWidth, QStringLiteral("1e999"));
    QTest::newRow("a drawing time that is no number")
        << with(Keys::AnimationCreationTime, QStringLiteral("-x"));
    QTest::newRow("a damaged point list") << with(Keys::Points, QStringLiteral("f////w=="));
    QTest::newRow("pen inks of a bad length") << with(Keys::PenInks, QStringLiteral("PEN99999;abc"));
    QTest::newRow("a damaged end marker") << with(Keys::EndMarkers, QStringLiteral("5;xx|;|2"));
    QTest::newRow("a deletion of an object not there") << with(Keys::DeleteObject, QStringLiteral("1"));
    // A map cannot express a prefixed name, so the finished text is edited. The xmlns:x
    // declaration has to be added as well, or the reader would stop at an undeclared prefix.
    QTest::newRow("a kind with a prefix")
        << elementText(pen)
               .replace(QStringLiteral("objectType="), QStringLiteral("x:objectType="))
               .replace(QStringLiteral("<BObject "), QStringLiteral("<BObject xmlns:x=\"urn:x\" "));
}

// The expected route is the straight one for every row here: a damaged value alone must not send
// the element to its map.
void TstStrokeElement::hostileElementsReadAsTheirMaps()
{
    QFETCH(QString, element);
    compareReadings(element, true);
}

// Each row adds one key to a good pen stroke, changes its kind or leaves the kind out.
void TstStrokeElement::elementsThatSayMoreAreLeftToTheirMaps_data()
{
    QTest::addColumn<QString>("element");
    const BProperties pen = penStrokeMap();
    const auto with = [&pen](const QString &key, const QString &value) {
        return elementWith(pen, key, value);
    };
    QTest::newRow("a key no stroke reads") << with(QStringLiteral("somethingElse"), QStringLiteral("1"));
    QTest::newRow("a link to resolve") << with(Keys::Hyperlink, QStringLiteral("https://example.org/a"));
    QTest::newRow("a smart animation") << with(Keys::SmartType, QStringLiteral("2"));
    QTest::newRow("a smart animation's start") << with(Keys::StartSmartAnimation, QStringLiteral("1"));
    QTest::newRow("a file source") << with(Keys::FileSource, QStringLiteral("photo.png"));
    QTest::newRow("a text's kind") << with(Keys::ObjectType, QStringLiteral("T_TEXT"));
    QTest::newRow("a shape's kind") << with(Keys::ObjectType, QStringLiteral("T_SHAPE_CIRCLE"));
    QTest::newRow("no kind") << QStringLiteral("<BObject objectId=\"bare\"/>");
    QTest::newRow("a kind no one knows") << with(Keys::ObjectType, QStringLiteral("T_NOTHING"));
    QTest::newRow("a group member's key") << with(QStringLiteral("Sub0_objectId"), QStringLiteral("m1"));
}

void TstStrokeElement::elementsThatSayMoreAreLeftToTheirMaps()
{
    QFETCH(QString, element);
    DecodedPath values;
    QVERIFY(!DecodedPath::readElement(attributesOf(element), values));
    // A refused element must leave mapless false too, even if some attributes were taken in before
    // the refusal.
    QVERIFY(!values.mapless);
}

// An element naming one attribute twice is not well formed: the text ends there, whichever way
// its values would have been read.
void TstStrokeElement::anAttributeGivenTwiceIsNoElement()
{
    QXmlStreamReader reader(QStringLiteral("<BObject objectId=\"a\" objectType=\"T_PEN_PEN\" opacity=\"0.5\" "
                                           "opacity=\"0.7\"/>"));
    // The first token is the start of the document; the repeated attribute comes to light when the
    // tag itself is parsed, so the loop reads on until an error or the end.
    reader.readNext();
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    QVERIFY(reader.hasError());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here for the test to link.
QTEST_MAIN(TstStrokeElement)
#include "tst_strokeelement.moc"
