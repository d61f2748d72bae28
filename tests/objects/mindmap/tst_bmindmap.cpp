// A mind-map node on its own: its size from its title, its property map read back whole (a
// translucent fill included), a copy that owns its record, the style commands of the selection
// frame, and maps from files or peers that are damaged or hostile.
#include "objects/mindmap/bmindmap.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/mindmap/mindmapkeys.h"
#include "propertymaps.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

namespace K = MindMapKeys;

namespace {

// The values set here return as literals in the tests: the pen colour (10, 20, 30) is written as
// #0a141e, and the pen width 3 and the 16 point font are what a rejected value must leave in
// place. The record is shared, so a test that keeps its handle sees the same record as the node it
// gave it to.
MindMapNodeRecord recordOf(const QString &id, const QString &title)
{
    auto record = MindMapNodeRecord::create();
    record->id = id;
    record->title = title;
    record->penColor = QColor(10, 20, 30);
    record->penSize = 3;
    record->fillColor = QColor(153, 204, 51);
    record->fontColor = QColor(200, 0, 0);
    record->font = QFont(QStringLiteral("DejaVu Sans"), 16);
    return record;
}

// The node size the title asks for: one and a half line heights of padding, never below 130 x 70.
QSizeF expectedSize(const QFont &font, const QString &title)
{
    const QFontMetrics metrics(font);
    const int padding = int(metrics.height() * 1.5);
    const double width = padding + metrics.horizontalAdvance(title);
    return QSizeF(width > 130 ? width : 130, padding > 70 ? padding : 70);
}

// Calls paint() directly, without a scene, on a transparent picture. The smallest node, 130 x 70,
// fits inside the 200 x 100 pixels; a larger one is cut off at the picture's edge.
QImage painted(BMindMap &node)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    node.paint(&painter, &option, nullptr);
    return image;
}

// A pixel value of 0 is fully transparent, which is how painted() fills the picture, so a single
// drawn pixel, even a black one, makes it not blank.
bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the slot
// with the same name and the suffix _data. Each test builds its own nodes, so none depends on what
// an earlier one left behind.
class TstBMindMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newNodeHasNoRecordAndDrawsNothing();
    void sizeFollowsTheTitle_data();
    void sizeFollowsTheTitle();
    void connectionsAreReadAsWritten_data();
    void connectionsAreReadAsWritten();
    void fillOpacityIsTruncated();
    void propertyMapReadsBackEveryField();
    void fillColourIsReadInBothForms_data();
    void fillColourIsReadInBothForms();
    void mapWithoutNodeKeysKeepsTheRecord();
    void copyOwnsItsRecord();
    void copyOfNodeWithoutRecordIsUsable();
    void styleCommandsChangeRecordAndObjectTogether();
    void hostileMapsAreBounded_data();
    void hostileMapsAreBounded();
    void manyChildrenAreCut();
    void pageBuildsNodeFromItsMap();
};

void TstBMindMap::initTestCase()
{
    initProgramSettings();
}

void TstBMindMap::newNodeHasNoRecordAndDrawsNothing()
{
    // A node starts without a record, and its size is then the invalid (-1, -1) instead of the 130
    // x 70 minimum. The setters further down must accept that state and must not create a record.
    BMindMap node(QStringLiteral("n1"));
    QCOMPARE(node.objectType(), int(ToolSelection::T_MINDMAP_NODE));
    QVERIFY(!node.nodeData());
    QCOMPARE(node.size(), QSizeF(-1, -1));
    QVERIFY(node.mindMapId().isEmpty());
    QVERIFY(node.isExpanded());
    QCOMPARE(node.graphicsItem(), static_cast<QGraphicsItem *>(&node));
    QVERIFY(isBlank(painted(node)));
    // The style commands have nothing to change and change nothing.
    node.setFillColor(Qt::red);
    node.setStrokeWidth(5);
    QVERIFY(!node.nodeData());
}

