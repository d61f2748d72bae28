/*
 * Checks what the codec builds from SVG markup: the kind, place, paint, id and nesting of the
 * objects on a page. Most tests read a short piece of markup through readPageContent, which wraps
 * it in a page, and then look at the finished document; those that need reading rules or the
 * codec's gradients pass in a codec of their own. Rows of markup come from the _data functions,
 * and QtTest runs the partner once for each row. Two tests drive the XML reader by hand, because
 * the order of the calls is part of what they check.
 */
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/svg/svgcodec.h"
#include "isolatedfolders.h"
#include "svgtesttools.h"

#include <QFontInfo>
#include <QGraphicsItem>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using SvgTest::readPageContent;

namespace {

BPath *pathAt(BPage *page, int index)
{
    return dynamic_cast<BPath *>(page->objects(true).value(index));
}

} // namespace

// Each test reads documents of its own, and the class has no fields, so a test or a single row can
// be run alone.
class TstSvgReader : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the documents read later find the settings in place.
    void initTestCase() { initProgramSettings(); }
    void elementsMakeObjects_data();
    void elementsMakeObjects();
    void namespacePrefixes_data();
    void namespacePrefixes();
    void switchKeepsTheFirstChildThatMadeAnObject();
    void switchTakesTheFirstChildItCanDraw_data();
    void switchTakesTheFirstChildItCanDraw();
    void nestedGroupsMakeNestedGroups();
    void groupsDeeperThanTheLimitJoinTheInnermostKept();
    void gStylesAreInherited();
    void defaultPaint_data();
    void defaultPaint();
    void presentationAttributes_data();
    void presentationAttributes();
    void currentColorIsInherited_data();
    void currentColorIsInherited();
    void opacityIsTheWholeObjects_data();
    void opacityIsTheWholeObjects();
    void aDrawingGivesItsContentPaintAndFonts();
    void gradientsTakeStopsFromOnesReadLater();
    void drawingTextsLoseTheirLayoutWhiteSpace_data();
    void drawingTextsLoseTheirLayoutWhiteSpace();
    void gradientsFromStyles_data();
    void gradientsFromStyles();
    void radialGradientDefaults();
    void objectsBeforeTheFirstPageAreSkipped();
    void takenIdsAreRenewed();
    void subDocuments();
    void nextElementNameReadsTheNextElementUnderIt();
    void hyperlinks();
    void pictures_data();
    void pictures();
};

// The bounds follow from the attributes: a circle about (50,60) with radius 10 spans 40 to 60
// across and 50 to 70 down, which is QRectF(40, 50, 20, 20). The type matters as much, because
// elements with the same outline can become different kinds of object.
void TstSvgReader::elementsMakeObjects_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("bounds"); // of the shape path in scene coordinates
    QTest::newRow("circle") << "<circle cx=\"50\" cy=\"60\" r=\"10\"/>" << int(ToolSelection::T_SHAPE_CIRCLE)
                            << QRectF(40, 50, 20, 20);
    QTest::newRow("ellipse") << "<ellipse cx=\"50\" cy=\"60\" rx=\"20\" ry=\"10\"/>"
                             << int(ToolSelection::T_SHAPE_ELLIPSE) << QRectF(30, 50, 40, 20);
    QTest::newRow("rect") << "<rect x=\"5\" y=\"6\" width=\"30\" height=\"40\"/>"
                          << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(5, 6, 30, 40);
    // Rounded corners leave the bounds as they were, so the type is what tells this row from the
    // one before.
    QTest::newRow("rect with rounded corners is a shape of its outline")
        << "<rect x=\"5\" y=\"6\" width=\"30\" height=\"40\" rx=\"3\"/>" << int(ToolSelection::T_SHAPE)
        << QRectF(5, 6, 30, 40);
    QTest::newRow("line") << "<line x1=\"10\" y1=\"10\" x2=\"50\" y2=\"30\"/>"
                          << int(ToolSelection::T_LINE_LINE) << QRectF(10, 10, 40, 20);
    QTest::newRow("polygon") << "<polygon points=\"0,0 40,0 20,30\"/>" << int(ToolSelection::T_SHAPE_POLYGON)
                             << QRectF(0, 0, 40, 30);
    QTest::newRow("polyline") << "<polyline points=\"0,0 40,10 20,30\"/>" << int(ToolSelection::T_LINE_LINE)
                              << QRectF(0, 0, 40, 30);
    QTest::newRow("polygon points separated by spaces only")
        << "<polygon points=\"20 20 80 20 50 80\"/>" << int(ToolSelection::T_SHAPE_POLYGON)
        << QRectF(20, 20, 60, 60);
    // Numbers are paired in the order they come, whatever parts them: (10,10), (-5,40) and
    // (20,30), so x runs from -5 to 20 and y from 10 to 40.
    QTest::newRow("polyline points separated by signs, commas and spaces")
        << "<polyline points=\"10,10-5 40, 20 30\"/>" << int(ToolSelection::T_LINE_LINE)
        << QRectF(-5, 10, 25, 30);
    // Seven numbers make three points; the 7 left over is dropped, and the bounds are those of the
    // three.
    QTest::newRow("a point without its pair is left out")
        << "<polygon points=\"0 0 40 0 20 30 7\"/>" << int(ToolSelection::T_SHAPE_POLYGON)
        << QRectF(0, 0, 40, 30);
    QTest::newRow("path") << "<path d=\"M10 10 h30 v20 z\"/>" << int(ToolSelection::T_SHAPE)
                          << QRectF(10, 10, 30, 20);
    QTest::newRow("a width in pixels") << "<rect x=\"5\" y=\"6\" width=\"100px\" height=\"40\"/>"
                                       << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(5, 6, 100, 40);
    // A length that cannot be used turns to 0 by itself: the object is still made and keeps its
    // place and height.
    QTest::newRow("a width in a unit of the font reads as 0")
        << "<rect x=\"5\" y=\"6\" width=\"100em\" height=\"40\"/>" << int(ToolSelection::T_SHAPE_RECTANGLE)
        << QRectF(5, 6, 0, 40);
    QTest::newRow("numbers that are not finite read as 0")
        << "<rect x=\"inf\" y=\"nan\" width=\"1e999\" height=\"40\"/>"
        << int(ToolSelection::T_SHAPE_RECTANGLE) << QRectF(0, 0, 0, 40);
}

