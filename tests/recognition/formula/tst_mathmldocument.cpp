// The program's presentation MathML renderer: every row of the table is rendered at the formula
// window's 32 pt and compared with its reference picture in data/mathml (made once and checked
// by hand, see the README there), its width and baseline with the ones measured there; the
// geometry the layout rules fix is measured in the painted pixels; malformed and hostile formulas
// are refused with a message, a line and a column and give no picture.
#include "isolatedfolders.h"

#include "recognition/formula/mathmldocument.h"
#include "recognition/formula/mathmlreader.h"
#include "recognition/formula/mathmlstyle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// In points; at 96 dots per inch this makes 32 * 96 / 72 = 42.67 pixels, the size formulaStyle()
// uses for its measurements.
constexpr int PointSize = 32;

// The attributes are put directly behind the closing quote of xmlns, so they have to begin with a
// space. Passing both strings to one arg() call fills the two places in a single pass, and a
// percent sign with a digit inside the content is not taken for a place.
QString math(const QString &content, const QString &attributes = QString())
{
    return QStringLiteral("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"%1>%2</math>")
        .arg(attributes, content);
}

// The picture is exactly as large as the document and starts out transparent, so the alpha of a
// pixel tells how much of it was painted. The measuring functions below depend on that.
QImage render(const MathMLDocument &document)
{
    QImage image(document.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    document.paint(&painter, QPoint(0, 0));
    return image;
}

// More than half covered counts as ink. Faint anti-aliased edges are left out, which is why the
// tests allow a pixel or two. The point must lie inside the picture.
bool inked(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

// The rows [top, bottom] and columns [left, right] holding ink in the columns from x0 to x1.
QRect inkIn(const QImage &image, int x0 = 0, int x1 = -1)
{
    // A negative x1 stands for the last column, so callers can measure from some column to the
    // right edge.
    if (x1 < 0)
        x1 = image.width() - 1;
    // Starts as a null rectangle, which a union ignores, so the first inked pixel becomes the
    // whole box. Without any ink it stays invalid, and callers test isValid() for that.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (inked(image, x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The rows where ink runs along at least that share of the picture's width.
QList<int> ruleRows(const QImage &image, double share)
{
    // Collects rows from the top down, so first() and last() are the upper and lower edge of a
    // bar.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            // A gap sets the run back to 0, so separate strokes of letters in one row do not add
            // up to a bar. In a picture 36 wide, a share of 0.6 asks for 22 inked pixels side by
            // side.
            run = inked(image, x, y) ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        if (longest >= share * image.width())
            rows << y;
    }
    return rows;
}

// Pixels whose coverage differs by more than a quarter, as a share of all pixels.
double difference(const QImage &a, const QImage &b)
{
    // Both pictures are read at the coordinates of a, so the caller compares the sizes first. Only
    // alpha is looked at; 64 of 255 is the quarter.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 64)
                ++differing;
        }
    }
    // The lower bound of 1 avoids a division by zero for an empty picture, and the cast keeps the
    // share from being cut to a whole number.
    return double(differing) / qMax(1, a.width() * a.height());
}

// Gives the tests the same fonts and measures the renderer works with at PointSize, so expected
// distances are computed instead of written down as pixels. Level 1 is the smaller type of scripts
// and of the parts of an inline fraction.
MathMLStyle formulaStyle(int scriptLevel = 0)
{
    MathMLStyle style;
    style.basePixelSize = PointSize * 96.0 / 72.0;
    style.scriptLevel = scriptLevel;
    return style;
}

} // namespace

// Three kinds of test work together: pictures compared as a whole, single layout rules measured in
// the ink, and input that has to be refused or held within limits. Slots whose names end in _data
// fill the table for the slot of the same name.
class TstMathMLDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rendersLikeItsReference_data();
    void rendersLikeItsReference();
    void tokensSitOnTheBaseline();
    void theFractionBarLiesOnTheAxis();
    void scriptsRiseAndSink();
    void theRadicalCoversItsContent();
    void bracketsStretchToWhatTheyHold();
    void theBaseSizeSetsTheType();
    void malformedFormulasAreRefused_data();
    void malformedFormulasAreRefused();
    void hostileFormulasStayBounded_data();
    void hostileFormulasStayBounded();
    void namedCharactersAreRead();
};