void TstBMindMap::sizeFollowsTheTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("an empty title gives the smallest node") << QString() << 12;
    QTest::newRow("a short title fits the smallest node") << QStringLiteral("Sun") << 12;
    QTest::newRow("a long title widens the node, height kept")
        << QStringLiteral("Photosynthesis in green plants") << 12;
    // The height follows the font alone: a line height of 47 gives int(70.5) = 70, still the
    // minimum, while 48 gives 72 and makes the node taller.
    QTest::newRow("a large font makes the node taller") << QStringLiteral("Big") << 80;
}

void TstBMindMap::sizeFollowsTheTitle()
{
    QFETCH(QString, title);
    QFETCH(int, pointSize);
    auto record = recordOf(QStringLiteral("n1"), title);
    // The font is changed before the record reaches the node, because the expected size is
    // computed from the record's final font.
    record->font.setPointSize(pointSize);
    BMindMap node(QStringLiteral("n1"));
    node.setNodeData(record);
    const QSizeF expected = expectedSize(record->font, title);
    QCOMPARE(node.size(), expected);
    QCOMPARE(node.boundingRect(), QRectF(QPointF(0, 0), expected));
    // This check uses fixed numbers, so it still holds the minimum in place if expectedSize() and
    // the node were changed in the same way.
    if (title.isEmpty())
        QCOMPARE(node.size(), QSizeF(130, 70));
}

void TstBMindMap::connectionsAreReadAsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("children");
    // Splitting an empty string at a separator yields one empty entry, so this value needs a case
    // of its own to give an empty list.
    QTest::newRow("an empty value is no child") << QString() << QStringList();
    QTest::newRow("two ids with one separator are two children")
        << QStringLiteral("a1;b2") << QStringList{QStringLiteral("a1"), QStringLiteral("b2")};
    // The empty middle entry has to survive: dropping it would write "a1;b2" back and the value
    // would no longer match what was read.
    QTest::newRow("two separators keep an empty middle entry")
        << QStringLiteral("a1;;b2") << QStringList{QStringLiteral("a1"), QString(), QStringLiteral("b2")};
}

void TstBMindMap::connectionsAreReadAsWritten()
{
    QFETCH(QString, value);
    QFETCH(QStringList, children);
    BMindMap node(QStringLiteral("n1"));
    // The node has no record yet; a map holding a node key is enough to create one.
    node.setProperties({{QString(K::Connections), value}});
    QVERIFY(node.nodeData());
    QCOMPARE(node.nodeData()->connections, children);
    QCOMPARE(node.properties(0).value(QString(K::Connections)), value);
}

void TstBMindMap::fillOpacityIsTruncated()
{
    BMindMap node(QStringLiteral("n1"));
    node.setNodeData(recordOf(QStringLiteral("n1"), QStringLiteral("x")));
    // The opacity is an alpha value up to 255, and its fraction is cut off: 127.9 gives 127, where
    // rounding would give 128.
    node.setFillOpacity(127.9);
    QCOMPARE(node.nodeData()->fillColor.alpha(), 127);
    QCOMPARE(node.brush().color().alpha(), 127);
    // rgb() reports the colour as opaque whatever its alpha, so this compares red, green and blue
    // only and shows that the opacity change left them alone.
    QCOMPARE(node.nodeData()->fillColor.rgb(), QColor(153, 204, 51).rgb());
}