void TstSvgReader::elementsMakeObjects()
{
    QFETCH(QString, element);
    QFETCH(int, type);
    QFETCH(QRectF, bounds);
    const auto document = readPageContent(element);
    // readSvg clears the document before reading, so the page counted here is the one from the
    // markup.
    QCOMPARE(document->pageCount(), 1);
    BPage *page = document->page(0);
    QCOMPARE(page->pageId(), QStringLiteral("p1"));
    QCOMPARE(page->objects().size(), 1);
    BObject *object = page->objects().first();
    QCOMPARE(object->objectType(), type);
    // For a path object this is the outline itself, so the pen width adds nothing to the figures.
    const QRectF read = SvgTest::scenePath(object).boundingRect();
    QVERIFY2(qAbs(read.left() - bounds.left()) < 0.5 && qAbs(read.top() - bounds.top()) < 0.5 &&
                 qAbs(read.width() - bounds.width()) < 0.5 && qAbs(read.height() - bounds.height()) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(read.left())
                            .arg(read.top())
                            .arg(read.width())
                            .arg(read.height())));
    // read, not drawn: moving it later gives it no drawing time to replay
    QTest::qWait(20);
    // The wait gives a timer left running by the reader time to count up, so a duration of 0 after
    // stopping shows that none was.
    object->stopCreationTimer();
    QCOMPARE(object->drawingDuration(), 0);
}

// Counts the objects directly on the page. readPageContent declares the svg and xlink prefixes; a
// row with another prefix declares it itself, because QXmlStreamReader reports an undeclared
// prefix as an error and stops.
void TstSvgReader::namespacePrefixes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("objects");
    QTest::newRow("without a prefix") << "<rect width=\"5\" height=\"5\"/>" << 1;
    QTest::newRow("with the svg prefix") << "<svg:rect width=\"5\" height=\"5\"/>" << 1;
    QTest::newRow("with another prefix") << "<x:rect xmlns:x=\"urn:x\" width=\"5\" height=\"5\"/>" << 0;
    // An element of a foreign prefix makes nothing itself, but it does not cut off what it holds:
    // the rectangle inside is still read. The next row asks the same of an unknown name without a
    // prefix.
    QTest::newRow("children of an element of another prefix are read")
        << "<x:wrap xmlns:x=\"urn:x\"><rect width=\"5\" height=\"5\"/></x:wrap>" << 1;
    QTest::newRow("unsupported elements read their children")
        << "<foo><title>t</title><rect width=\"5\" height=\"5\"/></foo>" << 1;
    // Here the opposite holds: definitions, symbols, clip paths and masks keep their children off
    // the page, so the rectangle inside counts for nothing.
    QTest::newRow("definitions draw nothing") << "<defs><rect width=\"5\" height=\"5\"/></defs>" << 0;
    QTest::newRow("a symbol draws nothing")
        << "<symbol id=\"s\"><rect width=\"5\" height=\"5\"/></symbol>" << 0;
    QTest::newRow("a clip path draws nothing")
        << "<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>" << 0;
    QTest::newRow("a mask draws nothing") << "<mask id=\"m\"><rect width=\"5\" height=\"5\"/></mask>" << 0;
    // Hiding the group hides what it holds, and the second rectangle shows that reading goes on
    // normally behind it.
    QTest::newRow("what is not displayed draws nothing")
        << "<g display=\"none\"><rect width=\"5\" height=\"5\"/></g><rect width=\"5\" height=\"5\"/>" << 1;
    // One object and not two: the definition stays off the page, and what the use element names is
    // drawn.
    QTest::newRow("a use draws what it names")
        << "<defs><rect id=\"r\" width=\"5\" height=\"5\"/></defs><use xlink:href=\"#r\" x=\"3\"/>" << 1;
}

void TstSvgReader::namespacePrefixes()
{
    QFETCH(QString, element);
    QFETCH(int, objects);
    const auto document = readPageContent(element);
    QCOMPARE(document->page(0)->objects().size(), objects);
}

// A child that makes no object does not use up the choice: foo yields nothing, so a is taken and b
// passed over. Finding c shows that the choice ends with the switch element.
void TstSvgReader::switchKeepsTheFirstChildThatMadeAnObject()
{
    const auto document =
        readPageContent(QStringLiteral("<switch><foo/><rect id=\"a\" width=\"5\" height=\"5\"/><rect "
                                       "id=\"b\" width=\"9\" height=\"9\"/></switch>"
                                       "<rect id=\"c\" width=\"1\" height=\"1\"/>"));
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), 2);
    QVERIFY(page->findObject(QStringLiteral("a")));
    QVERIFY(!page->findObject(QStringLiteral("b")));
    QVERIFY(page->findObject(QStringLiteral("c")));
}

// In the rows with a condition x stands ahead of a, so the id that comes out tells whether the
// condition was held to be met.
void TstSvgReader::switchTakesTheFirstChildItCanDraw_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QStringList>("ids"); // of the objects read, in page order
    const QString a = QStringLiteral("<rect id=\"a\" width=\"5\" height=\"5\"/>");
    const QString b = QStringLiteral("<rect id=\"b\" width=\"5\" height=\"5\"/>");
    QTest::newRow("a foreign object gives way to the drawing after it")
        << "<foreignObject width=\"9\" height=\"9\"><p xmlns=\"http://www.w3.org/1999/xhtml\">x</p>"
           "</foreignObject>" +
               a + b
        << QStringList{"a"};
    QTest::newRow("a child needing an extension is passed over")
        << "<rect id=\"x\" requiredExtensions=\"urn:unknown\" width=\"5\" height=\"5\"/>" + a
        << QStringList{"a"};
    QTest::newRow("a child in a language nobody reads is passed over")
        << "<rect id=\"x\" systemLanguage=\"zz\" width=\"5\" height=\"5\"/>" + a << QStringList{"a"};
    // The attribute is a list, and one entry that fits is enough: en-GB does, though zz does not.
    QTest::newRow("a child in English is taken")
        << "<rect id=\"x\" systemLanguage=\"en-GB, zz\" width=\"5\" height=\"5\"/>" + a << QStringList{"x"};
    QTest::newRow("a group is one child with all it holds")
        << "<g>" + a + b + "</g><rect id=\"c\" width=\"5\" height=\"5\"/>" << QStringList{"a", "b"};
    QTest::newRow("nothing drawable: nothing drawn")
        << "<foreignObject width=\"9\" height=\"9\"/><desc>d</desc>" << QStringList();
}