// Every picture and width depends on the fonts, so a missing font should stop the run here with a
// clear message instead of failing row after row.
void TstMathMLDocument::initTestCase()
{
    initProgramSettings();
    // QFontInfo describes the font the system really found, not the one requested, so a substitute
    // without an italic shows up here.
    QVERIFY2(QFontInfo(formulaStyle().font(true)).italic(), "fonts-dejavu-extra is not installed");
    QCOMPARE(QFontInfo(formulaStyle().font()).family(), MathMLStyle::family());
}

// The name is also the file name of the reference picture, so renaming it means renaming the file.
// The baseline is counted in pixels from the top of the picture.
void TstMathMLDocument::rendersLikeItsReference_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mathML");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("baseline");
    // Widths and baselines as measured on the reference pictures.
    QTest::newRow("a number") << "number" << math("<mn>12</mn>") << 63 << 36;
    QTest::newRow("a sum") << "sum" << math("<mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow>") << 115 << 36;
    QTest::newRow("an equation") << "equation"
                                 << math("<mrow><mn>2</mn><mi>x</mi><mo>=</mo><mn>4</mn></mrow>") << 147
                                 << 36;
    // An inline fraction sets its parts in script size. The display version further down has
    // larger parts and therefore a baseline at 66 instead of 44.
    QTest::newRow("a fraction") << "fraction" << math("<mfrac><mn>1</mn><mn>2</mn></mfrac>") << 36 << 44;
    QTest::newRow("a fraction of a sum")
        << "fraction-of-sum" << math("<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mi>c</mi></mfrac>")
        << 79 << 44;
    QTest::newRow("a fraction in display style")
        << "fraction-display"
        << math("<mfrac><mn>1</mn><mi>n</mi></mfrac>", QStringLiteral(" display=\"block\"")) << 45 << 66;
    // The root takes several children without an mrow around them; they are laid out as one row.
    QTest::newRow("a square root") << "square-root" << math("<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>")
                                   << 147 << 45;
    // The content comes first and the index second: this is the third root of x.
    QTest::newRow("a cube root") << "cube-root" << math("<mroot><mi>x</mi><mn>3</mn></mroot>") << 64 << 40;
    QTest::newRow("a superscript") << "superscript" << math("<msup><mi>x</mi><mn>2</mn></msup>") << 54 << 46;
    QTest::newRow("a subscript") << "subscript" << math("<msub><mi>a</mi><mi>n</mi></msub>") << 56 << 27;
    // The order is base, subscript, superscript. The picture is 54 wide, as with the superscript
    // alone, because the two scripts stand one above the other and the i needs no more room than
    // the 2.
    QTest::newRow("both scripts") << "subsup" << math("<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>")
                                  << 54 << 46;
    // Without attributes the fence consists of round brackets with a comma between the arguments;
    // the next row replaces all three characters.
    QTest::newRow("fenced arguments")
        << "fenced" << math("<mfenced><mi>a</mi><mi>b</mi></mfenced>") << 117 << 37;
    QTest::newRow("fenced with other brackets")
        << "fenced-brackets"
        << math("<mfenced open=\"[\" close=\"]\" separators=\";\"><mn>0</mn><mn>1</mn></mfenced>") << 119
        << 36;
    // The baseline stays at the 44 of the bare fraction: the brackets grow around the content
    // without moving it, and only add width, from 36 to 72.
    QTest::newRow("brackets stretched around a fraction")
        << "stretched" << math("<mrow><mo>(</mo><mfrac><mn>1</mn><mn>2</mn></mfrac><mo>)</mo></mrow>") << 72
        << 44;
    // The compiler joins the string pieces, so a tag split between two of them arrives whole.
    QTest::newRow("nested: the quadratic formula")
        << "quadratic"
        << math("<mrow><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</"
                "mo><msqrt><msup><mi>b</mi>"
                "<mn>2</mn></msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</"
                "mn><mi>a</mi>"
                "</mrow></mfrac></mrow>")
        << 307 << 61;
    QTest::newRow("nested: a power of a fraction")
        << "power-of-fraction"
        << math("<msup><mfenced><mfrac><mi>x</mi><mn>2</mn></mfrac></mfenced><mi>n</mi></msup>") << 92 << 44;
    QTest::newRow("text and a space")
        << "text-space"
        << math("<mtext>if</mtext><mspace width=\"1em\"/><mi>x</mi><mo>&gt;</mo>"
                "<mn>0</mn>")
        << 196 << 37;
    // U+2061 is the invisible function application operator. It paints nothing itself, but it
    // tells the layout that sin is applied to x.
    QTest::newRow("a function and its argument")
        << "function" << math("<mi>sin</mi><mo>&#x2061;</mo><mi>x</mi>") << 103 << 36;
    QTest::newRow("colour and background")
        << "colour" << math("<mstyle mathcolor=\"#c00000\" mathbackground=\"#ffff00\"><mi>y</mi></mstyle>")
        << 35 << 27;
}

