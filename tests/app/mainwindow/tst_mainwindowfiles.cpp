// The main window's document commands: saving and opening with their titles and remembered paths,
// a new document, loads and saves that fail, the backup copy, the restore of an autosaved
// document, and the exports to PDF, pictures and the printer.
#include "app/mainwindow/autosaver.h"
#include "app/mainwindow/fileloadprogress.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "files/iopages.h"
#include "isolatedfolders.h"
#include "panels/savefiledialog.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {
// A lesson of that many pages, saved by a program window of its own as a user would save it.
void writeLesson(const QString &file, int pages)
{
    // The writer window is destroyed when this function returns. Callers write their lesson first
    // and make their own MainWindow afterwards, so two windows never work on the shared Settings
    // and ViewController at once.
    MainWindow writer;
    // The tests look objects up as text0, text1 and so on, one id per page counted from 0, so the
    // ids given by fillPages matter as much as the number of pages.
    fillPages(writer.boardDocument(), pages);
    writer.saveFile(file);
}
} // namespace

// Every test makes its own MainWindow, while Settings and ViewController are reached through
// instance() and outlive it. That is why init() resets the remembered paths. A slot ending in
// _data fills the rows for the slot of the same name, and its column names must match the QFETCH
// names there.
class TstMainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saveNamesTheTitleAfterTheWholeFileName_data();
    void saveNamesTheTitleAfterTheWholeFileName();
    void openedDocumentReplacesTheBoard();
    void firstChangeAfterOpenIsUndone_data();
    void firstChangeAfterOpenIsUndone();
    void boardPaintsTheFirstPageOnceItIsRead_data();
    void boardPaintsTheFirstPageOnceItIsRead();
    void openedPageShowsItsBackground_data();
    void openedPageShowsItsBackground();
    void newDocumentAsksOnlyWhenModified_data();
    void newDocumentAsksOnlyWhenModified();
    void failedLoadLeavesTheBoardAsItWas_data();
    void failedLoadLeavesTheBoardAsItWas();
    void cancelledLoadLeavesTheBoardAsItWas_data();
    void cancelledLoadLeavesTheBoardAsItWas();
    void saveToAFolderWithoutWriteAccessKeepsTheDocument_data();
    void saveToAFolderWithoutWriteAccessKeepsTheDocument();
    void failedSaveReachesTheUser_data();
    void failedSaveReachesTheUser();
    void openingMakesOneBackupPerVersion();
    void ownSaveDialogIsKeptAndItsStateStored();
    void restoreQuestionComesBackWithTheDocumentsOwnPath();
    void restoreRefusedStartsAutosaveAndForgetsTheFile();
    void pendingAutosaveFileIsNeverOverwritten();
    void pdfHasOnePagePerBoardPageAndQuickSaveRepeatsIt();
    void picturesAreNumberedAfterTheOnesThere();
    void printsTheChosenRangeToAPdfFile_data();
    void printsTheChosenRangeToAPdfFile();

private:
    QString path(const QString &name) const { return m_folders.path(name); }
    // Where the program keeps its autosave files; made when missing.
    static QString autoSaveFolder()
    {
        // The folder name is appended straight to settingsPath(), which therefore has to end in a
        // slash. The result ends in one too, because callers append the bare file name to it.
        const QString folder = Settings::instance()->settingsPath() + QStringLiteral("autoSave/");
        QDir().mkpath(folder);
        return folder;
    }
    // Holds the folders that path() and the settings live in. It belongs to the test object, so
    // files written by one test are still there for the next; tests that count files make or empty
    // their folder first.
    IsolatedFolders m_folders;
};

void TstMainWindowFiles::initTestCase()
{
    // Qt Test runs this slot once, before the first init(). The folders are thus redirected and
    // settings.data is written before this class first asks for Settings::instance().
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

// Runs before every test function and again before every data row, so no row sees the paths left
// by the row before it. Some checks rest on this: a refused save expects lastSavePath() to be
// still empty.
void TstMainWindowFiles::init()
{
    Settings *settings = Settings::instance();
    // The returned map is the stored one, not a copy: the PDF test inserts into it in the same way
    // and quickSave() picks the values up.
    settings->currentDocumentValues().clear();
    settings->setLastSavePath(QString());
    settings->setLastLoadPath(QString());
    // The restore tests put their own leftover file here before they make a window.
    settings->setAutoSaveFilePath(QString());
    settings->setAutoSaveLastFilePath(QString());
    settings->setAutoSaveFile(true);
}

void TstMainWindowFiles::saveNamesTheTitleAfterTheWholeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("one dot") << QStringLiteral("lesson.sorvel");
    // Cutting at the first dot would leave "report" and cutting at the last one "report.final";
    // the title has to show "report.final.sorvel" whole.
    QTest::newRow("several dots") << QStringLiteral("report.final.sorvel");
    QTest::newRow("dots and a number") << QStringLiteral("week.3.sorvel");
}

