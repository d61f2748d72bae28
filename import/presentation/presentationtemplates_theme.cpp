// The theme part of an exported presentation: colours, fonts and the format scheme.
#include "import/presentation/presentationtemplates.h"

#include "files/opc/opcxmlwriter.h"

namespace PresentationTemplates {

namespace {

using Xml = OpcXmlWriter;

// Writes the twelve colour slots in the sequence the DrawingML schema fixes: dk1, lt1, dk2, lt2,
// the six accents, hlink, folHlink. The first two are system colours and are written by hand; the
// rest follow the row order of the table, so reordering rows reorders the output.
void colourScheme(Xml &xml)
{
    static const char *const rgb[][2] = {
        {"a:dk2", "1F497D"},     {"a:lt2", "EEECE1"},     {"a:accent1", "4F81BD"}, {"a:accent2", "C0504D"},
        {"a:accent3", "9BBB59"}, {"a:accent4", "8064A2"}, {"a:accent5", "4BACC6"}, {"a:accent6", "F79646"},
        {"a:hlink", "0000FF"},   {"a:folHlink", "800080"}};
    xml.start("a:clrScheme", {{"name", "Office"}});
    xml.start("a:dk1");
    // lastClr carries the RGB value last resolved for the system colour, so a reader that cannot
    // look up windowText still has black to draw with.
    xml.empty("a:sysClr", {{"val", "windowText"}, {"lastClr", "000000"}});
    xml.end();
    xml.start("a:lt1");
    xml.empty("a:sysClr", {{"val", "window"}, {"lastClr", "FFFFFF"}});
    xml.end();
    for (const auto &entry : rgb) {
        xml.start(entry[0]);
        xml.empty("a:srgbClr", {{"val", entry[1]}});
        xml.end();
    }
    xml.end();
}

// The typeface per script; the first column is the major font's, the second the minor font's.
void fontList(Xml &xml, const char *element, bool major)
{
    static const char *const scripts[][3] = {{"Jpan", "ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック"},
                                             {"Hang", "맑은 고딕", "맑은 고딕"},
                                             {"Hans", "宋体", "宋体"},
                                             {"Hant", "新細明體", "新細明體"},
                                             {"Arab", "Times New Roman", "Arial"},
                                             {"Hebr", "Times New Roman", "Arial"},
                                             {"Thai", "Angsana New", "Cordia New"},
                                             {"Ethi", "Nyala", "Nyala"},
                                             {"Beng", "Vrinda", "Vrinda"},
                                             {"Gujr", "Shruti", "Shruti"},
                                             {"Khmr", "MoolBoran", "DaunPenh"},
                                             {"Knda", "Tunga", "Tunga"},
                                             {"Guru", "Raavi", "Raavi"},
                                             {"Cans", "Euphemia", "Euphemia"},
                                             {"Cher", "Plantagenet Cherokee", "Plantagenet Cherokee"},
                                             {"Yiii", "Microsoft Yi Baiti", "Microsoft Yi Baiti"},
                                             {"Tibt", "Microsoft Himalaya", "Microsoft Himalaya"},
                                             {"Thaa", "MV Boli", "MV Boli"},
                                             {"Deva", "Mangal", "Mangal"},
                                             {"Telu", "Gautami", "Gautami"},
                                             {"Taml", "Latha", "Latha"},
                                             {"Syrc", "Estrangelo Edessa", "Estrangelo Edessa"},
                                             {"Orya", "Kalinga", "Kalinga"},
                                             {"Mlym", "Kartika", "Kartika"},
                                             {"Laoo", "DokChampa", "DokChampa"},
                                             {"Sinh", "Iskoola Pota", "Iskoola Pota"},
                                             {"Mong", "Mongolian Baiti", "Mongolian Baiti"},
                                             {"Viet", "Times New Roman", "Arial"},
                                             {"Uigh", "Microsoft Uighur", "Microsoft Uighur"}};
    // The schema wants latin, ea and cs in this sequence and ahead of the per-script font entries.
    xml.start(element);
    xml.empty("a:latin", {{"typeface", "Calibri"}});
    xml.empty("a:ea", {{"typeface", ""}});
    xml.empty("a:cs", {{"typeface", ""}});
    // Index 0 is the script tag, so the major face sits at 1 and the minor one at 2: for Khmr the
    // major list gets MoolBoran and the minor list DaunPenh.
    for (const auto &script : scripts)
        xml.empty("a:font", {{"script", script[0]}, {"typeface", script[major ? 1 : 2]}});
    xml.end();
}

// Both lists come from the same table and differ only in the column the flag picks. The schema
// requires the major font before the minor one.
void fontScheme(Xml &xml)
{
    xml.start("a:fontScheme", {{"name", "Office"}});
    fontList(xml, "a:majorFont", true);
    fontList(xml, "a:minorFont", false);
    xml.end();
}

// A modifier of the placeholder colour: tint, shade or saturation, in thousandths of a percent.
struct Modifier
{
    // The full element name with its prefix, written to the XML as it stands.
    const char *name;
    int value;
};

// One colour stop of a gradient. The position is in thousandths of a percent along the gradient,
// so 35000 lies at 35 %.
struct Stop
{
    int position;
    // An initializer_list only refers to its array, so a Stop has to be used up within the call
    // that builds it; storing one for later would leave it dangling.
    std::initializer_list<Modifier> modifiers;
};

// phClr stands for the colour of whatever object the style is applied to, which lets one format
// scheme serve any accent. Modifiers become child elements in list order, and that order counts
// because they are applied one after another.
void placeholderColour(Xml &xml, std::initializer_list<Modifier> modifiers)
{
    if (modifiers.size() == 0) {
        xml.empty("a:schemeClr", {{"val", "phClr"}});
        return;
    }
    xml.start("a:schemeClr", {{"val", "phClr"}});
    for (const Modifier &modifier : modifiers)
        xml.empty(modifier.name, {{"val", modifier.value}});
    xml.end();
}

void solidPlaceholder(Xml &xml, std::initializer_list<Modifier> modifiers = {})
{
    xml.start("a:solidFill");
    placeholderColour(xml, modifiers);
    xml.end();
}

void gradientStop(Xml &xml, int position, std::initializer_list<Modifier> modifiers)
{
    xml.start("a:gs", {{"pos", position}});
    placeholderColour(xml, modifiers);
    xml.end();
}

// Stops go out in the order given, so callers list them by rising position. The direction element
// has to follow the stop list.
void linearGradient(Xml &xml, std::initializer_list<Stop> stops, int scaled)
{
    xml.start("a:gradFill", {{"rotWithShape", 1}});
    xml.start("a:gsLst");
    for (const auto &stop : stops)
        gradientStop(xml, stop.position, stop.modifiers);
    xml.end();
    // Angles are in 60000ths of a degree, clockwise: 16200000 is 270 degrees, so the gradient runs
    // from the bottom (position 0) to the top.
    xml.empty("a:lin", {{"ang", 16200000}, {"scaled", scaled}});
    xml.end();
}

// The four edges are insets of the focus rectangle from the shape's sides, in thousandths of a
// percent; a negative inset lies outside the shape.
void circularGradient(Xml &xml, std::initializer_list<Stop> stops, int left, int top, int right, int bottom)
{
    xml.start("a:gradFill", {{"rotWithShape", 1}});
    xml.start("a:gsLst");
    for (const auto &stop : stops)
        gradientStop(xml, stop.position, stop.modifiers);
    xml.end();
    xml.start("a:path", {{"path", "circle"}});
    xml.empty("a:fillToRect", {{"l", left}, {"t", top}, {"r", right}, {"b", bottom}});
    xml.end();
    xml.end();
}

// The width is in EMU, 12700 to the point: 9525 is 0.75 pt, 25400 is 2 pt and 38100 is 3 pt.
void line(Xml &xml, int width, std::initializer_list<Modifier> modifiers)
{
    xml.start("a:ln", {{"w", width}, {"cap", "flat"}, {"cmpd", "sng"}, {"algn", "ctr"}});
    solidPlaceholder(xml, modifiers);
    xml.empty("a:prstDash", {{"val", "solid"}});
    xml.end();
}

// The distance is in EMU and alpha is opacity, so 38000 means 38 % opaque black. The direction
// 5400000 is 90 degrees, a shadow falling straight down.
void shadowEffect(Xml &xml, int distance, int alpha, bool threeD)
{
    xml.start("a:effectStyle");
    xml.start("a:effectLst");
    xml.start("a:outerShdw", {{"blurRad", 40000}, {"dist", distance}, {"dir", 5400000}, {"rotWithShape", 0}});
    xml.start("a:srgbClr", {{"val", "000000"}});
    xml.empty("a:alpha", {{"val", alpha}});
    xml.end();
    xml.end();
    xml.end();
    // The scene and the bevel are siblings of the effect list, so they come after it is closed and
    // before the style itself ends.
    if (threeD) {
        xml.start("a:scene3d");
        xml.start("a:camera", {{"prst", "orthographicFront"}});
        xml.empty("a:rot", {{"lat", 0}, {"lon", 0}, {"rev", 0}});
        xml.end();
        xml.start("a:lightRig", {{"rig", "threePt"}, {"dir", "t"}});
        xml.empty("a:rot", {{"lat", 0}, {"lon", 0}, {"rev", 1200000}});
        xml.end();
        xml.end();
        xml.start("a:sp3d");
        xml.empty("a:bevelT", {{"w", 63500}, {"h", 25400}});
        xml.end();
    }
    xml.end();
}

// Shapes refer to fills, lines, effects and background fills by their position in these lists, so
// the order of entries is part of their meaning. The schema asks for at least three entries in
// each list.
void formatScheme(Xml &xml)
{
    xml.start("a:fmtScheme", {{"name", "Office"}});

    xml.start("a:fillStyleLst");
    solidPlaceholder(xml);
    linearGradient(xml,
                   {{0, {{"a:tint", 50000}, {"a:satMod", 300000}}},
                    {35000, {{"a:tint", 37000}, {"a:satMod", 300000}}},
                    {100000, {{"a:tint", 15000}, {"a:satMod", 350000}}}},
                   1);
    linearGradient(xml,
                   {{0, {{"a:shade", 51000}, {"a:satMod", 130000}}},
                    {80000, {{"a:shade", 93000}, {"a:satMod", 130000}}},
                    {100000, {{"a:shade", 94000}, {"a:satMod", 135000}}}},
                   0);
    xml.end();

    xml.start("a:lnStyleLst");
    line(xml, 9525, {{"a:shade", 95000}, {"a:satMod", 105000}});
    line(xml, 25400, {});
    line(xml, 38100, {});
    xml.end();

    xml.start("a:effectStyleLst");
    shadowEffect(xml, 20000, 38000, false);
    shadowEffect(xml, 23000, 35000, false);
    shadowEffect(xml, 23000, 35000, true);
    xml.end();

    xml.start("a:bgFillStyleLst");
    solidPlaceholder(xml);
    // Left and right insets of 50 % meet in the middle; top -80 % and bottom 180 % both land 80 %
    // of the height above the shape. The focus is thus a point over the top edge.
    circularGradient(xml,
                     {{0, {{"a:tint", 40000}, {"a:satMod", 350000}}},
                      {40000, {{"a:tint", 45000}, {"a:shade", 99000}, {"a:satMod", 350000}}},
                      {100000, {{"a:shade", 20000}, {"a:satMod", 255000}}}},
                     50000, -80000, 50000, 180000);
    // Four insets of 50 % shrink the focus to the centre of the shape.
    circularGradient(xml,
                     {{0, {{"a:tint", 80000}, {"a:satMod", 300000}}},
                      {100000, {{"a:shade", 30000}, {"a:satMod", 200000}}}},
                     50000, 50000, 50000, 50000);
    xml.end();

    xml.end();
}

} // namespace

// Builds the whole part in memory. Since end() takes no name, every start() in the helpers must be
// matched within the same helper, or the elements that follow end up at the wrong depth.
QByteArray theme()
{
    Xml xml;
    xml.start("a:theme", {{"xmlns:a", drawingNamespace}, {"name", "Office Theme"}});
    xml.start("a:themeElements");
    colourScheme(xml);
    fontScheme(xml);
    formatScheme(xml);
    xml.end();
    xml.empty("a:objectDefaults");
    xml.empty("a:extraClrSchemeLst");
    xml.end();
    return xml.finish();
}

} // namespace PresentationTemplates
