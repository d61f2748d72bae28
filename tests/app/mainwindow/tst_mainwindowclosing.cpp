// Closing the main window: the question about a modified document and its three answers, a save
// at closing that fails, the save of the document after an export, and the stored geometry.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "windowfixture.h"

#include <QDir>
#include <QtTest>

// Closes a real main window in each test and checks what remains: its visibility and, depending on
// the case, the modified flag, the files on disk or the stored geometry. A UserChannel collects
// the questions and messages and gives the answers in place of a user. The path to save to travels
// through the Settings singleton, which outlives every window, so the tests depend on init() to
// reset it.
class TstMainWindowClosing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unmodifiedDocumentClosesAndStoresTheGeometry();
    void modifiedDocumentAsks_data();
    void modifiedDocumentAsks();
    void failedSaveAtClosingKeepsTheWindow();
    void saveAfterAnExportSavesTheDocument();
    void fullScreenLeavesTheStoredGeometry();

private:
    IsolatedFolders m_folders;
};

void TstMainWindowClosing::initTestCase()
{
    // The folders must be applied before settingsFolder() is used for the write.
    // Settings::instance() is first called here in init(), when settings.data is already in place.
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

// Qt Test runs this before every test and every data row. Emptying the geometry is what gives the
// later checks their meaning: a filled value can then only come from the window under test.
void TstMainWindowClosing::init()
{
    Settings *settings = Settings::instance();
    settings->currentDocumentValues().clear();
    settings->setMainWindowGeometry(QByteArray());
    settings->setAutoSaveLastFilePath(QString());
    settings->setClassicMode(false);
}

void TstMainWindowClosing::unmodifiedDocumentClosesAndStoresTheGeometry()
{
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QVERIFY(channel.questions.isEmpty());
    QVERIFY(!window.isVisible());
    QVERIFY(!Settings::instance()->mainWindowGeometry().isEmpty());
}

// The closed column also gives the expected modified flag: save and discard both leave the
// document unmodified, cancel leaves it modified.
void TstMainWindowClosing::modifiedDocumentAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save writes the document and closes") << int(QDialogButtonBox::AcceptRole) << true << true;
    QTest::newRow("discard closes without saving") << int(QDialogButtonBox::DestructiveRole) << true << false;
    QTest::newRow("cancel keeps the window") << int(QDialogButtonBox::RejectRole) << false << false;
}

void TstMainWindowClosing::modifiedDocumentAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    // The role number gives each row its own file, for example closing-0.sorvel for AcceptRole, so
    // a file saved by one row cannot disturb the existence check of another.
    const QString file = m_folders.path(QStringLiteral("closing-%1.sorvel").arg(answer));
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("kept"), QStringLiteral("k1"));
    window.documentManager()->setModified(true);
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), file);

    // close() returns while the question is still open, so the window has to be visible here. The
    // outcome is decided only by answerLast() below.
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("The document has been modified. Do you want to save your changes?"));
    channel.answerLast(QDialogButtonBox::ButtonRole(answer));
    if (closed)
        QTRY_VERIFY(!window.isVisible());
    else
        QVERIFY(window.isVisible());
    QCOMPARE(QFileInfo::exists(file), saved);
    QCOMPARE(window.documentManager()->isModified(), !closed);
}

void TstMainWindowClosing::failedSaveAtClosingKeepsTheWindow()
{
    const QString target = m_folders.path(QStringLiteral("a-folder.sorvel"));
    // A folder occupies the target path, so it cannot be opened as a file for writing and the save
    // has to fail.
    QDir().mkpath(target);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.documentManager()->setModified(true);
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), target);
    window.close();
    channel.answerLast(QDialogButtonBox::AcceptRole);
    QTRY_VERIFY(!channel.messages.isEmpty());
    QVERIFY(channel.messages.first().startsWith(QStringLiteral("Saving error")));
    QVERIFY(window.isVisible());
    QVERIFY(window.documentManager()->isModified());

    // The next save that ends still closes the window.
    const QString good = m_folders.path(QStringLiteral("after-failure.sorvel"));
    // close() is not called a second time. The window can only go away because the request made
    // before the failure is still pending when this save ends.
    window.saveFile(good);
    QVERIFY(QFileInfo::exists(good));
    QTRY_VERIFY(!window.isVisible());
}

void TstMainWindowClosing::saveAfterAnExportSavesTheDocument()
{
    const QString own = m_folders.path(QStringLiteral("exported-lesson.sorvel"));
    const QString pdf = m_folders.path(QStringLiteral("exported-lesson.pdf"));
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("first"), QStringLiteral("f1"));
    window.saveFile(own);
    // This object is added after the first save, so finding l1 in the file at the end proves that
    // closing wrote the document again.
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("later"), QStringLiteral("l1"));
    window.documentManager()->setModified(true);
    Settings *settings = Settings::instance();
    // The values now name the PDF, as after an export, while the document was last saved to own. A
    // save that simply followed filePath would create the PDF file.
    settings->currentDocumentValues().clear();
    settings->currentDocumentValues().insert(QStringLiteral("filePath"), pdf);
    settings->currentDocumentValues().insert(QStringLiteral("fileExtension"), QStringLiteral("PDF"));

    window.close();
    channel.answerLast(QDialogButtonBox::AcceptRole);
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!QFileInfo::exists(pdf));
    BDocumentManager reader(nullptr);
    // The spy is connected before load() so that the signal is counted whether loading ends at
    // once or later in the event loop.
    QSignalSpy loaded(&reader, &BDocumentManager::fileLoaded);
    reader.load(own, BDocumentManager::SorvelFormat, true);
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(reader.boardDocument()->findObject(QStringLiteral("l1")));
}

void TstMainWindowClosing::fullScreenLeavesTheStoredGeometry()
{
    MainWindow window;
    UserChannel channel;
    window.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Being exposed does not yet mean the full-screen state is reached; closing earlier could test
    // an ordinary window instead.
    QTRY_VERIFY(window.isFullScreen());
    window.close();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(Settings::instance()->mainWindowGeometry().isEmpty());
}

QTEST_MAIN(TstMainWindowClosing)
#include "tst_mainwindowclosing.moc"