void TstBMindMap::propertyMapReadsBackEveryField()
{
    BMindMap node(QStringLiteral("n1"));
    auto record = recordOf(QStringLiteral("n1"), QStringLiteral("Water cycle"));
    record->note = QStringLiteral("ask about clouds");
    record->connections = QStringList{QStringLiteral("c1"), QStringLiteral("c2")};
    record->angle = 123.456;
    record->parentId = QStringLiteral("p0");
    // The alpha of 100 is hexadecimal 64 and leads the written form, #64010203. The opaque pen
    // colour is written with six digits and no alpha.
    record->fillColor = QColor(1, 2, 3, 100);
    record->font.setBold(true);
    node.setNodeData(record);
    node.setMindMapId(QStringLiteral("map9"));
    const BProperties map = node.properties(0);
    QCOMPARE(map.value(QString(K::MindMapId)), QStringLiteral("map9"));
    QCOMPARE(map.value(QString(K::PenColor)), QStringLiteral("#0a141e"));
    QCOMPARE(map.value(QString(K::PenSize)), QStringLiteral("3"));
    QCOMPARE(map.value(QString(K::Angle)), QStringLiteral("123.456"));
    QCOMPARE(map.value(QString(K::FillColor)), QStringLiteral("#64010203"));

    // The second node starts empty, so whatever it holds afterwards can have come only from the
    // map.
    BMindMap copy(QStringLiteral("n1"));
    copy.setProperties(map);
    const MindMapNodeData *read = copy.nodeData();
    QVERIFY(read);
    QCOMPARE(copy.mindMapId(), QStringLiteral("map9"));
    QCOMPARE(read->id, record->id);
    QCOMPARE(read->title, record->title);
    QCOMPARE(read->note, record->note);
    QCOMPARE(read->connections, record->connections);
    QCOMPARE(read->angle, record->angle);
    QCOMPARE(read->parentId, record->parentId);
    QCOMPARE(read->penColor, record->penColor);
    QCOMPARE(read->penSize, record->penSize);
    QCOMPARE(read->fillColor, record->fillColor);
    QCOMPARE(read->fontColor, record->fontColor);
    QCOMPARE(read->font, record->font);
    QCOMPARE(copy.size(), node.size());
    QCOMPARE(copy.pen().color(), record->penColor);
    QCOMPARE(copy.pen().width(), 3);
    QCOMPARE(copy.brush().color(), record->fillColor);
    // Written again, the map is the same map.
    BProperties again = withoutTimestamps(copy.properties(0));
    // Both maps lose their timestamps before the comparison, since the two were written at
    // different moments.
    BProperties first = withoutTimestamps(map);
    // Comparing key by key names the entry that differs. The loop walks the first map only, so the
    // comparison of the key lists after it is what catches an entry that the second map adds.
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(again.keys(), first.keys());
}

void TstBMindMap::fillColourIsReadInBothForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("an opaque colour as older files write it")
        << QStringLiteral("#99cc33") << QColor(153, 204, 51);
    // With eight digits the alpha comes first: hexadecimal 80 is 128, then 99, cc and 33 are 153,
    // 204 and 51. With six digits the colour is opaque.
    QTest::newRow("a translucent colour keeps its alpha")
        << QStringLiteral("#8099cc33") << QColor(153, 204, 51, 128);
}

void TstBMindMap::fillColourIsReadInBothForms()
{
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    BMindMap node(QStringLiteral("n1"));
    node.setProperties({{QString(K::FillColor), value}});
    QCOMPARE(node.nodeData()->fillColor, colour);
    QCOMPARE(node.brush().color(), colour);
}

void TstBMindMap::mapWithoutNodeKeysKeepsTheRecord()
{
    BMindMap node(QStringLiteral("n1"));
    auto record = recordOf(QStringLiteral("n1"), QStringLiteral("Kept"));
    node.setNodeData(record);
    // The object's own pen, changed behind the record's back, is brought back to the record's.
    node.setPen(QPen(Qt::green, 9));
    node.setProperties({{QStringLiteral("unrelated"), QStringLiteral("1")}});
    // Compares addresses, not contents: the node holds the very record it was given, and a map
    // without node keys must not replace it with a new one.
    QCOMPARE(node.nodeData(), record.data());
    QCOMPARE(node.nodeData()->title, QStringLiteral("Kept"));
    QCOMPARE(node.pen().width(), 3);
    QCOMPARE(node.pen().color(), record->penColor);
    QCOMPARE(node.size(), expectedSize(record->font, QStringLiteral("Kept")));
}