// Compares in order of rising detail: the formula must be accepted, the size must match, then
// width and baseline, and last the pixels.
void TstMathMLDocument::rendersLikeItsReference()
{
    QFETCH(QString, name);
    QFETCH(QString, mathML);
    QFETCH(int, width);
    QFETCH(int, baseline);
    MathMLDocument document;
    document.setBaseFontPointSize(PointSize);
    QString message;
    QVERIFY2(document.setContent(mathML, &message), qPrintable(message));
    const QImage picture = render(document);
    // TEST_DATA_DIR has to be a string literal supplied by the build, since it is joined to the
    // rest of the path at compile time.
    const QString reference = QStringLiteral(TEST_DATA_DIR "/mathml/%1.png").arg(name);
    // With this variable set, the test writes the references instead of comparing with them,
    // prints the width and baseline for the table and returns early. Such a run passes without
    // having checked the picture, so the new files need to be looked at.
    if (qEnvironmentVariableIsSet("LUMORA_WRITE_MATHML_REFERENCES")) {
        QDir().mkpath(QFileInfo(reference).path());
        QVERIFY(picture.save(reference));
        qInfo().noquote() << name << "width" << document.size().width() << "baseline" << document.baseline();
        return;
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_ARGB32);
    // A missing or unreadable file gives a null image, which survives the conversion; the message
    // then names the path.
    QVERIFY2(!expected.isNull(), qPrintable(reference));
    // Has to come before difference(), which reads the reference at the coordinates of the new
    // picture.
    QCOMPARE(document.size(), expected.size());
    // The numbers in the table are checked apart from the picture, so writing new references does
    // not by itself accept a changed width or baseline.
    QCOMPARE(document.size().width(), width);
    QCOMPARE(document.baseline(), baseline);
    const double differing = difference(picture, expected);
    // One pixel in a hundred may differ, which leaves room for small differences in anti-aliasing:
    // in a picture of 100 by 50 that is 50 pixels.
    QVERIFY2(differing <= 0.01, qPrintable(QStringLiteral("%1 % of the pixels differ").arg(differing * 100)));
}

// Letters and digits without descenders rest on the baseline; the margin is all round.
void TstMathMLDocument::tokensSitOnTheBaseline()
{
    MathMLDocument document;
    document.setBaseFontPointSize(PointSize);
    QVERIFY(document.setContent(math("<mi>x</mi><mo>+</mo><mn>1</mn>")));
    const QImage picture = render(document);
    const QRect ink = inkIn(picture);
    // bottom() is the last row with ink, while the baseline is the edge beneath it, hence the + 1:
    // with the baseline at 36 the last inked row is 35.
    QVERIFY2(qAbs(ink.bottom() + 1 - document.baseline()) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(ink.bottom()).arg(document.baseline())));
    // At least one row or column without ink is left on each side. On the right the last column is
    // width - 1, so ink may reach width - 2 at most.
    QVERIFY(ink.left() >= 1 && ink.top() >= 1);
    QVERIFY(ink.right() <= picture.width() - 2 && ink.bottom() <= picture.height() - 2);
    // The sum is as wide as its three glyphs and a medium space (4/18 em) each side of the +, less
    // the glyphs' side bearings.
    const MathMLStyle style = formulaStyle();
    const QFontMetricsF upright(style.font());
    // The x is measured in italics and the + and 1 upright, as the renderer sets them; one font
    // for all three would give the wrong sum.
    const double glyphs = QFontMetricsF(style.font(true)).horizontalAdvance(QStringLiteral("x")) +
                          upright.horizontalAdvance(QStringLiteral("+1"));
    const double spaces = 2 * 4.0 / 18 * style.em();
    // The lower limit lets the outer glyphs lose 0.2 em of side bearing, the upper one leaves 2
    // pixels for rounding.
    QVERIFY2(ink.width() >= glyphs + spaces - 0.2 * style.em() && ink.width() <= glyphs + spaces + 2,
             qPrintable(QStringLiteral("%1 for %2").arg(ink.width()).arg(glyphs + spaces)));
}