void TstSvgReader::switchTakesTheFirstChildItCanDraw()
{
    QFETCH(QString, children);
    QFETCH(QStringList, ids);
    const auto document = readPageContent(QStringLiteral("<switch>%1</switch>").arg(children));
    QStringList read;
    // Members of groups are listed as well and the groups themselves left out, so the ids compare
    // the same whether or not a group was made.
    for (BObject *object : document->page(0)->allObjects(false, true)) {
        if (object->objectType() != ToolSelection::T_GROUP)
            read << object->objectId();
    }
    QCOMPARE(read, ids);
}

// A group element becomes a BGroup that holds its children in reading order, an inner group among
// them. The rectangle d comes after the last end tag and has to land on the page again, not in the
// outer group.
void TstSvgReader::nestedGroupsMakeNestedGroups()
{
    const auto document = readPageContent(QStringLiteral(
        "<group><rect id=\"a\" width=\"5\" height=\"5\"/><group><rect id=\"b\" width=\"5\" height=\"5\"/>"
        "<ellipse id=\"c\" rx=\"5\" ry=\"5\"/></group></group><rect id=\"d\" width=\"1\" height=\"1\"/>"));
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), 2);
    auto *outer = dynamic_cast<BGroup *>(page->objects(true).at(0));
    QVERIFY(outer);
    QCOMPARE(outer->memberList().size(), 2);
    QCOMPARE(outer->memberList().at(0)->objectId(), QStringLiteral("a"));
    auto *inner = dynamic_cast<BGroup *>(outer->memberList().at(1));
    QVERIFY(inner);
    QCOMPARE(inner->memberList().size(), 2);
    QCOMPARE(page->objects(true).at(1)->objectId(), QStringLiteral("d"));
}

// Builds 40 groups inside one another, each starting with a rectangle of its own, r0 to r39. Past
// its limit the codec makes no new groups, yet it must still match up their end tags, or the
// rectangle that follows would end up in the wrong place.
void TstSvgReader::groupsDeeperThanTheLimitJoinTheInnermostKept()
{
    // Has to stay above the limit, or no group would be too deep and the test would show nothing.
    const int depth = 40;
    QString markup;
    for (int i = 0; i < depth; ++i)
        markup += QStringLiteral("<group><rect id=\"r%1\" width=\"5\" height=\"5\"/>").arg(i);
    for (int i = 0; i < depth; ++i)
        markup += QStringLiteral("</group>");
    markup += QStringLiteral("<rect id=\"after\" width=\"5\" height=\"5\"/>");
    const auto document = readPageContent(markup);
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), 2);

    int levels = 0;
    BGroup *group = dynamic_cast<BGroup *>(page->objects(true).at(0));
    BGroup *innermost = nullptr;
    // Goes down one level at each turn, through the first member that is a group, and remembers
    // the last group seen.
    while (group) {
        ++levels;
        innermost = group;
        BGroup *next = nullptr;
        for (BObject *member : group->memberList())
            next = next ? next : dynamic_cast<BGroup *>(member);
        group = next;
    }
    QCOMPARE(levels, SvgCodec::maxGroupDepth);
    // every rectangle is kept: the deeper ones in the innermost group
    QCOMPARE(page->allObjects(false, true).size(), SvgCodec::maxGroupDepth + depth + 1);
    // The groups around the innermost keep one rectangle each, limit - 1 in all, and the rest fall
    // to the innermost: 40 - (limit - 1). If the limit were 10, for example, r9 to r39 would make
    // 31.
    QCOMPARE(innermost->memberList().size(), depth - SvgCodec::maxGroupDepth + 1);
    QCOMPARE(page->objects(true).at(1)->objectId(), QStringLiteral("after"));
}

// The colour comes from the outer g and the width from the inner one, and both reach the
// rectangle, which the translate moves from (0,0) to (5,5). The second rectangle stands after both
// and must show none of this, which would fail if a style outlived its end tag.
void TstSvgReader::gStylesAreInherited()
{
    const auto document = readPageContent(QStringLiteral(
        "<g stroke=\"red\" transform=\"translate(5,5)\"><g stroke-width=\"3\">"
        "<rect width=\"10\" height=\"10\"/></g></g><rect id=\"plain\" width=\"10\" height=\"10\"/>"));
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), 2);
    BObject *styled = page->objects(true).at(0);
    QCOMPARE(styled->pen().color(), QColor(Qt::red));
    QCOMPARE(styled->pen().widthF(), 3.0);
    QCOMPARE(SvgTest::scenePath(styled).boundingRect(), QRectF(5, 5, 10, 10));
    BObject *plain = page->objects(true).at(1);
    QVERIFY(plain->pen().color() != QColor(Qt::red));
    QCOMPARE(SvgTest::scenePath(plain).boundingRect(), QRectF(0, 0, 10, 10));
}

// In rows without a pen the width of 0.0 is a filler that is not compared. Apart from the last
// row, nothing around the element gives it paint, unlike in presentationAttributes, where a group
// sets a pen first.
void TstSvgReader::defaultPaint_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<qreal>("penWidth"); // looked at when drawn
    QTest::addColumn<QColor>("fill");    // invalid: no brush
    const int none = Qt::NoPen, solid = Qt::SolidLine;
    QTest::newRow("a shape without paint is filled black, with no outline")
        << "<rect width=\"9\" height=\"9\"/>" << none << 0.0 << QColor(Qt::black);
    QTest::newRow("a stroke colour alone draws an outline one unit wide")
        << "<rect width=\"9\" height=\"9\" stroke=\"#ff0000\"/>" << solid << 1.0 << QColor(Qt::black);
    QTest::newRow("a polyline is filled like any shape")
        << "<polyline points=\"0,0 9,0 9,9\" stroke=\"#ff0000\"/>" << solid << 1.0 << QColor(Qt::black);
    QTest::newRow("a line has nothing to fill")
        << "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\"/>" << none << 0.0 << QColor();
    QTest::newRow("a group's paint passes to its members")
        << "<g fill=\"#00ff00\" stroke=\"#0000ff\"><rect width=\"9\" height=\"9\"/></g>" << solid << 1.0
        << QColor(0, 255, 0);
}