void TstMainWindowFiles::saveNamesTheTitleAfterTheWholeFileName()
{
    QFETCH(QString, name);
    MainWindow window;
    UserChannel channel;
    // The title is a base of program name and version, then the document's file name, then a star
    // while the document is modified. The version is part of the compared text, so these strings
    // change with it.
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - Untitled.sorvel"));
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("t1"));
    // The flag is set by hand, so the test does not depend on addTextObject() raising it; the star
    // has to follow from the flag alone.
    window.documentManager()->setModified(true);
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - Untitled.sorvel*"));

    const QString file = path(name);
    window.saveFile(file);
    // No star any more: a successful save also clears the modified flag, which is checked below.
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - ") + name);
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!window.documentManager()->isModified());
    QCOMPARE(Settings::instance()->lastSavePath(), file);
    // A plain save also records the file as the document's own path for the autosave. A later
    // restore takes the title and the save target from this value.
    QCOMPARE(Settings::instance()->autoSaveLastFilePath(), file);
    QVERIFY(channel.messages.isEmpty());
}

void TstMainWindowFiles::openedDocumentReplacesTheBoard()
{
    const QString file = path(QStringLiteral("three.sorvel"));
    writeLesson(file, 3);
    MainWindow window;
    UserChannel channel;
    // An object with an id that the file does not have. Its absence after the load shows that the
    // board was replaced and not added to.
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("old"), QStringLiteral("old1"));
    window.openFile(file);
    BDocument *board = window.boardDocument();
    QCOMPARE(board->pageCount(), 3);
    QVERIFY(board->findObject(QStringLiteral("text2")));
    QVERIFY(!board->findObject(QStringLiteral("old1")));
    QCOMPARE(board->currentPageIndex(), 0);
    // Compares pointers: the controller must have moved to the page of the loaded document and not
    // keep the page that was shown before.
    QCOMPARE(ViewController::instance()->page(), board->page(0));
    // Painting is held back while the pages are read, so a finished load has to leave both the
    // controller's signals and the viewport's updates switched on again.
    QVERIFY(!ViewController::instance()->signalsBlocked());
    QVERIFY(window.boardView()->viewport()->updatesEnabled());
    QVERIFY(!window.documentManager()->isModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - three.sorvel"));
    Settings *settings = Settings::instance();
    QCOMPARE(settings->lastLoadPath(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(settings->lastSavePath(), file);
    // quickSave() takes its target from this value, so after opening a file a quick save goes back
    // to that same file.
    QCOMPARE(settings->currentDocumentValues().value(QStringLiteral("filePath")), file);
    QVERIFY(channel.messages.isEmpty());
}

void TstMainWindowFiles::firstChangeAfterOpenIsUndone_data()
{
    QTest::addColumn<int>("page");  // where the text changed stands; the board turns to it
    QTest::addColumn<bool>("asked"); // the whole history read (as the class reads it) before
    QTest::newRow("first page, at once") << 0 << false;
    QTest::newRow("third page, at once") << 2 << false;
    QTest::newRow("third page, made when asked") << 2 << true;
}

void TstMainWindowFiles::firstChangeAfterOpenIsUndone()
{
    QFETCH(int, page);
    QFETCH(bool, asked);
    const QString file = path(QStringLiteral("turned.sorvel"));
    writeLesson(file, 3);
    MainWindow window;
    window.openFile(file);
    BDocument *board = window.boardDocument();
    QCOMPARE(board->pageCount(), 3);
    // the file's own steps cannot be undone
    QVERIFY(!board->canUndo());
    // the pages not shown keep no maps until the history is read
    for (int other = 1; other < 3; ++other) {
        // Starts at page 1, because page 0 is the one shown after the load and its object is not
        // part of this check.
        BObject *unseen = board->findObject(QStringLiteral("text%1").arg(other));
        QVERIFY(unseen);
        QVERIFY(unseen->knownProperties().isEmpty());
    }
    if (asked) {
        // the whole history is there as soon as it is asked for, and nothing changed meanwhile
        QCOMPARE(board->undoStack()->count(), 2);
        // The second of the two steps on the stack, index 1, is the one expected to hold the
        // objects of the file. The cast gives null if another kind of command stands there, which
        // the next check catches.
        const auto *fileStep = dynamic_cast<const BObjectListUndo *>(board->undoStack()->command(1));
        QVERIFY(fileStep);
        QCOMPARE(fileStep->redoProperties().size(), 0);
        // Called for its effect: reading the document's properties fills the step that was empty a
        // line earlier. Its size goes from 0 to 3, one text for each of the three pages, without a
        // new command on the stack.
        ViewController::instance()->getDocumentProperties();
        QCOMPARE(fileStep->redoProperties().size(), 3);
        QCOMPARE(board->undoStack()->count(), 2);
    }
    // Page 0 is already shown after the load. For the other rows the page is turned first, so the
    // change is made on a page whose objects had no known properties until then.
    if (page != 0)
        board->setCurrentPage(page);
    QCOMPARE(ViewController::instance()->page(), board->page(page));
    BObject *text = board->findObject(QStringLiteral("text%1").arg(page));
    QVERIFY(text);
    const QTransform read = text->graphicsItem()->transform();
    // Qt multiplies transforms from left to right, so the shift is applied after the one read from
    // the file. With an identity transform the point (10, 10) would land on (130, 90).
    const QTransform moved = read * QTransform::fromTranslate(120, 80);
    text->graphicsItem()->setTransform(moved);
    // The item has already moved when the change is recorded, and the old transform is not passed
    // in. That undo() gets back to the transform read from the file shows that the state before
    // the move was known.
    ViewController::instance()->recordObjectChanges({text});
    QVERIFY(window.documentManager()->isModified());
    QVERIFY(board->canUndo());
    QVERIFY(board->undo());
    QCOMPARE(text->graphicsItem()->transform(), read);
    QVERIFY(board->redo());
    QCOMPARE(text->graphicsItem()->transform(), moved);
}

namespace {

// Counts the paints a widget is given.
class PaintCount : public QObject
{
public:
    int paints = 0;
    // Optional hook, called before the watched widget handles the paint event, so it sees the
    // state that is about to be drawn.
    std::function<void()> onPaint;

protected:
    // Returns false for each event, so the widget still gets its paint and the watching does not
    // change what is drawn.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // Calling an empty std::function throws, so the hook is tested first.
            if (onPaint)
                onPaint();
        }
        return false;
    }
};

} // namespace

