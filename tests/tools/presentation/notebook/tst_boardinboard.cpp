// The board-in-board notebook: where it hangs and how it slides, its content written and read
// back, its anchors' links to the board, its files, and damaged notes refused with nothing lost.
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "notebooktools.h"
#include "tests/support/fuzzreplay/fuzzmaps.h"
#include "tools/presentation/notebook/boardinboard.h"
#include "tools/presentation/notebook/boardinboardedge.h"
#include "tools/presentation/notebook/boardinboardview.h"
#include "tools/presentation/notebook/notesformat.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QtTest>

// One board, one window and one panel serve all the tests, so a test that moves the board or
// replaces the file question has to put it back. Only the notebook's content and the collected
// messages are reset between tests, by init().
class TstBoardInBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void hangsAboveTheBoardAndSlides();
    void contentRoundTrips();
    void damagedNotesKeepTheNotebook_data();
    void damagedNotesKeepTheNotebook();
    void anchorLinksTheBoardPlace();
    void anchorJumpReachesTheBoard_data();
    void anchorJumpReachesTheBoard();
    void notesFileRoundTrips();
    void failedSavesAreTold();
    void notesFileNames_data();
    void notesFileNames();
    void notesNamingAParentStayInTheNotebook_data();
    void notesNamingAParentStayInTheNotebook();

private:
    // Members are destroyed in reverse order: the window goes before the board and takes the panel
    // with it as its child. m_panel therefore owns nothing and must not be deleted by hand.
    std::unique_ptr<Board> m_board;
    std::unique_ptr<QWidget> m_window;
    BoardInBoard *m_panel = nullptr;
    QStringList m_messages;
};

