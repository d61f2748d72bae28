/*
 * Reads small SVG drawings into documents, paints them and measures how far the result lies from a
 * stored picture. A row of test data names a drawing, and that one name finds both its markup and
 * its reference in renderFolder. The markup passes through SvgTest::readPageContent, page 0 of the
 * document is painted by rendered, and PictureInk::differingShare gives a share that is held
 * against allowedShare. One test wants the share within that limit; the other first spoils the
 * markup and wants it above, which shows that the limit is tight enough to notice the feature.
 */
#include "document/bdocument.h"
#include "document/bpage.h"
#include "isolatedfolders.h"
#include "pictureink.h"
#include "svgtesttools.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The closing slash matters, as file names are appended directly.
const QString renderFolder = QStringLiteral(TEST_DATA_DIR "/render/");

// The elements of a drawing: what stands inside its svg element.
QString drawingContent(const QString &name)
{
    QFile file(renderFolder + name + QStringLiteral(".svg"));
    // An unreadable file gives an empty string, which both tests catch: one checks for emptiness,
    // the other looks for a piece of markup that cannot be in it.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString markup = QString::fromUtf8(file.readAll());
    // The content begins after the tag's closing bracket: in <svg><g/></svg> start is 5 and end is
    // 9, so the four characters of <g/> remain. Attributes of the outer element are cut off with
    // it and have no effect on the page.
    const int start = markup.indexOf(QLatin1Char('>'), markup.indexOf(QLatin1String("<svg"))) + 1;
    // The last closing tag is taken because a drawing may hold an svg element of its own, as
    // paint-of-the-drawing does; the first one found could end the content too early.
    const int end = markup.lastIndexOf(QLatin1String("</svg>"));
    // a picture the drawing names lies beside it
    return markup.mid(start, end - start)
        .replace(QLatin1String("xlink:href=\"red-square.png\""),
                 QStringLiteral("xlink:href=\"%1red-square.png\"").arg(renderFolder));
}

QImage rendered(BPage *page)
{
    // Both rectangles passed to render below are as large as this image, so one unit of the page
    // covers one pixel. References have to be 100 by 100 as well to show the same area.
    QImage image(100, 100, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted; places the
    // drawing leaves empty stay opaque white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    page->render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    return image;
}

QImage reference(const QString &drawing)
{
    // Brings the reference to the pixel format that rendered uses. A picture that cannot be loaded
    // stays null through the conversion.
    return QImage(renderFolder + drawing + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}

// What a drawing may differ by: antialiased edges a pixel apart, glyphs shaped a little apart.
constexpr double allowedShare = 0.05;

} // namespace

// Drawings of one feature of SVG each, read by the SVG reader and drawn by the board, against the
// pictures librsvg renders of them (made by data/render/make-references.sh).
class TstSvgRender : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so it has run before any document is
    // read. The slots ending in _data are matched by name to the tests they feed.
    void initTestCase() { initProgramSettings(); }
    void drawnAsLibrsvgDrawsThem_data();
    void drawnAsLibrsvgDrawsThem();
    void aWrongPictureIsSeen_data();
    void aWrongPictureIsSeen();
};

