/*
 * Produces the XML texts of the presentation parts. Each part function here makes its own
 * OpcXmlWriter, opens the root element, lets helpers write the children in document order, and
 * passes the writer to finished, which closes the root and returns the bytes. Each start needs one
 * matching end; startRoot and shapeStart leave theirs to the caller. The rId values written here
 * must match the relationships that LibopcWrapperImpl adds.
 */
#include "import/presentation/presentationtemplates.h"

#include "files/opc/opcxmlwriter.h"

#include <QString>

namespace PresentationTemplates {

// The header declares these three arrays extern, which gives them external linkage; const arrays
// at namespace scope would otherwise be visible in this source file only.
const char drawingNamespace[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char relationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char presentationNamespace[] = "http://schemas.openxmlformats.org/presentationml/2006/main";

namespace {

using Xml = OpcXmlWriter;

// bodyParagraphs reads exactly five entries, one for each outline level.
const char *const bodyTexts[] = {"Click to edit Master text styles", "Second level", "Third level",
                                 "Fourth level", "Fifth level"};

// Leaves the root open for finished to close. presentation, slideLayout and tableStyles open their
// roots themselves, as those carry other attributes.
void startRoot(Xml &xml, const char *name)
{
    xml.start(name, {{"xmlns:a", drawingNamespace},
                     {"xmlns:r", relationshipsNamespace},
                     {"xmlns:p", presentationNamespace}});
}

// colour is a scheme name, not a colour value: tx1 goes through the master's p:clrMap to the
// theme's dk1, so the text follows the theme.
void solidScheme(Xml &xml, const char *colour)
{
    xml.start("a:solidFill");
    xml.empty("a:schemeClr", {{"val", colour}});
    xml.end();
}

// The +mj- and +mn- names passed by the callers refer to the theme's major and minor fonts for
// Latin, East Asian and complex scripts.
void fonts(Xml &xml, const char *latin, const char *eastAsian, const char *complex)
{
    xml.empty("a:latin", {{"typeface", latin}});
    xml.empty("a:ea", {{"typeface", eastAsian}});
    xml.empty("a:cs", {{"typeface", complex}});
}

// a:defPPr and the nine levels shared by the default text style and the master's other style.
void levelParagraphs(Xml &xml)
{
    xml.start("a:defPPr");
    xml.empty("a:defRPr", {{"lang", "de-DE"}});
    xml.end();
    // Each level indents by a further 457200 EMU, half an inch: level 1 gets 0, level 3 gets
    // 914400 and level 9 gets 3657600. Font sizes are in hundredths of a point, so 1800 is 18 pt.
    for (int level = 1; level <= 9; ++level) {
        const QByteArray name = "a:lvl" + QByteArray::number(level) + "pPr";
        xml.start(name.constData(), {{"marL", qint64(level - 1) * 457200},
                                     {"algn", "l"},
                                     {"defTabSz", 914400},
                                     {"rtl", 0},
                                     {"eaLnBrk", 1},
                                     {"latinLnBrk", 0},
                                     {"hangingPunct", 1}});
        xml.start("a:defRPr", {{"sz", 1800}, {"kern", 1200}});
        solidScheme(xml, "tx1");
        fonts(xml, "+mn-lt", "+mn-ea", "+mn-cs");
        xml.end();
        xml.end();
    }
}

// The head that p:spTree needs before its shapes. It takes id 1, so the shapes in the same tree
// use 2 or higher; the zero offsets and extents leave the children in slide coordinates.
void groupHeader(Xml &xml)
{
    xml.start("p:nvGrpSpPr");
    xml.empty("p:cNvPr", {{"id", 1}, {"name", ""}});
    xml.empty("p:cNvGrpSpPr");
    xml.empty("p:nvPr");
    xml.end();
    xml.start("p:grpSpPr");
    xml.start("a:xfrm");
    xml.empty("a:off", {{"x", 0}, {"y", 0}});
    xml.empty("a:ext", {{"cx", 0}, {"cy", 0}});
    xml.empty("a:chOff", {{"x", 0}, {"y", 0}});
    xml.empty("a:chExt", {{"cx", 0}, {"cy", 0}});
    xml.end();
    xml.end();
}

// Writes the non-visual properties and leaves p:sp open: the caller adds p:spPr and p:txBody, in
// that order, and then ends the shape. id must be unique within the part.
void shapeStart(Xml &xml, int id, const char *name, Xml::Attributes placeholder)
{
    xml.start("p:sp");
    xml.start("p:nvSpPr");
    xml.empty("p:cNvPr", {{"id", id}, {"name", name}});
    xml.start("p:cNvSpPr");
    xml.empty("a:spLocks", {{"noGrp", 1}});
    xml.end();
    xml.start("p:nvPr");
    xml.empty("p:ph", placeholder);
    xml.end();
    xml.end();
}

void placedShapeProperties(Xml &xml, qint64 x, qint64 y, qint64 cx, qint64 cy)
{
    xml.start("p:spPr");
    xml.start("a:xfrm");
    xml.empty("a:off", {{"x", x}, {"y", y}});
    xml.empty("a:ext", {{"cx", cx}, {"cy", cy}});
    xml.end();
    xml.start("a:prstGeom", {{"prst", "rect"}});
    xml.empty("a:avLst");
    xml.end();
    xml.end();
}

// centred means vertical centring in the box; the horizontal alignment comes from the list and
// text styles. autofit lets the application shrink the text to fit.
void masterBodyProperties(Xml &xml, bool centred, bool autofit)
{
    const Xml::Attribute common[] = {{"vert", "horz"}, {"lIns", 91440}, {"tIns", 45720},
                                     {"rIns", 91440},  {"bIns", 45720}, {"rtlCol", 0}};
    if (centred)
        xml.start("a:bodyPr",
                  {common[0], common[1], common[2], common[3], common[4], common[5], {"anchor", "ctr"}});
    else
        xml.start("a:bodyPr", {common[0], common[1], common[2], common[3], common[4], common[5]});
    if (autofit)
        xml.empty("a:normAutofit");
    xml.end();
}

// The list style of the date, footer and slide-number boxes of the master.
void smallListStyle(Xml &xml, const char *alignment)
{
    // The text is 12 pt in the tx1 colour with a tint of 75 percent, as percentages are counted in
    // thousandths. The five ends below close a:schemeClr, a:solidFill, a:defRPr, a:lvl1pPr and
    // a:lstStyle.
    xml.start("a:lstStyle");
    xml.start("a:lvl1pPr", {{"algn", alignment}});
    xml.start("a:defRPr", {{"sz", 1200}});
    xml.start("a:solidFill");
    xml.start("a:schemeClr", {{"val", "tx1"}});
    xml.empty("a:tint", {{"val", 75000}});
    xml.end();
    xml.end();
    xml.end();
    xml.end();
    xml.end();
}

void endParagraphMark(Xml &xml)
{
    xml.empty("a:endParaRPr", {{"lang", "de-DE"}});
}

void titleParagraph(Xml &xml)
{
    xml.start("a:p");
    xml.start("a:r");
    xml.empty("a:rPr", {{"lang", "en-US"}, {"smtClean", 0}});
    xml.textElement("a:t", QStringLiteral("Click to edit Master title style"));
    xml.end();
    endParagraphMark(xml);
    xml.end();
}

void bodyParagraphs(Xml &xml)
{
    // lvl counts from 0 while the style elements count from 1: lvl 0 takes a:lvl1pPr and lvl 4
    // takes a:lvl5pPr. Only the last paragraph gets the end mark.
    for (int level = 0; level < 5; ++level) {
        xml.start("a:p");
        xml.empty("a:pPr", {{"lvl", level}});
        xml.start("a:r");
        xml.empty("a:rPr", {{"lang", "en-US"}, {"smtClean", 0}});
        xml.textElement("a:t", QString::fromLatin1(bodyTexts[level]));
        xml.end();
        if (level == 4)
            endParagraphMark(xml);
        xml.end();
    }
}

void dateParagraph(Xml &xml)
{
    xml.start("a:p");
    // A field with a stored text: the application replaces the text when it updates the field.
    xml.start("a:fld", {{"id", "{F6A60F8B-55A5-4810-B62A-BAFC340AFCD8}"}, {"type", "datetimeFigureOut"}});
    xml.empty("a:rPr", {{"lang", "de-DE"}, {"smtClean", 0}});
    xml.textElement("a:t", QStringLiteral("03.04.2011"));
    xml.end();
    endParagraphMark(xml);
    xml.end();
}

// The box has no text, but p:txBody requires at least one a:p.
void footerParagraph(Xml &xml)
{
    xml.start("a:p");
    endParagraphMark(xml);
    xml.end();
}

void slideNumberParagraph(Xml &xml)
{
    xml.start("a:p");
    xml.start("a:fld", {{"id", "{D1B2A4CF-930A-4403-BB03-5469F3E03291}"}, {"type", "slidenum"}});
    xml.empty("a:rPr", {{"lang", "de-DE"}, {"smtClean", 0}});
    // Written raw because the text holds character references for the angle quotes around the #;
    // escaping the ampersands would show the references themselves.
    xml.rawElement("a:t", "&#x2039;#&#x203A;");
    xml.end();
    endParagraphMark(xml);
    xml.end();
}

// The boxes are laid out for a page of 9144000 by 6858000 EMU: the title's 457200 + 8229600 leaves
// a right margin of 457200, and the footer's centre is 3124200 + 2895600 / 2 = 4572000, half the
// width. The numbers are constants and do not depend on the slide size given to presentation. The
// ids 2 to 6 continue after the group's 1.
void masterShapes(Xml &xml)
{
    shapeStart(xml, 2, "Title Placeholder 1", {{"type", "title"}});
    placedShapeProperties(xml, 457200, 274638, 8229600, 1143000);
    xml.start("p:txBody");
    masterBodyProperties(xml, true, true);
    xml.empty("a:lstStyle");
    titleParagraph(xml);
    xml.end();
    xml.end();

    shapeStart(xml, 3, "Text Placeholder 2", {{"type", "body"}, {"idx", 1}});
    placedShapeProperties(xml, 457200, 1600200, 8229600, 4525963);
    xml.start("p:txBody");
    masterBodyProperties(xml, false, true);
    xml.empty("a:lstStyle");
    bodyParagraphs(xml);
    xml.end();
    xml.end();

    shapeStart(xml, 4, "Date Placeholder 3", {{"type", "dt"}, {"sz", "half"}, {"idx", 2}});
    placedShapeProperties(xml, 457200, 6356350, 2133600, 365125);
    xml.start("p:txBody");
    masterBodyProperties(xml, true, false);
    smallListStyle(xml, "l");
    dateParagraph(xml);
    xml.end();
    xml.end();

    shapeStart(xml, 5, "Footer Placeholder 4", {{"type", "ftr"}, {"sz", "quarter"}, {"idx", 3}});
    placedShapeProperties(xml, 3124200, 6356350, 2895600, 365125);
    xml.start("p:txBody");
    masterBodyProperties(xml, true, false);
    smallListStyle(xml, "ctr");
    footerParagraph(xml);
    xml.end();
    xml.end();

    shapeStart(xml, 6, "Slide Number Placeholder 5", {{"type", "sldNum"}, {"sz", "quarter"}, {"idx", 4}});
    placedShapeProperties(xml, 6553200, 6356350, 2133600, 365125);
    xml.start("p:txBody");
    masterBodyProperties(xml, true, false);
    smallListStyle(xml, "r");
    slideNumberParagraph(xml);
    xml.end();
    xml.end();
}

void titleStyle(Xml &xml)
{
    xml.start("p:titleStyle");
    xml.start("a:lvl1pPr", {{"algn", "ctr"},
                            {"defTabSz", 914400},
                            {"rtl", 0},
                            {"eaLnBrk", 1},
                            {"latinLnBrk", 0},
                            {"hangingPunct", 1}});
    xml.start("a:spcBef");
    xml.empty("a:spcPct", {{"val", 0}});
    xml.end();
    xml.empty("a:buNone");
    xml.start("a:defRPr", {{"sz", 4400}, {"kern", 1200}});
    solidScheme(xml, "tx1");
    fonts(xml, "+mj-lt", "+mj-ea", "+mj-cs");
    xml.end();
    xml.end();
    xml.end();
}

void bodyStyle(Xml &xml)
{
    struct Level
    {
        int marL;
        int indent;
        const char *bullet;
        int size;
    };
    // marL is the left edge of the text, and the negative indent pulls the bullet back from it:
    // level 1 puts the bullet at 342900 - 342900 = 0, level 2 at 742950 - 285750 = 457200, level 3
    // at 1143000 - 228600 = 914400. The bullets thus sit at the same steps of 457200 as the
    // margins in levelParagraphs. The loop below reads nine rows, so the table must keep that
    // many.
    static const Level levels[] = {{342900, -342900, "\u2022", 3200},  {742950, -285750, "\u2013", 2800},
                                   {1143000, -228600, "\u2022", 2400}, {1600200, -228600, "\u2013", 2000},
                                   {2057400, -228600, "\u00BB", 2000}, {2514600, -228600, "\u2022", 2000},
                                   {2971800, -228600, "\u2022", 2000}, {3429000, -228600, "\u2022", 2000},
                                   {3886200, -228600, "\u2022", 2000}};
    xml.start("p:bodyStyle");
    for (int i = 0; i < 9; ++i) {
        const Level &level = levels[i];
        const QByteArray name = "a:lvl" + QByteArray::number(i + 1) + "pPr";
        xml.start(name.constData(), {{"marL", level.marL},
                                     {"indent", level.indent},
                                     {"algn", "l"},
                                     {"defTabSz", 914400},
                                     {"rtl", 0},
                                     {"eaLnBrk", 1},
                                     {"latinLnBrk", 0},
                                     {"hangingPunct", 1}});
        xml.start("a:spcBef");
        xml.empty("a:spcPct", {{"val", 20000}});
        xml.end();
        xml.empty("a:buFont", {{"typeface", "Arial"}, {"pitchFamily", 34}, {"charset", 0}});
        xml.empty("a:buChar", {{"char", level.bullet}});
        xml.start("a:defRPr", {{"sz", level.size}, {"kern", 1200}});
        solidScheme(xml, "tx1");
        fonts(xml, "+mn-lt", "+mn-ea", "+mn-cs");
        xml.end();
        xml.end();
    }
    xml.end();
}

// The empty p:spPr leaves the position to the master's placeholder of the same type. paragraphs
// must write at least one complete a:p; vertical changes the text direction through eaVert.
void layoutShape(Xml &xml, int id, const char *name, Xml::Attributes placeholder, bool vertical,
                 void (*paragraphs)(Xml &))
{
    shapeStart(xml, id, name, placeholder);
    xml.empty("p:spPr");
    xml.start("p:txBody");
    if (vertical)
        xml.empty("a:bodyPr", {{"vert", "eaVert"}});
    else
        xml.empty("a:bodyPr");
    xml.empty("a:lstStyle");
    paragraphs(xml);
    xml.end();
    xml.end();
}

// Ends exactly one element, the root, so the caller must have ended everything inside it.
QByteArray finished(Xml &xml)
{
    xml.end();
    return xml.finish();
}

} // namespace

QByteArray presentation(int slideCount, quint32 widthEmu, quint32 heightEmu)
{
    Xml xml;
    xml.start("p:presentation", {{"xmlns:a", drawingNamespace},
                                 {"xmlns:r", relationshipsNamespace},
                                 {"xmlns:p", presentationNamespace},
                                 {"saveSubsetFonts", 1}});
    xml.start("p:sldMasterIdLst");
    // 2147483648 does not fit a signed 32-bit int, hence the qint64. slideMaster numbers its
    // layouts from the next value on, so master and layout ids stay distinct.
    xml.empty("p:sldMasterId", {{"id", qint64(2147483648LL)}, {"r:id", "rId1"}});
    xml.end();
    xml.start("p:sldIdLst");
    // Slide ids start at 256, and rId1 belongs to the master: slide 1 is 256 with rId2, slide 3 is
    // 258 with rId4. A count of zero leaves the list empty.
    for (int k = 1; k <= slideCount; ++k)
        xml.empty("p:sldId", {{"id", 255 + k}, {"r:id", QStringLiteral("rId%1").arg(k + 1)}});
    xml.end();
    xml.empty("p:sldSz", {{"cx", widthEmu}, {"cy", heightEmu}, {"type", "screen16x9"}});
    xml.empty("p:notesSz", {{"cx", 6858000}, {"cy", 9144000}});
    xml.start("p:defaultTextStyle");
    levelParagraphs(xml);
    xml.end();
    return finished(xml);
}

// The four numbers are written as given, so the caller has to centre the picture and keep it
// within the slide.
QByteArray slide(quint32 x, quint32 y, quint32 cx, quint32 cy)
{
    Xml xml;
    startRoot(xml, "p:sld");
    xml.start("p:cSld");
    xml.start("p:spTree");
    groupHeader(xml);
    xml.start("p:pic");
    xml.start("p:nvPicPr");
    xml.empty("p:cNvPr", {{"id", 4}, {"name", "Obraz 4"}, {"descr", "/nomatterwhathere"}});
    xml.start("p:cNvPicPr");
    xml.empty("a:picLocks", {{"noChangeAspect", 1}});
    xml.end();
    xml.empty("p:nvPr");
    xml.end();
    xml.start("p:blipFill");
    // rId2 is the number slidePart gives the image. The stretch below fills the whole frame, so
    // the proportions shown depend on cx and cy.
    xml.empty("a:blip", {{"r:embed", "rId2"}, {"cstate", "print"}});
    xml.start("a:stretch");
    xml.empty("a:fillRect");
    xml.end();
    xml.end();
    xml.start("p:spPr");
    xml.start("a:xfrm");
    xml.empty("a:off", {{"x", x}, {"y", y}});
    xml.empty("a:ext", {{"cx", cx}, {"cy", cy}});
    xml.end();
    xml.start("a:prstGeom", {{"prst", "rect"}});
    xml.empty("a:avLst");
    xml.end();
    // These four ends close p:spPr, p:pic, p:spTree and p:cSld; the colour map override belongs
    // directly under p:sld.
    xml.end();
    xml.end();
    xml.end();
    xml.end();
    xml.start("p:clrMapOvr");
    xml.empty("a:masterClrMapping");
    xml.end();
    return finished(xml);
}

QByteArray slideMaster(int layoutCount)
{
    Xml xml;
    startRoot(xml, "p:sldMaster");
    xml.start("p:cSld");
    xml.start("p:bg");
    xml.start("p:bgRef", {{"idx", 1001}});
    xml.empty("a:schemeClr", {{"val", "bg1"}});
    xml.end();
    xml.end();
    xml.start("p:spTree");
    groupHeader(xml);
    masterShapes(xml);
    xml.end();
    xml.end();
    // Binds the colour names used in shapes and styles to the theme's slots; without the tx1 entry
    // the colour that solidScheme writes would have no target.
    xml.empty("p:clrMap", {{"bg1", "lt1"},
                           {"tx1", "dk1"},
                           {"bg2", "lt2"},
                           {"tx2", "dk2"},
                           {"accent1", "accent1"},
                           {"accent2", "accent2"},
                           {"accent3", "accent3"},
                           {"accent4", "accent4"},
                           {"accent5", "accent5"},
                           {"accent6", "accent6"},
                           {"hlink", "hlink"},
                           {"folHlink", "folHlink"}});
    xml.start("p:sldLayoutIdLst");
    // Layout 2 gets id 2147483650 and rId2, the number by which slideMasterPart relates it.
    for (int k = 1; k <= layoutCount; ++k)
        xml.empty("p:sldLayoutId",
                  {{"id", qint64(2147483648LL) + k}, {"r:id", QStringLiteral("rId%1").arg(k)}});
    xml.end();
    xml.start("p:txStyles");
    titleStyle(xml);
    bodyStyle(xml);
    xml.start("p:otherStyle");
    levelParagraphs(xml);
    xml.end();
    xml.end();
    return finished(xml);
}

// Takes no parameter: each layout part gets the same text, and only the part names differ.
QByteArray slideLayout()
{
    Xml xml;
    xml.start("p:sldLayout", {{"xmlns:a", drawingNamespace},
                              {"xmlns:r", relationshipsNamespace},
                              {"xmlns:p", presentationNamespace},
                              {"type", "vertTx"},
                              {"preserve", 1}});
    xml.start("p:cSld", {{"name", "Title and Vertical Text"}});
    xml.start("p:spTree");
    groupHeader(xml);
    layoutShape(xml, 2, "Title 1", {{"type", "title"}}, false, titleParagraph);
    layoutShape(xml, 3, "Vertical Text Placeholder 2", {{"type", "body"}, {"orient", "vert"}, {"idx", 1}},
                true, bodyParagraphs);
    layoutShape(xml, 4, "Date Placeholder 3", {{"type", "dt"}, {"sz", "half"}, {"idx", 10}}, false,
                dateParagraph);
    layoutShape(xml, 5, "Footer Placeholder 4", {{"type", "ftr"}, {"sz", "quarter"}, {"idx", 11}}, false,
                footerParagraph);
    layoutShape(xml, 6, "Slide Number Placeholder 5", {{"type", "sldNum"}, {"sz", "quarter"}, {"idx", 12}},
                false, slideNumberParagraph);
    xml.end();
    xml.end();
    xml.start("p:clrMapOvr");
    xml.empty("a:masterClrMapping");
    xml.end();
    return finished(xml);
}

QByteArray presentationProperties()
{
    Xml xml;
    startRoot(xml, "p:presentationPr");
    return finished(xml);
}

// Fixed settings for the editor's view. The scales are fractions, so 104 over 100 means 104
// percent.
QByteArray viewProperties()
{
    Xml xml;
    startRoot(xml, "p:viewPr");
    xml.start("p:normalViewPr");
    xml.empty("p:restoredLeft", {{"sz", 15620}});
    xml.empty("p:restoredTop", {{"sz", 94660}});
    xml.end();
    xml.start("p:slideViewPr");
    xml.start("p:cSldViewPr");
    xml.start("p:cViewPr", {{"varScale", 1}});
    xml.start("p:scale");
    xml.empty("a:sx", {{"n", 104}, {"d", 100}});
    xml.empty("a:sy", {{"n", 104}, {"d", 100}});
    xml.end();
    xml.empty("p:origin", {{"x", -216}, {"y", -90}});
    xml.end();
    xml.start("p:guideLst");
    xml.empty("p:guide", {{"orient", "horz"}, {"pos", 2160}});
    xml.empty("p:guide", {{"pos", 2880}});
    xml.end();
    xml.end();
    xml.end();
    xml.start("p:notesTextViewPr");
    xml.start("p:cViewPr");
    xml.start("p:scale");
    xml.empty("a:sx", {{"n", 100}, {"d", 100}});
    xml.empty("a:sy", {{"n", 100}, {"d", 100}});
    xml.end();
    xml.empty("p:origin", {{"x", 0}, {"y", 0}});
    xml.end();
    xml.end();
    xml.empty("p:gridSpacing", {{"cx", 73736200}, {"cy", 73736200}});
    return finished(xml);
}

// Names the default table style by its id and defines no style in the list.
QByteArray tableStyles()
{
    Xml xml;
    xml.start("a:tblStyleLst",
              {{"xmlns:a", drawingNamespace}, {"def", "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"}});
    return finished(xml);
}

} // namespace PresentationTemplates
