/*
 * Checks the SVG that the codec writes for board objects, and that reading it back gives the same
 * picture. makeObject builds one object of a named kind, writeSvg turns it into markup, and the
 * tests either look at single attributes through parsed or read the markup into a second document.
 * For the round trips, placementOf reduces a page to outlines, text points and pen colours, so
 * that the page before writing and the page after reading can be compared. Further tests hold down
 * what must not be written: skipped attributes, forbidden element names, doubled opacities and
 * unsupported objects.
 */
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathshapes.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/svg/svgattributes.h"
#include "files/svg/svgcodec.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"

#include <QDomDocument>
#include <QFile>
#include <QGraphicsItem>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

using SvgTest::writeSvg;

namespace {

// A 40 x 20 picture file the picture rows load; made once per run.
QString picturePath()
{
    // The static folder lives until the program ends and is then removed with the file. Every row
    // that loads or names the picture sees the same path, and the existence check makes later
    // calls cheap.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    if (!QFile::exists(path)) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        image.save(path);
    }
    return path;
}

// Markup that does not parse gives a null element, whose tag name and attributes are all empty. A
// check for a missing attribute alone would pass on it, so the tests also compare a tag name or an
// attribute that must be there.
QDomElement parsed(const QString &markup)
{
    QDomDocument document;
    document.setContent(markup);
    return document.documentElement();
}

// Follows the order of drawing by hand: start, add pieces, end, finish, and then hand the stroke
// to the page. Each addPoint takes the previous and the new point, so the second piece begins at
// (40, 60), where the first one stopped.
BPath *strokeOn(BPage *page)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    stroke->startStroke(QPointF(10, 10));
    stroke->addPoint(QPointF(10, 10), QPointF(40, 60));
    stroke->addPoint(QPointF(40, 60), QPointF(90, 20));
    stroke->endStroke();
    stroke->finishDrawing();
    page->addObject(stroke);
    return stroke;
}

// Builds an object by the kind name used in the test tables. An unknown name gives null, so a
// mistyped row shows up where the caller checks the result.
BObject *makeObject(BPage *page, const QString &kind)
{
    BObject *object = nullptr;
    if (kind == QLatin1String("pen stroke")) {
        object = strokeOn(page);
    } else if (kind == QLatin1String("line")) {
        object = page->addLine(QRectF(10, 10, 80, 40), QString());
    } else if (kind == QLatin1String("rectangle")) {
        object = page->addRectangle(QRectF(10, 20, 80, 40), QString());
    } else if (kind == QLatin1String("ellipse")) {
        object = page->addEllipse(QPointF(60, 40), 40, 20, QString());
    } else if (kind == QLatin1String("circle")) {
        object = page->addCircle(QPointF(50, 50), 30, QString());
    } else if (kind == QLatin1String("polygon")) {
        object = page->addPolygon({{0, 0}, {80, 10}, {40, 70}}, QString());
    } else if (kind == QLatin1String("filled polygon")) {
        object = page->addPolygon({{0, 0}, {80, 10}, {40, 70}}, QString());
        // The fill is the one difference from the plain polygon. It decides which element name the
        // writer picks, and roundTrips looks for this colour again after reading.
        object->setBrush(QBrush(QColor(0, 128, 255)));
    } else if (kind == QLatin1String("hexagon shape")) {
        object = page->addPath(PathShapes::hexagon(QRectF(0, 0, 90, 60)), QString());
    } else if (kind == QLatin1String("text")) {
        object = page->addText(QRectF(0, 0, 200, 50), QStringLiteral("<p>Hello <b>board</b></p>"), QString());
    } else if (kind == QLatin1String("picture")) {
        object = page->addImage(QRectF(10, 20, 80, 40), picturePath(), QString());
    } else if (kind == QLatin1String("video") || kind == QLatin1String("audio")) {
        // the media kinds are pictures that play; their element only needs the picture part
        BImage *media = page->addImage(QRectF(0, 0, 40, 20), picturePath(), QString());
        media->setObjectType(kind == QLatin1String("video") ? ToolSelection::T_VIDEO_VLC
                                                            : ToolSelection::T_AUDIO_VLC);
        object = media;
    } else if (kind == QLatin1String("group")) {
        BObject *rect = page->addRectangle(QRectF(0, 0, 30, 20), QString());
        BObject *line = page->addLine(QRectF(40, 10, 30, 30), QString());
        // The member gets a transform of its own, so the group rows show whether member and group
        // transforms are combined correctly and not just whether the group's is kept.
        line->graphicsItem()->setTransform(QTransform::fromTranslate(5, 5));
        object = page->groupObjects({rect, line});
    }
    // Gives paths a colour and width that a default pen is unlikely to match, so a lost pen shows.
    // Just the object itself is handled; members inside a group keep the pen they were made with.
    if (auto *path = dynamic_cast<BPath *>(object)) {
        QPen pen = path->pen();
        pen.setColor(QColor(200, 30, 40));
        pen.setWidth(3);
        path->setPen(pen);
    }
    return object;
}