void TstMainWindowFiles::boardPaintsTheFirstPageOnceItIsRead_data()
{
    QTest::addColumn<int>("pages");
    // The number of paints expected between the start of openFile() and its return, not the paints
    // that come later from the event loop.
    QTest::addColumn<int>("paintsWhileRead");
    // the first page is whole once the second begins
    QTest::newRow("thirty pages: the first page once") << 30 << 1;
    QTest::newRow("two pages: the first page once") << 2 << 1;
    // With a single page no second page ever begins, so nothing marks the first one as whole
    // during the load and no paint is due before the end.
    QTest::newRow("one page: only once the load has ended") << 1 << 0;
}

// The board behind the load window does not render the pages as they are read: it paints the
// first page once that page is whole, and the opened page once the load has ended.
void TstMainWindowFiles::boardPaintsTheFirstPageOnceItIsRead()
{
    QFETCH(int, pages);
    QFETCH(int, paintsWhileRead);
    const QString file = path(QStringLiteral("lesson%1.sorvel").arg(pages));
    writeLesson(file, pages);
    MainWindow window;
    window.show();
    // A window that is not exposed gets no paint events, and the paints of its first showing must
    // not be counted. So the wait comes before the filter is installed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCount count;
    QWidget *board = window.boardView()->viewport();
    // what the board shows at each paint
    QStringList shown;
    // Notes one entry per paint: the ids on the scene joined by commas. A scene that is no BPage,
    // or a page without objects, gives an empty string, so that paint is still counted and then
    // fails the comparison with text0.
    count.onPaint = [&] {
        QStringList ids;
        auto *page = dynamic_cast<BPage *>(window.boardView()->scene());
        for (const BObject *object : page ? page->objects() : BObjectList())
            ids.append(object->objectId());
        shown.append(ids.join(QLatin1Char(',')));
    };
    // QGraphicsView draws on its viewport, so the paint events arrive there and a filter on the
    // view itself would miss them.
    board->installEventFilter(&count);
    // With an interval of 0 every page reports its progress, so the handler below gets its turn
    // after each page, however fast the file is read.
    window.documentManager()->format(BDocumentManager::SorvelFormat)->setProgressInterval(0);
    int steps = 0;
    bool boardHeld = true;
    connect(window.documentManager(), &BDocumentManager::loadProgress, this, [&](int, int) {
        ++steps;
        // Tries to provoke a paint at every step. While updates are disabled, update() has no
        // effect and processEvents() delivers no paint, so whatever ends up in the list was
        // painted by the load on purpose.
        board->update();
        QCoreApplication::processEvents();
        // Keeps the result over all steps: one step with updates enabled turns it false for good.
        boardHeld = boardHeld && !board->updatesEnabled();
    });
    window.openFile(file);
    QCOMPARE(window.boardDocument()->pageCount(), pages);
    // Without any progress report the handler never ran, and the checks on held painting below
    // would pass without having tested anything.
    QVERIFY(steps > 0);
    // An exact count: for thirty pages one paint, neither one per page nor none.
    QCOMPARE(shown.size(), paintsWhileRead);
    for (const QString &ids : qAsConst(shown))
        QCOMPARE(ids, QStringLiteral("text0"));
    QVERIFY(boardHeld);
    QVERIFY(board->updatesEnabled());
    QCOMPARE(ViewController::instance()->page(), window.boardDocument()->page(0));
    // The paint of the opened page comes through the event loop after openFile() has returned, so
    // it is waited for and not expected at once.
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() > paintsWhileRead, 10000);
    QCOMPARE(shown.last(), QStringLiteral("text0"));
    // The list that the hook appends to is declared after the filter and is destroyed before it.
    // Taking the filter off first keeps a late paint from reaching a list that is gone.
    board->removeEventFilter(&count);
}

void TstMainWindowFiles::openedPageShowsItsBackground_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a native file") << QStringLiteral("red.sorvel");
    // a SMART page is shown while it is read, before its background is known
    QTest::newRow("a SMART Notebook file") << QStringLiteral("red.notebook");
}

