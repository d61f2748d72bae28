// The text bar on a text edited on the board: character, paragraph and list formats, the
// clipboard, the HTML source, the controls that follow the cursor, and what reaches undo.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "panels/editing/texteditui.h"
#include "widgets/customcombobox.h"
#include "widgets/customwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

// Every test runs on a board of its own, made in init() and deleted in cleanup(), while the
// settings, the clipboard and the current tool are shared by the whole program. A test that
// changes one of the shared things for itself must put it back or rely on init(). Most tests start
// with editText(), which opens the edit and fills the bar that click() then presses.
class TstTextEditUi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editingStartsAndEndsOnTheBoard();
    void doubleTapOnATextEditsIt();
    void textToolTapOpensANewTextForTyping();
    void typingIntoAnEmptyTextUsesTheTextColour();
    void fontBoxNamesTheFamilyTheTextIsDrawnIn_data();
    void fontBoxNamesTheFamilyTheTextIsDrawnIn();
    void boldWithoutSelectionTakesTheWordUnderTheCursor();
    void fontSizes_data();
    void fontSizes();
    void lists_data();
    void lists();
    void listOnMixedSelection_data();
    void listOnMixedSelection();
    void uncheckingTheAlignmentLeavesNoAlignment();
    void paragraphButtonsShowTheTextUnderTheCursor_data();
    void paragraphButtonsShowTheTextUnderTheCursor();
    void richTextCopiedFromTheBarPastesWithItsFormat();
    void plainTextPastesAsPlainText();
    void cutAndCopyWithoutSelectionLeaveTheClipboard();
    void htmlSourceAndBack();
    void htmlSourceEndsWithTheEdit();
    void growingTextReportsEachHeightChange();
    void arrowKeysShowTheFormatAtTheCursor();
    void eachFormatIsOneUndoStep();
    void typedEditIsRecordedOnceWhenTheEditEnds();
    void unchangedEditRecordsNothing();

private:
    // Returns the text under edit and sets the bar as a side effect, so it has to come before any
    // click().
    BText *editText(const QString &html);
    void click(const char *button);

    // Owned by the test: created in init(), deleted and set to null in cleanup().
    Board *board = nullptr;
    // Borrowed from the selection frame and never deleted here. It is null until a test sets it,
    // and cleanup() clears it because it must not be used once the board is gone.
    TextEditUi *bar = nullptr;
};

void TstTextEditUi::initTestCase()
{
    initProgramSettings();
    Settings *settings = Settings::instance();
    // These values hold for the whole run. The colour is an unusual one on purpose of the check in
    // typingIntoAnEmptyTextUsesTheTextColour(), where black would not tell the setting from Qt's
    // default.
    settings->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    settings->setTextColor(QColor(10, 20, 200));
}

void TstTextEditUi::init()
{
    board = new Board(QSize(900, 700), true);
    // The clipboard belongs to the application and not to the board, so what one test copied would
    // otherwise still be there for the next.
    QApplication::clipboard()->clear();
}

void TstTextEditUi::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so an edit may still be open here. Emptying
    // the selection ends it while the board and its controller still exist.
    board->controller->selection()->removeSelectedItems();
    delete board;
    board = nullptr;
    bar = nullptr;
}

// A text on the page, selected and edited in place through the controller, as the edit command does.
BText *TstTextEditUi::editText(const QString &html)
{
    BText *text = EditingFixture::addText(board, html);
    Selection *frame = board->controller->selection();
    frame->addObject(text);
    board->controller->editObject();
    // The cast gives null if the frame offers some other kind of bar, or none.
    bar = dynamic_cast<TextEditUi *>(frame->textEditUi());
    return text;
}

void TstTextEditUi::click(const char *button)
{
    EditingFixture::clickButton(bar, button);
}

