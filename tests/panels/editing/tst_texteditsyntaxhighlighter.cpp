// Colours of source-like text in a text object flagged for it: keywords, mark-up words, Q class
// names, comments, strings and function names; and the bar giving the highlighter only such texts.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/btext.h"
#include "panels/editing/texteditsyntaxhighlighter.h"
#include "panels/editing/texteditui.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// What the highlighter gave a character: its colour, and whether it is bold and italic.
struct Look
{
    // Stays invalid, as a default QColor is, when nothing coloured the character, which is what
    // sets plain text apart from black text.
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool operator==(const Look &other) const
    {
        return colour == other.colour && bold == other.bold && italic == other.italic;
    }
};

const Look plain{QColor(), false, false};
const Look keyword{QColor(Qt::darkBlue), true, false};
const Look markup{QColor(Qt::darkMagenta), true, false};
// The same value as markup, so a row expecting one would also accept the other; the two names only
// tell the reader which kind of word the row is about.
const Look className{QColor(Qt::darkMagenta), true, false};
const Look comment{QColor(Qt::red), false, false};
const Look quotation{QColor(Qt::darkGreen), false, false};
const Look function{QColor(Qt::blue), false, true};

// Reads the formats from the block's layout, because a QSyntaxHighlighter puts its colours there
// and leaves the character formats of the document alone. The position counts from the start of
// the block, not of the document.
Look lookAt(const QTextDocument &document, int blockNumber, int position)
{
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    Look look;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // A range is half open: start 2 with length 3 covers positions 2, 3 and 4. The loop does
        // not stop at a hit, so of two ranges covering the position the later one decides.
        if (position < range.start || position >= range.start + range.length)
            continue;
        // foreground() returns a black brush when no colour was set, so the property is asked for
        // first to keep "no colour" as an invalid QColor.
        look.colour = range.format.hasProperty(QTextFormat::ForegroundBrush)
                          ? range.format.foreground().color()
                          : QColor();
        look.bold = range.format.fontWeight() == QFont::Bold;
        look.italic = range.format.fontItalic();
    }
    return look;
}

// Puts a look into words for the failure message: keyword becomes "#000080 bold" and plain becomes
// "none".
QString describe(const Look &look)
{
    return QStringLiteral("%1%2%3")
        .arg(look.colour.isValid() ? look.colour.name() : QStringLiteral("none"))
        .arg(look.bold ? QStringLiteral(" bold") : QString())
        .arg(look.italic ? QStringLiteral(" italic") : QString());
}

} // namespace

// Lets Look be stored in a QVariant, which the test table needs for its Look column and QFETCH
// needs to read it back.
Q_DECLARE_METATYPE(Look)

class TstTextEditSyntaxHighlighter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colours_data();
    void colours();
    void unclosedBlockCommentRunsToItsEnd();
    void onlyFlaggedTextsAreHighlighted_data();
    void onlyFlaggedTextsAreHighlighted();
};

void TstTextEditSyntaxHighlighter::initTestCase()
{
    initProgramSettings();
}

void TstTextEditSyntaxHighlighter::colours_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<Look>("look");
    QTest::newRow("int is a keyword") << "int x;" << 1 << keyword;
    QTest::newRow("the name after it is plain") << "int x;" << 4 << plain;
    // Position 2 is the i of print, where the letters int begin; they count as a keyword only when
    // they stand as a word of their own.
    QTest::newRow("int inside print is no keyword") << "print" << 2 << plain;
    QTest::newRow("table is a mark-up word") << "<table width=3>" << 2 << markup;
    QTest::newRow("width is a mark-up word") << "<table width=3>" << 8 << markup;
    QTest::newRow("a Q class name") << "QString s;" << 3 << className;
    QTest::newRow("the two letters Qt") << "Qt::red" << 1 << className;
    QTest::newRow("a function name") << "foo(1); // call" << 1 << function;
    QTest::newRow("the argument is plain") << "foo(1); // call" << 4 << plain;
    QTest::newRow("a line comment from its slashes") << "foo(1); // call" << 8 << comment;
    // The line has 15 characters, so 14 is its last one and the comment has to cover it too.
    QTest::newRow("to the end of the line") << "foo(1); // call" << 14 << comment;
    QTest::newRow("a keyword inside a comment is red") << "x; // int" << 7 << comment;
    // The quotes stand at 2, 6, 10 and 14. The run goes from the first to the last of them, so the
    // b at 8 is coloured although it lies between the two strings.
    QTest::newRow("two strings are one run from the first quote") << R"(a "one" b "two" c)" << 2 << quotation;
    QTest::newRow("the text between them included") << R"(a "one" b "two" c)" << 8 << quotation;
    QTest::newRow("up to the last quote") << R"(a "one" b "two" c)" << 14 << quotation;
    QTest::newRow("not after it") << R"(a "one" b "two" c)" << 16 << plain;
    QTest::newRow("a closed block comment") << "a /* b */ c" << 5 << comment;
    QTest::newRow("ends with its star and slash") << "a /* b */ c" << 8 << comment;
    QTest::newRow("the text after it is plain") << "a /* b */ c" << 10 << plain;
    // The one star serves both the opening and the closing mark, so the comment covers 0 to 2 and
    // the x at 4 is plain. A C++ compiler would read the same three characters as a comment still
    // open.
    QTest::newRow("slash star slash is a whole comment") << "/*/ x" << 2 << comment;
    QTest::newRow("and ends there") << "/*/ x" << 4 << plain;
}

