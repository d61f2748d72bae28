/*
 * Checks how pages and their objects are written to key-value maps and built again from them. A
 * typical test fills a page, takes its maps, applies them to the same or another page, and
 * compares the resulting maps, pointers or pictures. Page maps go in through setProperties(),
 * object maps through applyObjectProperties(), which updates, creates or deletes depending on the
 * id and keys it is given. Further tests cover what a board is told about a page, where background
 * pictures may be read from, and the paths that the page's add functions build. Tests make their
 * own pages, but the kind registry and the current tool parameters are shared by the whole run.
 */
#include "documentfixture.h"

#include "document/bobjectxml.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bstoredobject.h"
#include "document/btext.h"
#include "document/objectregistry.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Qt Test runs the private slots in the order they are declared here, and a slot ending in _data
// supplies the rows for the slot of the same name. Order matters for unbuiltKindKeepsItsMap(),
// which changes the shared registry for the tests after it.
class TstPageProperties : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the program settings are in place before a
    // page is made.
    void initTestCase() { initProgramSettings(); }

    void pageMapRoundTrip();
    void pageMapsRebuildTheSamePage();
    void knownIdUpdatesInPlace();
    void knownMemberIdUpdatesInPlace();
    void deleteMarkerDeletes();
    void deletionOfUnknownIdCreatesNothing();
    void refusedKindsCreateNothing_data();
    void refusedKindsCreateNothing();
    void unbuiltKindKeepsItsMap();
    void compositeShapesKeepTheirMembers_data();
    void compositeShapesKeepTheirMembers();
    void newTextWithoutCreationTime();
    void groupMembersInIndexOrder();
    void damagedPageStillLoads();
    void titleOnlyMapEmptiesTheShade();
    void shadeFlagOnPageNotShown();
    void shadeFlagOnShownPageShowsIt();
    void lockedKeyReachesTheBoard();
    void noImageWritesEmptyText();
    void backgroundPictureTextFollowsThePicture();
    void receivedMapOpensNoFile();
    void documentPathStaysInMediaFolder();
    void pageElementCarriesTheMap();
    void factoriesAddFinishedPaths_data();
    void factoriesAddFinishedPaths();
};

namespace {

// Writes a 4 by 4 red PNG and returns its path. The size matters to callers: they tell a picture
// read from this file by its 4 by 4 pixels, or by a null pixmap when the file was left alone.
QString imageFile(const QString &folder, const QString &name)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path, "PNG");
    return path;
}

} // namespace

// The source sets title, group, gradient and shade, so the map carries more than defaults.
// Comparing the target's own map with it then shows a key lost either in reading or in writing.
void TstPageProperties::pageMapRoundTrip()
{
    BPage source;
    source.setPageTitle("Fractions");
    source.setPageGroup("Maths");
    PageBackground background;
    background.color = QColor(10, 20, 30);
    QLinearGradient gradient(0, 0, 100, 50);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    background.gradient = gradient;
    background.placement = qint16(BgType::CENTER);
    source.setBackground(background);
    source.showShadeAt(QRect(5, 6, 300, 200));
    const BProperties map = source.properties();
    QCOMPARE(map.value("page"), QStringLiteral("1"));
    QCOMPARE(map.value("shadeWidth"), QStringLiteral("300"));

    // The target starts with a different id so that the pageId comparison proves the id was taken
    // over from the map.
    BPage target(QStringLiteral("other"));
    target.setProperties(map);
    QCOMPARE(target.properties(), map);
    QCOMPARE(target.pageId(), source.pageId());
    QCOMPARE(target.background().gradient.type(), QGradient::LinearGradient);
}