void TstBMindMap::copyOwnsItsRecord()
{
    auto node = std::make_unique<BMindMap>(QStringLiteral("n1"));
    auto record = recordOf(QStringLiteral("n1"), QStringLiteral("Original"));
    record->parentId = QStringLiteral("p0");
    record->connections = QStringList{QStringLiteral("c1")};
    node->setNodeData(record);
    // clone() returns an object the caller owns, so the unique_ptr takes it over at once.
    std::unique_ptr<BMindMap> copy(static_cast<BMindMap *>(node->clone()));
    QVERIFY(copy->objectId() != node->objectId());
    QVERIFY(copy->nodeData());
    QVERIFY(copy->nodeData() != node->nodeData());
    // The copy has a new object id and its record must carry that id too; otherwise the map
    // written further down would name the source node.
    QCOMPARE(copy->nodeData()->id, copy->objectId());
    QCOMPARE(copy->nodeData()->title, QStringLiteral("Original"));
    // A pasted node is a node of its own: it hangs in no tree.
    QVERIFY(copy->nodeData()->parentId.isEmpty());
    QVERIFY(copy->nodeData()->connections.isEmpty());
    QVERIFY(copy->mindMapId().isEmpty());
    QVERIFY(copy->isExpanded());
    // The source and its record may go first; the copy keeps working.
    node.reset();
    // With the node gone, this drops the test's own handle on the source record. If the copy still
    // pointed into it without owning it, the calls that follow would touch freed memory.
    record.reset();
    copy->setStrokeColor(Qt::blue);
    copy->setFillOpacity(50);
    const BProperties map = copy->properties(0);
    QCOMPARE(map.value(QString(K::Title)), QStringLiteral("Original"));
    QCOMPARE(map.value(QString(K::Id)), copy->objectId());
    QCOMPARE(map.value(QString(K::PenColor)), QStringLiteral("#0000ff"));
    QVERIFY(!isBlank(painted(*copy)));
}

void TstBMindMap::copyOfNodeWithoutRecordIsUsable()
{
    BMindMap node(QStringLiteral("n1"));
    std::unique_ptr<BObject> copy(node.clone());
    auto *copied = static_cast<BMindMap *>(copy.get());
    QVERIFY(!copied->nodeData());
    // A node without a record still writes the properties of the object itself, so the map is not
    // empty.
    QVERIFY(!copied->properties(0).isEmpty());
    copied->setStrokeWidth(4);
    QVERIFY(isBlank(painted(*copied)));
}

void TstBMindMap::styleCommandsChangeRecordAndObjectTogether()
{
    BMindMap node(QStringLiteral("n1"));
    node.setNodeData(recordOf(QStringLiteral("n1"), QStringLiteral("x")));
    // Each style value lives twice, in the record and in the object's own pen or brush. The checks
    // go in pairs because a setter that changed one side only would leave the two apart.
    node.setFillColor(QColor(0, 0, 255, 40));
    node.setStrokeColor(QColor(255, 0, 0));
    node.setStrokeWidth(6);
    QCOMPARE(node.nodeData()->fillColor, QColor(0, 0, 255, 40));
    QCOMPARE(node.brush().color(), QColor(0, 0, 255, 40));
    QCOMPARE(node.nodeData()->penColor, QColor(255, 0, 0));
    QCOMPARE(node.pen().color(), QColor(255, 0, 0));
    QCOMPARE(node.nodeData()->penSize, 6);
    QCOMPARE(node.pen().width(), 6);
    // What is painted comes from the record: a red border at the node's edge.
    const QImage image = painted(node);
    // The title "x" leaves the node at 130 x 70, so x = 65 is the middle of the top edge and y = 3
    // lies within the 6 pixel border. The red of 255 can come from nothing else: the fill is blue
    // and the title's red is 200.
    QCOMPARE(QColor(image.pixel(65, 3)).red(), 255);
}

