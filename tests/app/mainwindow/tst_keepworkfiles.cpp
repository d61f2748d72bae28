// Nothing the teacher made is lost on the way through the files: desktop mode saves the lesson,
// an opened lesson has nothing to undo, a restored document stays modified and keeps its file,
// autosave runs while the restore question waits, every file left behind is offered, files the
// settings name elsewhere are never touched, opening over a modified board asks, a name without a
// suffix is saved in the chosen format, failed exports are told, and a file read only in part is
// never saved over unasked.
#include "app/mainwindow/autosaver.h"
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "windowfixture.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// The folder is joined to the settings path without a separator, so that path has to end in a
// slash. The result ends in one too, and callers append a bare file name to it.
QString autoSaveFolder()
{
    return Settings::instance()->settingsPath() + QStringLiteral("autoSave/");
}

// Collects the ids in page order. desktopModeWritesTheLesson() uses it to show that the desktop's
// own page has not slipped into a saved file.
QStringList pageIds(BDocument *document)
{
    QStringList ids;
    for (BPage *page : document->pages())
        ids.append(page->pageId());
    return ids;
}

// Runs the autosave at once instead of waiting for its timer. The slot is called by name, and
// since caller and autosaver live in the same thread the call has finished when this returns. A
// renamed slot would still compile but make invokeMethod() return false, which the QVERIFY
// reports.
void autosaveNow(MainWindow &window)
{
    QVERIFY(QMetaObject::invokeMethod(window.autoSaver(), "onTimeout"));
}

} // namespace

// Each test builds its own MainWindow together with a UserChannel, which gathers the questions and
// messages the window would show. A question stays in channel.questions until answerLast() answers
// it, so a test can look at files and board while it waits. Settings and ToolSelection are shared
// by all tests in the process, which is why init() resets them.
class TstKeepWorkFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void desktopModeWritesTheLesson_data();
    void desktopModeWritesTheLesson();
    void openedLessonHasNothingToUndo();
    void restoredWorkIsAskedAboutAtExit_data();
    void restoredWorkIsAskedAboutAtExit();
    void autosaveRunsWhileTheRestoreQuestionWaits();
    void everyFileLeftBehindIsOffered();
    void filesTheSettingsNameElsewhereAreNeverTouched_data();
    void filesTheSettingsNameElsewhereAreNeverTouched();
    void openingOverAModifiedBoardAsks_data();
    void openingOverAModifiedBoardAsks();
    void nameWithoutASuffixIsSavedInTheChosenFormat_data();
    void nameWithoutASuffixIsSavedInTheChosenFormat();
    void failedSaveIsNotTheNextQuickSave();
    void failedExportIsTold_data();
    void failedExportIsTold();
    void fileReadInPartIsNotSavedOverUnasked_data();
    void fileReadInPartIsNotSavedOverUnasked();

private:
    QString path(const QString &name) const { return m_folders.path(name); }

    // Files made through path() outlive the test that wrote them, as init() clears only the
    // autosave folder. Tests with several rows therefore put the row's value into the file name,
    // so that an "exists" check can't be met by a file of an earlier row.
    IsolatedFolders m_folders;
};

// Runs once, before the first init(). The folders are applied first and the settings file is
// written next, both ahead of the first Settings::instance() call this class makes, which is in
// init().
void TstKeepWorkFiles::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

// Qt Test calls this before every test and again before every data row, so each row starts without
// a current file, without a remembered autosave and with autosave switched on.
void TstKeepWorkFiles::init()
{
    Settings *settings = Settings::instance();
    settings->currentDocumentValues().clear();
    // This path names the autosave file a former run left behind, while the next one names the
    // lesson that file belonged to. A value left over from an earlier test would bring up a
    // restore question nobody expects.
    settings->setAutoSaveFilePath(QString());
    settings->setAutoSaveLastFilePath(QString());
    settings->setAutoSaveFile(true);
    settings->setSystemSaveDialog(true);
    settings->setLastSavePath(QString());
    settings->setClassicMode(false);
    // The folder itself goes as well, not just its files. A test that copies or links something
    // into it has to create it again first.
    QDir(autoSaveFolder()).removeRecursively();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
}