// Covers loose objects together with a group. The page map is applied first: it gives the target
// the source's page id, which the object maps name as theirs. The final comparison is of ordered
// lists, so the order of the objects has to survive too.
void TstPageProperties::pageMapsRebuildTheSamePage()
{
    BPage source;
    addText(&source, "first");
    addText(&source, "second", 150);
    BText *member1 = addText(&source, "member one", 300);
    BText *member2 = addText(&source, "member two", 400);
    source.groupObjects({member1, member2});
    const BProperties pageMap = source.properties();
    const BPropertiesList objects = objectMaps(&source);

    BPage target;
    target.setProperties(pageMap);
    for (const BProperties &map : objects)
        QVERIFY(target.applyObjectProperties(map));
    QCOMPARE(target.properties(), pageMap);
    QCOMPARE(objectMaps(&target), objects);
}

// A map whose objectId is already on the page changes that object. The same pointer must come back
// and the count stay at 1; a second object with the same id would mean that the map was treated as
// new.
void TstPageProperties::knownIdUpdatesInPlace()
{
    BPage page;
    BText *text = addText(&page, "before");
    BProperties map = text->properties();
    map.insert("hyperlink", "pidx://3");
    QCOMPARE(page.applyObjectProperties(map), static_cast<BObject *>(text));
    QCOMPARE(text->hyperlink(), QStringLiteral("pidx://3"));
    QCOMPARE(page.objects().size(), 1);
}

// Members of a group are not listed in objects(), so a lookup through that list alone would miss
// this id. The map names the member directly, without a Sub prefix, and the one object listed
// afterwards is still the group.
void TstPageProperties::knownMemberIdUpdatesInPlace()
{
    BPage page;
    BText *a = addText(&page, "a");
    BText *b = addText(&page, "b");
    page.groupObjects({a, b});
    BProperties map{{"objectId", b->objectId()},
                    {"pageId", page.pageId()},
                    {"objectType", "T_TEXT"},
                    {"hyperlink", "txt://member"}};
    QCOMPARE(page.applyObjectProperties(map), static_cast<BObject *>(b));
    QCOMPARE(b->hyperlink(), QStringLiteral("txt://member"));
    QCOMPARE(page.objects().size(), 1);
}

// A deletion returns null, just as a refused map does, so the return value alone proves nothing.
// The test therefore also checks that the object has left both the page's list and the scene's
// items.
void TstPageProperties::deleteMarkerDeletes()
{
    BPage page;
    BText *text = addText(&page, "doomed");
    // ignoreMessage() also expects the message: the test fails if it does not arrive.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Deleting object: "));
    QCOMPARE(page.applyObjectProperties(BObject::deleteObjectProperties(text->objectId(), page.pageId())),
             static_cast<BObject *>(nullptr));
    QVERIFY(page.objects().isEmpty());
    QVERIFY(page.items().isEmpty());
}

// A delete marker for an id the page does not have must not fall through to creating an object.
// Both messages are expected here: the deletion is announced first, then the warning that nothing
// could be added.
void TstPageProperties::deletionOfUnknownIdCreatesNothing()
{
    BPage page;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Deleting object: "));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error: unable to add object: "));
    QVERIFY(!page.applyObjectProperties(BObject::deleteObjectProperties("ghost1", page.pageId())));
    QVERIFY(page.objects().isEmpty());
}

// Kinds that a map may name but that must not become page objects through applyObjectProperties().
// The polygon is refused only on this way in; addPolygon() does make one, as the factory rows
// below show.
void TstPageProperties::refusedKindsCreateNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("polygon from a map") << "T_SHAPE_POLYGON";
    QTest::newRow("selection lasso") << "T_SELECTION";
    QTest::newRow("line eraser") << "T_ERASER_LINE";
    QTest::newRow("pen category itself") << "T_PEN";
    QTest::newRow("cruise tool") << "T_CRUISE";
}

void TstPageProperties::refusedKindsCreateNothing()
{
    QFETCH(QString, type);
    BPage page;
    QVERIFY(
        !page.applyObjectProperties({{"objectId", "r1"}, {"objectType", type}, {"pageId", page.pageId()}}));
    QVERIFY(page.objects().isEmpty());
}