void TstMainWindowFiles::openedPageShowsItsBackground()
{
    QFETCH(QString, name);
    const QString file = path(name);
    {
        // The inner block ends the writer window before the second window is made, so the red
        // background can only come from the file.
        MainWindow writer;
        BPage *page = writer.boardDocument()->currentPage();
        PageBackground red;
        red.color = QColor(255, 0, 0);
        page->setBackground(red);
        page->addTextObject(QStringLiteral("red"), QStringLiteral("t1"));
        // The same call writes both formats; the suffix in the row's name chooses which.
        writer.saveFile(file);
    }
    MainWindow window;
    window.openFile(file);
    BDocument *board = window.boardDocument();
    QCOMPARE(board->currentPage()->background().color, QColor(255, 0, 0));
    // The view keeps a background of its own beside the page's. Checking only the page would miss
    // a view that still shows the background from before it was read.
    QCOMPARE(ViewController::instance()->view()->background().color, QColor(255, 0, 0));
}

void TstMainWindowFiles::newDocumentAsksOnlyWhenModified_data()
{
    QTest::addColumn<bool>("modified");
    // The role of the pressed button as a number. The row that expects no question uses -1, which
    // is never read there.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("saved");
    QTest::newRow("not modified clears without a question") << false << -1 << false << true << false;
    QTest::newRow("discard clears") << true << int(QDialogButtonBox::DestructiveRole) << true << true
                                    << false;
    QTest::newRow("cancel keeps the document")
        << true << int(QDialogButtonBox::RejectRole) << true << false << false;
    QTest::newRow("save writes the document, then clears")
        << true << int(QDialogButtonBox::AcceptRole) << true << true << true;
}

void TstMainWindowFiles::newDocumentAsksOnlyWhenModified()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, cleared);
    QFETCH(bool, saved);
    MainWindow window;
    UserChannel channel;
    // Each row gets a file of its own, named after its tag with the spaces turned into dashes:
    // "discard clears" becomes new-discard-clears.sorvel.
    const QString file = path(QStringLiteral("new-%1.sorvel").arg(QTest::currentDataTag()).replace(' ', '-'));
    fillPages(window.boardDocument(), 2);
    // Saves the document and makes the file its own, so that answering Save later has a target and
    // needs no file dialog.
    window.saveFileDialogAccepted(file);
    // Removed again, so that the file's existence at the end can only come from a save made by
    // newDocument().
    QFile::remove(file);
    // Has to follow the save above, which clears the flag.
    window.documentManager()->setModified(modified);

    window.newDocument();
    QCOMPARE(channel.questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(channel.questions.first().text,
                 QStringLiteral("The document has been modified. Do you want to save your changes?"));
        QCOMPARE(channel.questions.first().buttons,
                 QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
        // newDocument() has returned with the question still open; the answer given here carries
        // out the rest.
        channel.answerLast(QDialogButtonBox::ButtonRole(answer));
    }
    BDocument *board = window.boardDocument();
    QCOMPARE(QFileInfo::exists(file), saved);
    QCOMPARE(board->findObject(QStringLiteral("text1")) == nullptr, cleared);
    if (cleared) {
        QCOMPARE(board->pageCount(), 1);
        QCOMPARE(ViewController::instance()->page(), board->currentPage());
        // The steps of the old document must be gone, or undo would bring its objects into the new
        // one.
        QCOMPARE(board->undoStack()->count(), 0);
        QCOMPARE(window.windowTitle(), window.titleBase() + QStringLiteral("Untitled.sorvel"));
        // With the old path still remembered, a quick save of the new document would write over
        // the old file.
        QVERIFY(Settings::instance()->lastSavePath().isEmpty());
        QVERIFY(Settings::instance()->currentDocumentValues().isEmpty());
        QVERIFY(!window.documentManager()->isModified());
    }
}

void TstMainWindowFiles::failedLoadLeavesTheBoardAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("damaged native file") << QStringLiteral("damaged.sorvel") << randomBytes(4000, 7);
    QTest::newRow("empty native file") << QStringLiteral("empty.sorvel") << QByteArray();
    QTest::newRow("suffix of no document") << QStringLiteral("notes.txt") << QByteArray("plain text");
    // The content is empty as in the row of the empty file; the name makes the difference, because
    // the test does not write a file of this name.
    QTest::newRow("missing file") << QStringLiteral("missing.sorvel") << QByteArray();
}