// The value picks the branch in the test and also becomes part of the file name, as in
// desktop-save.sorvel.
void TstKeepWorkFiles::desktopModeWritesTheLesson_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a save") << "save";
    QTest::newRow("an autosave") << "autosave";
    QTest::newRow("the save of the closing question") << "closing";
}

// While desktop mode is on, the current document is the desktop's and not the lesson. Each row
// writes by another route and then reads the file back: it has to hold the two board pages with
// text0 and text1, and no page of the desktop.
void TstKeepWorkFiles::desktopModeWritesTheLesson()
{
    QFETCH(QString, how);
    const QString file = path(QStringLiteral("desktop-%1.sorvel").arg(how));
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fillPages(window.boardDocument(), 2);
    window.showDesktopMode();
    QVERIFY(QTest::qWaitForWindowExposed(window.desktopView()));
    // Makes sure the desktop really is the current document. Without this the test could pass with
    // the board still current and prove nothing.
    QCOMPARE(window.currentDocument(), window.documentManager()->desktopDocument());
    // The teacher writes over the desktop.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    BoardFixture::drag(window.desktopView()->viewport(), {100, 100}, {300, 200}, 12);
    // The one object shows that the stroke landed in the desktop document, so there is something
    // that could wrongly be saved in place of the lesson.
    QCOMPARE(window.documentManager()->desktopDocument()->currentPage()->objects().size(), 1);

    // Only the autosave picks its own file name, so that branch replaces this value with the
    // autosaver's path.
    QString written = file;
    if (how == QLatin1String("save")) {
        QVERIFY(window.saveFile(file));
    } else if (how == QLatin1String("autosave")) {
        autosaveNow(window);
        written = window.autoSaver()->filePath();
        QVERIFY(QFileInfo::exists(written));
    } else {
        // The window has to count as modified to ask on closing, and the file path has to be known
        // so that the answer can save without a file dialog.
        window.documentManager()->setModified(true);
        Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), file);
        window.close();
        QCOMPARE(channel.questions.size(), 1);
        channel.answerLast(QDialogButtonBox::AcceptRole);
        // Waits with the event loop running, since the file need not be there the moment the
        // question is answered.
        QTRY_VERIFY(QFileInfo::exists(file));
    }
    // A separate document manager reads the file, so the checks below see what was written and not
    // what the window still holds in memory.
    std::unique_ptr<BDocumentManager> reader = readDocumentBack(written);
    BDocument *saved = reader->boardDocument();
    QCOMPARE(saved->pageCount(), 2);
    QVERIFY(saved->findObject(QStringLiteral("text0")));
    QVERIFY(saved->findObject(QStringLiteral("text1")));
    QVERIFY(!pageIds(saved).contains(QStringLiteral("desktopMode")));
}

// The lesson has two pages with one text each. The test first shows that opening it left no undo
// step, then draws one stroke and shows that undo takes back that stroke and stops there.
void TstKeepWorkFiles::openedLessonHasNothingToUndo()
{
    const QString lesson = path(QStringLiteral("undo-lesson.sorvel"));
    QVERIFY(writeLesson(lesson, {QStringLiteral("first"), QStringLiteral("second")}));
    MainWindow window;
    UserChannel channel;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openFile(lesson);
    BDocument *board = window.boardDocument();
    QCOMPARE(board->pageCount(), 2);
    QVERIFY(!board->canUndo());
    // The menu offers no undo either.
    const QList<QWidget *> undoButtons = window.findChildren<QWidget *>(QStringLiteral("_buttonUndo"));
    // Without this check the loops over the buttons would pass without testing anything if no
    // widget had that name.
    QVERIFY(!undoButtons.isEmpty());
    for (QWidget *button : undoButtons)
        QVERIFY(!button->isEnabled());
    // undo() has to report false and also change nothing, hence the checks of both texts and the
    // page count after it.
    QVERIFY(!board->undo());
    QVERIFY(board->findObject(QStringLiteral("first")));
    QVERIFY(board->findObject(QStringLiteral("second")));
    QCOMPARE(board->pageCount(), 2);

    // What is drawn afterwards is undone, and only that.
    board->setCurrentPage(0);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    GraphicsView *view = window.boardView();
    // The drag works in viewport coordinates, so the scene points are mapped first. The stroke
    // then runs from (100, 100) to (250, 180) on the page whatever the view's scale or scroll
    // position.
    BoardFixture::drag(view->viewport(), view->mapFromScene(QPointF(100, 100)),
                       view->mapFromScene(QPointF(250, 180)), 12);
    // The text "first" plus the new stroke make two objects. After the undo one is left, and it
    // has to be the text.
    QCOMPARE(board->page(0)->objects().size(), 2);
    for (QWidget *button : undoButtons)
        QVERIFY(button->isEnabled());
    QVERIFY(board->undo());
    QCOMPARE(board->page(0)->objects().size(), 1);
    QVERIFY(board->findObject(QStringLiteral("first")));
    for (QWidget *button : undoButtons)
        QVERIFY(!button->isEnabled());
    // A second undo finds nothing: the history begins after the opening, not with it.
    QVERIFY(!board->undo());
    QVERIFY(board->findObject(QStringLiteral("second")));
}