// A kind without a builder must not lose its data: the page keeps the map in a BStoredObject and
// writes the keys back as they came. The page id is the exception, since "elsewhere" is replaced
// by the id of the page that now holds the object.
void TstPageProperties::unbuiltKindKeepsItsMap()
{
    // Every page kind is built: the 3D axes stand for one this build would not know.
    ObjectRegistry::registerKind(ToolSelection::T_SHAPE_3DCOORDSYSTEM, ObjectRegistry::Builder());
    // The empty builder stays registered after this test, so a later test that needs the 3D axes
    // built would have to register a builder again.
    BPage page;
    const BProperties stored{{"objectId", "solid1"},       {"objectType", "T_SHAPE_3DCOORDSYSTEM"},
                             {"pageId", "elsewhere"},      {"content", "AAAAAQ=="},
                             {"geometry", "QCQAAAAAAAA="}, {"zValue", "4"}};
    BObject *kept = page.applyObjectProperties(stored);
    QVERIFY(dynamic_cast<BStoredObject *>(kept));
    // The type is compared as a plain number, so renumbering the kinds fails here even if the
    // names still match.
    QCOMPARE(kept->objectType(), 1062);
    // Known properties are dropped before the map is asked for again, so that the comparison does
    // not lean on them.
    kept->clearKnownProperties();
    BProperties back = withoutTimestamps(kept->properties());
    QCOMPARE(back.value("content"), stored.value("content"));
    QCOMPARE(back.value("geometry"), stored.value("geometry"));
    QCOMPARE(back.value("objectType"), QStringLiteral("T_SHAPE_3DCOORDSYSTEM"));
    QCOMPARE(back.value("pageId"), page.pageId());

    // Copied with its page, the map goes along.
    BPage copy(page);
    // value(0) gives null for an empty list, so a copy without objects fails at the check below
    // and does not crash.
    auto *copied = dynamic_cast<BStoredObject *>(copy.objects().value(0));
    QVERIFY(copied);
    QCOMPARE(copied->storedProperties().value("content"), stored.value("content"));
}

void TstPageProperties::compositeShapesKeepTheirMembers_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("angle of two lines") << "T_LINE_ANGLE";
    QTest::newRow("solid cube") << "T_3DSHAPE_CUBE";
}

// A composite shape is built from its map with its members: it must come back from the page, and
// from a page loaded from it, with every member key unchanged, not as one stroke.
void TstPageProperties::compositeShapesKeepTheirMembers()
{
    QFETCH(QString, type);
    BPage page;
    // the legs run from (0, 0) to (100, 100) and to (100, 0), as Qt streams a path
    const BProperties map{
        {"objectId", "angle1"},
        {"objectType", type},
        {"pageId", page.pageId()},
        {"zValue", "2"},
        {"Sub0_objectId", "leg1"},
        {"Sub0_objectType", "T_LINE_LINE"},
        {"Sub0_path", "AAAAAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAUBZAAAAAAAAQFkAAAAAAAAAAAAAAAAAAA=="},
        {"Sub1_objectId", "leg2"},
        {"Sub1_objectType", "T_LINE_LINE"},
        {"Sub1_path", "AAAAAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAUBZAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="}};
    // The member keys carry the prefixes Sub0_ and Sub1_, so one flat map describes the shape and
    // both its legs.
    BObject *kept = page.applyObjectProperties(map);
    QVERIFY(kept);
    QCOMPARE(kept->objectType(), ToolSelection::toolFromName(type));
    QVERIFY(!dynamic_cast<BPath *>(kept));
    kept->clearKnownProperties();
    const BProperties saved = withoutTimestamps(kept->properties());
    // This loop runs over the input map only: saved may hold further keys, but none of the given
    // ones may change. The second round below compares whole maps, so there an extra key counts as
    // well.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        QCOMPARE(saved.value(it.key()), it.value());

    BPage loaded;
    BObject *again = loaded.applyObjectProperties(saved);
    QVERIFY(again);
    again->clearKnownProperties();
    BProperties expected = saved;
    // The second page has an id of its own and gives it to the object, so pageId is the one key
    // expected to differ from the saved map.
    expected.insert("pageId", loaded.pageId());
    QCOMPARE(withoutTimestamps(again->properties()), expected);
}