void TstBoardInBoard::initTestCase()
{
    // Message texts are gathered in m_messages, where the tests count them to see that a failure
    // was told once and a success not at all.
    UserMessage::setHandler([this](const QString &text, bool) { m_messages.append(text); });
    // The geometry checks compare exact pixels, which hold only at a fixed scale.
    Settings::instance()->setUiScale(1.0);
    m_board = std::make_unique<Board>();
    // The anchor tests go to page indexes 1 and 2, so the board needs more than its first page.
    m_board->document->addPage(QString(), QStringLiteral("Default"));
    m_board->document->addPage(QString(), QStringLiteral("Default"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(1920, 1080);
    // The board's own panel, made once and hidden, hung in a window of a full-HD screen's size.
    m_board->controller->initBoardInBoard();
    QVERIFY(NotesManager::instance()->notesView());
    // The panel is reached through the view that the notes manager knows: its parent widget must
    // be the panel, and the cast gives null if it is anything else.
    m_panel = qobject_cast<BoardInBoard *>(NotesManager::instance()->notesView()->parentWidget());
    QVERIFY(m_panel);
    m_panel->reparent(m_window.get());
    QCOMPARE(m_panel->parentWidget(), m_window.get());
}

// QtTest calls this before every test function and every data row, so each starts with an empty
// notebook and a message count of zero.
void TstBoardInBoard::init()
{
    m_messages.clear();
    m_panel->view()->clearContent();
}

void TstBoardInBoard::hangsAboveTheBoardAndSlides()
{
    QVERIFY(!m_panel->isVisible());
    m_panel->showBoardInBoard();
    // In the 1920 by 1080 window the panel takes nine tenths of the width, 1728, centred with 96
    // left on each side, and four fifths of the height, 864. Its top lies at 129 - 864 = -735,
    // which leaves the lowest 129 pixels in sight.
    QCOMPARE(m_panel->geometry(), QRect(96, -735, 1728, 864));
    QVariantAnimation *slide = m_panel->slideAnimation();
    QCOMPARE(slide->duration(), 864);
    // Collapsed, the whole tool bar stays in sight over the handle (129 px): cut to 30 px of its
    // 52, its 40 px buttons showed their lower half only.
    QCOMPARE(slide->endValue().toInt(), -735);
    QVERIFY(m_panel->isAnimating());
    // Setting the time to the full duration takes the slide to its end at once, without waiting
    // for it to run.
    slide->setCurrentTime(864);
    QCOMPARE(m_panel->y(), -735);
    // Runs the event loop until the panel reports that it has stopped, so a state that changes
    // slightly later does not fail the test.
    QTRY_VERIFY(!m_panel->isAnimating());
    // The tool bar starts 735 pixels down in the panel, right below the view; with the panel at
    // -735 this is the window's top edge.
    QCOMPARE(m_panel->mapToParent(m_panel->toolBar()->geometry().topLeft()).y(), 0);
    // The tool bar's buttons, eleven of them, and the handle below it.
    QCOMPARE(m_panel->toolBar()->buttons().size(), 11);
    // The handle's 77 pixels and the tool bar's 52 add up to the 129 that stay visible; the view
    // gets the rest of the height.
    QCOMPARE(m_panel->handle()->size(), QSize(62, 77));
    QCOMPARE(m_panel->view()->geometry(), QRect(0, 0, 1728, 864 - 129));
}

void TstBoardInBoard::contentRoundTrips()
{
    BoardInBoardView *view = m_panel->view();
    // The fractions lie outside ASCII, so the round trip also shows that the encoding of the text
    // survives.
    QVERIFY(view->loadContent(
        NotebookTools::textNotes({QStringLiteral("erste Zeile"), QStringLiteral("½ + ¼")})));
    QCOMPARE(NotebookTools::notebookTexts(),
             QStringList({QStringLiteral("erste Zeile"), QStringLiteral("½ + ¼")}));
    QVERIFY(NotesManager::instance()->hasNotes());
    const QByteArray saved = NotesManager::instance()->notesData();
    view->clearContent();
    QVERIFY(!NotesManager::instance()->hasNotes());
    QVERIFY(view->loadContent(saved));
    // An empty string means that no difference was found between the two sets of notes.
    QCOMPARE(NotebookTools::mapDifference(view->saveContent(), saved), QString());
    // Written twice, the notebook writes every key both times.
    QCOMPARE(NotebookTools::mapDifference(view->saveContent(), saved), QString());
    QCOMPARE(NotebookTools::notebookTexts().size(), 2);
    QVERIFY(m_messages.isEmpty());
    // An empty notebook writes the empty notebook's bytes.
    view->clearContent();
    QCOMPARE(view->saveContent(), QByteArray::fromHex("00000004789c63606060000000040001"));
}

void TstBoardInBoard::damagedNotesKeepTheNotebook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = NotebookTools::textNotes({QStringLiteral("x")});
    // Compressed data from qCompress starts with the unpacked length, four bytes with the highest
    // first. Changing the first byte to 0x7f thus declares more than two thousand million bytes,
    // while the data behind it stays as it was.
    QByteArray huge = good;
    huge[0] = char(0x7f);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("huge declared size") << huge;
    QByteArray count;
    {
        QDataStream out(&count, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_6);
        out << qint32(0x7ffffff0);
    }
    // The compression is sound here and unpacks to a lone number, 2147483632, with no entries
    // after it. So it gets past the unpacking, and the refusal has to come from reading the count.
    QTest::newRow("huge count") << qCompress(count);
}

void TstBoardInBoard::damagedNotesKeepTheNotebook()
{
    QFETCH(QByteArray, bytes);
    // A known note is loaded first, so that a refused load which had already emptied the notebook
    // would show.
    QVERIFY(m_panel->view()->loadContent(NotebookTools::textNotes({QStringLiteral("kept")})));
    QVERIFY(!m_panel->view()->loadContent(bytes));
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("kept")}));
    QCOMPARE(m_messages.size(), 1);
    // The same through the native format's way in.
    NotesManager::instance()->loadNotes(bytes);
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("kept")}));
    // The count runs on from the first refusal: one message for each way in, two in all.
    QCOMPARE(m_messages.size(), 2);
}

void TstBoardInBoard::anchorLinksTheBoardPlace()
{
    // Page index 2 differs from the index 0 that the test goes back to, so the link has to carry
    // the current page and not a default.
    m_board->controller->setCurrentPageTo(2);
    BPage *page = m_board->controller->page();
    QCOMPARE(m_board->document->pageIndex(page->pageId()), 2);
    m_board->controller->moveViewToPos(QPointF(120, 40), false);
    // The link holds the place, the page index and the page's id: here x 120, y 40 and index 2,
    // then the id after the @.
    QCOMPARE(m_panel->view()->currentPositionLink(), QStringLiteral("notes://120x40_2@") + page->pageId());
    // The board is shared, so its place and page are put back for the tests that follow.
    m_board->controller->moveViewToPos(QPointF(0, 0), false);
    m_board->controller->setCurrentPageTo(0);
}