void TstTextEditUi::editingStartsAndEndsOnTheBoard()
{
    BText *text = editText(QStringLiteral("<p>Hello world</p>"));
    QVERIFY(bar);
    Selection *frame = board->controller->selection();
    QVERIFY(frame->isTextEditMode());
    QCOMPARE(bar->textItem(), text);
    QVERIFY(bar->isVisible());
    // Only the one flag is tested, as an editable text may carry others; after the edit the flags
    // are compared as a whole, since none may remain.
    QVERIFY(text->textInteractionFlags() & Qt::TextEditable);

    frame->removeSelectedItems();
    QVERIFY(!frame->isTextEditMode());
    QVERIFY(!bar->isVisible());
    QVERIFY(!bar->textItem());
    // Once deselected, the text must hang on no other item and still be visible, so that it
    // neither moves with the frame nor vanishes with the bar.
    QVERIFY(!text->parentItem());
    QVERIFY(text->isVisible());
    QCOMPARE(text->textInteractionFlags(), Qt::NoTextInteraction);
}

void TstTextEditUi::doubleTapOnATextEditsIt()
{
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>tap me twice</p>"));
    // The text knows its place in scene coordinates, while the mouse events go to the viewport, so
    // the centre is converted once and used for both presses.
    const QPoint at = board->toView(text->sceneBoundingRect().center());
    board->tap(at);
    Selection *frame = board->controller->selection();
    QCOMPARE(frame->selectedObjects(), BObjectList{text});
    // The single tap before only selects the text; the double click on the same point has to turn
    // that selection into an edit.
    QTest::mouseDClick(board->view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(frame->isTextEditMode());
    QVERIFY(frame->textEditUi()->widget()->isVisible());
}

void TstTextEditUi::textToolTapOpensANewTextForTyping()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_TEXT);
    const int before = board->page()->objects().size();
    board->tap(QPoint(200, 150));
    // The tool is shared by all tests, so it is set back before the first check. A failing check
    // returns from the function at once and would leave the text tool on for the tests after it.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
    QCOMPARE(board->page()->objects().size(), before + 1);
    auto *text = dynamic_cast<BText *>(board->page()->objects().last());
    QVERIFY(text);
    Selection *frame = board->controller->selection();
    QVERIFY(frame->isTextEditMode());
    QCOMPARE(frame->selectedObjects(), BObjectList{text});
    bar = dynamic_cast<TextEditUi *>(frame->textEditUi());
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->textItem(), text);
    QVERIFY(text->textInteractionFlags() & Qt::TextEditable);
    // The keys go to the viewport and not to the text itself, so they arrive only if the new text
    // is the one that takes the keyboard input, without a further click.
    QTest::keyClicks(board->view->viewport(), QStringLiteral("Hi"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Hi"));
}

void TstTextEditUi::fontBoxNamesTheFamilyTheTextIsDrawnIn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an installed family") << "DejaVu Serif"
                                         << "DejaVu Serif";
    // Which family stands in depends on the fonts of the machine, so the expected name is asked
    // from QFontInfo when the table is built.
    QTest::newRow("a family the system lacks shows its stand-in")
        << "No Such Family" << QFontInfo(QFont(QStringLiteral("No Such Family"))).family();
}

void TstTextEditUi::fontBoxNamesTheFamilyTheTextIsDrawnIn()
{
    QFETCH(QString, family);
    QFETCH(QString, shown);
    Settings *settings = Settings::instance();
    const QFont saved = settings->defaultFont();
    settings->setDefaultFont(QFont(family, 20));
    // An empty text has no characters with a font of their own, so the box has to show the default
    // font, which is why that is changed before the edit starts and set back right after it.
    editText(QString());
    settings->setDefaultFont(saved);
    auto *box = bar->findChild<CustomComboBox *>(QStringLiteral("fcbFont"));
    QVERIFY(box);
    // Guards the comparison below: with an empty expected name, an empty label would pass.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(box->label()->text(), shown);
}

void TstTextEditUi::typingIntoAnEmptyTextUsesTheTextColour()
{
    BText *text = editText(QString());
    // What typing does: the item inserts at its cursor, with the cursor's format.
    QTextCursor cursor = text->textCursor();
    cursor.insertText(QStringLiteral("abc"));
    QTextCursor at(text->document());
    // charFormat() describes the character before the cursor, so position 2 asks about the b of
    // abc.
    at.setPosition(2);
    QCOMPARE(at.charFormat().foreground().color(), QColor(10, 20, 200));
}