// Keys may be missing from a map: without animationCreationTime the duration is 0, and without
// pageId the object takes the id of the page it is applied to. The second text shows that a given
// time of 750 is read as it stands.
void TstPageProperties::newTextWithoutCreationTime()
{
    BPage page;
    BObject *object = page.applyObjectProperties({{"objectId", "t1"}, {"objectType", "T_TEXT"}});
    QVERIFY(object);
    QCOMPARE(object->drawingDuration(), 0);
    QCOMPARE(object->pageId(), page.pageId());
    QCOMPARE(object->graphicsItem()->data(6).toBool(), false);
    BObject *timed = page.applyObjectProperties(
        {{"objectId", "t2"}, {"objectType", "T_TEXT"}, {"animationCreationTime", "750"}});
    QCOMPARE(timed->drawingDuration(), 750);
}

// The members are numbered 2 and 0 and given in that order. The group must hold m0 before m2, and
// the missing index 1 must not end the reading. The members are reached through the group; the
// page lists only the group itself.
void TstPageProperties::groupMembersInIndexOrder()
{
    BPage page;
    const BProperties map{{"objectId", "g1"},      {"objectType", "T_GROUP"},     {"pageId", page.pageId()},
                          {"Sub2_objectId", "m2"}, {"Sub2_objectType", "T_TEXT"}, {"Sub2_htmlText", "two"},
                          {"Sub0_objectId", "m0"}, {"Sub0_objectType", "T_TEXT"}, {"Sub0_htmlText", "zero"}};
    auto *group = static_cast<BGroup *>(page.applyObjectProperties(map));
    QVERIFY(group);
    QCOMPARE(group->memberList().size(), 2);
    QCOMPARE(group->memberList().at(0)->objectId(), QStringLiteral("m0"));
    QCOMPARE(group->memberList().at(1)->objectId(), QStringLiteral("m2"));
    QCOMPARE(page.objects(), (BObjectList{group}));
}

// Damage in one object must not cost the page its others. A bad pen falls back to a plain black
// one and a bad transform to the identity, while the sound objects before and after keep their
// text and position.
void TstPageProperties::damagedPageStillLoads()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/page-with-damaged-objects.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    BPage page;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("page")) {
            page.setProperties(propertiesFromXmlAttributes(reader.attributes()));
            // The page element is not skipped, so the next readNextStartElement() goes down into
            // its children. Its map is applied before any object is added.
            continue;
        }
        if (reader.name() == QLatin1String("BObject"))
            page.applyObjectProperties(propertiesFromXmlAttributes(reader.attributes()));
        // Moves past the object's end tag. Otherwise readNextStartElement() would meet that tag,
        // return false and end the loop after the first object.
        reader.skipCurrentElement();
    }
    QVERIFY(!reader.hasError());
    QCOMPARE(page.pageTitle(), QStringLiteral("Damaged"));
    QStringList ids;
    for (BObject *object : page.objects())
        ids.append(object->objectId());
    // The list is exact and in order: an object lost, added or moved while loading fails here.
    QCOMPARE(ids, (QStringList{"good01", "badpen01", "badtrf01", "chart001", "good02"}));
    auto *good = static_cast<BText *>(page.findObject("good01"));
    QCOMPARE(good->toPlainText(), QStringLiteral("still here"));
    QCOMPARE(good->transform(), QTransform::fromTranslate(15, 25));
    QCOMPARE(page.findObject("badpen01")->pen(), QPen(Qt::black));
    QCOMPARE(page.findObject("badtrf01")->graphicsItem()->transform(), QTransform());
    QCOMPARE(static_cast<BText *>(page.findObject("good02"))->toPlainText(), QStringLiteral("last"));
}