// The button role is kept as a plain int so that it fits a data column and a file name. The test
// casts it back when it answers.
void TstKeepWorkFiles::restoredWorkIsAskedAboutAtExit_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("autosaveKept");
    QTest::newRow("save writes the lesson's own file") << int(QDialogButtonBox::AcceptRole) << true << false;
    QTest::newRow("discard ends as the teacher asked")
        << int(QDialogButtonBox::DestructiveRole) << true << false;
    QTest::newRow("cancel keeps the window and the restored file")
        << int(QDialogButtonBox::RejectRole) << false << true;
}

// Restores a leftover autosave, closes the window and answers the question about unsaved changes.
// With Save the lesson's own file appears and the autosave goes; with Discard neither file is
// there at the end; with Cancel the window stays open and only the autosave exists.
void TstKeepWorkFiles::restoredWorkIsAskedAboutAtExit()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, autosaveKept);
    const QString own = path(QStringLiteral("restored-%1.sorvel").arg(answer));
    const QString left = autoSaveFolder() + QStringLiteral("~autosave-restored.sorvel");
    QVERIFY(writeLesson(left, {QStringLiteral("work of the crash")}));
    Settings *settings = Settings::instance();
    settings->setAutoSaveFilePath(left);
    // Names the lesson the leftover belonged to. The restored document takes this over as its
    // file, so Save at exit writes there.
    settings->setAutoSaveLastFilePath(own);
    // Held by pointer so that the test can destroy the window itself and look at the files
    // afterwards.
    auto window = std::make_unique<MainWindow>();
    UserChannel channel;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->checkRestoreFile();
    QCOMPARE(channel.questions.size(), 1);
    channel.answerLast(true);
    QVERIFY(window->boardDocument()->findObject(QStringLiteral("work of the crash")));
    QVERIFY(window->documentManager()->isModified());
    // Restoring must not use up the autosave: until the work is saved, that file is its only copy
    // on disk.
    QVERIFY(QFileInfo::exists(left));

    window->close();
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("The document has been modified. Do you want to save your changes?"));
    channel.answerLast(QDialogButtonBox::ButtonRole(answer));
    if (closed) {
        QTRY_VERIFY(!window->isVisible());
        // The program ends with its window.
        window.reset();
    } else {
        QVERIFY(window->isVisible());
        QVERIFY(window->documentManager()->isModified());
    }
    // Compares with the answer rather than a column, since only Save may create the lesson's own
    // file. In the other two rows it must still be absent.
    QCOMPARE(QFileInfo::exists(own), answer == int(QDialogButtonBox::AcceptRole));
    QCOMPARE(QFileInfo::exists(left), autosaveKept);
}

