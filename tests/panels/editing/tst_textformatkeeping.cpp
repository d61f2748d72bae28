// A text formatted with the bar on the board (bold, a colour, a size, a bullet list, alignment)
// keeps its formatting in its property map, in the copy a peer builds from it, and through a
// saved and reopened native document.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/bdocumentmanager.h"
#include "panels/editing/texteditui.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// What the bar was asked for, read back from any text document.
void verifyFormatting(QTextDocument *document)
{
    // A failed check returns from this helper only; the calling test runs on with the failure on
    // record.
    QVERIFY(document);
    const QTextBlock first = document->begin();
    const QTextBlock second = first.next();
    QCOMPARE(first.text(), QStringLiteral("Heading"));
    QCOMPARE(first.blockFormat().alignment(), Qt::AlignHCenter);
    QTextCursor at(document);
    // charFormat() describes the character before the cursor, so position 3 reads the "a" of
    // "Heading".
    at.setPosition(first.position() + 3);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(at.charFormat().foreground().color(), QColor(200, 30, 40));
    QCOMPARE(at.charFormat().fontPointSize(), 36.0);
    QVERIFY(second.isValid());
    QCOMPARE(second.text(), QStringLiteral("point"));
    QVERIFY(second.textList());
    QCOMPARE(second.textList()->format().style(), QTextListFormat::ListDisc);
    // The bullet is asked for with the cursor in the second paragraph, so the heading must stay
    // outside the list.
    QVERIFY(!first.textList());
}

} // namespace

class TstTextFormatKeeping : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formattingReachesThePropertyMap();
    void formattingSurvivesASavedDocument();

private:
    // Gives null when the frame has no text bar, so callers check the result before using it.
    BText *formatWithTheBar();

    Board *board = nullptr;
    TextEditUi *bar = nullptr;
};

void TstTextFormatKeeping::initTestCase()
{
    initProgramSettings();
    // Size 20 differs from the 36 asked for later, so a size lost on the way cannot pass for the
    // right one.
    Settings::instance()->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 20));
}

void TstTextFormatKeeping::init()
{
    board = new Board(QSize(900, 700), true);
}

void TstTextFormatKeeping::cleanup()
{
    // formatWithTheBar leaves the text selected when it finds no bar, so the frame is emptied here
    // before the board goes.
    board->controller->selection()->removeSelectedItems();
    delete board;
    board = nullptr;
}

BText *TstTextFormatKeeping::formatWithTheBar()
{
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>Heading</p><p>point</p>"));
    Selection *frame = board->controller->selection();
    frame->addObject(text);
    board->controller->editObject();
    bar = dynamic_cast<TextEditUi *>(frame->textEditUi());
    if (!bar)
        return nullptr;

    QTextCursor cursor(text->document());
    // A new cursor stands at position 0, so this takes the first paragraph, the one that gets
    // weight, colour, size and alignment.
    cursor.select(QTextCursor::BlockUnderCursor);
    text->setTextCursor(cursor);
    EditingFixture::clickButton(bar, "bBold");
    // The answer is arranged before the click that asks for the colour.
    EditingFixture::answerColorDialog(QColor(200, 30, 40));
    EditingFixture::clickButton(bar, "bColor");
    // Called by name through the meta-object; a failed lookup would show only later, as a size
    // other than 36.
    QMetaObject::invokeMethod(bar, "setFontSize", Q_ARG(QString, QStringLiteral("36")));
    // The bar keeps its second row open or closed from one text to the next.
    if (!bar->findChild<QWidget *>(QStringLiteral("bAdjustCenter"))->isVisible())
        EditingFixture::clickButton(bar, "bMore");
    EditingFixture::clickButton(bar, "bAdjustCenter");

    // "Heading" and its paragraph end take positions 0 to 7, so the second block starts at 8 and
    // the cursor goes to 9, with no selection left.
    cursor.setPosition(text->document()->begin().next().position() + 1);
    text->setTextCursor(cursor);
    EditingFixture::clickButton(bar, "bBullet");
    frame->removeSelectedItems();
    return text;
}

void TstTextFormatKeeping::formattingReachesThePropertyMap()
{
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);
    BText *text = formatWithTheBar();
    QVERIFY(text);
    verifyFormatting(text->document());

    // The last map sent to the class carries the whole formatted text.
    QVERIFY(!updates.isEmpty());
    const BProperties sent = updates.last().at(0).value<BPropertiesList>().value(0);
    // Starts without any text, so whatever is verified below came from the map.
    BText copy;
    copy.setProperties(sent);
    verifyFormatting(copy.document());

    text->clearKnownProperties();
    BText rebuilt;
    rebuilt.setProperties(text->properties());
    verifyFormatting(rebuilt.document());
}

void TstTextFormatKeeping::formattingSurvivesASavedDocument()
{
    BText *text = formatWithTheBar();
    QVERIFY(text);
    // The reopened document builds its own objects, so the text is found there by id and not by
    // pointer.
    const QString id = text->objectId();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("formatted.sorvel"));
    QVERIFY(board->manager->save(path, BDocumentManager::SorvelFormat, QString()));

    BDocumentManager reopened(nullptr);
    // Connected before load() so that the signal cannot be missed, however soon it comes.
    QSignalSpy loaded(&reopened, &BDocumentManager::fileLoaded);
    reopened.load(path, BDocumentManager::SorvelFormat, true);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
    BObject *found = reopened.currentDocument()->findObject(id);
    // A missing object and an object of another type both end as null here, and the next check
    // catches either.
    auto *loadedText = dynamic_cast<BText *>(found);
    QVERIFY(loadedText);
    verifyFormatting(loadedText->document());
}

QTEST_MAIN(TstTextFormatKeeping)
#include "tst_textformatkeeping.moc"