// The scene outline of every leaf object, and the texts' scene origins and contents.
struct Placement
{
    // The union over paths and pictures. Texts are left out because their outline depends on font
    // layout; they are compared through mapped points instead.
    QRectF bounds;
    // Three points per text, in the order origin, along x, along y.
    QList<QPointF> textCorners;
    QStringList texts;
    // One entry per path, alpha included, in the order the page lists its objects.
    QList<QRgb> pens;
};

Placement placementOf(BPage *page)
{
    Placement p;
    for (BObject *object : page->allObjects(true, true)) {
        if (auto *text = dynamic_cast<BText *>(object)) {
            // Three points that are not on one line fix an affine transform completely. Under a
            // scene transform of (2, 0, 0, 0.5, 20, 30) they are (20, 30), (220, 30) and (20, 80),
            // so a wrong shift, scale or turn moves at least one of them.
            const QTransform t = text->sceneTransform();
            p.textCorners << t.map(QPointF(0, 0)) << t.map(QPointF(100, 0)) << t.map(QPointF(0, 100));
            p.texts << text->toPlainText();
        } else if (auto *path = dynamic_cast<BPath *>(object)) {
            // Uniting with a null rectangle gives the other one, so the first outline is taken as
            // it is and does not stretch to include (0, 0).
            p.bounds |= SvgTest::scenePath(path).boundingRect();
            p.pens << path->pen().color().rgba();
        } else if (dynamic_cast<BImage *>(object)) {
            p.bounds |= SvgTest::scenePath(object).boundingRect();
        }
    }
    return p;
}

bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Each test builds a document of its own, so objects, ids and transforms do not carry over from
// one test or row to the next. The picture file is the one thing the rows share.
class TstSvgWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrips_data();
    void roundTrips();
    void elementNames_data();
    void elementNames();
    void circlesAreEllipsesInWholeNumbers();
    void severalSubpathsStayApart();
    void oneOpacityPerElement_data();
    void oneOpacityPerElement();
    void dashesOfAZeroWidthPen();
    void groupMembersCarryTheirSceneTransforms();
    void decomposedTransformOfARotatedRectangle();
    void matrixTermsInSvgOrder();
    void transformsAsTermsReadBack();
    void unwritableObjects();
    void mediaReferences_data();
    void mediaReferences();
    void skippedAttributesAreNotWritten();
    void gradients();
    void embeddedImages();
};