void TstTextEditSyntaxHighlighter::colours()
{
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(Look, look);
    QTextDocument document;
    document.setPlainText(line);
    // Declared after the document, so it is destroyed first, while the document still exists.
    TextEditSyntaxHighlighter highlighter(&document);
    // A highlighter given a document colours it once the event loop runs; here at once.
    highlighter.rehighlight();
    const Look found = lookAt(document, 0, position);
    QVERIFY2(found == look, qPrintable(describe(found) + QStringLiteral(" instead of ") + describe(look)));
}

void TstTextEditSyntaxHighlighter::unclosedBlockCommentRunsToItsEnd()
{
    QTextDocument document;
    // Each newline starts a new block, giving blocks 0 to 3. The comment opens at position 2 of
    // block 0 and closes at position 5 of block 2.
    document.setPlainText(QStringLiteral("x /* open\nint still\nend */ int x\nint after"));
    TextEditSyntaxHighlighter highlighter(&document);
    highlighter.rehighlight();
    QCOMPARE(lookAt(document, 0, 0), plain);
    QCOMPARE(lookAt(document, 0, 6), comment);
    QCOMPARE(lookAt(document, 1, 0), comment); // a keyword inside the comment
    QCOMPARE(lookAt(document, 2, 5), comment); // the closing star and slash
    QCOMPARE(lookAt(document, 2, 8), keyword);
    QCOMPARE(lookAt(document, 3, 1), keyword);
    // The user state carries the open comment from one block to the next: 1 for a block that ends
    // inside it, 0 for one that ends outside. Without it block 1 would be coloured as code.
    QCOMPARE(document.findBlockByNumber(1).userState(), 1);
    QCOMPARE(document.findBlockByNumber(3).userState(), 0);
}

void TstTextEditSyntaxHighlighter::onlyFlaggedTextsAreHighlighted_data()
{
    QTest::addColumn<bool>("flagged");
    QTest::newRow("a text flagged for it") << true;
    QTest::newRow("an ordinary text") << false;
}

void TstTextEditSyntaxHighlighter::onlyFlaggedTextsAreHighlighted()
{
    QFETCH(bool, flagged);
    Board board(QSize(800, 600), true);
    BText *text = EditingFixture::addText(&board, QStringLiteral("<p>int x;</p>"));
    QVERIFY(!text->hasSyntaxHighlighting());
    // Set before the edit starts, since the bar is checked for its choice of document right after
    // editObject().
    text->setSyntaxHighlighting(flagged);
    Selection *frame = board.controller->selection();
    frame->addObject(text);
    board.controller->editObject();
    QVERIFY(frame->isTextEditMode());
    auto *bar = dynamic_cast<TextEditUi *>(frame->textEditUi());
    QVERIFY(bar);
    // Compares two truth values, so the row with an ordinary text fails if the highlighter was
    // given its document after all.
    QCOMPARE(bar->highlighter()->document() == text->document(), flagged);
    // The colours come only once the event loop runs, so the check is repeated until they appear
    // or the time runs out. Position 1 is the n of int.
    if (flagged)
        QTRY_VERIFY(lookAt(*text->document(), 0, 1) == keyword);
    else
        QVERIFY(!(lookAt(*text->document(), 0, 1) == keyword));

    // The bar outlives the edit, so its highlighter has to let go of the document when the
    // selection is emptied.
    frame->removeSelectedItems();
    QVERIFY(!bar->highlighter()->document());
}

QTEST_MAIN(TstTextEditSyntaxHighlighter)
#include "tst_texteditsyntaxhighlighter.moc"