// For the shade a page map is a full state and not a partial change: without shade keys the 30 by
// 40 rectangle set before goes back to an empty one at (0, 0).
void TstPageProperties::titleOnlyMapEmptiesTheShade()
{
    BPage page;
    page.showShadeAt(QRect(1, 2, 30, 40));
    page.setProperties({{"pageTitle", "Only a title"}});
    QCOMPARE(page.pageTitle(), QStringLiteral("Only a title"));
    QCOMPARE(page.shadeRect(), QRect(0, 0, 0, 0));
}

// The flag has to be stored even if the page is not on the board. The record is cleared after the
// page is made, so that only what setProperties() publishes is counted.
void TstPageProperties::shadeFlagOnPageNotShown()
{
    RecordingController board;
    BPage page;
    board.published.clear();
    page.setProperties({{"hasShade", "1"}});
    QVERIFY(page.hasShade());
    QVERIFY(board.published.isEmpty()); // not shown, so nothing is published
}

void TstPageProperties::shadeFlagOnShownPageShowsIt()
{
    RecordingController board;
    BPage page;
    // This makes the page the one shown, the only difference in set-up from the test above.
    // Setting the flag must now publish exactly one map.
    board.shown = &page;
    board.published.clear();
    page.setProperties({{"hasShade", "1"}});
    QVERIFY(page.hasShade());
    QCOMPARE(board.published.size(), 1);
    QCOMPARE(board.published.first().value("hasShade"), QStringLiteral("1"));
}

// Applying a map with the locked key must lock the object and tell the board once. The page is not
// set as the shown one here, so the message does not depend on that.
void TstPageProperties::lockedKeyReachesTheBoard()
{
    RecordingController board;
    BPage page;
    BText *text = addText(&page, "lock me");
    page.applyObjectProperties({{"objectId", text->objectId()}, {"pageId", page.pageId()}, {"locked", "1"}});
    QCOMPARE(board.locks, QList<bool>{true});
    QVERIFY(text->isLocked());
}

void TstPageProperties::noImageWritesEmptyText()
{
    BPage page;
    QCOMPARE(page.properties().value("backgroundPixmap"), QString());
    // value() also gives an empty string for a missing key, so the comparison above cannot tell
    // the two apart. This line requires the key itself to be written.
    QVERIFY(page.properties().contains("backgroundPixmap"));
}