void TstSvgWriter::initTestCase()
{
    initProgramSettings();
    const QString problem = SvgTest::requestedLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstSvgWriter::roundTrips_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QTransform>("transform");
    QTransform rotated;
    // QTransform calls act on points in reverse order: (50, 40) first goes to the origin, is
    // turned by 30 degrees there and ends at (120, 80).
    rotated.translate(120, 80).rotate(30).translate(-50, -40);
    // The mirrored row maps x to 200 - x, so 10 becomes 190 and the determinant is negative. The
    // scaled row uses different factors for x and y, so mixing up the axes shows.
    const QList<QPair<QString, QTransform>> transforms{
        {QStringLiteral("moved"), QTransform::fromTranslate(100, 50)},
        {QStringLiteral("rotated"), rotated},
        {QStringLiteral("mirrored"), QTransform(-1, 0, 0, 1, 200, 0)},
        {QStringLiteral("scaled"), QTransform(2, 0, 0, 0.5, 20, 30)},
    };
    const QStringList kinds{"pen stroke",     "line",          "rectangle", "ellipse", "circle", "polygon",
                            "filled polygon", "hexagon shape", "text",      "group",   "picture"};
    // Every kind meets every transform: 11 kinds times 4 transforms give 44 rows, named like "line
    // moved".
    for (const QString &kind : kinds) {
        for (const auto &transform : transforms)
            QTest::newRow(qPrintable(kind + QLatin1Char(' ') + transform.first)) << kind << transform.second;
    }
}

void TstSvgWriter::roundTrips()
{
    QFETCH(QString, kind);
    QFETCH(QTransform, transform);
    BDocument source(BDocument::Board);
    BPage *page = source.page(0);
    BObject *object = makeObject(page, kind);
    QVERIFY(object);
    // Multiplying on the right applies the row's transform after the item's own. Setting it alone
    // would throw away any placement that makeObject left in the item's transform.
    object->graphicsItem()->setTransform(object->graphicsItem()->transform() * transform);
    // Taken after the transform is set and before writing, so it describes exactly what the markup
    // has to reproduce.
    const Placement before = placementOf(page);

    bool written = false;
    const QString markup = writeSvg(object, QStringLiteral("path"), QStringList(), 1, &written);
    QVERIFY2(written, qPrintable(markup));
    const auto read = SvgTest::readPageContent(markup);
    BPage *readPage = read->page(0);
    // A group has to come back as one object. Members left loose on the page could still give the
    // same outline, and just this count would tell.
    QCOMPARE(readPage->objects().size(), 1);
    const Placement after = placementOf(readPage);

    const double tolerance = 1.5; // whole-number ellipse radii and six-digit matrix terms
    // Two opposite corners fix the rectangle. In the text rows both bounds are null and this
    // passes by itself; there the corner points and contents below do the work.
    QVERIFY2(near(after.bounds.topLeft(), before.bounds.topLeft(), tolerance) &&
                 near(after.bounds.bottomRight(), before.bounds.bottomRight(), tolerance),
             qPrintable(describe(before.bounds) + QStringLiteral(" read back as ") + describe(after.bounds) +
                        QLatin1Char('\n') + markup));
    QCOMPARE(after.pens, before.pens);
    QCOMPARE(after.texts, before.texts);
    // The sizes are compared first because the loop uses indices of the earlier list to read the
    // later one.
    QCOMPARE(after.textCorners.size(), before.textCorners.size());
    for (int i = 0; i < before.textCorners.size(); ++i)
        QVERIFY2(near(after.textCorners.at(i), before.textCorners.at(i), 0.01), qPrintable(markup));
    if (kind == QLatin1String("filled polygon"))
        QCOMPARE(readPage->objects().first()->brush().color(), QColor(0, 128, 255));
}