void TstTextEditUi::boldWithoutSelectionTakesTheWordUnderTheCursor()
{
    BText *text = editText(QStringLiteral("<p>one two three</p>"));
    QTextCursor cursor = text->textCursor();
    // The word two takes up 4 to 6, so position 5 lies between its t and its w.
    cursor.setPosition(5); // inside "two"
    text->setTextCursor(cursor);

    click("bBold");

    // The bar may need to select the word to format it, but the user's cursor must be where it
    // was, with nothing selected.
    QCOMPARE(text->textCursor().position(), 5);
    QVERIFY(!text->textCursor().hasSelection());
    const auto weightAt = [text](int position) {
        QTextCursor at(text->document());
        at.setPosition(position);
        return at.charFormat().fontWeight();
    };
    // The format read is that of the character before the position: 2 is the n of one, 6 the w of
    // two and 10 the h of three.
    QCOMPARE(weightAt(2), int(QFont::Normal));  // one
    QCOMPARE(weightAt(6), int(QFont::Bold));    // two
    QCOMPARE(weightAt(10), int(QFont::Normal)); // three
}

void TstTextEditUi::fontSizes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    QTest::newRow("a size of 12 sets 12 points") << "12" << 12.0;
    // The 20 expected here is the size written in the HTML of the test text, so it stands for
    // "unchanged".
    QTest::newRow("a size of 0 changes nothing") << "0" << 20.0;
    QTest::newRow("a size that is not a number changes nothing") << "abc" << 20.0;
}

void TstTextEditUi::fontSizes()
{
    QFETCH(QString, typed);
    QFETCH(double, expected);
    BText *text = editText(QStringLiteral("<p><span style=\"font-size:20pt;\">word</span></p>"));
    QTextCursor cursor = text->textCursor();
    cursor.select(QTextCursor::Document);
    text->setTextCursor(cursor);

    // Calls the bar's slot by its name, as the typed string would reach it. invokeMethod() returns
    // false when no such method can be called, so a renamed slot fails here and not at the size
    // below.
    QVERIFY(QMetaObject::invokeMethod(bar, "setFontSize", Q_ARG(QString, typed)));

    QTextCursor at(text->document());
    at.setPosition(2);
    QCOMPARE(at.charFormat().fontPointSize(), expected);
}

void TstTextEditUi::lists_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("button");
    // Zero is free to mean "no list" because the list styles of Qt used here are negative numbers.
    QTest::addColumn<int>("style"); // 0: no list
    const QString bulleted = QStringLiteral("<ul><li>item</li></ul>");
    const QString numbered = QStringLiteral("<ol><li>item</li></ol>");
    QTest::newRow("numbering in a bulleted paragraph makes the list numbered")
        << bulleted << "bNumbering" << int(QTextListFormat::ListDecimal);
    QTest::newRow("numbering in a numbered paragraph removes the list") << numbered << "bNumbering" << 0;
    QTest::newRow("bullets in a numbered paragraph make the list bulleted")
        << numbered << "bBullet" << int(QTextListFormat::ListDisc);
    QTest::newRow("bullets on a plain paragraph start a bulleted list")
        << "<p>item</p>"
        << "bBullet" << int(QTextListFormat::ListDisc);
}

void TstTextEditUi::lists()
{
    QFETCH(QString, html);
    QFETCH(QString, button);
    QFETCH(int, style);
    BText *text = editText(html);
    QTextCursor cursor = text->textCursor();
    // A bare cursor inside the first paragraph, with no selection: the button has to act on the
    // paragraph around it.
    cursor.setPosition(1);
    text->setTextCursor(cursor);
    click("bMore");
    click(button.toLatin1().constData());

    const QTextBlock block = text->document()->begin();
    // A missing list is turned into 0 before comparing, so the test fails with two readable
    // numbers and does not follow a null pointer.
    if (style == 0)
        QVERIFY(!block.textList());
    else
        QCOMPARE(int(block.textList() ? block.textList()->format().style() : 0), style);
}