// The written text must match the picture held at that moment, whether the pixmap is replaced,
// painted over or removed. One background is reused throughout, so text kept from an earlier step
// would show up as the wrong colour.
void TstPageProperties::backgroundPictureTextFollowsThePicture()
{
    // Decodes the written text back to an image, so the checks rest on pixels and not on the exact
    // PNG bytes.
    auto pictureOf = [](const BProperties &map) {
        QImage image;
        image.loadFromData(QByteArray::fromBase64(map.value("backgroundPixmap").toLatin1()), "PNG");
        return image;
    };
    QPixmap red(4, 4);
    red.fill(Qt::red);
    PageBackground background;
    background.pixmap = red;
    QCOMPARE(pictureOf(background.toProperties()).pixelColor(1, 1), QColor(Qt::red));
    QPixmap blue(6, 6);
    blue.fill(Qt::blue);
    background.pixmap = blue;
    QCOMPARE(pictureOf(background.toProperties()).pixelColor(1, 1), QColor(Qt::blue));
    background.pixmap.fill(Qt::green); // the same pixmap, painted over
    QCOMPARE(pictureOf(background.toProperties()).pixelColor(1, 1), QColor(Qt::green));
    background.pixmap = QPixmap();
    QCOMPARE(background.toProperties().value("backgroundPixmap"), QString());

    // a picture read from a map is written back as it came
    BProperties map = PageBackground().toProperties();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(5, 5, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    picture.save(&buffer, "PNG", 0); // stored at another compression than ours
    map.insert("backgroundPixmap", QString::fromLatin1(png.toBase64()));
    PageBackground read;
    read.fromProperties(map);
    QCOMPARE(read.pixmap.size(), QSize(5, 5));
    // Here the text itself is compared, not the pixels: encoding the picture again at another
    // compression would give the same image but different text.
    QCOMPARE(read.toProperties().value("backgroundPixmap"), map.value("backgroundPixmap"));
}

// Without a path policy, setProperties() keeps the path as text but does not read the file. The
// file does exist, so a null pixmap shows that it was not opened and not merely that it was
// missing.
void TstPageProperties::receivedMapOpensNoFile()
{
    QTemporaryDir folder;
    const QString path = imageFile(folder.path(), "secret.png");
    BPage page;
    page.setProperties({{"backgroundPixmapPath", path}});
    QVERIFY(page.background().pixmap.isNull());
    QCOMPARE(page.background().pixmapPath, path);

    // An image embedded in the same map is used.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(3, 3, QImage::Format_RGB32).save(&buffer, "PNG");
    page.setProperties(
        {{"backgroundPixmap", QString::fromLatin1(png.toBase64())}, {"backgroundPixmapPath", path}});
    // The embedded image is 3 by 3 and the file 4 by 4, so the size tells which of the two was
    // used.
    QCOMPARE(page.background().pixmap.size(), QSize(3, 3));
}

// Under PathPolicy::MediaFolder a picture is loaded only if its path lies in the given folder. Any
// other path leaves the pixmap null and logs a warning, which the test requires.
void TstPageProperties::documentPathStaysInMediaFolder()
{
    QTemporaryDir media;
    QTemporaryDir outside;
    const QString inside = imageFile(media.path(), "bg.png");
    const QString foreign = imageFile(outside.path(), "other.png");
    BPage page;
    page.setProperties({{"backgroundPixmapPath", inside}}, PathPolicy::MediaFolder, media.path());
    QCOMPARE(page.background().pixmap.size(), QSize(4, 4));

    BPage other;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the document folder"));
    other.setProperties({{"backgroundPixmapPath", foreign}}, PathPolicy::MediaFolder, media.path());
    QVERIFY(other.background().pixmap.isNull());

    BPage climbing;
    // This path starts with the media folder's own name but climbs out of it to the file in the
    // other temporary folder. Comparing the beginning of the text would accept it, so the path has
    // to be resolved before it is judged.
    const QString escaped = media.path() + "/../" + QFileInfo(outside.path()).fileName() + "/other.png";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the document folder"));
    climbing.setProperties({{"backgroundPixmapPath", escaped}}, PathPolicy::MediaFolder, media.path());
    QVERIFY(climbing.background().pixmap.isNull());
}

// The page's map is written as the attributes of one page element, and reading them back must give
// an equal map, empty values included. The map for deleting a page holds just its three keys.
void TstPageProperties::pageElementCarriesTheMap()
{
    BPage page;
    const BProperties map = page.properties();
    QString xml;
    QXmlStreamWriter writer(&xml);
    writePagePropertiesXml(writer, map);
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("page"));
    QCOMPARE(propertiesFromXmlAttributes(reader.attributes()), map);
    QCOMPARE(BPage::deletePageProperties("page.x"),
             (BProperties{{"page", "1"}, {"pageId", "page.x"}, {"deletePage", "1"}}));
}

using Factory = std::function<BObject *(BPage &page)>;
// Qt Test keeps column values in its data table by meta type, so the function type has to be
// declared before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(Factory)