// The restore question is left unanswered to the end. New work has to be autosaved meanwhile, but
// into another file, or it would overwrite the very work the question is about.
void TstKeepWorkFiles::autosaveRunsWhileTheRestoreQuestionWaits()
{
    const QString left = autoSaveFolder() + QStringLiteral("~autosave-unnamed.sorvel");
    QVERIFY(writeLesson(left, {QStringLiteral("work of the crash")}));
    const QByteArray leftBytes = readFile(left);
    Settings::instance()->setAutoSaveFilePath(left);
    MainWindow window;
    UserChannel channel;
    window.checkRestoreFile();
    QCOMPARE(channel.questions.size(), 1);
    QVERIFY(window.autoSaver()->isActive());
    // The id n1 marks the new work, so it can be told apart from the leftover lesson when the
    // autosave is read back.
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("new work"), QStringLiteral("n1"));
    autosaveNow(window);
    const QString own = window.autoSaver()->filePath();
    QVERIFY(!own.isEmpty());
    QVERIFY(own != left);
    // The new autosave has to follow the same folder and prefix pattern as the leftover files, as
    // that is how a later start recognizes a file to offer.
    QVERIFY(own.startsWith(autoSaveFolder() + QStringLiteral("~autosave-")));
    QVERIFY(readDocumentBack(own)->boardDocument()->findObject(QStringLiteral("n1")));
    QCOMPARE(readFile(left), leftBytes);
}

// Neither file is named in the settings, as init() emptied both paths, so they have to be found by
// looking through the autosave folder. The first is refused and the second accepted.
void TstKeepWorkFiles::everyFileLeftBehindIsOffered()
{
    const QString circle = autoSaveFolder() + QStringLiteral("~autosave-circle.sorvel");
    const QString square = autoSaveFolder() + QStringLiteral("~autosave-square.sorvel");
    QVERIFY(writeLesson(circle, {QStringLiteral("circle")}));
    QVERIFY(writeLesson(square, {QStringLiteral("square")}));
    MainWindow window;
    UserChannel channel;
    window.checkRestoreFile();
    QCOMPARE(channel.questions.size(), 1);
    channel.answerLast(false);
    // The next question may come only once the event loop runs, so this waits for it.
    QTRY_COMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("A document to restore was found.\nDo you want to restore it?"));
    channel.answerLast(true);
    // One was refused and is gone; the other is on the board, and its file stays until a save.
    BDocument *board = window.boardDocument();
    // The order in which the two files are offered is left open. The test takes whichever is on
    // the board as the restored one and expects exactly that file to remain: if the circle was
    // restored, the circle's file exists and the square's does not.
    const bool circleRestored = board->findObject(QStringLiteral("circle"));
    const bool squareRestored = board->findObject(QStringLiteral("square"));
    QVERIFY(circleRestored != squareRestored);
    QCOMPARE(QFileInfo::exists(circle), circleRestored);
    QCOMPARE(QFileInfo::exists(square), squareRestored);
    // Gives the event loop a turn, so that a third question, if one were queued, would show up
    // before the check.
    QTest::qWait(0);
    QVERIFY(channel.questions.isEmpty());
}

// Each row breaks one condition a restorable autosave has to meet: lying in the autosave folder,
// carrying the ~autosave- prefix, being a file of its own and not a link, and being a file and not
// a folder.
void TstKeepWorkFiles::filesTheSettingsNameElsewhereAreNeverTouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a document in another folder") << "elsewhere";
    QTest::newRow("a file of the autosave folder without the prefix") << "unprefixed";
    QTest::newRow("a link in the autosave folder to a document elsewhere") << "link";
    QTest::newRow("a folder named like an autosave file") << "folder";
}