void TstMathMLDocument::theFractionBarLiesOnTheAxis()
{
    MathMLDocument document;
    document.setBaseFontPointSize(PointSize);
    QVERIFY(document.setContent(math("<mfrac><mn>1</mn><mn>2</mn></mfrac>")));
    const QImage picture = render(document);
    // A share of 0.6 picks out the bar, since a digit in script size has no stroke running that
    // far across the picture.
    const QList<int> bar = ruleRows(picture, 0.6);
    QVERIFY(!bar.isEmpty());
    const MathMLStyle style = formulaStyle();
    // The bar covers the rows from first to last inclusive, so its lower edge is last + 1: rows 30
    // and 31 give a middle of 31.
    const double middle = (bar.first() + bar.last() + 1) / 2.0;
    QVERIFY2(qAbs(document.baseline() - middle - style.axisHeight()) <= 1.5,
             qPrintable(QStringLiteral("bar at %1, baseline %2, axis %3")
                            .arg(middle)
                            .arg(document.baseline())
                            .arg(style.axisHeight())));
    // Numerator above, denominator below, both at the script size of an inline fraction.
    const QRect ink = inkIn(picture);
    // Everything outside the rows of the bar is gathered into two boxes, so the numerator and
    // denominator can be measured without knowing where the layout placed them.
    QRect above, below;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        if (bar.contains(y))
            continue;
        // The copied strip is one row high and counts its rows from 0, so only left and width are
        // taken from it and y is put back when the box is widened.
        const QRect row = inkIn(picture.copy(0, y, picture.width(), 1));
        if (row.isValid())
            (y < bar.first() ? above : below) |= QRect(row.left(), y, row.width(), 1);
    }
    QVERIFY(above.isValid() && below.isValid());
    const QFontMetricsF script(formulaStyle(1).font());
    const double digit = script.tightBoundingRect(QStringLiteral("1")).height();
    // The height of the numerator shows the type size: at full size the 1 would be clearly taller
    // than a level 1 digit.
    QVERIFY2(qAbs(above.height() - digit) <= 2, qPrintable(QString::number(above.height())));
    // Both values are rows with ink, so a difference of 2 means at least one clear row between
    // digit and bar.
    QVERIFY(bar.first() - above.bottom() >= 2);
    QVERIFY(below.top() - bar.last() >= 2);
}

// Splits each picture by columns into base and script and compares their rows; y grows downwards,
// so a smaller bottom means a higher script.
void TstMathMLDocument::scriptsRiseAndSink()
{
    const MathMLStyle style = formulaStyle();
    const int baseWidth = int(QFontMetricsF(style.font(true)).horizontalAdvance(QStringLiteral("x")));
    for (const QString &element : {QStringLiteral("msup"), QStringLiteral("msub")}) {
        MathMLDocument document;
        document.setBaseFontPointSize(PointSize);
        QVERIFY(document.setContent(math(QStringLiteral("<%1><mi>x</mi><mn>2</mn></%1>").arg(element))));
        const QImage picture = render(document);
        const int margin = inkIn(picture).left();
        // The base ends at margin + baseWidth - 4 and the script begins at margin + baseWidth + 2.
        // The five columns between belong to neither, so a slanted edge or a narrow gap does not
        // put ink of one into the box of the other.
        const QRect base = inkIn(picture, 0, margin + baseWidth - 4);
        const QRect script = inkIn(picture, margin + baseWidth + 2);
        QVERIFY(base.isValid() && script.isValid());
        QVERIFY(qAbs(base.bottom() + 1 - document.baseline()) <= 1);
        if (element == QLatin1String("msup")) {
            // A superscript has to end above the baseline by more than a quarter of the x-height.
            QVERIFY2(script.bottom() < document.baseline() - 0.25 * style.xHeight(),
                     qPrintable(QString::number(script.bottom())));
        } else {
            QVERIFY2(script.bottom() > document.baseline() + 2, qPrintable(QString::number(script.bottom())));
            // Being below the baseline is not enough, as a large glyph would reach there too; the
            // top must also lie lower than the top of the x.
            QVERIFY(script.top() > base.top());
        }
        QVERIFY(script.height() < 0.85 * (base.height() + style.xHeight()));
    }
}