void TstPageProperties::factoriesAddFinishedPaths_data()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<bool>("closed");
    using T = ToolSelection;
    // The polygon and polyline rows capture this list by value, because their factories run in the
    // test function, after this one has returned.
    const QList<QPointF> zigzag{{10, 10}, {60, 40}, {110, 10}};
    // The bounds follow from centre and radius: 50 - 25 = 25 and 60 - 25 = 35, with sides of 2 x
    // 25 = 50.
    QTest::newRow("a circle of radius 25 around its centre")
        << Factory([](BPage &p) { return p.addCircle(QPointF(50, 60), 25, "c1"); }) << int(T::T_SHAPE_CIRCLE)
        << QRectF(25, 35, 50, 50) << true;
    QTest::newRow("an ellipse of two radii")
        << Factory([](BPage &p) { return p.addEllipse(QPointF(50, 60), 40, 20, "e1"); })
        << int(T::T_SHAPE_ELLIPSE) << QRectF(10, 40, 80, 40) << true;
    QTest::newRow("a line from corner to corner")
        << Factory([](BPage &p) { return p.addLine(QRectF(5, 6, 70, 30), "l1"); }) << int(T::T_LINE_LINE)
        << QRectF(5, 6, 70, 30) << false;
    // The control points lie at y = 40, but the curve only reaches (3 x 40 + 3 x 40) / 8 = 30 at
    // its middle, hence a height of 30 and not 40.
    QTest::newRow("a path as given") << Factory([](BPage &p) {
        QPainterPath path(QPointF(0, 0));
        path.cubicTo(10, 40, 30, 40, 40, 0);
        return p.addPath(path, "p1");
    }) << int(T::T_SHAPE) << QRectF(0, 0, 40, 30)
                                     << false;
    QTest::newRow("a polygon, closed and without fill")
        << Factory([zigzag](BPage &p) { return p.addPolygon(zigzag, "g1"); }) << int(T::T_SHAPE_POLYGON)
        << QRectF(10, 10, 100, 30) << true;
    QTest::newRow("an open polyline") << Factory([zigzag](BPage &p) { return p.addPolyline(zigzag, "y1"); })
                                      << int(T::T_LINE_LINE) << QRectF(10, 10, 100, 30) << false;
    QTest::newRow("a rectangle") << Factory(
                                        [](BPage &p) { return p.addRectangle(QRectF(20, 30, 40, 50), "r1"); })
                                 << int(T::T_SHAPE_RECTANGLE) << QRectF(20, 30, 40, 50) << true;
}

// A factory must return a finished path that is already on the page, with its type, page id and
// outline set. Each row starts from a fresh page, so the path has to be its only object.
void TstPageProperties::factoriesAddFinishedPaths()
{
    QFETCH(Factory, factory);
    QFETCH(int, type);
    QFETCH(QRectF, bounds);
    QFETCH(bool, closed);
    ToolSelection::ToolParams params;
    params.width = 3;
    params.color = Qt::darkGreen;
    // A fill colour is set on purpose: the polygon must come out without a brush even though the
    // current tool has a fill.
    params.fillColor = Qt::yellow;
    ToolSelection::instance()->setCurrentParams(params, false);

    BPage page;
    auto *path = dynamic_cast<BPath *>(factory(page));
    QVERIFY(path);
    QCOMPARE(page.objects(), (BObjectList{path}));
    QCOMPARE(path->objectType(), type);
    QCOMPARE(path->pageId(), page.pageId());
    QVERIFY(!path->isCreating());
    QCOMPARE(path->data(ToolSelection::ID_TODELETE).toInt(), 0);
    // toFillPolygon() turns curves into short straight lines, so the box follows the drawn outline
    // and not the control points. Those lines only come close to a true curve, which is why the
    // bounds may differ by up to half a unit.
    const QRectF tight = path->path().toFillPolygon().boundingRect();
    QVERIFY2(qAbs(tight.left() - bounds.left()) < 0.5 && qAbs(tight.top() - bounds.top()) < 0.5 &&
                 qAbs(tight.width() - bounds.width()) < 0.5 && qAbs(tight.height() - bounds.height()) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(tight.x())
                            .arg(tight.y())
                            .arg(tight.width())
                            .arg(tight.height())));
    // Closed means here that the last element ends where the first begins. The diagonal line and
    // the open polyline end elsewhere.
    const QPainterPath::Element last = path->path().elementAt(path->path().elementCount() - 1);
    const QPainterPath::Element first = path->path().elementAt(0);
    QCOMPARE(QPointF(last) == QPointF(first), closed);
    if (type == ToolSelection::T_SHAPE_POLYGON)
        QCOMPARE(path->brush().style(), Qt::NoBrush);
}

// QTEST_MAIN and not the guiless variant: the tests use pixmaps and graphics items, which need a
// GUI application object.
QTEST_MAIN(TstPageProperties)
#include "tst_pageproperties.moc"
