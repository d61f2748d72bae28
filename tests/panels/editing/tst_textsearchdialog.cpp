// The "Text Search" window: the texts of the document that contain the typed word, listed once
// each with their page and position after typing pauses; a row moves the board view to its text.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "panels/editing/textsearchdialog.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcomboboxlist.h"
#include "widgets/customlineedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

class TstTextSearchDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findsTheTextsWithTheWord_data();
    void findsTheTextsWithTheWord();
    void rowsNameThePageAndThePosition();
    void groupedTextsAreListedOnce();
    void searchWaitsForTypingToPause();
    void changingTheCaseSettingSearchesAgain();
    void clickingARowMovesTheViewToTheText_data();
    void clickingARowMovesTheViewToTheText();
    void closingClearsTheWindow();

private:
    TextSearchDialog *openSearch();
    QStringList foundIds() const;
    // A search that never starts fails inside this helper only, so the caller still goes on to its
    // own checks.
    void searchFor(const QString &word, bool caseSensitive);
    QPointF viewCentre() const;

    Board *board = nullptr;
    TextSearchDialog *dialog = nullptr;
};

void TstTextSearchDialog::initTestCase()
{
    initProgramSettings();
}

void TstTextSearchDialog::init()
{
    board = new Board(QSize(800, 600), true);
    dialog = openSearch();
    QVERIFY(dialog);
}

void TstTextSearchDialog::cleanup()
{
    // Null when init found no window. The window is closed before the board whose texts it lists
    // is deleted.
    if (dialog)
        dialog->close();
    dialog = nullptr;
    board->controller->selection()->removeSelectedItems();
    delete board;
    board = nullptr;
}

// The window as the text tool's "Text Search" entry opens it.
TextSearchDialog *TstTextSearchDialog::openSearch()
{
    board->controller->showTextSearch();
    // A closed window can still exist as a widget, so only a visible one counts as opened.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<TextSearchDialog *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Each row carries the object id of its text as user data; the ids come back in row order, repeats
// included.
QStringList TstTextSearchDialog::foundIds() const
{
    QStringList ids;
    for (int row = 0; row < dialog->results()->count(); ++row)
        ids.append(dialog->results()->itemData(row, Qt::UserRole).toString());
    return ids;
}

// Types the word and waits until the list holds the result of this search.
void TstTextSearchDialog::searchFor(const QString &word, bool caseSensitive)
{
    // Set before the word, so that the search started by typing already uses this setting.
    dialog->caseSensitivity()->setChecked(caseSensitive);
    // The spy must exist before the text changes. wait() returns only when control is back in its
    // event loop, so rows added by the same call that cleared the list are already there.
    QSignalSpy searched(dialog->results()->listWidget()->model(), &QAbstractItemModel::modelReset);
    dialog->searchField()->setText(word);
    // The list is cleared at the start of every search, even one that finds nothing.
    QVERIFY(searched.wait(3000));
}

// The centre is a whole viewport pixel turned into scene coordinates, so callers compare it with a
// small tolerance.
QPointF TstTextSearchDialog::viewCentre() const
{
    return board->view->mapToScene(board->view->viewport()->rect().center());
}

void TstTextSearchDialog::findsTheTextsWithTheWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QStringList>("found"); // names of the texts found, in page order
    QTest::newRow("any case finds both") << "apple" << false << QStringList{"lower", "capital"};
    QTest::newRow("case-sensitive finds the lower case one") << "apple" << true << QStringList{"lower"};
    QTest::newRow("case-sensitive finds the capital one") << "Apple" << true << QStringList{"capital"};
    // The markup reads "bold</b> pear", so this phrase is found only if the plain text is
    // searched.
    QTest::newRow("a word inside formatting is found") << "bold pear" << false << QStringList{"formatted"};
    QTest::newRow("a word in no text finds nothing") << "plum" << false << QStringList{};
}