void TstSvgRender::drawnAsLibrsvgDrawsThem_data()
{
    // The value is a base name without an extension, since .svg and .png are added where the files
    // are loaded. The column's name and type must agree with the QFETCH in the test.
    QTest::addColumn<QString>("drawing");
    QTest::newRow("a shape without paint is black, without an outline") << "default-paint";
    QTest::newRow("a shape given no stroke has no outline") << "no-stroke-given";
    QTest::newRow("a stroke of none draws no outline") << "stroke-none";
    QTest::newRow("a fill of none leaves the inside empty") << "fill-none";
    QTest::newRow("a style attribute wins over the attributes") << "style-attribute";
    QTest::newRow("a linear gradient across the shape") << "linear-gradient";
    QTest::newRow("a radial gradient from the middle") << "radial-gradient";
    QTest::newRow("a gradient turned by its transform") << "gradient-transform";
    QTest::newRow("a gradient taking its stops from another") << "gradient-stops-by-reference";
    QTest::newRow("transform numbers separated by spaces") << "transform-with-spaces";
    QTest::newRow("nested groups apply their transforms outside in") << "nested-group-order";
    QTest::newRow("a text in a moved group") << "text-in-group";
    QTest::newRow("a picture in a moved group") << "picture-in-group";
    QTest::newRow("lengths in pixels, millimetres, inches and points") << "lengths-in-units";
    QTest::newRow("definitions drawn only where used") << "use-of-definitions";
    QTest::newRow("a symbol drawn where used") << "use-of-a-symbol";
    QTest::newRow("clip paths and masks draw nothing of their own") << "clip-path-and-mask-contents";
    QTest::newRow("a switch passes over a foreign object for its drawing") << "switch-past-a-foreign-object";
    QTest::newRow("a text centred on its x") << "text-anchor-middle";
    QTest::newRow("a text ending at its x") << "text-anchor-end";
    QTest::newRow("a rectangle with rounded corners") << "rounded-rectangle";
    QTest::newRow("arc flags written together") << "arc-flags-together";
    QTest::newRow("arc flags and the end point written together") << "arc-flags-and-end-together";
    QTest::newRow("arc numbers separated by commas") << "arc-flags-with-commas";
    QTest::newRow("arc numbers and flags all separated by commas") << "arc-numbers-all-with-commas";
    QTest::newRow("rgb colours in per cent") << "rgb-in-per-cent";
    QTest::newRow("paint given to a whole drawing") << "paint-of-the-drawing";
    QTest::newRow("a group's opacity over its content") << "opacity-of-a-group";
    QTest::newRow("a group's font and colour for its text") << "fonts-of-a-group";
    QTest::newRow("a text indented in its markup") << "text-indented-in-its-markup";
    QTest::newRow("a gradient taking its stops from one defined later") << "gradient-stops-defined-later";
    QTest::newRow("transform numbers separated only by signs and points") << "transform-numbers-by-sign";
    QTest::newRow("dash arrays separated by spaces") << "dash-array-with-spaces";
    QTest::newRow("points separated by spaces") << "points-with-spaces";
    QTest::newRow("currentColor from the colour of the groups around") << "current-color-inherited";
    QTest::newRow("a gradient stop without an offset at the start") << "stop-without-offset";
}

void TstSvgRender::drawnAsLibrsvgDrawsThem()
{
    QFETCH(QString, drawing);
    const QImage expected = reference(drawing);
    // Checked ahead of the comparison so that a missing reference is reported as such and not as a
    // difference in drawing.
    QVERIFY(!expected.isNull());
    const QString content = drawingContent(drawing);
    QVERIFY(!content.isEmpty());
    const auto document = SvgTest::readPageContent(content);
    QString why;
    // Worked out in a statement of its own, so that why is filled before the message below is
    // built from it.
    const double share = PictureInk::differingShare(expected, rendered(document->page(0)), &why);
    QVERIFY2(share <= allowedShare, qPrintable(why));
}