// The settings are made to name something that is no autosave. It must be neither offered for
// restoring nor removed, whether by switching autosave off, by a save or by the window's end.
void TstKeepWorkFiles::filesTheSettingsNameElsewhereAreNeverTouched()
{
    QFETCH(QString, kind);
    const QString document = path(QStringLiteral("precious-%1.sorvel").arg(kind));
    QVERIFY(writeLesson(document, {QStringLiteral("precious")}));
    const QByteArray bytes = readFile(document);
    // The first row keeps this value, so there the settings name the document itself. The other
    // rows put something into the autosave folder instead.
    QString named = document;
    if (kind == QLatin1String("unprefixed")) {
        named = autoSaveFolder() + QStringLiteral("lesson.sorvel");
        // Neither a copy nor a link creates missing folders, and init() has removed this one.
        QDir().mkpath(autoSaveFolder());
        QVERIFY(QFile::copy(document, named));
    } else if (kind == QLatin1String("link")) {
        named = autoSaveFolder() + QStringLiteral("~autosave-link.sorvel");
        QDir().mkpath(autoSaveFolder());
        // The link is created at named and points to the document, so careless handling through
        // the link would hit the document itself.
        QVERIFY(QFile::link(document, named));
    } else if (kind == QLatin1String("folder")) {
        named = autoSaveFolder() + QStringLiteral("~autosave-folder.sorvel");
        QVERIFY(writeFile(named + QStringLiteral("/inside.txt"), "kept"));
    }
    Settings *settings = Settings::instance();
    settings->setAutoSaveFilePath(named);
    {
        MainWindow window;
        UserChannel channel;
        window.checkRestoreFile();
        QVERIFY(channel.questions.isEmpty());
        // Neither switching autosave off nor a save removes it.
        window.onAutoSaveChanged(false);
        // Set again before each further step, because the step before may have changed the stored
        // path. Each step then faces the same foreign name.
        settings->setAutoSaveFilePath(named);
        QVERIFY(window.saveFile(path(QStringLiteral("other-%1.sorvel").arg(kind))));
        settings->setAutoSaveFilePath(named);
    }
    // Checked only after the window is gone, so that anything its destruction might remove is
    // covered too. For the link row, exists() follows the link and so needs both the link and its
    // target to be there.
    QCOMPARE(readFile(document), bytes);
    QVERIFY(QFileInfo::exists(named));
    if (kind == QLatin1String("folder"))
        QCOMPARE(readFile(named + QStringLiteral("/inside.txt")), QByteArray("kept"));
}

// Only Save may create the board's file, while both Save and Discard let the lesson open. Cancel
// does neither.
void TstKeepWorkFiles::openingOverAModifiedBoardAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("boardSaved");
    QTest::newRow("save writes the board, then opens") << int(QDialogButtonBox::AcceptRole) << true << true;
    QTest::newRow("discard opens") << int(QDialogButtonBox::DestructiveRole) << true << false;
    QTest::newRow("cancel keeps the board and its autosave")
        << int(QDialogButtonBox::RejectRole) << false << false;
}

// The autosave is written before the opening, so that its fate can be followed as well: it has to
// survive the waiting question and Cancel, and go once the lesson has replaced the board.
void TstKeepWorkFiles::openingOverAModifiedBoardAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, boardSaved);
    const QString lesson = path(QStringLiteral("opened-%1.sorvel").arg(answer));
    const QString board = path(QStringLiteral("board-%1.sorvel").arg(answer));
    QVERIFY(writeLesson(lesson, {QStringLiteral("from the file")}));
    MainWindow window;
    UserChannel channel;
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("unsaved"), QStringLiteral("u1"));
    window.documentManager()->setModified(true);
    // Gives the board a file, so that Save can write it without a file dialog.
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), board);
    autosaveNow(window);
    const QString autosaved = window.autoSaver()->filePath();
    QVERIFY(QFileInfo::exists(autosaved));

    window.openFile(lesson);
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("The document has been modified. Do you want to save your changes?"));
    QCOMPARE(channel.questions.first().buttons,
             QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
    // Nothing is gone while the question waits.
    QVERIFY(window.boardDocument()->findObject(QStringLiteral("u1")));
    QVERIFY(QFileInfo::exists(autosaved));
    channel.answerLast(QDialogButtonBox::ButtonRole(answer));

    // Fetched after the answer, since the opening may have changed what the window shows. The four
    // checks on opened below have to move together: either the lesson is there, unmodified and
    // without autosave, or the old board is there, still modified and with it.
    BDocument *document = window.boardDocument();
    QCOMPARE(document->findObject(QStringLiteral("from the file")) != nullptr, opened);
    QCOMPARE(document->findObject(QStringLiteral("u1")) != nullptr, !opened);
    QCOMPARE(QFileInfo::exists(board), boardSaved);
    QCOMPARE(QFileInfo::exists(autosaved), !opened);
    QCOMPARE(window.documentManager()->isModified(), !opened);
    if (boardSaved)
        QVERIFY(readDocumentBack(board)->boardDocument()->findObject(QStringLiteral("u1")));
}