void TstMainWindowFiles::failedLoadLeavesTheBoardAsItWas()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString file = path(name);
    if (name != QLatin1String("missing.sorvel"))
        QVERIFY(writeFile(file, content));
    const QString lesson = path(QStringLiteral("kept.sorvel"));

    MainWindow window;
    UserChannel channel;
    fillPages(window.boardDocument(), 2);
    window.saveFileDialogAccepted(lesson);
    // Page 1 and not 0, so that a board that was reset and turned to its first page can be told
    // from one that was left alone.
    window.boardDocument()->setCurrentPage(1);
    window.documentManager()->setModified(true);
    const QString title = window.windowTitle();
    Settings *settings = Settings::instance();

    // Only raises the question, since the document is modified. The load itself runs when the
    // question is answered.
    window.openFile(file);
    // The modified board is asked about first; discarded, it still stays when the load fails.
    QCOMPARE(channel.questions.size(), 1);
    channel.answerLast(QDialogButtonBox::DestructiveRole);
    QVERIFY(!channel.messages.isEmpty());
    BDocument *board = window.boardDocument();
    QCOMPARE(board->pageCount(), 2);
    QVERIFY(board->findObject(QStringLiteral("text0")));
    QVERIFY(board->findObject(QStringLiteral("text1")));
    QCOMPARE(board->currentPageIndex(), 1);
    QCOMPARE(ViewController::instance()->page(), board->page(1));
    QVERIFY(!ViewController::instance()->signalsBlocked());
    // Discard was answered, yet the load failed and the changes are still on the board, so they
    // must still count as unsaved.
    QVERIFY(window.documentManager()->isModified());
    QCOMPARE(window.windowTitle(), title);
    // A quick save now writes the document where it belongs, not over the file that failed.
    QCOMPARE(settings->lastSavePath(), lesson);
    QCOMPARE(settings->currentDocumentValues().value(QStringLiteral("filePath")), lesson);
    // A progress window may still exist and wait for its deletion, so only its visibility is
    // checked.
    for (FileLoadProgress *progress : window.findChildren<FileLoadProgress *>())
        QVERIFY(!progress->isVisible());
    QVERIFY(window.boardView()->viewport()->updatesEnabled());
    // The file that failed to load must keep its size, which shows that nothing was saved over it.
    // Rows without content have nothing to compare.
    QVERIFY(content.isEmpty() || QFile(file).size() == content.size());
}

void TstMainWindowFiles::cancelledLoadLeavesTheBoardAsItWas_data()
{
    QTest::addColumn<bool>("atOnce");  // pressed as the window shows, before the first page
    QTest::addColumn<int>("cancelAt"); // else pressed when the load window shows this many pages
    QTest::addColumn<bool>("escape");  // the Escape key instead of the button
    QTest::newRow("Cancel pressed as the load window shows") << true << 0 << false;
    QTest::newRow("Cancel pressed after 50 pages") << false << 50 << false;
    QTest::newRow("Escape pressed after 50 pages") << false << 50 << true;
}

void TstMainWindowFiles::cancelledLoadLeavesTheBoardAsItWas()
{
    QFETCH(bool, atOnce);
    QFETCH(int, cancelAt);
    QFETCH(bool, escape);
    const QString lesson = path(QStringLiteral("mine.sorvel"));
    const QString file = path(QStringLiteral("long.sorvel"));
    // Long enough for the load to be still running at page 50, and different from the 2 pages on
    // the board, so the last check can tell the two documents apart.
    writeLesson(file, 200);
    MainWindow window;
    UserChannel channel;
    fillPages(window.boardDocument(), 2);
    window.saveFileDialogAccepted(lesson);
    window.boardDocument()->setCurrentPage(1);
    window.documentManager()->setModified(true);
    const QString title = window.windowTitle();
    // every page tells its progress, so that the press is seen at the next one
    window.documentManager()->format(BDocumentManager::SorvelFormat)->setProgressInterval(0);

    // Presses Cancel or Escape in the load window while openFile's load is running. A check that
    // fails in here leaves only the lambda; Qt Test records the failure and the load goes on.
    const auto press = [&window, escape] {
        const QList<FileLoadProgress *> shown = window.findChildren<FileLoadProgress *>();
        QCOMPARE(shown.size(), 1);
        FileLoadProgress *progress = shown.first();
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
        if (escape) {
            QTest::keyClick(progress, Qt::Key_Escape);
        } else {
            auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel"));
            QVERIFY(cancel && cancel->isVisible());
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        // The press only sets a request, and the loader acts on it at its next progress report. So
        // the request must be visible right after the key or click.
        QVERIFY(progress->isCancelRequested());
    };
    // -1 stands for not pressed yet and becomes the page count at the press.
    int shownPages = -1;
    QString barText;
    if (atOnce) {
        // the load window paints once before the load starts
        QTimer::singleShot(0, &window, press);
    } else {
        connect(window.documentManager(), &BDocumentManager::loadProgress, this, [&](int pages, int) {
            // Lets one report through. With a limit of 50, the report for 49 is below it, the one
            // for 50 presses, and the one for 51 is stopped because the page count is already
            // noted.
            if (pages < cancelAt || shownPages >= 0)
                return;
            shownPages = pages;
            // the native reader cannot tell its pages before the end: a busy bar and the count
            if (auto *bar = window.findChild<QProgressBar *>(QStringLiteral("progressBar_Pages")))
                barText = bar->maximum() == 0 ? QStringLiteral("busy") : bar->text();
            // Appended to the state of the bar, which gives "busy Loading .. please wait (page
            // 50)" as the text compared after the load.
            if (auto *label = window.findChild<QLabel *>(QStringLiteral("label_Description")))
                barText += QLatin1Char(' ') + label->text();
            press();
        });
    }
    window.openFile(file);
    // discarded when asked about, the board still stays
    QCOMPARE(channel.questions.size(), 1);
    // The load runs inside this call and has ended by cancelling when it returns, so the checks
    // can follow directly.
    channel.answerLast(QDialogButtonBox::DestructiveRole);

    if (!atOnce) {
        // Since every page reports, the first count that is not below the limit is the limit
        // itself; a skipped report would show here as a higher number.
        QCOMPARE(shownPages, cancelAt);
        QCOMPARE(barText, QStringLiteral("busy Loading .. please wait (page %1)").arg(cancelAt));
    }
    BDocument *board = window.boardDocument();
    QCOMPARE(board->pageCount(), 2);
    QVERIFY(board->findObject(QStringLiteral("text0")));
    QVERIFY(board->findObject(QStringLiteral("text1")));
    QCOMPARE(board->currentPageIndex(), 1);
    QCOMPARE(ViewController::instance()->page(), board->page(1));
    // also after the first page read was painted
    QCOMPARE(window.boardView()->scene(), board->page(1));
    QVERIFY(!ViewController::instance()->signalsBlocked());
    QVERIFY(window.boardView()->viewport()->updatesEnabled());
    QVERIFY(window.documentManager()->isModified());
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(Settings::instance()->lastSavePath(), lesson);
    // the user asked for it: no message
    QVERIFY2(channel.messages.isEmpty(), qPrintable(channel.messages.join(QLatin1Char('\n'))));
    // Objects given to deleteLater() go away only when their event is handled, and the test has
    // not returned to the event loop. Sending these events by hand lets the next line see whether
    // the load window was really dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.findChildren<FileLoadProgress *>().isEmpty());
    // a load after it is not cancelled
    window.documentManager()->setModified(false);
    // The flag was cleared before, so no question comes and the file loads at once. The same
    // BDocument pointer then holds the new pages, as the load replaces the content and not the
    // object.
    window.openFile(file);
    QCOMPARE(board->pageCount(), 200);
}

void TstMainWindowFiles::saveToAFolderWithoutWriteAccessKeepsTheDocument_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message"); // %1 the folder
    QTest::newRow("folder without write permission")
        << QStringLiteral("locked") << true << QStringLiteral("Warning! No write access to path:\n%1");
    QTest::newRow("folder that is not there says so")
        << QStringLiteral("not-there") << false
        << QStringLiteral("The file lesson.sorvel can not be saved: the folder %1 does not exist.");
}