// The page column is the number that setPageTo must carry, with -1 for no page change at all;
// moves tells whether centerViewOn must follow.
void TstBoardInBoard::anchorJumpReachesTheBoard_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("moves");
    // The id after the @ belongs to no page here, so the number decides: 1 is taken as it is,
    // while 40 in the next row is out of range and leads to page 0.
    QTest::newRow("page by number") << QStringLiteral("notes://120x40_1@unknown") << 1 << true;
    QTest::newRow("page number out of range") << QStringLiteral("notes://5x6_40@unknown") << 0 << true;
    QTest::newRow("other scheme") << QStringLiteral("file:///etc/passwd") << -1 << false;
    QTest::newRow("no page part") << QStringLiteral("notes://120x40") << -1 << false;
    // The two parts are judged apart: an unreadable place still changes the page and only drops
    // the centring, while an unreadable page number in the next row stops both.
    QTest::newRow("position not numbers") << QStringLiteral("notes://axb_1@unknown") << 1 << false;
    QTest::newRow("page not a number") << QStringLiteral("notes://1x2_z@unknown") << -1 << false;
}

void TstBoardInBoard::anchorJumpReachesTheBoard()
{
    QFETCH(QString, link);
    QFETCH(int, page);
    QFETCH(bool, moves);
    // A spy records only what is emitted after it is made, so both have to exist before the link
    // is followed.
    QSignalSpy pages(NotesManager::instance(), &NotesManager::setPageTo);
    QSignalSpy places(NotesManager::instance(), &NotesManager::centerViewOn);
    m_panel->view()->followAnchor(link);
    QCOMPARE(pages.size(), page < 0 ? 0 : 1);
    // When no page change is expected the list is empty, and first() must not be called on it.
    if (page >= 0)
        QCOMPARE(pages.first().first().toInt(), page);
    QCOMPARE(places.size(), moves ? 1 : 0);
}

void TstBoardInBoard::notesFileRoundTrips()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The question below captures this variable by reference, so assigning to it changes the next
    // answer: first a bare name to save under, then the written file to load, at last an empty
    // string for a cancelled question.
    QString answer = folder.filePath(QStringLiteral("stunde"));
    m_panel->setFileQuestion(
        [&](QWidget *, const QString &, const QString &, const QString &, bool) { return answer; });
    QVERIFY(m_panel->view()->loadContent(NotebookTools::textNotes({QStringLiteral("Hausaufgabe")})));
    const QByteArray saved = m_panel->view()->saveContent();
    // The signal is handled before emit returns, which is why the file can be read straight away.
    emit m_panel->toolBar()->saveNotebook();
    // The answer had no suffix, so the panel adds it: stunde is written as stunde.notes.
    const QString file = answer + QStringLiteral(".notes");
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(NotebookTools::mapDifference(written.readAll(), saved), QString());

    m_panel->view()->clearContent();
    answer = file;
    emit m_panel->toolBar()->loadNotebook();
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("Hausaufgabe")}));

    // Opened from outside: the command line and the main window take this way.
    m_panel->view()->clearContent();
    QVERIFY(NotesManager::isNotesFile(file));
    QVERIFY(NotesManager::instance()->openNotesFile(file));
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("Hausaufgabe")}));
    QVERIFY(m_messages.isEmpty());
    // A cancelled question does nothing.
    answer.clear();
    emit m_panel->toolBar()->loadNotebook();
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("Hausaufgabe")}));
    // The panel outlives this test, and the question refers to its local variables, so it has to
    // be removed before they go.
    m_panel->setFileQuestion(nullptr);
}

void TstBoardInBoard::failedSavesAreTold()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder that is not there: neither save can write, and each says so.
    const QString missing = folder.filePath(QStringLiteral("gone/stunde"));
    m_panel->setFileQuestion(
        [&](QWidget *, const QString &, const QString &, const QString &, bool) { return missing; });
    emit m_panel->toolBar()->saveNotebook();
    QCOMPARE(m_messages.size(), 1);
    // The failed save must not leave a file behind either.
    QVERIFY(!QFile::exists(missing + QStringLiteral(".notes")));
    const QString picture = missing + QStringLiteral(".png");
    m_panel->setFileQuestion(
        [&](QWidget *, const QString &, const QString &, const QString &, bool) { return picture; });
    emit m_panel->toolBar()->saveImage();
    QCOMPARE(m_messages.size(), 2);
    // A damaged file on disk is refused and the notebook keeps its notes.
    QVERIFY(m_panel->view()->loadContent(NotebookTools::textNotes({QStringLiteral("kept")})));
    const QString damaged = folder.filePath(QStringLiteral("damaged.notes"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("7fffffff789c"));
    // Closing writes the buffered bytes to disk, so that openNotesFile reads the damaged content
    // and not an empty file.
    file.close();
    QVERIFY(!NotesManager::instance()->openNotesFile(damaged));
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("kept")}));
    // One message each for the notebook save, the picture save and the refused file.
    QCOMPARE(m_messages.size(), 3);
    m_panel->setFileQuestion(nullptr);
}