// The second column has to match a filter of the save dialog word for word, as the test selects it
// by its text.
void TstKeepWorkFiles::nameWithoutASuffixIsSavedInTheChosenFormat_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("the native format's suffix is added") << "plain"
                                                         << "Interactive White Board (*.sorvel)"
                                                         << "plain.sorvel";
    QTest::newRow("the chosen SMART format's suffix is added") << "smart"
                                                               << "SMART Notebook (*.notebook)"
                                                               << "smart.notebook";
    QTest::newRow("a name with its suffix is kept") << "named.sorvel"
                                                    << "Interactive White Board (*.sorvel)"
                                                    << "named.sorvel";
}

// Saves through the file dialog with a typed name, then saves again to show that the completed
// name, not the typed one, was remembered. Typing "smart" with the SMART filter has to give
// smart.notebook both times.
void TstKeepWorkFiles::nameWithoutASuffixIsSavedInTheChosenFormat()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    // Each row gets a folder of its own, named after the row with its spaces turned into dashes,
    // so no file of another row can stand in for the expected one.
    const QString folder = path(QStringLiteral("typed-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    QDir().mkpath(folder);
    MainWindow window;
    UserChannel channel;
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("typed"), QStringLiteral("t1"));
    window.documentManager()->setModified(true);
    Settings::instance()->setLastSavePath(folder + QStringLiteral("/"));
    // The answer has to be prepared before quickSave(), which opens the dialog because the
    // document has no file yet.
    answerFileDialog([&](QFileDialog *dialog) {
        dialog->selectNameFilter(filter);
        dialog->setDirectory(folder);
        // Typed as the teacher types it: into the name field, which holds the focus.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        // Queued, so that the dialog is accepted from the event loop after this function has
        // returned and not in the middle of it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    window.quickSave();
    const QString target = folder + QLatin1Char('/') + written;
    QVERIFY2(channel.messages.isEmpty(), qPrintable(channel.messages.join('\n')));
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(!window.documentManager()->isModified());
    // The next quick save goes to the same file without a word.
    QCOMPARE(Settings::instance()->currentDocumentValues().value(QStringLiteral("filePath")), target);
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("more"), QStringLiteral("t2"));
    window.documentManager()->setModified(true);
    // No dialog answer is prepared this time: the save has to go straight to the remembered file.
    window.quickSave();
    QVERIFY(channel.messages.isEmpty());
    QVERIFY(!window.documentManager()->isModified());
    // Both texts are in the file (not every format keeps the object ids).
    QCOMPARE(readDocumentBack(target)->boardDocument()->page(0)->objects().size(), 2);
}

// Saves once to a good file, then to a folder that does not exist. The failure has to be told once
// and must not replace the remembered path, so the next quick save reaches the good file again.
void TstKeepWorkFiles::failedSaveIsNotTheNextQuickSave()
{
    const QString good = path(QStringLiteral("good-target.sorvel"));
    MainWindow window;
    UserChannel channel;
    QVERIFY(window.saveFile(good));
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), good);
    // Marked as modified so that the last check means something: only a quick save that worked can
    // clear it.
    window.documentManager()->setModified(true);
    window.saveFileDialogAccepted(path(QStringLiteral("missing/folder/lesson.sorvel")));
    QCOMPARE(channel.messages.size(), 1);
    QCOMPARE(Settings::instance()->currentDocumentValues().value(QStringLiteral("filePath")), good);
    window.quickSave();
    // Still the one message from the failed save, so the quick save raised none of its own.
    QCOMPARE(channel.messages.size(), 1);
    QVERIFY(!window.documentManager()->isModified());
}

void TstKeepWorkFiles::failedExportIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a PDF into a folder that is not there") << "pdf";
    QTest::newRow("the pictures into a folder that is not there") << "pictures";
    QTest::newRow("one page's picture into a folder that is not there") << "page";
}