void TstTextEditUi::listOnMixedSelection_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("fromBlock");
    QTest::addColumn<int>("toBlock");
    // Per block after the press: -1 no list, otherwise the index of its list among the lists seen.
    QTest::addColumn<QList<int>>("lists");
    QTest::newRow("a plain paragraph and a list item form one new list")
        << "<p>plain</p><ul><li>item</li></ul>" << 0 << 1 << QList<int>{0, 0};
    // The two items keep their separate lists, hence the indexes 0 and 1; had the press merged
    // them, both would be 0.
    QTest::newRow("items of two different lists stay as they are")
        << "<ul><li>a</li></ul><ol><li>b</li></ol>" << 0 << 1 << QList<int>{0, 1};
    QTest::newRow("two lists with a plain paragraph between them form one new list")
        << "<ul><li>a</li></ul><p>gap</p><ol><li>b</li></ol>" << 0 << 2 << QList<int>{0, 0, 0};
    // Only c and the paragraph, blocks 2 and 3, are selected. They end up together in the new
    // list, index 0, while a and b, outside the selection, lose their list and give -1.
    QTest::newRow("one item of three and a paragraph: the old list is dissolved")
        << "<ul><li>a</li><li>b</li><li>c</li></ul><p>plain</p>" << 2 << 3 << QList<int>{-1, -1, 0, 0};
}

void TstTextEditUi::listOnMixedSelection()
{
    QFETCH(QString, html);
    QFETCH(int, fromBlock);
    QFETCH(int, toBlock);
    QFETCH(QList<int>, lists);
    BText *text = editText(html);
    QTextDocument *document = text->document();
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(fromBlock).position());
    // One past the start of the last block, so that the selection really takes in a character of
    // it. For the first row the blocks start at 0 and 6, and the selection runs from 0 to 7.
    cursor.setPosition(document->findBlockByNumber(toBlock).position() + 1, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    click("bMore");
    click("bBullet");

    // Lists are numbered in the order they are met and told apart by their pointers, so the result
    // shows which paragraphs belong together and says nothing of the list's style.
    QList<QTextList *> seen;
    QList<int> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        if (list && !seen.contains(list))
            seen.append(list);
        found.append(list ? seen.indexOf(list) : -1);
    }
    QCOMPARE(found, lists);
}

void TstTextEditUi::uncheckingTheAlignmentLeavesNoAlignment()
{
    BText *text = editText(QStringLiteral("<p>centred</p>"));
    click("bMore");
    click("bAdjustCenter");
    QCOMPARE(text->document()->begin().blockFormat().alignment(), Qt::AlignHCenter);
    click("bAdjustRight");
    QCOMPARE(text->document()->begin().blockFormat().alignment(), Qt::AlignRight);
    // The alignments exclude each other, so pressing right must also release the centre button.
    QVERIFY(!bar->findChild<CustomWidget *>(QStringLiteral("bAdjustCenter"))->isChecked());

    click("bAdjustRight");
    // alignment() answers left both for a paragraph set to left and for one with nothing set, so
    // only the property itself shows that the setting is gone.
    QVERIFY(!text->document()->begin().blockFormat().hasProperty(QTextFormat::BlockAlignment));
}

void TstTextEditUi::paragraphButtonsShowTheTextUnderTheCursor_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("checked"); // the one paragraph button shown pressed, if any
    QTest::newRow("a centred paragraph") << "<p align=\"center\">x</p>"
                                         << "bAdjustCenter";
    QTest::newRow("a right-aligned paragraph") << "<p align=\"right\">x</p>"
                                               << "bAdjustRight";
    QTest::newRow("a justified paragraph") << "<p align=\"justify\">x</p>"
                                           << "bAdjustJustify";
    QTest::newRow("a bulleted item") << "<ul><li>x</li></ul>"
                                     << "bBullet";
    QTest::newRow("a numbered item") << "<ol><li>x</li></ol>"
                                     << "bNumbering";
    // An empty name matches none of the buttons, so all six must be up, the left one included: a
    // paragraph without an alignment does not count as set to left.
    QTest::newRow("a plain paragraph") << "<p>x</p>"
                                       << "";
}

// The previous text was centred and bulleted; the buttons show the new text, and pressing centre
// on a text that is not centred centres it.
void TstTextEditUi::paragraphButtonsShowTheTextUnderTheCursor()
{
    QFETCH(QString, html);
    QFETCH(QString, checked);
    editText(QStringLiteral("<ul><li align=\"center\">before</li></ul>"));
    // Ends the first edit, so that the second one has to bring the buttons up to date.
    board->controller->selection()->removeSelectedItems();
    BText *text = editText(html);
    for (const char *name :
         {"bAdjustLeft", "bAdjustCenter", "bAdjustRight", "bAdjustJustify", "bBullet", "bNumbering"}) {
        auto *button = bar->findChild<CustomWidget *>(QLatin1String(name));
        QVERIFY2(button->isChecked() == (checked == QLatin1String(name)), name);
    }
    // A press on the button already down takes the alignment away, as the test of unchecking
    // shows, so the last check does not apply to the centred row.
    if (checked == QLatin1String("bAdjustCenter"))
        return;
    click("bAdjustCenter");
    QCOMPARE(text->document()->begin().blockFormat().alignment(), Qt::AlignHCenter);
}