void TstMainWindowFiles::saveToAFolderWithoutWriteAccessKeepsTheDocument()
{
    QFETCH(QString, folder);
    QFETCH(bool, locked);
    QFETCH(QString, message);
    const QString target = path(folder);
    if (locked) {
        QDir().mkpath(target);
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // made in it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(target).isWritable())
            QSKIP("running with rights that ignore folder permissions");
    }
    MainWindow window;
    UserChannel channel;
    window.documentManager()->setModified(true);
    const QString title = window.windowTitle();
    window.saveFile(target + QStringLiteral("/lesson.sorvel"));
    // The whole list is compared, so exactly one message may come, naming the folder and not the
    // file's full path.
    QCOMPARE(channel.messages, QStringList(message.arg(target)));
    QVERIFY(window.documentManager()->isModified());
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(Settings::instance()->lastSavePath().isEmpty());
}

void TstMainWindowFiles::failedSaveReachesTheUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("autosave");
    QTest::addColumn<QString>("message");
    // A target that cannot be written although its folder can: a folder of that name.
    QTest::newRow("save over a folder")
        << QStringLiteral("taken-save.sorvel") << false << QStringLiteral("Saving error");
    QTest::newRow("autosave over a folder")
        << QStringLiteral("taken-autosave.sorvel") << true << QStringLiteral("Saving error");
    QTest::newRow("a format that is only read")
        << QStringLiteral("lesson.flipchart") << false << QStringLiteral("Save not supported for format");
    QTest::newRow("a suffix of no format")
        << QStringLiteral("lesson.txt") << false << QStringLiteral("can not be saved");
}

void TstMainWindowFiles::failedSaveReachesTheUser()
{
    QFETCH(QString, name);
    QFETCH(bool, autosave);
    QFETCH(QString, message);
    const QString target = path(name);
    // A folder takes the name of the target, so the write fails although the folder around it can
    // be written to.
    if (name.startsWith(QLatin1String("taken")))
        QDir().mkpath(target);
    MainWindow window;
    UserChannel channel;
    const QString kept = path(QStringLiteral("kept-autosave.sorvel"));
    Settings::instance()->setAutoSaveFilePath(kept);
    // The content is never read; the file only has to exist. A successful save removes the
    // autosave file, and a failed one must not.
    writeFile(kept, "work of the run");
    window.documentManager()->setModified(true);
    const QString title = window.windowTitle();

    window.saveFile(target, QString(), autosave);
    QCOMPARE(channel.messages.size(), 1);
    QVERIFY2(channel.messages.first().contains(message), qPrintable(channel.messages.first()));
    QVERIFY(window.documentManager()->isModified());
    QCOMPARE(window.windowTitle(), title);
    // Asks for a file and not for mere existence, because in the rows with a taken name a folder
    // stands there.
    QVERIFY(!QFileInfo(target).isFile());
    // Nothing the failed save touched is gone: the autosave file of the run stays.
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(Settings::instance()->autoSaveFilePath(), kept);
}