void TstMathMLDocument::theRadicalCoversItsContent()
{
    // The same x is rendered without a root to learn how high it is. The two pictures differ in
    // height, so distances are measured from each one's own baseline.
    MathMLDocument plain;
    plain.setBaseFontPointSize(PointSize);
    QVERIFY(plain.setContent(math("<mi>x</mi>")));
    MathMLDocument root;
    root.setBaseFontPointSize(PointSize);
    QVERIFY(root.setContent(math("<msqrt><mi>x</mi></msqrt>")));
    const QImage picture = render(root);
    // The share is lower than for a fraction because the sign stands beside the bar and takes up
    // part of the width.
    const QList<int> bar = ruleRows(picture, 0.4);
    QVERIFY(!bar.isEmpty());
    const QRect content = inkIn(render(plain));
    // The overbar clears the top of the x, and the sign reaches below the baseline.
    QVERIFY(root.baseline() - bar.last() > plain.baseline() - content.top());
    // The row with the number of the baseline is the first one beneath it, so ink there already
    // reaches below.
    QVERIFY(inkIn(picture).bottom() >= root.baseline());
    // The sign itself must add more than 0.4 em to the width of the bare x.
    QVERIFY(root.size().width() > plain.size().width() + 0.4 * formulaStyle().em());
}

// Compares three formulas: brackets around a fraction, the same with stretching switched off, and
// brackets around a lone x. Only the first pair may grow.
void TstMathMLDocument::bracketsStretchToWhatTheyHold()
{
    MathMLDocument flat;
    flat.setBaseFontPointSize(PointSize);
    QVERIFY(flat.setContent(math("<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>")));
    MathMLDocument tall;
    tall.setBaseFontPointSize(PointSize);
    QVERIFY(tall.setContent(math("<mrow><mo>(</mo><mfrac><mi>x</mi><mn>2</mn></mfrac><mo>)</mo></mrow>")));
    MathMLDocument rigid;
    rigid.setBaseFontPointSize(PointSize);
    QVERIFY(rigid.setContent(math("<mrow><mo stretchy=\"false\">(</mo><mfrac><mi>x</mi><mn>2</mn></mfrac><mo "
                                  "stretchy=\"false\">)</mo></mrow>")));
    const QImage tallPicture = render(tall);
    const QImage rigidPicture = render(rigid);
    // The brackets are found by position: a picture 72 wide has a quarter of 18, so the bracket is
    // sought in columns 0 to 18 and the fraction in 19 to 52. A much wider bracket or a narrower
    // fraction would upset this division.
    const int quarter = tallPicture.width() / 4;
    const QRect fraction = inkIn(tallPicture, quarter + 1, tallPicture.width() - quarter - 2);
    // The opening bracket, in the first quarter, spans the fraction; a rigid one does not.
    const QRect bracket = inkIn(tallPicture, 0, quarter);
    const QRect rigidBracket = inkIn(rigidPicture, 0, rigidPicture.width() / 4);
    // Its tips taper to nothing, where the ink is faint.
    QVERIFY2(bracket.height() >= 0.9 * fraction.height(),
             qPrintable(QStringLiteral("%1 for %2").arg(bracket.height()).arg(fraction.height())));
    QVERIFY(rigidBracket.height() < bracket.height());
    // Also rules out brackets that are tall whatever they hold.
    const QImage flatPicture = render(flat);
    QVERIFY(inkIn(flatPicture, 0, flatPicture.width() / 4).height() < bracket.height());
}