void TstTextSearchDialog::findsTheTextsWithTheWord()
{
    QFETCH(QString, word);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, found);
    // Turns object ids into the short names used in the table. An id that is not known here gives
    // an empty name, and a text listed twice gives its name twice; both make the final comparison
    // fail.
    QHash<QString, QString> ids;
    ids.insert(
        EditingFixture::addText(board, QStringLiteral("<p>an apple a day</p>"), QPointF(50, 50))->objectId(),
        QStringLiteral("lower"));
    // The other two texts go on a second page, so the search has to look beyond the first, and
    // "lower" is expected ahead of "capital".
    BPage *second = board->document->addPage(QString(), QStringLiteral("Default"));
    auto *capital = new BText(80, 90, 300, 60, QStringLiteral("<p>Apple tree</p>"));
    second->addObject(capital);
    ids.insert(capital->objectId(), QStringLiteral("capital"));
    auto *formatted = new BText(80, 200, 300, 60, QStringLiteral("<p>a <b>bold</b> pear</p>"));
    second->addObject(formatted);
    ids.insert(formatted->objectId(), QStringLiteral("formatted"));

    searchFor(word, caseSensitive);

    QStringList names;
    for (const QString &id : foundIds())
        names.append(ids.value(id));
    QCOMPARE(names, found);
}

void TstTextSearchDialog::rowsNameThePageAndThePosition()
{
    // This page stays empty, so the row can only say "Page 3" if pages are counted from one and
    // those without a match are counted too.
    board->document->addPage(QString(), QStringLiteral("Default"));
    BPage *third = board->document->addPage(QString(), QStringLiteral("Default"));
    auto *text = new BText(120.5, 88, 300, 60, QStringLiteral("<p>needle</p>"));
    third->addObject(text);
    searchFor(QStringLiteral("needle"), false);
    QCOMPARE(dialog->results()->count(), 1);
    // The expected position is the corner of the text in the scene, not the numbers given to the
    // constructor. A corner at 120.5, 88 would read "120.5x88".
    const QPointF corner = text->sceneBoundingRect().topLeft();
    QCOMPARE(dialog->results()->itemText(0),
             QStringLiteral("Page 3 text pos: %1x%2").arg(corner.x()).arg(corner.y()));
}

void TstTextSearchDialog::groupedTextsAreListedOnce()
{
    BText *one = EditingFixture::addText(board, QStringLiteral("<p>grouped word</p>"), QPointF(50, 50));
    BText *two = EditingFixture::addText(board, QStringLiteral("<p>another word</p>"), QPointF(50, 200));
    Selection *frame = board->controller->selection();
    frame->addObject(one);
    frame->addObject(two);
    board->controller->itemGroup();
    frame->removeSelectedItems();
    // Proves that the texts really are inside a group; without it the test could pass on two loose
    // texts.
    QVERIFY(one->graphicsItem()->parentItem());

    searchFor(QStringLiteral("word"), false);

    // Both lists are sorted because the order within a group is not under test. A text found both
    // in the group and by itself would make three ids and fail.
    QStringList ids = foundIds();
    ids.sort();
    QStringList expected{one->objectId(), two->objectId()};
    expected.sort();
    QCOMPARE(ids, expected);
}

void TstTextSearchDialog::searchWaitsForTypingToPause()
{
    // This text matches "ab" but not "abc", so it would be listed if the search used the word
    // before its last letter.
    EditingFixture::addText(board, QStringLiteral("<p>ab</p>"), QPointF(50, 50));
    BText *both = EditingFixture::addText(board, QStringLiteral("<p>abc</p>"), QPointF(50, 200));
    QSignalSpy searched(dialog->results()->listWidget()->model(), &QAbstractItemModel::modelReset);
    QElapsedTimer sinceLastKey;
    QTest::keyClicks(dialog->searchField(), QStringLiteral("ab"));
    // The third letter is sent by itself so that the clock can start right after the last key.
    QTest::keyClick(dialog->searchField(), Qt::Key_C);
    sinceLastKey.start();

    QVERIFY(searched.wait(3000));
    // The clock starts once the key has been handled, so it reads slightly less than the real
    // pause.
    QVERIFY2(sinceLastKey.elapsed() >= 450, qPrintable(QString::number(sinceLastKey.elapsed())));
    QCOMPARE(foundIds(), QStringList{both->objectId()});
    // One search for the three keys: no second one follows.
    QVERIFY(!searched.wait(1000));
    // The spy has watched since before the first key, so a search for "a" or "ab" would have been
    // counted as well.
    QCOMPARE(searched.size(), 1);
}