void TstTextEditUi::richTextCopiedFromTheBarPastesWithItsFormat()
{
    BText *text = editText(QStringLiteral("<p><b>bold</b> plain</p>"));
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    click("bMore");
    click("bCopy");
    // textCursor() hands out a copy, so each move counts only once it is set back on the text.
    // Moving without keeping the anchor also drops the selection, so the paste adds to the text
    // and does not replace the copied word.
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    click("bPaste");

    QCOMPARE(text->toPlainText(), QStringLiteral("bold plainbold"));
    QTextCursor at(text->document());
    // The original text is 10 characters long, so the pasted word takes up 10 to 13, and position
    // 12 reads the format of its o.
    at.setPosition(12);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
}

void TstTextEditUi::plainTextPastesAsPlainText()
{
    BText *text = editText(QStringLiteral("<p><b>bold</b></p>"));
    // The clipboard holds plain text only, with no HTML beside it, so the tags must come out
    // letter for letter and the leading space must be kept.
    QApplication::clipboard()->setText(QStringLiteral(" <i>not markup</i>"));
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    click("bMore");
    click("bPaste");
    QCOMPARE(text->toPlainText(), QStringLiteral("bold <i>not markup</i>"));
}

void TstTextEditUi::cutAndCopyWithoutSelectionLeaveTheClipboard()
{
    BText *text = editText(QStringLiteral("<p>keep me</p>"));
    // A known text on the clipboard shows the difference between a button that does nothing and
    // one that overwrites the clipboard with an empty selection.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    click("bMore");
    click("bCopy");
    click("bCut");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(text->toPlainText(), QStringLiteral("keep me"));
}

void TstTextEditUi::htmlSourceAndBack()
{
    BText *text = editText(QStringLiteral("<p><b>bold</b> text</p>"));
    // Taken before the switch, so that the comparison at the end covers the formatting as well as
    // the words.
    const QString formatted = text->toHtml();
    click("bMore");
    click("bHtml");
    QVERIFY(bar->isHtmlSourceShown());
    // While the source is shown, the text object itself holds the HTML as its plain text; Qt's
    // toHtml() begins with the doctype.
    QVERIFY(text->toPlainText().contains(QStringLiteral("<!DOCTYPE")));
    click("bHtml");
    QVERIFY(!bar->isHtmlSourceShown());
    QCOMPARE(text->toHtml(), formatted);
}

// Mended: the kept HTML of one text never lands in the next text edited with the bar.
void TstTextEditUi::htmlSourceEndsWithTheEdit()
{
    BText *first = editText(QStringLiteral("<p><b>first</b></p>"));
    click("bMore");
    click("bHtml");
    QVERIFY(bar->isHtmlSourceShown());
    // The edit ends with the source still on show. The text has to get its formatted content back,
    // or the page would keep the raw HTML as its words.
    board->controller->selection()->removeSelectedItems();
    QVERIFY(!bar->isHtmlSourceShown());
    QCOMPARE(first->toPlainText(), QStringLiteral("first"));

    BText *second = editText(QStringLiteral("<p>second</p>"));
    click("bHtml");
    QVERIFY(bar->isHtmlSourceShown());
    // Going back must bring the HTML kept for this text. Had the first text's HTML stayed behind
    // in the bar, "first" would turn up here.
    click("bHtml");
    QCOMPARE(second->toPlainText(), QStringLiteral("second"));
    QCOMPARE(first->toPlainText(), QStringLiteral("first"));
}