void TstSvgWriter::elementNames_data()
{
    QTest::addColumn<QString>("kind");
    // Element names the writer is asked to avoid; empty means that nothing is forbidden.
    QTest::addColumn<QString>("forbidden");
    QTest::addColumn<QString>("element");
    // A filled polygon comes out as a path even though path is on the forbidden list, while the
    // same polygon without a fill stays a polygon. Code that reads the result therefore has to
    // expect a path despite the list.
    QTest::newRow("a filled polygon where paths are forbidden is a path") << "filled polygon"
                                                                          << "path"
                                                                          << "path";
    QTest::newRow("an unfilled polygon stays a polygon") << "polygon"
                                                         << "path"
                                                         << "polygon";
    // Here the list does take effect: the hexagon is normally a path, as the next row shows, and
    // is replaced by a polygon.
    QTest::newRow("a shape path where paths are forbidden is a polygon") << "hexagon shape"
                                                                         << "path"
                                                                         << "polygon";
    QTest::newRow("a shape path where nothing is forbidden") << "hexagon shape"
                                                             << ""
                                                             << "path";
    QTest::newRow("a pen stroke is a polyline") << "pen stroke"
                                                << "path"
                                                << "polyline";
    QTest::newRow("a rectangle") << "rectangle"
                                 << "path"
                                 << "rect";
    QTest::newRow("a text") << "text"
                            << "path"
                            << "text";
    QTest::newRow("a group") << "group"
                             << "path"
                             << "group";
    QTest::newRow("a picture") << "picture"
                               << "path"
                               << "image";
    QTest::newRow("a video") << "video"
                             << "path"
                             << "video";
    // Both media kinds share one element name, so the name alone does not tell sound from film.
    QTest::newRow("an audio object is written as a video") << "audio"
                                                           << "path"
                                                           << "video";
}

void TstSvgWriter::elementNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, forbidden);
    QFETCH(QString, element);
    BDocument document(BDocument::Board);
    BObject *object = makeObject(document.page(0), kind);
    QCOMPARE(parsed(writeSvg(object, forbidden)).tagName(), element);
}

void TstSvgWriter::circlesAreEllipsesInWholeNumbers()
{
    BDocument document(BDocument::Board);
    // The fractions are cut, not rounded: 50.7 gives 50 and 10.6 gives 10, where rounding would
    // give 51 and 11. This is one reason the round trips need a tolerance above 1.
    BObject *circle = document.page(0)->addCircle(QPointF(50.7, 40.2), 10.6f, QString());
    const QDomElement element = parsed(writeSvg(circle));
    QCOMPARE(element.tagName(), QStringLiteral("ellipse"));
    QCOMPARE(element.attribute(QStringLiteral("cx")), QStringLiteral("50"));
    QCOMPARE(element.attribute(QStringLiteral("cy")), QStringLiteral("40"));
    QCOMPARE(element.attribute(QStringLiteral("rx")), QStringLiteral("10"));
    QCOMPARE(element.attribute(QStringLiteral("ry")), QStringLiteral("10"));
}

void TstSvgWriter::severalSubpathsStayApart()
{
    BDocument document(BDocument::Board);
    BPath *line = dynamic_cast<BPath *>(document.page(0)->addLine(QRectF(0, 0, 10, 10), QString()));
    // A single path with two separate pieces, made by the moveTo in the middle. It replaces the
    // line's own path, so the object is still of the line kind when it is written.
    QPainterPath two(QPointF(0, 0));
    two.lineTo(10, 10);
    two.moveTo(20, 0);
    two.lineTo(30, 5);
    line->setPath(two, false);
    // a point list would join the pieces with a line from (10,10) to (20,0)
    const QDomElement element = parsed(writeSvg(line, QString()));
    QCOMPARE(element.tagName(), QStringLiteral("path"));
    QCOMPARE(element.attribute(QStringLiteral("d")), QStringLiteral("M0 0 L10 10 M20 0 L30 5"));
    // Reading the data again shows that the second M really starts a new piece for the parser: two
    // polygons come back, not one joined line.
    QPainterPath read;
    QVERIFY(Svg::parsePathData(read, element.attribute(QStringLiteral("d"))));
    QCOMPARE(read.toSubpathPolygons().size(), 2);
}