void TstSvgReader::defaultPaint()
{
    QFETCH(QString, element);
    QFETCH(int, penStyle);
    QFETCH(qreal, penWidth);
    QFETCH(QColor, fill);
    const auto document = readPageContent(element);
    // Members of groups are listed too, so a count of 1 also shows that the g element added no
    // object of its own.
    const BObjectList objects = document->page(0)->allObjects(false, true);
    QCOMPARE(objects.size(), 1);
    BObject *object = objects.first();
    QCOMPARE(int(object->pen().style()), penStyle);
    if (penStyle != Qt::NoPen)
        QCOMPARE(object->pen().widthF(), penWidth);
    if (fill.isValid()) {
        QCOMPARE(object->brush().style(), Qt::SolidPattern);
        QCOMPARE(object->brush().color(), fill);
    } else {
        // Either way nothing is painted: there is no brush, or its colour is wholly transparent.
        QVERIFY(object->brush().style() == Qt::NoBrush || object->brush().color().alpha() == 0);
    }
}

// The attributes go on a polygon inside a group with a black stroke 4 wide, so a width of 4.0 in a
// row that sets no width is inherited. Qt counts dash lengths in pen widths, so each SVG length is
// divided by the width, and each gap is then made one longer.
void TstSvgReader::presentationAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<QVector<qreal>>("dashes"); // empty: no dash pattern to compare
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("fill"); // invalid: no brush
    const QColor black(Qt::black);
    const int solid = Qt::SolidLine, custom = Qt::CustomDashLine;
    // The dash is 6 / 2 = 3, and the gap is 4 / 2 + 1 = 3.
    QTest::newRow("a dash array over the pen width, gaps one longer")
        << "stroke=\"#000000\" stroke-width=\"2\" stroke-dasharray=\"6,4\"" << custom << QVector<qreal>{3, 3}
        << 2.0 << black << black;
    QTest::newRow("a dash array separated by spaces")
        << "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"10 5\"" << custom
        << QVector<qreal>{10, 6} << 1.0 << black << black;
    // An odd list is gone through twice so that dashes and gaps alternate: 4 2 6 4 2 6 over the
    // width 2 gives 2, 1, 3, 2, 1, 3, and one more for each gap, the second, fourth and sixth,
    // gives 2, 2, 3, 3, 1, 4.
    QTest::newRow("a dash array of an odd count is repeated")
        << "stroke=\"#000000\" stroke-width=\"2\" stroke-dasharray=\"4 2 6\"" << custom
        << QVector<qreal>{2, 2, 3, 3, 1, 4} << 2.0 << black << black;
    // 3pt is 4 pixels, and the extra one for the gap makes 5, while 3px stays 3.
    QTest::newRow("a dash array of lengths in units")
        << "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"3px,3pt\"" << custom
        << QVector<qreal>{3, 5} << 1.0 << black << black;
    // Two zeros leave no length to repeat, so the pen stays solid and no pattern is compared.
    QTest::newRow("dashes that add up to nothing leave the line whole")
        << "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"0 0\"" << solid << QVector<qreal>()
        << 1.0 << black << black;
    QTest::newRow("currentColor paints with the element's colour")
        << "color=\"#00ff00\" stroke=\"currentColor\" stroke-width=\"1\" fill=\"currentColor\"" << solid
        << QVector<qreal>() << 1.0 << QColor(0, 255, 0) << QColor(0, 255, 0);
    QTest::newRow("currentColor without a colour is black")
        << "fill=\"currentColor\"" << solid << QVector<qreal>() << 4.0 << black << black;
    QTest::newRow("dotted") << "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"dotted\"" << custom
                            << QVector<qreal>{1, 6} << 1.0 << black << black;
    QTest::newRow("solid leaves the pen")
        << "stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"solid\"" << solid << QVector<qreal>()
        << 1.0 << black << black;
    QTest::newRow("a dash array of none is a solid line")
        << "stroke-dasharray=\"none\"" << solid << QVector<qreal>() << 4.0 << black << black;
    QTest::newRow("a negative width is ignored")
        << "stroke-width=\"-3\"" << solid << QVector<qreal>() << 4.0 << black << black;
    QTest::newRow("no fill given fills black") << "" << solid << QVector<qreal>() << 4.0 << black << black;
    QTest::newRow("fill none leaves the inside empty")
        << "fill=\"none\"" << solid << QVector<qreal>() << 4.0 << black << QColor();
    QTest::newRow("stroke none takes the outline away")
        << "stroke=\"none\" stroke-width=\"1\"" << int(Qt::NoPen) << QVector<qreal>() << 1.0 << black
        << black;
    // Half of 255 is 127.5, which rounds to the alpha of 128.
    QTest::newRow("a fill and its opacity")
        << "stroke=\"#000000\" stroke-width=\"1\" fill=\"#f00\" fill-opacity=\"0.5\"" << solid
        << QVector<qreal>() << 1.0 << black << QColor(255, 0, 0, 128);
    // No gradient with the id g has been read, so the reference leads nowhere. The next row puts a
    // colour behind it, which then takes over.
    QTest::newRow("a fill naming no paint server is none")
        << "stroke=\"#000000\" stroke-width=\"1\" fill=\"url(#g)\"" << solid << QVector<qreal>() << 1.0
        << black << QColor();
    QTest::newRow("a fill naming no paint server takes its fallback colour")
        << "fill=\"url(#g) #00ff00\"" << solid << QVector<qreal>() << 4.0 << black << QColor(0, 255, 0);
    QTest::newRow("rgb() is a colour") << "stroke=\"#000000\" stroke-width=\"1\" fill=\"rgb(255,0,0)\""
                                       << solid << QVector<qreal>() << 1.0 << black << QColor(255, 0, 0);
    // The style overrides the fill given as an attribute and the stroke that comes from the group.
    // The width of 4.0 and the black colour stay in the pen, though nothing is drawn with them.
    QTest::newRow("a style attribute wins over the attribute it names")
        << "fill=\"#ff0000\" style=\"fill:#0000ff; stroke:none\"" << int(Qt::NoPen) << QVector<qreal>() << 4.0
        << black << QColor(0, 0, 255);
    // Opacity belongs to the object as a whole, so it must not show in the alpha of either colour;
    // opacityIsTheWholeObjects checks where it goes.
    QTest::newRow("opacity leaves the colours as they are")
        << "stroke=\"#0000ff\" stroke-width=\"1\" fill=\"#00ff00\" opacity=\"0.5\"" << solid
        << QVector<qreal>() << 1.0 << QColor(0, 0, 255) << QColor(0, 255, 0);
}