void TstMathMLDocument::theBaseSizeSetsTheType()
{
    MathMLDocument small;
    small.setBaseFontPointSize(16);
    MathMLDocument large;
    large.setBaseFontPointSize(48);
    QVERIFY(small.setContent(math("<mn>8</mn>")));
    QVERIFY(large.setContent(math("<mn>8</mn>")));
    // 48 points against 16 should make the digit three times as high. The 10 % either way covers
    // the rounding of heights to whole pixels, which weighs most on the small one.
    const double ratio = double(inkIn(render(large)).height()) / inkIn(render(small)).height();
    QVERIFY2(ratio > 2.7 && ratio < 3.3, qPrintable(QString::number(ratio)));
}

void TstMathMLDocument::malformedFormulasAreRefused_data()
{
    QTest::addColumn<QString>("mathML");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    // Lines and columns count from 1; the column is the one just past where the fault was read:
    // the end of a wrong end tag's name, the end of the start tag of an element with the wrong
    // arguments.
    QTest::newRow("an end tag that does not match")
        << "<math>\n<mrow>\n  <mi>x</mo>\n</mrow></math>" << 3 << 13 << "Opening and ending tag mismatch.";
    // The text has 16 characters, so the end of the document is reported at column 17.
    QTest::newRow("an element left open") << "<math><mi>x</mi>" << 1 << 17 << "Premature end of document.";
    QTest::newRow("a superscript without its script")
        << "<math>\n<msup><mi>x</mi></msup></math>" << 2 << 7 << "The element msup takes 2 arguments, not 1";
    QTest::newRow("a fraction of three") << "<math><mfrac><mn>1</mn><mn>2</mn><mn>3</mn></mfrac></math>" << 1
                                         << 14 << "The element mfrac takes 2 arguments, not 3";
    // The text ends at column 15 and the < after it is the 16th character, so the position past it
    // is 17.
    QTest::newRow("text outside a token")
        << "<math><mrow>x+1</mrow></math>" << 1 << 17 << "Text \"x+1\" stands outside a token element";
    QTest::newRow("no math at the root")
        << "<html><body/></html>" << 1 << 7 << "The formula does not start with a math element";
    // XML itself knows only five named characters. Other names have to come from the reader's own
    // list, and one that is missing there is an error, not an empty place.
    QTest::newRow("an unknown named character")
        << "<math><mi>&bogus;</mi></math>" << 1 << 18 << "Entity 'bogus' not declared.";
    QTest::newRow("nothing at all") << "" << 1 << 1 << "Premature end of document.";
    // The first formula is complete, yet the whole string is refused; the second one is not
    // silently dropped.
    QTest::newRow("two formulas") << "<math/><math/>" << 1 << 15 << "Extra content at end of document.";
}

void TstMathMLDocument::malformedFormulasAreRefused()
{
    QFETCH(QString, mathML);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    MathMLDocument document;
    document.setBaseFontPointSize(PointSize);
    // A good formula is read first, so the checks at the end can tell a cleared document from one
    // that never held anything.
    QVERIFY(document.setContent(math("<mn>1</mn>")));
    QString error;
    // Positions count from 1, so -1 would show that setContent() had not reported any.
    int errorLine = -1;
    int errorColumn = -1;
    QVERIFY(!document.setContent(mathML, &error, &errorLine, &errorColumn));
    QCOMPARE(error, message);
    QCOMPARE(errorLine, line);
    QCOMPARE(errorColumn, column);
    // No picture: the formula read before is gone too.
    QVERIFY(document.isEmpty());
    QCOMPARE(document.size(), QSize(0, 0));
}