void TstSvgWriter::oneOpacityPerElement_data()
{
    // Alphas run from 0 to 255 and the expected strings from 0 to 1: 128 / 255 = 0.50196 is
    // written as 0.5, and 64 / 255 = 0.25098 as 0.25. The item's own opacity has a fixed two
    // decimals, hence 0.50.
    QTest::addColumn<qreal>("itemOpacity");
    QTest::addColumn<int>("fillAlpha");
    QTest::addColumn<int>("penAlpha");
    QTest::addColumn<QString>("opacity"); // empty: none
    QTest::addColumn<QString>("fillOpacity");
    QTest::addColumn<QString>("strokeOpacity");
    QTest::newRow("item and fill both half transparent") << 0.5 << 128 << 255 << "0.50"
                                                         << "0.5"
                                                         << "";
    QTest::newRow("only the fill") << 1.0 << 128 << 255 << ""
                                   << "0.5"
                                   << "";
    QTest::newRow("an unfilled object's pen") << 1.0 << 0 << 64 << ""
                                              << ""
                                              << "0.25";
    QTest::newRow("everything opaque") << 1.0 << 255 << 255 << ""
                                       << ""
                                       << "";
}

void TstSvgWriter::oneOpacityPerElement()
{
    QFETCH(qreal, itemOpacity);
    QFETCH(int, fillAlpha);
    QFETCH(int, penAlpha);
    QFETCH(QString, opacity);
    QFETCH(QString, fillOpacity);
    QFETCH(QString, strokeOpacity);
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(0, 0, 10, 10), QString());
    rect->graphicsItem()->setOpacity(itemOpacity);
    // A fill alpha of 0 stands for no brush at all, not for a transparent one. The third row thus
    // tests a pen whose object has no fill to write an opacity for.
    rect->setBrush(fillAlpha ? QBrush(QColor(255, 0, 0, fillAlpha)) : QBrush(Qt::NoBrush));
    rect->setPenColor(QColor(0, 0, 0, penAlpha));
    const QString markup = writeSvg(rect);
    // an opacity that repeats the fill's or the pen's would apply twice when read
    QCOMPARE(markup.count(QStringLiteral(" opacity=")), opacity.isEmpty() ? 0 : 1);
    // A missing attribute reads as an empty string, so the empty entries in the table mean that
    // the attribute is absent.
    const QDomElement element = parsed(markup);
    QCOMPARE(element.attribute(QStringLiteral("opacity")), opacity);
    QCOMPARE(element.attribute(QStringLiteral("fill-opacity")), fillOpacity);
    QCOMPARE(element.attribute(QStringLiteral("stroke-opacity")), strokeOpacity);
}

void TstSvgWriter::dashesOfAZeroWidthPen()
{
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(0, 0, 10, 10), QString());
    // Qt measures dash patterns in pen widths. Multiplying by a width of 0 would make every dash
    // vanish, so the numbers expected below are those of a pen one unit wide.
    QPen pen(Qt::black, 0);
    pen.setDashPattern({4, 2});
    pen.setDashOffset(1.5);
    rect->setPen(pen);
    const QDomElement element = parsed(writeSvg(rect));
    QCOMPARE(element.attribute(QStringLiteral("stroke-width")), QStringLiteral("0"));
    // read back, a gap comes one pen width longer than written
    QCOMPARE(element.attribute(QStringLiteral("stroke-dasharray")), QStringLiteral("4,1"));
    QCOMPARE(element.attribute(QStringLiteral("stroke-dashoffset")), QStringLiteral("1.5"));
}

void TstSvgWriter::groupMembersCarryTheirSceneTransforms()
{
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    BObject *rect = page->addRectangle(QRectF(0, 0, 30, 20), QStringLiteral("member"));
    rect->graphicsItem()->setTransform(QTransform::fromTranslate(1, 2));
    BGroup *group = page->groupObjects({rect});
    group->setTransform(QTransform::fromTranslate(10, 20));
    const QDomElement element = parsed(writeSvg(group));
    QCOMPARE(element.attribute(QStringLiteral("transform")), QStringLiteral("matrix(1,0,0,1,10,20)"));
    const QDomElement member = element.firstChildElement();
    QCOMPARE(member.tagName(), QStringLiteral("rect"));
    QCOMPARE(member.attribute(QStringLiteral("id")), QStringLiteral("member"));
    // The member's matrix already contains the group's: 1 + 10 = 11 and 2 + 20 = 22. A reader that
    // applied the group's matrix on top would move the member twice, which the group rows of
    // roundTrips would show.
    QCOMPARE(member.attribute(QStringLiteral("transform")), QStringLiteral("matrix(1,0,0,1,11,22)"));
    // the group itself and its member are left as they were
    QCOMPARE(rect->graphicsItem()->transform(), QTransform::fromTranslate(1, 2));
}