void TstSvgReader::presentationAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(int, penStyle);
    QFETCH(QVector<qreal>, dashes);
    QFETCH(qreal, width);
    QFETCH(QColor, pen);
    QFETCH(QColor, fill);
    // the group gives every row a known pen first
    const auto document = readPageContent(
        QStringLiteral("<g stroke=\"#000000\" stroke-width=\"4\"><polygon points=\"0,0 9,0 9,9\" %1/></g>")
            .arg(attributes));
    BObject *object = document->page(0)->objects().first();
    QCOMPARE(int(object->pen().style()), penStyle);
    if (!dashes.isEmpty())
        QCOMPARE(object->pen().dashPattern(), dashes);
    QCOMPARE(object->pen().widthF(), width);
    // rgba() compares eight bits a channel. QColor's own comparison uses sixteen, where an alpha
    // set from 0.5 and one set from 128 differ.
    QCOMPARE(object->pen().color().rgba(), pen.rgba());
    if (fill.isValid()) {
        QCOMPARE(object->brush().style(), Qt::SolidPattern);
        QCOMPARE(object->brush().color().rgba(), fill.rgba());
    } else {
        QCOMPARE(object->brush().style(), Qt::NoBrush);
    }
}

// A black pen in these rows means that the pen is not looked at. The keyword currentColor takes
// the value of the nearest element around the shape that sets color, be it a g or the svg of a
// whole drawing.
void TstSvgReader::currentColorIsInherited_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("pen");
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), black(0, 0, 0);
    QTest::newRow("a group's colour for its shape")
        << "<g color=\"#ff0000\"><rect width=\"9\" height=\"9\" fill=\"currentColor\"/></g>" << red << black;
    QTest::newRow("the innermost group's colour")
        << "<g color=\"#ff0000\"><g color=\"#0000ff\"><rect width=\"9\" height=\"9\" "
           "fill=\"currentColor\"/></g></g>"
        << blue << black;
    // The middle group sets no colour, and that must not put the colour back to black.
    QTest::newRow("a colour passed on through a group without one")
        << "<g color=\"#ff0000\"><g><rect width=\"9\" height=\"9\" fill=\"none\" stroke=\"currentColor\"/>"
           "</g></g>"
        << QColor() << red;
    // The group's fill depends on a colour that stands in its style, so the fill cannot be settled
    // until the style has been read as well.
    QTest::newRow("a group's paint of currentColor takes its own colour, given in its style")
        << "<g style=\"color:#00ff00\" fill=\"currentColor\"><rect width=\"9\" height=\"9\"/></g>" << green
        << black;
    QTest::newRow("the colour of a whole drawing")
        << "<svg color=\"#0000ff\"><rect width=\"9\" height=\"9\" fill=\"currentColor\"/></svg>" << blue
        << black;
}

void TstSvgReader::currentColorIsInherited()
{
    QFETCH(QString, content);
    QFETCH(QColor, fill);
    QFETCH(QColor, pen);
    const auto document = readPageContent(content);
    QCOMPARE(document->page(0)->objects().size(), 1);
    BObject *object = document->page(0)->objects().first();
    if (fill.isValid()) {
        QCOMPARE(object->brush().style(), Qt::SolidPattern);
        QCOMPARE(object->brush().color().rgba(), fill.rgba());
    } else {
        QCOMPARE(object->brush().style(), Qt::NoBrush);
    }
    // Black marks a row without an expected stroke. In the others the style is checked too, as a
    // pen can have the right colour and still draw nothing.
    if (pen != QColor(0, 0, 0)) {
        QCOMPARE(object->pen().color().rgba(), pen.rgba());
        QVERIFY(object->pen().style() != Qt::NoPen);
    }
}

// Opacities of a group and its member multiply: 0.5 * 0.5 = 0.25. The order of the attributes is
// part of these rows: with ownEarlierFile set, an opacity that follows an equal alpha counts as a
// repeat of it and leaves the object at 1.0. Sorting the attributes would change what the rows
// test.
void TstSvgReader::opacityIsTheWholeObjects_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("ownEarlierFile");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("pen");
    const QString rect =
        QStringLiteral("<rect width=\"9\" height=\"9\" stroke=\"#0000ff\" fill=\"#00ff00\" %1/>");
    QTest::newRow("the object's opacity")
        << rect.arg("opacity=\"0.5\"") << false << 0.5 << QColor(0, 255, 0) << QColor(0, 0, 255);
    QTest::newRow("a group's opacity over the object's")
        << QStringLiteral("<g opacity=\"0.5\">%1</g>").arg(rect.arg("opacity=\"0.5\"")) << false << 0.25
        << QColor(0, 255, 0) << QColor(0, 0, 255);
    QTest::newRow("beside a translucent fill it is the object's too")
        << rect.arg("fill-opacity=\"0.5\" opacity=\"0.5\"") << false << 0.5 << QColor(0, 255, 0, 128)
        << QColor(0, 0, 255);
    QTest::newRow("an earlier file of the program repeats the fill's alpha")
        << rect.arg("fill-opacity=\"0.5\" opacity=\"0.5\"") << true << 1.0 << QColor(0, 255, 0, 128)
        << QColor(0, 0, 255);
    // 0.8 cannot be a repeat of 0.5, so it applies to the object on top of the fill's alpha of
    // 128.
    QTest::newRow("an earlier file's opacity of another value is the object's")
        << rect.arg("fill-opacity=\"0.5\" opacity=\"0.8\"") << true << 0.8 << QColor(0, 255, 0, 128)
        << QColor(0, 0, 255);
    // Here the opacity stands ahead of the alpha, so it is not taken for a repeat, and both apply.
    QTest::newRow("an opacity before the fill's alpha is the object's, however alike")
        << QStringLiteral("<rect width=\"9\" height=\"9\" opacity=\"0.50\" stroke=\"#0000ff\" "
                          "fill=\"#00ff00\" fill-opacity=\"0.5\"/>")
        << true << 0.5 << QColor(0, 255, 0, 128) << QColor(0, 0, 255);
    // With no fill to repeat, the stroke's alpha takes that part: the opacity equals it and is
    // dropped, while the pen keeps its alpha of 128.
    QTest::newRow("an earlier file repeats an unfilled outline's alpha")
        << QStringLiteral("<rect width=\"9\" height=\"9\" stroke=\"#0000ff\" fill=\"none\" "
                          "stroke-opacity=\"0.5\" opacity=\"0.5\"/>")
        << true << 1.0 << QColor() << QColor(0, 0, 255, 128);
}