void TstMainWindowFiles::openingMakesOneBackupPerVersion()
{
    MainWindow window;
    const QString file = path(QStringLiteral("backed.sorvel"));
    QVERIFY(writeFile(file, "version one"));
    const QString folder = Settings::instance()->settingsPath() + QStringLiteral("backup/");
    // Emptied first, so that the counts below come only from the three calls of this test.
    QDir(folder).removeRecursively();
    window.backupFile(file);
    // The second call finds the version already backed up and must add nothing.
    window.backupFile(file);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList(QStringLiteral("backed.sorvel")));
    // The new text differs in length as well, 19 bytes after 11, so the two versions can be told
    // apart even with equal file times.
    QVERIFY(writeFile(file, "version two, longer"));
    window.backupFile(file);
    const QStringList copies = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(copies.size(), 2);
    QVERIFY(copies.contains(QStringLiteral("backed.sorvel")));
    // Takes whichever of the two names is not the plain one, without relying on how the dot sorts
    // against the digits.
    const QString dated = copies.at(copies.at(0) == QLatin1String("backed.sorvel") ? 1 : 0);
    // Checks only the shape of the stamp between name and suffix, since its value depends on the
    // clock.
    QVERIFY2(QRegularExpression(QStringLiteral("^backed\\d\\d_\\d\\d_\\d{4}-\\d\\d_\\d\\d_\\d\\d\\.sorvel$"))
                 .match(dated)
                 .hasMatch(),
             qPrintable(dated));
}

void TstMainWindowFiles::ownSaveDialogIsKeptAndItsStateStored()
{
    Settings *settings = Settings::instance();
    settings->setSystemSaveDialog(false);
    // Cleared first, so that a state found at the end must have been stored by this dialog.
    settings->setSaveDialogState(QByteArray());
    const QString proposed = path(QStringLiteral("proposed.sorvel"));
    settings->setLastSavePath(proposed);
    {
        MainWindow window;
        window.saveFileDialog();
        auto *dialog = window.findChild<SaveFileDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("sorvel"));
        // Taken from the last save path set above. Only the file name is compared, not the folder
        // that the dialog puts in front.
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("proposed.sorvel"));
        dialog->reject();
        // The dialog was rejected and not destroyed; a second call has to show the same one, so
        // the window still has one and not two.
        window.saveFileDialog();
        QCOMPARE(window.findChildren<SaveFileDialog *>().size(), 1);
    }
    // Put back before the last check, so that a failure there does not leave the setting changed
    // for later tests. The window and its dialog are already gone, so the state must have been
    // stored by then.
    settings->setSystemSaveDialog(true);
    QVERIFY(!settings->saveDialogState().isEmpty());
}

void TstMainWindowFiles::restoreQuestionComesBackWithTheDocumentsOwnPath()
{
    Settings *settings = Settings::instance();
    const QString own = path(QStringLiteral("restored-lesson.sorvel"));
    const QString autosaved = autoSaveFolder() + QStringLiteral("~autosave-restored-lesson.sorvel");
    {
        MainWindow writer;
        fillPages(writer.boardDocument(), 2);
        // The third argument marks the save as an autosave, so this file must not become the
        // document's own path.
        writer.saveFile(autosaved, QString(), true);
    }
    // Set after the writer window is gone, so that nothing it does on saving or closing can
    // replace these two values.
    settings->setAutoSaveFilePath(autosaved);
    settings->setAutoSaveLastFilePath(own);
    MainWindow window;
    UserChannel channel;
    window.checkRestoreFile();
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("A document to restore was found.\nDo you want to restore it?"));
    // A question answered with yes or no, unlike the one about unsaved changes, so the answer
    // below is a bool and not a button role.
    QVERIFY(!channel.questions.first().answersWithRole());
    QVERIFY(window.isRestorePending());
    // Autosave runs while the question waits, into a file of this run's own.
    QVERIFY(window.autoSaver()->isActive());

    channel.answerLast(true);
    QVERIFY(!window.isRestorePending());
    QVERIFY(window.boardDocument()->findObject(QStringLiteral("text1")));
    // The name comes from the document's own path and not from the autosave file that was read;
    // the star marks the work as unsaved.
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumora Teacher (2.1.0.1901) - restored-lesson.sorvel*"));
    // The restored work was never saved: it counts as modified and its autosave file stays.
    QVERIFY(window.documentManager()->isModified());
    QVERIFY(QFileInfo::exists(autosaved));
    // The autosaver goes on with the restored file instead of starting a second one, so a crash
    // before the next save still leaves this work to be found.
    QCOMPARE(window.autoSaver()->filePath(), autosaved);
    QVERIFY(window.autoSaver()->isActive());
    QCOMPARE(settings->lastLoadPath(), own);
    QCOMPARE(settings->lastSavePath(), own);
    QCOMPARE(settings->autoSaveLastFilePath(), own);
    // The next save goes to the document's own file.
    window.quickSave();
    QVERIFY(QFileInfo::exists(own));
    QVERIFY(!QFileInfo::exists(autosaved));
}