void TstBMindMap::hostileMapsAreBounded_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Rejected values are expected to come back as what the node held before: the angle 45 set by
    // the test, or the pen colour and font from recordOf(). Numbers out of range come back as the
    // nearest limit.
    QTest::addColumn<QString>("expected"); // the value written back
    QTest::newRow("an angle that is no number keeps the angle")
        << QString(K::Angle) << QStringLiteral("north") << QStringLiteral("45");
    // Text such as "inf" converts to a double without an error, so a successful conversion alone
    // does not prove that the angle is usable.
    QTest::newRow("an infinite angle keeps the angle")
        << QString(K::Angle) << QStringLiteral("inf") << QStringLiteral("45");
    // 2000000000 still fits a 32-bit int, so the conversion succeeds and only the limit of 100
    // holds it back.
    QTest::newRow("a huge border is cut to the widest")
        << QString(K::PenSize) << QStringLiteral("2000000000") << QStringLiteral("100");
    QTest::newRow("a negative border is none")
        << QString(K::PenSize) << QStringLiteral("-7") << QStringLiteral("0");
    QTest::newRow("a colour that is no colour keeps the colour")
        << QString(K::PenColor) << QStringLiteral("#12345") << QStringLiteral("#0a141e");
    // The cut description names another family and size than the record's font, so even a partly
    // applied reading would show in the result.
    QTest::newRow("a font description cut short keeps the font")
        << QString(K::Font) << QStringLiteral("DejaVu Serif,12,-1,5")
        << QFont(QStringLiteral("DejaVu Sans"), 16).toString();
    QTest::newRow("a giant font is cut to the largest")
        << QString(K::Font) << QFont(QStringLiteral("DejaVu Sans"), 99999).toString()
        << QFont(QStringLiteral("DejaVu Sans"), 400).toString();
}

void TstBMindMap::hostileMapsAreBounded()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    BMindMap node(QStringLiteral("n1"));
    auto record = recordOf(QStringLiteral("n1"), QStringLiteral("x"));
    record->angle = 45;
    node.setNodeData(record);
    node.setProperties({{key, value}});
    QCOMPARE(node.properties(0).value(key), expected);
    // The width is derived from the font and the title, so the upper bound checks that the damaged
    // value did not get through to the node's size.
    QVERIFY(node.size().width() >= 130 && node.size().width() < 100000);
}

void TstBMindMap::manyChildrenAreCut()
{
    QStringList ids;
    for (int i = 0; i < 5000; ++i)
        ids.append(QStringLiteral("c%1").arg(i));
    BMindMap node(QStringLiteral("n1"));
    // The expected warning has to be announced before the call that triggers it. It is also a
    // check: Qt Test fails the test if no message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^BMindMap:.*5000 children")));
    node.setProperties({{QString(K::Connections), ids.join(QLatin1Char(';'))}});
    // The list is cut from its end: of c0 to c4999 a thousand remain, and c0 is still the first.
    QCOMPARE(node.nodeData()->connections.size(), 1000);
    QCOMPARE(node.nodeData()->connections.first(), QStringLiteral("c0"));
}

void TstBMindMap::pageBuildsNodeFromItsMap()
{
    BMindMap source(QStringLiteral("abc123"));
    source.setNodeData(recordOf(QStringLiteral("abc123"), QStringLiteral("From a file")));
    source.setMindMapId(QStringLiteral("map1"));
    const BProperties map = source.properties(0);

    // The document owns the page and has to outlive the pointers taken from it, so it lives on the
    // stack for the whole test.
    BDocument document(BDocument::Board);
    BPage *page = document.currentPage();
    QVERIFY(page);
    page->applyObjectProperties(map);
    // The cast gives null both when no object has this id and when the page built an object of
    // another type, so the check after it covers both.
    auto *built = dynamic_cast<BMindMap *>(page->findObject(QStringLiteral("abc123"), false));
    QVERIFY(built);
    QCOMPARE(built->mindMapId(), QStringLiteral("map1"));
    QCOMPARE(built->nodeData()->title, QStringLiteral("From a file"));
    // The size follows from the title and font that came through the map, so equal sizes show that
    // the page-built node was laid out as well as filled.
    QCOMPARE(built->size(), source.size());
}

// Creates the application object before the tests run, which the font metrics and the painting
// here need.
QTEST_MAIN(TstBMindMap)
#include "tst_bmindmap.moc"