void TstSvgReader::opacityIsTheWholeObjects()
{
    QFETCH(QString, markup);
    QFETCH(bool, ownEarlierFile);
    QFETCH(double, opacity);
    QFETCH(QColor, fill);
    QFETCH(QColor, pen);
    // The rules have to be set before the reading starts, so the codec is made here and handed in;
    // readSvg would otherwise make one with the default rules.
    SvgCodec codec;
    SvgCodec::ReadingRules rules;
    rules.opacityMayRepeatAlpha = ownEarlierFile;
    codec.setReadingRules(rules);
    const auto document = readPageContent(markup, &codec);
    // On an empty page value(0) gives null, so a failed reading ends at the check below and not in
    // a crash.
    BObject *object = document->page(0)->objects().value(0);
    QVERIFY(object);
    QVERIFY2(qAbs(object->graphicsItem()->opacity() - opacity) < 1e-6,
             qPrintable(QString::number(object->graphicsItem()->opacity())));
    QCOMPARE(object->pen().color().rgba(), pen.rgba());
    if (fill.isValid())
        QCOMPARE(object->brush().color().rgba(), fill.rgba());
    else
        QCOMPARE(object->brush().style(), Qt::NoBrush);
}

// An svg element inside a page passes its style on as a group does: stroke, fill and width reach
// the rectangle directly, and the font size reaches the text through a g. All of it has to end
// with the drawing.
void TstSvgReader::aDrawingGivesItsContentPaintAndFonts()
{
    // paint and font size on the drawing's own element, as drawings of other programs give them
    const auto document = readPageContent(QStringLiteral(
        "<svg style=\"stroke:#7f7f7f;fill:none;stroke-width:2;font-size:8\">"
        "<rect id=\"r\" width=\"9\" height=\"9\"/><g><text id=\"t\" x=\"5\" y=\"20\">A</text></g></svg>"
        "<rect id=\"after\" width=\"9\" height=\"9\"/>"));
    BPage *page = document->page(0);
    BObject *rect = page->findObject(QStringLiteral("r"));
    QVERIFY(rect);
    QCOMPARE(rect->pen().color(), QColor(0x7f, 0x7f, 0x7f));
    QCOMPARE(rect->pen().widthF(), 2.0);
    QCOMPARE(rect->brush().style(), Qt::NoBrush);
    auto *text = dynamic_cast<BText *>(page->findObject(QStringLiteral("t")));
    QVERIFY(text);
    // The first fragment of the first block is the letter A. QFontInfo gives the pixel size of the
    // font in use, however the size was set.
    QCOMPARE(QFontInfo(text->document()->begin().begin().fragment().charFormat().font()).pixelSize(), 8);
    // past the drawing's end the paint is SVG's own again
    BObject *after = page->findObject(QStringLiteral("after"));
    QVERIFY(after);
    QCOMPARE(after->pen().style(), Qt::NoPen);
    QCOMPARE(after->brush().color(), QColor(Qt::black));
}

// Gradient d has no stops of its own and names e, which comes after it. The link cannot be settled
// while d is read; it has to wait for e, here at the latest until the rectangle needs its fill.
void TstSvgReader::gradientsTakeStopsFromOnesReadLater()
{
    const auto document = readPageContent(QStringLiteral(
        "<linearGradient id=\"d\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"10\" xlink:href=\"#e\"/>"
        "<linearGradient id=\"e\"><stop offset=\"0\" stop-color=\"#a33e03\"/>"
        "<stop offset=\"1\" stop-color=\"#d36118\"/></linearGradient>"
        "<rect id=\"r\" width=\"10\" height=\"10\" fill=\"url(#d)\"/>"));
    BObject *rect = document->page(0)->findObject(QStringLiteral("r"));
    QVERIFY(rect);
    const QGradient *gradient = rect->brush().gradient();
    QVERIFY(gradient);
    // The count alone would prove little, since Qt gives a gradient without stops two of them,
    // black at 0 and white at 1. The colours below show that the stops came from e.
    QCOMPARE(gradient->stops().size(), 2);
    QCOMPARE(gradient->stops().first().second, QColor(0xa3, 0x3e, 0x03));
    QCOMPARE(gradient->stops().last().second, QColor(0xd3, 0x61, 0x18));
}

// Spaces at the ends go, and a run of them inside becomes one, with or without a line break among
// them.
void TstSvgReader::drawingTextsLoseTheirLayoutWhiteSpace_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line breaks and indents around the words")
        << "<text x=\"5\" y=\"20\">\n      B\n    </text>"
        << "B";
    QTest::newRow("runs of spaces between words are one")
        << "<text x=\"5\" y=\"20\">two   words\n    and more</text>"
        << "two words and more";
    // The line break is dropped and not turned into a space, so it takes a space beside it to part
    // the words; the row before has four of them after its break.
    QTest::newRow("a line break alone joins the words, as librsvg shows them")
        << "<text x=\"5\" y=\"20\">two\nwords</text>"
        << "twowords";
    // The space ahead of the first span goes. The one between the spans and the one inside the
    // second count as a single run, although they lie in different elements.
    QTest::newRow("spaces between spans stay one")
        << "<text x=\"5\" y=\"20\"> <tspan>a</tspan> <tspan> b</tspan></text>"
        << "a b";
    // The tab becomes two em spaces, which are not folded into one.
    QTest::newRow("a tab among the characters is the text's") << "<text x=\"5\" y=\"20\">a\tb</text>"
                                                              << "a\u2003\u2003b";
    // This text carries editwidth, and its spaces stay as they are, two in front and two between
    // the letters.
    QTest::newRow("the program's own text keeps every character")
        << "<text x=\"5\" y=\"20\" editwidth=\"90\"><tspan>  a  b</tspan></text>"
        << "  a  b";
}