void TstMainWindowFiles::restoreRefusedStartsAutosaveAndForgetsTheFile()
{
    Settings *settings = Settings::instance();
    const QString autosaved = autoSaveFolder() + QStringLiteral("~autosave-refused.sorvel");
    // Not a readable document, which does not matter here: a refused file is deleted without being
    // loaded.
    QVERIFY(writeFile(autosaved, "left by a crash"));
    settings->setAutoSaveFilePath(autosaved);
    MainWindow window;
    UserChannel channel;
    window.checkRestoreFile();
    QCOMPARE(channel.questions.size(), 1);
    channel.answerLast(false);
    QVERIFY(!window.isRestorePending());
    QVERIFY(!QFileInfo::exists(autosaved));
    // The path has to go together with the file, or the next start would look for a document that
    // no longer exists.
    QVERIFY(settings->autoSaveFilePath().isEmpty());
    QVERIFY(window.autoSaver()->isActive());
}

void TstMainWindowFiles::pendingAutosaveFileIsNeverOverwritten()
{
    Settings *settings = Settings::instance();
    const QString autosaved = autoSaveFolder() + QStringLiteral("~autosave-pending.sorvel");
    QVERIFY(writeFile(autosaved, "left by a crash"));
    settings->setAutoSaveFilePath(autosaved);
    MainWindow window;
    UserChannel channel;
    window.checkRestoreFile();
    // The question stays unanswered to the end of this test; this pending state is what has to
    // protect the file.
    QVERIFY(window.isRestorePending());
    // What the autosaver asks when the application is hidden or suspended.
    emit window.autoSaver()->autoSaveRequest(autosaved, QString(), true);
    // The request named the very file that the question is about. Its bytes must be unchanged,
    // since the user may still choose to restore it.
    QCOMPARE(readFile(autosaved), QByteArray("left by a crash"));
}

void TstMainWindowFiles::pdfHasOnePagePerBoardPageAndQuickSaveRepeatsIt()
{
    MainWindow window;
    fillPages(window.boardDocument(), 3);
    const QString pdf = path(QStringLiteral("pages.pdf"));
    Settings *settings = Settings::instance();
    settings->currentDocumentValues().insert(QStringLiteral("filePath"), pdf);
    // Together with the path this tells quickSave() to export a PDF again instead of writing a
    // native document.
    settings->currentDocumentValues().insert(QStringLiteral("fileExtension"), QStringLiteral("PDF"));
    window.quickSave();
    QCOMPARE(pdfPageCount(pdf), 3);
    // Removed, so that the second count cannot come from the first export.
    QFile::remove(pdf);
    window.boardDocument()->addPage(QString(), QStringLiteral("Default"));
    window.quickSave();
    QCOMPARE(pdfPageCount(pdf), 4);
}

void TstMainWindowFiles::picturesAreNumberedAfterTheOnesThere()
{
    MainWindow window;
    fillPages(window.boardDocument(), 2);
    const QString folder = path(QStringLiteral("pictures"));
    QDir().mkpath(folder);
    window.savePictures(folder, QStringLiteral("png"), QStringLiteral("prefix"));
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("prefix_0.png"), QStringLiteral("prefix_1.png")}));
    // An image that cannot be read has the size 0 x 0, so the size check also proves that the file
    // holds a picture.
    QImage first(folder + QStringLiteral("/prefix_0.png"));
    QCOMPARE(first.size(), QSize(640, 480));
    // The export remembers its kind, and the quick save below repeats it as pictures.
    QCOMPARE(Settings::instance()->currentDocumentValues().value(QStringLiteral("fileExtension")),
             QStringLiteral("IMAGE"));
    window.quickSave();
    // Two pages exported twice make four files, prefix_0 to prefix_3; numbering from 0 again would
    // have written over the first two and left only two.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/prefix_3.png")));
}

void TstMainWindowFiles::printsTheChosenRangeToAPdfFile_data()
{
    // Page numbers as the print dialog counts them, from 1; 0 stands for no range.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    QTest::newRow("pages 2 to 3 of 5") << 2 << 3 << 2;
    QTest::newRow("no range prints every page") << 0 << 0 << 5;
    // Of five pages the range 4 to 9 covers only pages 4 and 5, hence two.
    QTest::newRow("a range past the end ends at the last page") << 4 << 9 << 2;
}

void TstMainWindowFiles::printsTheChosenRangeToAPdfFile()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    MainWindow window;
    fillPages(window.boardDocument(), 5);
    window.printFileDialog();
    QPrintDialog *dialog = nullptr;
    // Retried until the dialog exists. The extra parentheses hold the assignment, so the pointer
    // is kept for the lines below.
    QTRY_VERIFY((dialog = window.findChild<QPrintDialog *>()) != nullptr);
    const QString pdf = path(QStringLiteral("printed-%1-%2.pdf").arg(from).arg(to));
    QPrinter *printer = dialog->printer();
    // With a file name set, QPrinter writes to that file and no real printer is needed.
    printer->setOutputFileName(pdf);
    printer->setPrintRange(from ? QPrinter::PageRange : QPrinter::AllPages);
    printer->setFromTo(from, to);
    // Accepts the dialog without a user. The printing happens inside this call, so the file can be
    // counted on the next line.
    dialog->done(QDialog::Accepted);
    QCOMPARE(pdfPageCount(pdf), pages);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstMainWindowFiles)
#include "tst_mainwindowfiles.moc"