void TstTextEditUi::growingTextReportsEachHeightChange()
{
    BText *text = editText(QStringLiteral("<p>line</p>"));
    QSignalSpy grown(bar, SIGNAL(geometryChanged()));
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    // Typing makes the line wider but not higher, so no signal is due; each new block adds a line
    // and is due exactly one. The expected counts are therefore 0, 1, 1 and 2.
    cursor.insertText(QStringLiteral("x"));
    QCOMPARE(grown.count(), 0);
    cursor.insertBlock();
    QCOMPARE(grown.count(), 1);
    cursor.insertText(QStringLiteral("more"));
    QCOMPARE(grown.count(), 1);
    cursor.insertBlock();
    QCOMPARE(grown.count(), 2);
}

void TstTextEditUi::arrowKeysShowTheFormatAtTheCursor()
{
    // The text is just bA: the b has no format of its own, the A has all that is checked below.
    // The bar starts out on the plain b, so controls that do not follow the cursor fail.
    BText *text = editText(QStringLiteral("<p>b<span style=\"font-family:'DejaVu Serif'; font-size:24pt;\">"
                                          "<b><i><u>A</u></i></b></span></p>"));
    const auto checked = [this](const char *name) {
        return bar->findChild<CustomWidget *>(QLatin1String(name))->isChecked();
    };
    QVERIFY(!checked("bBold"));
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(2);
    text->setTextCursor(cursor);

    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The key event is sent straight to the text object, so the test needs neither the focus nor
    // the view.
    QApplication::sendEvent(text, &left);

    QVERIFY(checked("bBold"));
    QVERIFY(checked("bItalic"));
    QVERIFY(checked("bUnderline"));
    QCOMPARE(bar->findChild<CustomComboBox *>(QStringLiteral("cbFontSize"))->currentText(),
             QStringLiteral("24"));
    QCOMPARE(bar->findChild<CustomComboBox *>(QStringLiteral("fcbFont"))->currentText(),
             QStringLiteral("DejaVu Serif"));
}

void TstTextEditUi::eachFormatIsOneUndoStep()
{
    BText *text = editText(QStringLiteral("<p>word</p>"));
    QTextCursor cursor = text->textCursor();
    cursor.select(QTextCursor::Document);
    text->setTextCursor(cursor);
    // Counted after the edit has been opened, so only what the buttons record is measured.
    const int before = board->commandCount();

    click("bBold");
    QCOMPARE(board->commandCount(), before + 1);
    click("bItalic");
    QCOMPARE(board->commandCount(), before + 2);

    // Both formats are already recorded, so ending the edit must not add a third step for the same
    // change.
    board->controller->selection()->removeSelectedItems();
    QCOMPARE(board->commandCount(), before + 2);
    QVERIFY(board->document->undo());
    // Looks the text up on the page by its id, so that the checks read what the page holds after
    // the undo. One step back removes the italic and leaves the bold.
    BText *undone = dynamic_cast<BText *>(board->page()->findObject(text->objectId()));
    QVERIFY(undone);
    QTextCursor at(undone->document());
    at.setPosition(2);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(!at.charFormat().fontItalic());
}

void TstTextEditUi::typedEditIsRecordedOnceWhenTheEditEnds()
{
    BText *text = editText(QStringLiteral("<p>draft</p>"));
    // Watches what the controller sends out, as the typed edit has to be announced once as well as
    // recorded once.
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    const int before = board->commandCount();
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" final"));
    text->setTextCursor(cursor);

    // A press elsewhere on the board ends the edit.
    board->tap(QPoint(850, 650));

    // The typing itself recorded nothing; the whole edit becomes one undo step when the press
    // outside closes it.
    QCOMPARE(board->commandCount(), before + 1);
    QCOMPARE(updates.count(), 1);
    // first() needs a signal to have been caught, which the count above has made sure of, since a
    // failed comparison leaves the function.
    const BProperties sent = updates.first().at(0).value<BPropertiesList>().value(0);
    QVERIFY(sent.value(QStringLiteral("htmlText")).contains(QStringLiteral("draft final")));
}

void TstTextEditUi::unchangedEditRecordsNothing()
{
    editText(QStringLiteral("<p>as it was</p>"));
    // Opening and closing an edit without a change must leave the count as it is, or the user's
    // next undo would seem to do nothing.
    const int before = board->commandCount();
    board->controller->selection()->removeSelectedItems();
    QCOMPARE(board->commandCount(), before);
}

QTEST_MAIN(TstTextEditUi)
#include "tst_texteditui.moc"