void TstTextSearchDialog::changingTheCaseSettingSearchesAgain()
{
    BText *lower = EditingFixture::addText(board, QStringLiteral("<p>class</p>"), QPointF(50, 50));
    EditingFixture::addText(board, QStringLiteral("<p>Class</p>"), QPointF(50, 200));
    // Both texts match while case is ignored, which gives the second search something to drop.
    searchFor(QStringLiteral("class"), false);
    QCOMPARE(dialog->results()->count(), 2);
    // A new spy, made after the first search, so that only the one caused by the check box can
    // satisfy the wait.
    QSignalSpy searched(dialog->results()->listWidget()->model(), &QAbstractItemModel::modelReset);
    // Clicked as a user would, with the word left as it is: the setting alone has to start the
    // search.
    EditingFixture::clickButton(dialog, "cB_CaseSensivity");
    QVERIFY(dialog->caseSensitivity()->isChecked());
    QVERIFY(searched.wait(3000));
    QCOMPARE(foundIds(), QStringList{lower->objectId()});
}

void TstTextSearchDialog::clickingARowMovesTheViewToTheText_data()
{
    QTest::addColumn<bool>("onOtherPage");
    QTest::newRow("a text on the page shown") << false;
    QTest::newRow("a text on another page") << true;
}

void TstTextSearchDialog::clickingARowMovesTheViewToTheText()
{
    QFETCH(bool, onOtherPage);
    BPage *page = board->page();
    if (onOtherPage) {
        page = board->document->addPage(QString(), QStringLiteral("Default"));
        // Goes back to the first page, so that the text lies on a page that is not shown; the
        // check below makes sure of it.
        board->document->setCurrentPage(0);
        QVERIFY(page != board->controller->page());
    }
    // A text 300 by 60 from 1500, 1200 has its centre near 1650, 1230, far outside what an 800 by
    // 600 board shows at first.
    auto *text = new BText(1500, 1200, 300, 60, QStringLiteral("<p>far away</p>"));
    page->addObject(text);
    searchFor(QStringLiteral("far"), false);
    QCOMPARE(dialog->results()->count(), 1);
    const QPointF target = text->sceneBoundingRect().center();
    // The view must start far from the text, or the closeness checked at the end would prove
    // nothing about the click.
    QVERIFY(QLineF(viewCentre(), target).length() > 500);

    QListWidget *list = dialog->results()->listWidget();
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());

    // The page comes first: the view centre means something for this text only once its page is
    // shown. Both checks keep trying, since the view need not be there as soon as the click
    // returns.
    QTRY_COMPARE(board->controller->page(), page);
    QTRY_VERIFY2(QLineF(viewCentre(), target).length() < 2,
                 qPrintable(QStringLiteral("%1,%2").arg(viewCentre().x()).arg(viewCentre().y())));
}

void TstTextSearchDialog::closingClearsTheWindow()
{
    EditingFixture::addText(board, QStringLiteral("<p>word</p>"));
    searchFor(QStringLiteral("word"), false);
    QCOMPARE(dialog->results()->count(), 1);
    dialog->close();
    // The list may be emptied a little after close() returns, hence the retry.
    QTRY_VERIFY(dialog->results()->isEmpty());
    QCOMPARE(dialog->searchField()->text(), QString());
    // Opening again must not bring back the old rows. The member is set anew so that cleanup
    // closes this window.
    dialog = openSearch();
    QVERIFY(dialog);
    QVERIFY(dialog->results()->isEmpty());
}

QTEST_MAIN(TstTextSearchDialog)
#include "tst_textsearchdialog.moc"