void TstMathMLDocument::hostileFormulasStayBounded_data()
{
    QTest::addColumn<QString>("mathML");
    QTest::addColumn<bool>("accepted");
    // The math element and the mi count as levels too.
    auto nested = [](int rows) {
        // With the math and the mi, the depth is rows + 2: MaxDepth - 2 rows reach exactly
        // MaxDepth, and one row more is refused. The two rows of the table therefore mark the
        // limit from both sides and follow it when it changes.
        return math(QStringLiteral("<mrow>").repeated(rows) + QStringLiteral("<mi>x</mi>") +
                    QStringLiteral("</mrow>").repeated(rows));
    };
    QTest::newRow("nested one element too deep") << nested(MathMLReader::MaxDepth - 1) << false;
    QTest::newRow("nested as deep as allowed") << nested(MathMLReader::MaxDepth - 2) << true;
    QString many;
    // The spaces alone use up MaxElements; the math element around them is the one too many.
    for (int i = 0; i < MathMLReader::MaxElements; ++i)
        many += QStringLiteral("<mspace/>");
    QTest::newRow("one element too many") << math(many) << false;
    // The letters alone are MaxTextLength long, so the tags around them take the whole string past
    // it.
    QTest::newRow("a text over a megabyte")
        << math(QStringLiteral("<mtext>%1</mtext>")
                    .arg(QString(MathMLReader::MaxTextLength, QLatin1Char('a'))))
        << false;
    // A single absurd length is cut down to a bound and the formula still accepted.
    QTest::newRow("a space a million em wide, bounded") << math("<mspace width=\"1000000em\"/>") << true;
    // Five spaces of 100 em come to 500 em, about 21,333 pixels at this size. Bounding each length
    // is thus not enough; the finished size has to be checked as well, and here it leads to a
    // refusal.
    QTest::newRow("spaces wider than any picture")
        << math(QString("<mspace width=\"100em\"/>").repeated(5)) << false;
    QTest::newRow("a fraction bar a kilometre thick, bounded")
        << math("<mfrac linethickness=\"1000000cm\"><mn>1</mn><mn>2</mn></mfrac>") << true;
    // Each script level makes the type smaller, so without a lower limit nothing would be left to
    // paint at this one.
    QTest::newRow("script level past any size")
        << math("<mstyle scriptlevel=\"100000\"><mi>x</mi></mstyle>") << true;
    // Each entity repeats the one before ten times: a is 10 characters, b 100, and so on to f with
    // a million. The ten f in the text would make ten million characters out of a few hundred, so
    // checking the length of the input alone would not catch it.
    QTest::newRow("entities that expand into each other")
        << QStringLiteral(
               "<!DOCTYPE math [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
               "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
               "<math><mtext>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</mtext></math>")
        << false;
}

void TstMathMLDocument::hostileFormulasStayBounded()
{
    QFETCH(QString, mathML);
    QFETCH(bool, accepted);
    MathMLDocument document;
    document.setBaseFontPointSize(PointSize);
    QString error;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(document.setContent(mathML, &error), accepted);
    // An error text belongs to a refusal and only to that: an accepted formula must leave it
    // empty.
    QCOMPARE(error.isEmpty(), accepted);
    // Holds for refused formulas too, whose size is 0 by 0.
    QVERIFY(document.size().width() <= MathMLDocument::MaxExtent);
    QVERIFY(document.size().height() <= MathMLDocument::MaxExtent);
    // An image without width or height is null, so this also shows that an accepted formula has a
    // picture of at least one pixel.
    if (accepted)
        QVERIFY(!render(document).isNull());
}

// The names and the numbers stand for the same characters, U+03C0, U+2062 and U+2264, so the two
// pictures must agree in every pixel; no reference file is needed.
void TstMathMLDocument::namedCharactersAreRead()
{
    MathMLDocument named;
    named.setBaseFontPointSize(PointSize);
    QVERIFY(
        named.setContent(math("<mi>&pi;</mi><mo>&InvisibleTimes;</mo><mi>r</mi><mo>&le;</mo><mn>1</mn>")));
    MathMLDocument numbered;
    numbered.setBaseFontPointSize(PointSize);
    QVERIFY(
        numbered.setContent(math("<mi>&#x3C0;</mi><mo>&#x2062;</mo><mi>r</mi><mo>&#x2264;</mo><mn>1</mn>")));
    QCOMPARE(render(named), render(numbered));
}

// The generated main() creates the application object, which has to exist before fonts can be
// used.
QTEST_MAIN(TstMathMLDocument)
#include "tst_mathmldocument.moc"