void TstBoardInBoard::notesFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("isNotes");
    QTest::newRow("no suffix") << "lesson"
                               << "lesson.notes" << false;
    QTest::newRow("the suffix") << "lesson.notes"
                                << "lesson.notes" << true;
    // The two functions differ here: notesFileName takes the suffix in capitals as present and
    // adds nothing, while isNotesFile accepts lower case only.
    QTest::newRow("upper case") << "lesson.NOTES"
                                << "lesson.NOTES" << false;
    // Only the end of the name counts, so a suffix in the middle does not stop another from being
    // added.
    QTest::newRow("other suffix after it") << "lesson.notes.bak"
                                           << "lesson.notes.bak.notes" << false;
    // The word alone, without a dot before it, is a name and not a suffix.
    QTest::newRow("named notes") << "notes"
                                 << "notes.notes" << false;
}

void TstBoardInBoard::notesFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QFETCH(bool, isNotes);
    QCOMPARE(BoardInBoard::notesFileName(chosen), saved);
    QCOMPARE(NotesManager::isNotesFile(chosen), isNotes);
}

void TstBoardInBoard::notesNamingAParentStayInTheNotebook_data()
{
    QTest::addColumn<QByteArray>("notes");
    // Notes are written from key and value maps, one for each object, which allows a parent id
    // that no object has.
    QTest::newRow("a text whose parent is nowhere")
        << NotesFormat::write({{{QStringLiteral("objectType"), QStringLiteral("T_TEXT")},
                                {QStringLiteral("objectId"), QStringLiteral("n1")},
                                {QStringLiteral("htmlText"), QStringLiteral("<p>x</p>")},
                                {QStringLiteral("parentItemId"), QStringLiteral("nowhere")}}});
    // The text comes first, so an object with the id p1 has already been read when the stroke
    // names it as its parent.
    QTest::newRow("a stroke whose parent is the text before it")
        << NotesFormat::write({{{QStringLiteral("objectType"), QStringLiteral("T_TEXT")},
                                {QStringLiteral("objectId"), QStringLiteral("p1")},
                                {QStringLiteral("htmlText"), QStringLiteral("<p>parent</p>")}},
                               {{QStringLiteral("objectType"), QStringLiteral("T_PEN_PEN")},
                                {QStringLiteral("objectId"), QStringLiteral("c1")},
                                {QStringLiteral("parentItemId"), QStringLiteral("p1")}}});
    // Found by fuzzing: read twice, the second read freed objects the board's page still listed, or
    // objects that had gone with the object they were made children of.
    for (const char *name :
         {"fuzz-notes-text-names-a-parent.txt", "fuzz-notes-note-names-another-as-parent.txt"}) {
        QFile found(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
        QVERIFY(found.open(QIODevice::ReadOnly));
        // The row is named after its data file, so a failure tells which input caused it.
        QTest::newRow(name) << NotesFormat::write(
            FuzzMaps::read(found.readAll().mid(1))); // after the byte of its form
    }
}

// An object of the notebook that names a parent stays an object of the notebook's own: it never
// joins the objects of the board's page, which would keep it after the notebook let it go, nor
// becomes the child of another note, which would take it along when it goes.
void TstBoardInBoard::notesNamingAParentStayInTheNotebook()
{
    QFETCH(QByteArray, notes);
    BPage *boardPage = m_board->controller->page();
    QVERIFY(boardPage);
    // Whatever the page already holds, its number of objects must stay the same through both loads
    // and the final clearing.
    const int before = boardPage->objects().size();
    // The second load replaces the objects of the first, so one that had been attached elsewhere
    // would come to light when it is let go.
    for (int reading = 0; reading < 2; ++reading) {
        QVERIFY(m_panel->view()->loadContent(notes));
        QCOMPARE(boardPage->objects().size(), before);
        // Each object of the notebook is one of its own, the child of none.
        auto *notebook = dynamic_cast<BPage *>(m_panel->view()->scene());
        QVERIFY(notebook);
        for (BObject *object : notebook->objects())
            QVERIFY(!object->graphicsItem() || !object->graphicsItem()->parentItem());
    }
    m_panel->view()->clearContent();
    QCOMPARE(boardPage->objects().size(), before);
    // An ordinary note loaded last shows that the notebook still works after the clearing, with
    // nothing left over from the earlier objects.
    QVERIFY(m_panel->view()->loadContent(NotebookTools::textNotes({QStringLiteral("after")})));
    QCOMPARE(NotebookTools::notebookTexts(), QStringList{QStringLiteral("after")});
}

// The test class is declared in a .cpp, so the meta-object code that moc makes for its slots has
// to be included after it.
QTEST_MAIN(TstBoardInBoard)
#include "tst_boardinboard.moc"