void TstSvgWriter::decomposedTransformOfARotatedRectangle()
{
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(10, 20, 80, 40), QString());
    QTransform turn;
    // The turn is about the rectangle's own centre, 10 + 80 / 2 = 50 and 20 + 40 / 2 = 40. The
    // rectangle therefore needs no extra shift, and its x, y, width and height stay as they were.
    turn.translate(50, 40).rotate(30).translate(-50, -40);
    rect->graphicsItem()->setTransform(turn);
    // With the matrix and the other two terms skipped, the rotation is the one term left to write.
    // It comes out as -330, the same turn as 30 because 30 - 360 = -330.
    const QStringList skipped{QStringLiteral("matrix"), QStringLiteral("translate"), QStringLiteral("scale")};
    const QDomElement element = parsed(writeSvg(rect, QString(), skipped, 2));
    QCOMPARE(element.attribute(QStringLiteral("transform")), QStringLiteral("rotate(-330.00,50.00,40.00)"));
    QCOMPARE(element.attribute(QStringLiteral("x")), QStringLiteral("10"));
    QCOMPARE(element.attribute(QStringLiteral("y")), QStringLiteral("20"));
    QCOMPARE(element.attribute(QStringLiteral("width")), QStringLiteral("80"));
    QCOMPARE(element.attribute(QStringLiteral("height")), QStringLiteral("40"));
}

void TstSvgWriter::matrixTermsInSvgOrder()
{
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(0, 0, 10, 10), QString());
    // Six different numbers, so swapping any two terms changes the string. The order is the
    // constructor's own: the point (10, 0) goes to (0.5 * 10 + 7, 0.25 * 10 + 8) = (12, 10.5).
    rect->graphicsItem()->setTransform(QTransform(0.5, 0.25, -0.125, 2, 7, 8));
    // a, b, c, d, e, f: x' = a x + c y + e, y' = b x + d y + f
    QCOMPARE(parsed(writeSvg(rect)).attribute(QStringLiteral("transform")),
             QStringLiteral("matrix(0.5,0.25,-0.125,2,7,8)"));
}

void TstSvgWriter::transformsAsTermsReadBack()
{
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(0, 0, 10, 10), QString());
    // The axes of this transform do not stay at right angles: (0.5, 0.25) and (-0.125, 2) have a
    // dot product of 0.4375. One rotation with one scaling cannot express that, so the written
    // terms have to cover the slant too.
    const QTransform transform(0.5, 0.25, -0.125, 2, 7, 8);
    rect->graphicsItem()->setTransform(transform);
    SvgCodec codec;
    codec.setWritesMatrix(false);
    QString markup;
    QXmlStreamWriter writer(&markup);
    QVERIFY(codec.writeObject(rect, &writer, QString(), nullptr, QStringList(), 1));
    const QString terms = parsed(markup).attribute(QStringLiteral("transform"));
    QVERIFY2(!terms.contains(QLatin1String("matrix")), qPrintable(terms));
    const QTransform read = Svg::parseTransformList(terms);
    // Three points not on one line settle the whole transform, for example (0, 10) has to land on
    // (5.75, 28). The results are compared rather than the terms, since different lists of terms
    // can mean the same transform.
    for (const QPointF &point : {QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)})
        QVERIFY2(QLineF(read.map(point), transform.map(point)).length() < 1e-3, qPrintable(terms));
}