void TstSvgRender::aWrongPictureIsSeen_data()
{
    // the drawing with the feature taken out, as a reader without it would draw it
    QTest::addColumn<QString>("drawing");
    // The text in from must match the drawing's markup to the letter, spaces and quotes included.
    // An empty to takes the text out altogether.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("an outline where none was asked for") << "stroke-none"
                                                         << "stroke=\"none\""
                                                         << "stroke=\"#000000\"";
    QTest::newRow("a black fill for a gradient") << "linear-gradient"
                                                 << "fill=\"url(#g)\""
                                                 << "fill=\"#000000\"";
    QTest::newRow("a gradient not turned") << "gradient-transform"
                                           << " gradientTransform=\"rotate(90)\""
                                           << "";
    QTest::newRow("spaced numbers read as 0") << "transform-with-spaces"
                                              << "translate(50 20)"
                                              << "translate(0 0)";
    // With the right order the point (10,10) is scaled to (20,20) and then moved to (70,30).
    // Swapped, it is moved to (60,20) and then scaled to (120,40), outside the image.
    QTest::newRow("nested transforms the other way round")
        << "nested-group-order"
        << "<g transform=\"translate(50,10)\"><g transform=\"scale(2)\">"
        << "<g transform=\"scale(2)\"><g transform=\"translate(50,10)\">";
    QTest::newRow("a text at its group's origin") << "text-in-group"
                                                  << "<g transform=\"translate(20,70)\">"
                                                  << "<g>";
    QTest::newRow("definitions drawn where they stand") << "use-of-definitions"
                                                        << "<defs>"
                                                        << "<g>";
    QTest::newRow("a text anchored at its start") << "text-anchor-end"
                                                  << "text-anchor=\"end\""
                                                  << "";
    QTest::newRow("square corners") << "rounded-rectangle"
                                    << "rx=\"40\""
                                    << "";
    // The run 0160 holds three values: large-arc flag 0, sweep flag 1 and the x distance 60. With
    // radius 30 that makes a half circle ending 60 to the right.
    QTest::newRow("an arc cut off") << "arc-flags-together"
                                    << "a30 30 0 0160 0"
                                    << "";
    QTest::newRow("per cent read as nothing") << "rgb-in-per-cent"
                                              << "rgb(13.7%,50%,80%)"
                                              << "rgb(0,0,0)";
    // This svg element lies inside the outer one, whose tags drawingContent has already removed.
    QTest::newRow("a drawing's paint left out") << "paint-of-the-drawing"
                                                << "<svg style=\"stroke:#7f3f00;fill:none;stroke-width:4\">"
                                                << "<svg>";
    QTest::newRow("a group's opacity left out") << "opacity-of-a-group"
                                                << "<g opacity=\"0.5\">"
                                                << "<g>";
    QTest::newRow("a group's font left out") << "fonts-of-a-group"
                                             << "font-size=\"36\""
                                             << "";
    // Six plain spaces become six em spaces, which XML does not count as white space, so they
    // stand for an indent that was kept.
    QTest::newRow("a text's markup indent shown") << "text-indented-in-its-markup"
                                                  << "\n      Label"
                                                  << "\n\u2003\u2003\u2003\u2003\u2003\u2003Label";
    QTest::newRow("stops not found") << "gradient-stops-defined-later"
                                     << "xlink:href=\"#e\""
                                     << "";
    // The minus sign alone parts the first two numbers, 0 and -1. The matrix takes (x,y) to (y+10,
    // 90-x), a quarter turn, while zeros throughout collapse the shape to a single point.
    QTest::newRow("a matrix read as zeros") << "transform-numbers-by-sign"
                                            << "matrix(0-1 1 0 10 90)"
                                            << "matrix(0,0,0,0,0,0)";
    QTest::newRow("solid lines for dashes") << "dash-array-with-spaces"
                                            << "stroke-dasharray=\"12 8\""
                                            << "";
    QTest::newRow("a polygon lost") << "points-with-spaces"
                                    << "points=\"20 20 80 20 50 80\""
                                    << "";
    QTest::newRow("currentColor as black") << "current-color-inherited"
                                           << "<g color=\"#20a040\">"
                                           << "<g>";
    QTest::newRow("the first stop at the end") << "stop-without-offset"
                                               << "<stop stop-color=\"#ff0000\"/>"
                                               << "<stop offset=\"1\" stop-color=\"#ff0000\"/>";
}

void TstSvgRender::aWrongPictureIsSeen()
{
    QFETCH(QString, drawing);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QString content = drawingContent(drawing);
    // Without this check, a row whose text no longer occurs in the drawing would compare the
    // unspoiled picture and fail as if the comparison were blind.
    QVERIFY(content.contains(from));
    content.replace(from, to);
    // The row for use-of-definitions changes only the opening defs tag, so the closing one has to
    // follow for the markup to stay well formed.
    if (drawing == QLatin1String("nested-group-order") || drawing == QLatin1String("use-of-definitions"))
        content.replace(QLatin1String("</defs>"), QLatin1String("</g>"));
    const auto document = SvgTest::readPageContent(content);
    QString why;
    // The comparison is strict: a share of exactly 0.05 passes the other test and fails here.
    // Raising allowedShare eases that test and makes this one harder to meet.
    QVERIFY2(PictureInk::differingShare(reference(drawing), rendered(document->page(0)), &why) > allowedShare,
             qPrintable(why));
}

// Supplies main with the application object that drawing text needs. The moc include follows
// because a Q_OBJECT class defined in a source file needs its generated code compiled after the
// class.
QTEST_MAIN(TstSvgRender)
#include "tst_svgrender.moc"