void TstSvgReader::drawingTextsLoseTheirLayoutWhiteSpace()
{
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    const auto document = readPageContent(markup);
    // The result is null for an empty page as well as for an object of another kind, so the check
    // below covers both.
    auto *text = dynamic_cast<BText *>(document->page(0)->objects().value(0));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), shown);
}

// One stop gives its colour as an attribute, the other gives colour and opacity in a style, so
// both ways of writing a stop are read.
void TstSvgReader::gradientsFromStyles_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<bool>("gradient");
    const QString gradient =
        QStringLiteral("<linearGradient id=\"g1\" x1=\"0\" x2=\"50\" spreadMethod=\"reflect\">"
                       "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" "
                       "style=\"stop-color:rgb(0,0,255);stop-opacity:0.5\"/>"
                       "</linearGradient>");
    QTest::newRow("a style names a gradient read before")
        << gradient + "<rect width=\"9\" height=\"9\" style=\"fill:url(#g1)\"/>" << true;
    QTest::newRow("a fill attribute names one")
        << gradient + "<rect width=\"9\" height=\"9\" fill=\"url(#g1)\"/>" << true;
    // A shape settles its fill when it is read, so a gradient that follows comes too late. A link
    // from one gradient to another may point forward, as gradientsTakeStopsFromOnesReadLater
    // shows.
    QTest::newRow("a gradient read after the shape")
        << "<rect width=\"9\" height=\"9\" style=\"fill:url(#g1)\"/>" + gradient << false;
}

void TstSvgReader::gradientsFromStyles()
{
    QFETCH(QString, elements);
    QFETCH(bool, gradient);
    SvgCodec codec;
    const auto document = readPageContent(elements, &codec);
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), 1);
    // The brush is held as a copy, because the pointer that gradient() returns belongs to the
    // brush and must not outlive it.
    const QBrush brush = page->objects().first()->brush();
    QCOMPARE(brush.gradient() != nullptr, gradient);
    // Asked of the codec in the last row too, where the gradient was read although the shape could
    // not use it.
    QVERIFY(codec.gradient(QStringLiteral("g1")));
    if (!gradient)
        return;
    QCOMPARE(brush.gradient()->type(), QGradient::LinearGradient);
    QCOMPARE(brush.gradient()->spread(), QGradient::ReflectSpread);
    const QGradientStops stops = brush.gradient()->stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.at(0).second, QColor(255, 0, 0));
    QCOMPARE(stops.at(1).second.rgba(), QColor(0, 0, 255, 128).rgba());
}

void TstSvgReader::radialGradientDefaults()
{
    SvgCodec codec;
    // The returned document is dropped at once, so the gradients checked below have to live on in
    // the codec.
    readPageContent(
        QStringLiteral("<radialGradient id=\"r\"><stop stop-color=\"#00ff00\"/></radialGradient>"
                       "<radialGradient id=\"p\" cx=\"50%\"/>"
                       "<radialGradient id=\"r\"><stop stop-color=\"#0000ff\"/></radialGradient>"),
        &codec);
    // QGradient has no virtual functions, so dynamic_cast is not possible. The cast relies on r
    // being a radialGradient in the markup; the check below catches a missing gradient, not one of
    // another kind.
    const auto *radial = static_cast<const QRadialGradient *>(codec.gradient(QStringLiteral("r")));
    QVERIFY(radial);
    QCOMPARE(radial->center(), QPointF(0.5, 0.5));
    QCOMPARE(radial->radius(), 0.5);
    QCOMPARE(radial->focalPoint(), QPointF(0.5, 0.5));
    // a stop without an offset sits at 0, as SVG says; the later gradient of the same id replaced
    // the first
    QCOMPARE(radial->stops().size(), 1);
    QCOMPARE(radial->stops().first().first, 0.0);
    QCOMPARE(radial->stops().first().second, QColor(0, 0, 255));
    QCOMPARE(static_cast<const QRadialGradient *>(codec.gradient(QStringLiteral("p")))->center().x(), 0.5);
}

// An object ahead of the first page has no page to go on and is dropped, while the pageset element
// is passed through to the pages inside. readSvg is called directly, because readPageContent would
// put all of the markup inside a page.
void TstSvgReader::objectsBeforeTheFirstPageAreSkipped()
{
    const auto document = SvgTest::readSvg(QStringLiteral(
        "<svg><rect id=\"background-color\" width=\"800\" height=\"600\"/><pageset><page id=\"a\">"
        "<rect width=\"5\" height=\"5\"/></page><page id=\"b\"/></pageset></svg>"));
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(document->page(0)->objects().size(), 1);
    QVERIFY(!document->findObject(QStringLiteral("background-color")));
    QCOMPARE(document->page(1)->pageId(), QStringLiteral("b"));
}

// Ids have to be unique across the whole document and not just on one page. The markup uses the id
// same three times, once inside a group and once on the second page, and gives both pages the id
// a.
void TstSvgReader::takenIdsAreRenewed()
{
    const auto document = SvgTest::readSvg(
        QStringLiteral("<svg><page id=\"a\"><rect id=\"same\" width=\"5\" height=\"5\"/>"
                       "<group><ellipse id=\"same\" rx=\"5\" ry=\"5\"/></group></page>"
                       "<page id=\"a\"><rect id=\"same\" width=\"7\" height=\"7\"/></page></svg>"));
    QCOMPARE(document->pageCount(), 2);
    QVERIFY(document->page(1)->pageId() != QStringLiteral("a"));
    QVERIFY(!document->page(1)->pageId().isEmpty());
    QStringList ids;
    for (BPage *page : document->pages()) {
        for (BObject *object : page->allObjects(false, true))
            ids << object->objectId();
    }
    QCOMPARE(ids.count(QStringLiteral("same")), 1);
    // A set drops repeats, so equal sizes mean that no id occurs twice among the objects and group
    // members listed.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // A rectangle still has the id, so the ellipse gave it up.
    QCOMPARE(document->findObject(QStringLiteral("same"))->objectType(),
             int(ToolSelection::T_SHAPE_RECTANGLE));
}