void TstSvgWriter::unwritableObjects()
{
    BDocument document(BDocument::Board);
    BEmptyObject empty;
    // Starts as true, so the check below shows that the failed write really set it to false.
    bool written = true;
    QTest::ignoreMessage(QtWarningMsg, "svg saving: unsuported object type: T_NONE");
    // A refused object must leave no trace in the output, not even an opened element that nobody
    // closes.
    QCOMPARE(writeSvg(&empty, QString(), {}, 1, &written), QString());
    QVERIFY(!written);

    BObject *shape = document.page(0)->addPath(PathShapes::hexagon(QRectF(0, 0, 9, 9)), QString());
    QTest::ignoreMessage(QtWarningMsg, "svg saving: tag path is not allowed and no replacement was found.");
    QCOMPARE(writeSvg(shape, QStringLiteral("path,polygon"), {}, 1, &written), QString());
    QVERIFY(!written);
}

void TstSvgWriter::mediaReferences_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QString>("href");
    QTest::newRow("a picture names its file") << "picture" << QStringList() << picturePath();
    QTest::newRow("a video names its file") << "video" << QStringList() << picturePath();
    // The reference is skipped by its full name with the prefix. The test then also expects the
    // xmlns:xlink declaration to be gone, as nothing uses the prefix.
    QTest::newRow("a skipped reference is not written") << "picture" << QStringList{"xlink:href"} << "";
}

void TstSvgWriter::mediaReferences()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, skipped);
    QFETCH(QString, href);
    BDocument document(BDocument::Board);
    BObject *object = makeObject(document.page(0), kind);
    QVERIFY(object);
    // This replaces whatever transform the picture got when it was made, so the matrix expected
    // below is exactly this one.
    object->graphicsItem()->setTransform(QTransform(2, 0, 0, 3, 15, 25));
    const QString markup = writeSvg(object, QStringLiteral("path"), skipped);
    const QDomElement element = parsed(markup);
    QCOMPARE(element.attribute(QStringLiteral("xlink:href")), href);
    QCOMPARE(element.hasAttribute(QStringLiteral("xmlns:xlink")), !href.isEmpty());
    // with the matrix written, the rectangle is the picture's own: placed once, not twice
    QCOMPARE(element.attribute(QStringLiteral("x")), QStringLiteral("0"));
    QCOMPARE(element.attribute(QStringLiteral("y")), QStringLiteral("0"));
    // The size is that of the picture file, 40 x 20, not the 80 x 40 the picture row was placed
    // with. The matrix carries the scaling.
    QCOMPARE(element.attribute(QStringLiteral("width")), QStringLiteral("40"));
    QCOMPARE(element.attribute(QStringLiteral("height")), QStringLiteral("20"));
    QCOMPARE(element.attribute(QStringLiteral("transform")), QStringLiteral("matrix(2,0,0,3,15,25)"));
}

void TstSvgWriter::skippedAttributesAreNotWritten()
{
    BDocument document(BDocument::Board);
    BObject *rect = document.page(0)->addRectangle(QRectF(0, 0, 10, 10), QString());
    rect->graphicsItem()->setOpacity(0.5);
    rect->graphicsItem()->setTransform(QTransform::fromTranslate(3, 4));
    // With the transform skipped, the shift of (3, 4) goes into the geometry: y is 0 + 4 = 4, and
    // x would be 3 but is on the skip list itself.
    const QDomElement element = parsed(writeSvg(
        rect, QString(), {QStringLiteral("opacity"), QStringLiteral("transform"), QStringLiteral("x")}));
    QVERIFY(!element.hasAttribute(QStringLiteral("id")));
    QVERIFY(!element.hasAttribute(QStringLiteral("opacity")));
    QVERIFY(!element.hasAttribute(QStringLiteral("transform")));
    QVERIFY(!element.hasAttribute(QStringLiteral("x")));
    // without the matrix the geometry carries the move
    QCOMPARE(element.attribute(QStringLiteral("y")), QStringLiteral("4"));
}