// Each kind of export gets a target in a missing folder. The teacher has to be told with the
// folder's name, and the folder must not be created on the way.
void TstKeepWorkFiles::failedExportIsTold()
{
    QFETCH(QString, kind);
    const QString missing = path(QStringLiteral("no/such/folder"));
    MainWindow window;
    UserChannel channel;
    fillPages(window.boardDocument(), 2);
    if (kind == QLatin1String("pdf"))
        window.savePdfFileDialog(missing + QStringLiteral("/lesson.pdf"));
    else if (kind == QLatin1String("pictures"))
        window.savePictures(missing, QStringLiteral("png"), QStringLiteral("page"));
    else
        window.exportPageAsImage(missing + QStringLiteral("/page.png"));
    // Exactly one message, also for the pictures row, where two pages are exported: the failure is
    // not told once per page.
    QCOMPARE(channel.messages.size(), 1);
    QVERIFY2(channel.messages.first().contains(QStringLiteral("could not be written")),
             qPrintable(channel.messages.first()));
    QVERIFY(channel.messages.first().contains(QDir::toNativeSeparators(missing)));
    QVERIFY(!QFileInfo::exists(missing));
}

// The flag decides the answer to the question and also keeps the two files apart, as
// damaged-0.sorvel and damaged-1.sorvel.
void TstKeepWorkFiles::fileReadInPartIsNotSavedOverUnasked_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("cancel leaves the damaged file as it is") << false;
    QTest::newRow("save replaces it with what was read") << true;
}

// Opens a damaged lesson, adds a text and saves. The quick save has to ask first although the file
// is known, because what could not be read would be lost for good by writing over it.
void TstKeepWorkFiles::fileReadInPartIsNotSavedOverUnasked()
{
    QFETCH(bool, overwrite);
    const QString damaged = path(QStringLiteral("damaged-%1.sorvel").arg(overwrite));
    QVERIFY(writeDamagedLesson(damaged));
    const QByteArray bytes = readFile(damaged);
    MainWindow window;
    UserChannel channel;
    window.openFile(damaged);
    QCOMPARE(window.boardDocument()->pageCount(), 2);
    QCOMPARE(channel.messages.size(), 1);
    QVERIFY2(channel.messages.first().contains(QStringLiteral("could be read only in part")),
             qPrintable(channel.messages.first()));
    // The message has to say where reading stopped and in which file. The check for two dots in a
    // row catches a sentence that already ends in a full stop being given another.
    QVERIFY(channel.messages.first().contains(QStringLiteral("line 1")));
    QVERIFY(channel.messages.first().contains(QDir::toNativeSeparators(damaged)));
    QVERIFY2(!channel.messages.first().contains(QStringLiteral("..")), qPrintable(channel.messages.first()));

    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("added"), QStringLiteral("a1"));
    window.documentManager()->setModified(true);
    window.quickSave();
    QCOMPARE(channel.questions.size(), 1);
    QVERIFY(channel.questions.first().text.contains(QStringLiteral("Do you want to save over it?")));
    // The damaged file must be untouched while the question waits, not only after a refusal.
    QCOMPARE(readFile(damaged), bytes);
    channel.answerLast(overwrite ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
    QCOMPARE(readFile(damaged) == bytes, !overwrite);
    QCOMPARE(window.documentManager()->isModified(), !overwrite);
    if (overwrite) {
        std::unique_ptr<BDocumentManager> reader = readDocumentBack(damaged);
        QCOMPARE(reader->boardDocument()->pageCount(), 2);
        QVERIFY(reader->boardDocument()->findObject(QStringLiteral("a1")));
        // The file written now has to read back whole, so opening it again brings no warning.
        QVERIFY(reader->partialReadError().isEmpty());
        // The rest concerns the refused save only: in this row the damaged file has just been
        // replaced.
        return;
    }
    // Saved under another name, the damaged file is left alone without a question.
    const QString copy = path(QStringLiteral("repaired.sorvel"));
    // The question protects only the damaged file itself. Another target puts nothing at risk, so
    // here the save has to go through unasked.
    window.saveFileDialogAccepted(copy);
    QVERIFY(channel.questions.isEmpty());
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(readFile(damaged), bytes);
}

// Supplies main() with the application object that widgets need. The moc file is included because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstKeepWorkFiles)
#include "tst_keepworkfiles.moc"