// Reads two g elements from one stream as documents of their own. Each call must leave the reader
// on the end tag of its element: stopping short would keep the next search inside it, and going
// further could swallow the sibling.
void TstSvgReader::subDocuments()
{
    SvgCodec codec;
    QXmlStreamReader reader(
        QStringLiteral("<svg><g id=\"empty\"/><g id=\"full\"><rect width=\"3\" height=\"3\"/>"
                       "<rect width=\"4\" height=\"4\"/></g><rect width=\"9\" height=\"9\"/></svg>"));
    reader.readNextStartElement();
    reader.readNextStartElement();
    std::unique_ptr<BDocument> empty(codec.readSubDocument(reader));
    // An element without content still gives a document with one page, so page(0) can be used
    // without asking.
    QCOMPARE(empty->pageCount(), 1);
    QCOMPARE(empty->page(0)->objects().size(), 0);
    reader.readNextStartElement();
    QCOMPARE(reader.attributes().value(QStringLiteral("id")), QLatin1String("full"));
    std::unique_ptr<BDocument> full(codec.readSubDocument(reader));
    // The 9 by 9 rectangle lies behind the end tag and is not counted.
    QCOMPARE(full->page(0)->objects().size(), 2);
    QVERIFY(reader.isEndElement());
    QCOMPARE(reader.name(), QLatin1String("g"));
}

// A name set on the codec stands in for the name of the next element it reads, so a textarea, with
// the attributes it has, becomes an ellipse.
void TstSvgReader::nextElementNameReadsTheNextElementUnderIt()
{
    SvgCodec codec;
    std::unique_ptr<BDocument> document(new BDocument(BDocument::Board));
    QXmlStreamReader reader(
        QStringLiteral("<svg><textarea x=\"5\" y=\"6\" width=\"200\" height=\"80\">Hi</textarea></svg>"));
    // The new document is not cleared as in readSvg, so it still has its own page, and the markup
    // needs no page element around the textarea.
    BPage *page = document->page(0);
    BObject *object = nullptr;
    QString buffer;
    while (!reader.atEnd()) {
        reader.readNext();
        // The name is set after readNext has found the element and before readToken handles it.
        // The end tag has the same name, hence the check for a start element.
        if (reader.isStartElement() && reader.name() == QLatin1String("textarea"))
            codec.setNextElementName(QStringLiteral("ellipse"));
        codec.readToken(reader, document.get(), page, object, buffer);
    }
    // The text Hi inside the renamed element makes no object of its own.
    QCOMPARE(page->objects().size(), 1);
    QCOMPARE(page->objects().first()->objectType(), int(ToolSelection::T_SHAPE_ELLIPSE));
}

// The address comes from the linked-resource attribute on the shape; the a element around it has
// none here.
void TstSvgReader::hyperlinks()
{
    const auto document = readPageContent(
        QStringLiteral("<a><rect linked-resource=\"https://example.org/\" width=\"5\" height=\"5\"/></a>"));
    QCOMPARE(document->page(0)->objects().first()->hyperlink(), QStringLiteral("https://example.org/"));
}

// The test puts the path of a real file in place of %1. The rows with .gone extend that path to a
// file that does not exist, so they expect no object, and their message column holds a part of the
// warning.
void TstSvgReader::pictures_data()
{
    QTest::addColumn<QString>("element"); // %1 stands for a 40 x 20 picture file
    QTest::addColumn<int>("count");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture fills its rectangle")
        << "<image id=\"i\" x=\"10\" y=\"20\" width=\"80\" height=\"40\" xlink:href=\"%1\"/>" << 1
        << QRectF(10, 20, 80, 40) << "";
    // The 40 by 20 rectangle is scaled by 2 and 3 to 80 by 60 and moved to (15,25).
    QTest::newRow("a picture with a matrix is placed by it")
        << "<image id=\"i\" x=\"0\" y=\"0\" width=\"40\" height=\"20\" xlink:href=\"%1\" "
           "transform=\"matrix(2,0,0,3,15,25)\"/>"
        << 1 << QRectF(15, 25, 80, 60) << "";
    QTest::newRow("a picture file that is missing makes no object")
        << "<image id=\"i\" x=\"0\" y=\"0\" width=\"4\" height=\"2\" xlink:href=\"%1.gone\"/>" << 0
        << QRectF() << "BImage: file doesn't exists";
    QTest::newRow("a video whose file is missing is left out with a reason")
        << "<video id=\"v\" x=\"0\" y=\"0\" width=\"4\" height=\"2\" xlink:href=\"%1.gone.avi\"/>" << 0
        << QRectF() << "The video or sound";
}

void TstSvgReader::pictures()
{
    QFETCH(QString, element);
    QFETCH(int, count);
    QFETCH(QRectF, bounds);
    QFETCH(QString, message);
    // Removes the picture file when it goes out of scope. The document is declared later and so is
    // destroyed first, with the file still there.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.png"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    // Has to come before the reading that warns. The pattern form accepts a message that contains
    // the text, where the plain form needs the whole of it, and escaping makes every character
    // stand for itself.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
    const auto document = readPageContent(element.arg(path));
    BPage *page = document->page(0);
    QCOMPARE(page->objects().size(), count);
    // Nothing is left to compare in these rows; QtTest itself fails one whose announced warning
    // did not come.
    if (!count)
        return;
    auto *image = dynamic_cast<BImage *>(page->objects().first());
    QVERIFY(image);
    QCOMPARE(image->objectType(), int(ToolSelection::T_IMAGE));
    QCOMPARE(image->objectId(), QStringLiteral("i"));
    QCOMPARE(image->fileSource(), path);
    // The picture's own bounds are mapped into the scene, so it makes no difference whether its
    // size sits in the bounds or in the transform.
    const QRectF read = image->sceneTransform().mapRect(image->imageBounds());
    QVERIFY2(qAbs(read.left() - bounds.left()) < 0.01 && qAbs(read.top() - bounds.top()) < 0.01 &&
                 qAbs(read.width() - bounds.width()) < 0.01 && qAbs(read.height() - bounds.height()) < 0.01,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(read.left())
                            .arg(read.top())
                            .arg(read.width())
                            .arg(read.height())));
}

// Supplies main() and the application object that fonts, pictures and the posted events in readSvg
// need. The include after it brings in the moc output for the class in this source file.
QTEST_MAIN(TstSvgReader)
#include "tst_svgreader.moc"