void TstSvgWriter::gradients()
{
    QLinearGradient linear(1, 2, 30, 40);
    linear.setSpread(QGradient::RepeatSpread);
    linear.setColorAt(0, QColor(255, 0, 0));
    linear.setColorAt(1, QColor(0, 0, 255, 128));
    QRadialGradient centred(5, 5, 3);
    // The focal point (6, 5) lies off the centre (5, 5) and needs an fx attribute. The gradient
    // above has its focus at the centre, where fx would add nothing.
    QRadialGradient focused(5, 5, 3, 6, 5);
    QString markup;
    QXmlStreamWriter writer(&markup);
    // Gives the gradients a common parent. XML allows a single root element, so parsed could not
    // read them as loose siblings.
    writer.writeStartElement(QStringLiteral("defs"));
    SvgCodec codec;
    codec.writeGradient(&linear, QStringLiteral("g1"), &writer);
    codec.writeGradient(&centred, QString(), &writer);
    codec.writeGradient(&focused, QStringLiteral("g3"), &writer);
    // SVG has no conical gradient. The call must add nothing, which is why four calls leave three
    // children under defs.
    QConicalGradient conical;
    codec.writeGradient(&conical, QStringLiteral("none"), &writer);
    writer.writeEndElement();

    const QDomElement defs = parsed(markup);
    QCOMPARE(defs.childNodes().size(), 3);
    const QDomElement first = defs.firstChildElement();
    QCOMPARE(first.tagName(), QStringLiteral("linearGradient"));
    QCOMPARE(first.attribute(QStringLiteral("x2")), QStringLiteral("30"));
    QCOMPARE(first.attribute(QStringLiteral("id")), QStringLiteral("g1"));
    QCOMPARE(first.attribute(QStringLiteral("spreadMethod")), QStringLiteral("repeat"));
    // The alpha is split off from the colour: 128 / 255 = 0.501961. Six digits are enough for the
    // reader to get back to exactly 128, as the last check of this test shows.
    QCOMPARE(first.lastChildElement().attribute(QStringLiteral("style")),
             QStringLiteral("stop-color:rgb(0,0,255);stop-opacity:0.501961"));
    const QDomElement second = first.nextSiblingElement();
    QVERIFY(!second.hasAttribute(QStringLiteral("fx")));
    QVERIFY(!second.hasAttribute(QStringLiteral("id")));
    QCOMPARE(second.nextSiblingElement().attribute(QStringLiteral("fx")), QStringLiteral("6"));

    // what the writer gives, the reader takes back
    SvgCodec reader;
    SvgTest::readPageContent(markup, &reader);
    const QGradient *read = reader.gradient(QStringLiteral("g1"));
    QVERIFY(read);
    QCOMPARE(read->spread(), QGradient::RepeatSpread);
    QCOMPARE(read->stops().last().second.rgba(), QColor(0, 0, 255, 128).rgba());
}

void TstSvgWriter::embeddedImages()
{
    // Width and height differ, so a writer that swapped them would fail the two attribute checks.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QString markup;
    QXmlStreamWriter writer(&markup);
    Svg::writeImageData(image, &writer);
    const QDomElement element = parsed(markup);
    QCOMPARE(element.attribute(QStringLiteral("width")), QStringLiteral("3"));
    QCOMPARE(element.attribute(QStringLiteral("height")), QStringLiteral("2"));
    const QString href = element.attribute(QStringLiteral("xlink:href"));
    QVERIFY(href.startsWith(QStringLiteral("data:;base64,")));
    QImage decoded;
    // The prefix "data:;base64," is 13 characters long, so the encoded bytes begin at index 13. It
    // names no media type, so the decoder is told to expect PNG.
    QVERIFY(decoded.loadFromData(QByteArray::fromBase64(href.mid(13).toLatin1()), "PNG"));
    QCOMPARE(decoded.size(), QSize(3, 2));
    // PNG keeps pixels without loss, so the colour can be compared exactly. The pixel (1, 1) lies
    // in the last of the two rows, which would suffer if the data were cut short.
    QCOMPARE(decoded.pixelColor(1, 1), QColor(Qt::green));
}

QTEST_MAIN(TstSvgWriter)
#include "tst_svgwriter.moc"
