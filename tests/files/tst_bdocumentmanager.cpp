/*
 * Runs BDocumentManager through Qt Test with real files in a temporary folder, and checks both the
 * state it ends in and the signals it sends. The cases that need a manager build their own, watch
 * it with QSignalSpy, make one or two calls and compare what was emitted with what the document
 * then holds. Files to be loaded are first written by a separate manager in saveSample, so the
 * loading manager knows only the path. The settings, the format registry, the resource controller
 * and the recorded password list are shared by the whole process, so init puts the list and the
 * settings the cases depend on back before each run.
 */
#include "files/bdocumentmanager.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/formatregistry.h"
#include "files/iopages.h"
#include "files/passworddialog.h"
#include "resources/resourcecontroller.h"
#include "sorveltesttools.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;
using M = BDocumentManager;

namespace {

// Stands in for formats built elsewhere: it records the password it was given and can be read-only.
class RecordingFormat : public IOPages
{
public:
    // m_canSave belongs to the base class, so it has to be assigned in the body and cannot go in
    // an initializer list.
    explicit RecordingFormat(bool writable) { m_canSave = writable; }
    QByteArray readContent(const QString &, QIODevice *) override { return QByteArray(); }
    // Returning true lets the manager treat the save as done, so a test can look at the password
    // that arrived here rather than at the file.
    bool generateContent(const QString &password, QIODevice *device) override
    {
        passwords.append(password);
        device->write("recorded");
        return true;
    }
    void parseContent(const QByteArray &, bool) override {}
    // Static because the registry's factories create the objects and the tests hold no pointer to
    // them. The list therefore outlives each format and has to be emptied in init.
    static QStringList passwords;
};
QStringList RecordingFormat::passwords;

// Answers the prompts in turn and remembers what they asked.
struct ScriptedPrompt
{
    QStringList answers;
    QStringList asked;
    // The returned function keeps a pointer to this object, so the script must stay where it is
    // for as long as the manager may still ask.
    BDocumentManager::PasswordPrompt prompt()
    {
        return [this](const QString &text) {
            asked.append(text);
            // Once the answers are used up, a null string is returned, which the manager takes as
            // a cancelled prompt. One answer and two questions therefore mean one try and then a
            // cancel.
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

// Receiver for the documents' sendAction signals. Its slot has the same name and argument as the
// signal and keeps the actions in the order they arrive.
class Peer : public QObject
{
    Q_OBJECT
public slots:
    void sendAction(QString action) { actions.append(action); }

public:
    QStringList actions;
};

} // namespace

// The document manager: formats by file name, loading with the password prompt, saving, the
// modified flag, the two documents and page updates from the classroom.
class TstBDocumentManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the private slots by name: initTestCase runs once, init before every test
    // function and data row, and a slot ending in _data fills the table for the slot it is named
    // after. Renaming one of a pair breaks the link.
    void initTestCase();
    void init();
    void formatForFileName_data();
    void formatForFileName();
    void formatsNotBuiltAreRefused();
    void readOnlyFormatRefusesToSave();
    void nativeSaveRemembersAndEncrypts();
    void otherFormatsNeverEncrypt();
    void encryptedFileAsksUntilTheRightPassword();
    void cancelledPromptStartsANewDocument();
    void passwordDialogIsThePromptByDefault();
    void failedLoadLeavesOneEmptyPage();
    void failedSaveKeepsTheDocumentModified();
    void modifiedFlag();
    void documentsAndUndoStacks();
    void documentActionsReachThePeer();
    void resourcesDelayFileLoaded();
    void applyPageUpdate_data();
    void applyPageUpdate();

private:
    // Returns the path of the written file, or a null string if the save failed, so a failure here
    // shows up in the caller's load.
    QString saveSample(const QString &name, const QString &password);

    // Replacing the folder deletes the previous one with its contents, so files of one case cannot
    // be found by the next.
    QScopedPointer<QTemporaryDir> m_folder;
};

void TstBDocumentManager::initTestCase()
{
    initProgramSettings();
    // What the IWB and flipchart formats do once they exist: register themselves.
    FormatRegistry::registerFormat(M::IwbFormat, [] { return new RecordingFormat(true); });
    // The false makes flipcharts read-only, which readOnlyFormatRefusesToSave needs. The writable
    // IWB format above is the one otherFormatsNeverEncrypt saves with.
    FormatRegistry::registerFormat(M::PrometheanFormat, [] { return new RecordingFormat(false); });
}

void TstBDocumentManager::init()
{
    // QTemporaryDir replaces the XXXXXX with random characters, so every run gets a name of its
    // own.
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/manager-XXXXXX")));
    // A failed check in init makes Qt Test skip the test function, so no case runs without a
    // folder.
    QVERIFY(m_folder->isValid());
    RecordingFormat::passwords.clear();
    // The password of an opened file is kept in these values under filePassword. Left over from an
    // earlier case, it would spoil the checks that expect none.
    Settings::instance()->currentDocumentValues().clear();
    // A case stops at its first failed check, so modifiedFlag may not reach its own reset. With
    // the setting still on, isModified would answer false in later cases.
    Settings::instance()->setSurpassSaveNotification(false);
}

QString TstBDocumentManager::saveSample(const QString &name, const QString &password)
{
    // This manager ends with the function, and what the caller's manager learns has to come from
    // the file.
    BDocumentManager manager(nullptr);
    // The sample has three pages, which is the count the load and failed save tests expect.
    buildSample(manager.currentDocument(), writeSampleFiles(m_folder->filePath(QStringLiteral("media"))));
    const QString path = m_folder->filePath(name);
    return manager.save(path, M::SorvelFormat, password) ? path : QString();
}

void TstBDocumentManager::formatForFileName_data()
{
    QTest::addColumn<QString>("name");
    // The format travels as an int, so the column needs no metatype for the enum. The test casts
    // its result in the same way.
    QTest::addColumn<int>("format");
    QTest::newRow("a native file") << "lesson.sorvel" << int(M::SorvelFormat);
    // Covers two things at once: the ending is matched without regard to case, and a folder in
    // front of the name does not matter.
    QTest::newRow("a native file in capitals") << "C:/LESSON.SORVEL" << int(M::SorvelFormat);
    QTest::newRow("an IWB file") << "board.iwb" << int(M::IwbFormat);
    QTest::newRow("a SMART notebook") << "a.notebook" << int(M::SmartFormat);
    QTest::newRow("a SMART gallery") << "a.gallery" << int(M::SmartFormat);
    QTest::newRow("a SMART gallery item") << "a.galleryitem" << int(M::SmartFormat);
    QTest::newRow("a flipchart") << "a.flipchart" << int(M::PrometheanFormat);
    // Only the last ending counts: lesson.sorvel.bak ends in .bak, so the .sorvel inside it does
    // not make it native.
    QTest::newRow("a native name with a further ending") << "lesson.sorvel.bak" << int(M::NotSupported);
    QTest::newRow("a picture") << "photo.png" << int(M::NotSupported);
}

void TstBDocumentManager::formatForFileName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(M::formatForFileName(name)), format);
}

// An unknown format is refused through the log alone, without a signal. That differs from a known
// format that cannot save, which reports through loadError.
void TstBDocumentManager::formatsNotBuiltAreRefused()
{
    BDocumentManager manager(nullptr);
    QVERIFY(manager.format(M::SorvelFormat));
    QVERIFY(manager.format(M::SmartFormat));
    QVERIFY(!manager.format(M::NotSupported));
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy loaded(&manager, &M::fileLoaded);
    // ignoreMessage has to come before the call that logs. It is also a check, since the test
    // fails if exactly this message does not appear.
    QTest::ignoreMessage(QtCriticalMsg, "Failed to load format: NotSupported");
    manager.load(m_folder->filePath(QStringLiteral("a.txt")), M::NotSupported, true);
    QTest::ignoreMessage(QtCriticalMsg, "Failed to save format: NotSupported");
    QVERIFY(!manager.save(m_folder->filePath(QStringLiteral("a.txt")), M::NotSupported, QString()));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(loaded.count(), 0);
}

// The refusal uses loadError although it concerns a save, and marks itself as Info where real
// failures say Error. Nothing may be left at the target path.
void TstBDocumentManager::readOnlyFormatRefusesToSave()
{
    BDocumentManager manager(nullptr);
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy saved(&manager, &M::fileSaved);
    const QString path = m_folder->filePath(QStringLiteral("a.flipchart"));
    QVERIFY(!manager.save(path, M::PrometheanFormat, QString()));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Save not supported for format: PrometheanFormat"));
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Info"));
    QCOMPARE(saved.count(), 0);
    QVERIFY(!QFileInfo::exists(path));
}

void TstBDocumentManager::nativeSaveRemembersAndEncrypts()
{
    BDocumentManager manager(nullptr);
    QSignalSpy saved(&manager, &M::fileSaved);
    // The spy sits on the document, not the manager, and must be attached before the save to catch
    // the request.
    QSignalSpy previews(manager.currentDocument(), &BDocument::previewUpdateRequest);
    const QString path = m_folder->filePath(QStringLiteral("locked.sorvel"));
    QVERIFY(manager.save(path, M::SorvelFormat, QStringLiteral("pw")));
    QCOMPARE(saved.count(), 1);
    // the current page's preview is made fresh for the file, once
    QCOMPARE(previews.count(), 1);
    QCOMPARE(manager.fileName(), path);
    QCOMPARE(readFile(path).at(11), char(1));
    // What autosave and the board cache pass on for this document.
    QCOMPARE(manager.documentPassword(), QStringLiteral("pw"));
    // Removing the pages also drops the password, so a document started afterwards does not
    // inherit it. The check for pw has to come before this call.
    manager.removeAllPages();
    QVERIFY(manager.documentPassword().isEmpty());
}

void TstBDocumentManager::otherFormatsNeverEncrypt()
{
    BDocumentManager manager(nullptr);
    const QString native = m_folder->filePath(QStringLiteral("first.sorvel"));
    QVERIFY(manager.save(native, M::SorvelFormat, QStringLiteral("pw")));
    const QString iwb = m_folder->filePath(QStringLiteral("board.iwb"));
    QVERIFY(manager.save(iwb, M::IwbFormat, QStringLiteral("ignored")));
    // One entry shows that the format was called once, and its being empty shows that the manager
    // replaced the password "ignored" before passing it on.
    QCOMPARE(RecordingFormat::passwords, QStringList{QString()});
    // Saving in another format works like an export: the document keeps the name of its native
    // file, first.sorvel, and not board.iwb.
    QCOMPARE(manager.fileName(), native);
}

// Follows one load through repeated questions. The file opens on the third answer, so three
// prompts are expected: the plain text once, then the text for a failed try twice.
void TstBDocumentManager::encryptedFileAsksUntilTheRightPassword()
{
    const QString path = saveSample(QStringLiteral("locked.sorvel"), QStringLiteral("right"));
    BDocumentManager manager(nullptr);
    ScriptedPrompt prompt;
    prompt.answers = QStringList{QStringLiteral("wrong"), QStringLiteral(""), QStringLiteral("right")};
    manager.setPasswordPrompt(prompt.prompt());
    QSignalSpy loaded(&manager, &M::fileLoaded);
    QSignalSpy errors(&manager, &M::loadError);
    manager.load(path, M::formatForFileName(path), true);
    const QString text = QStringLiteral("This file is encrypted. Enter password:");
    // after a try, the prompt says why it asks again
    const QString again = QStringLiteral("The password is wrong or the file is damaged. Enter password:");
    QCOMPARE(prompt.asked, (QStringList{text, again, again}));
    // A wrong password is reported only by asking again. Neither failed try may reach loadError.
    QCOMPARE(errors.count(), 0);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).at(0).toBool(), true);
    QCOMPARE(manager.currentDocument()->pageCount(), 3);
    QCOMPARE(Settings::instance()->currentDocumentValues().value(QStringLiteral("filePassword")),
             QStringLiteral("right"));
    QCOMPARE(manager.documentPassword(), QStringLiteral("right"));
    // overrideCursor returns null when no override is set, so this proves that the load leaves no
    // busy cursor behind, even with prompts in between.
    QVERIFY(!QGuiApplication::overrideCursor());

    // An unprotected file opened next leaves no password behind.
    manager.setPasswordPrompt({});
    const QString plain = saveSample(QStringLiteral("plain.sorvel"), QString());
    manager.load(plain, M::SorvelFormat, true);
    QVERIFY(manager.documentPassword().isEmpty());
}

// Giving up is neither a success nor an error: no fileLoaded and no loadError, just one
// newDocument signal from the shared settings object.
void TstBDocumentManager::cancelledPromptStartsANewDocument()
{
    const QString path = saveSample(QStringLiteral("locked.sorvel"), QStringLiteral("right"));
    BDocumentManager manager(nullptr);
    ScriptedPrompt prompt;
    prompt.answers = QStringList{QStringLiteral("wrong")};
    manager.setPasswordPrompt(prompt.prompt());
    QSignalSpy loaded(&manager, &M::fileLoaded);
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy fresh(Settings::instance(), &Settings::newDocument);
    manager.load(path, M::SorvelFormat, true);
    QCOMPARE(prompt.asked.size(), 2);
    QCOMPARE(fresh.count(), 1);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(errors.count(), 0);
    // The rejected password "wrong" must not stay behind as the password of the new document.
    QVERIFY(Settings::instance()->currentDocumentValues().value(QStringLiteral("filePassword")).isNull());
}

void TstBDocumentManager::passwordDialogIsThePromptByDefault()
{
    const QString path = saveSample(QStringLiteral("locked.sorvel"), QStringLiteral("right"));
    QWidget window;
    BDocumentManager manager(nullptr, &window);
    QString label;
    // load does not return while the modal dialog is open, so the answer has to be arranged
    // beforehand. The zero timer fires once the dialog runs its own event loop, and clicking Ok
    // lets load continue.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PasswordDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The second constructor argument of the manager becomes the dialog's parent.
        QCOMPARE(dialog->parentWidget(), &window);
        // The children are looked up by object name, so renaming label or lineEdit in the dialog
        // breaks this test.
        label = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")), QStringLiteral("right"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QSignalSpy loaded(&manager, &M::fileLoaded);
    manager.load(path, M::SorvelFormat, true);
    QCOMPARE(label, QStringLiteral("This file is encrypted. Enter password:"));
    QCOMPARE(loaded.count(), 1);
}

void TstBDocumentManager::failedLoadLeavesOneEmptyPage()
{
    BDocumentManager manager(nullptr);
    // The document starts with three pages, so the single page found at the end shows that the
    // failed load cleared the old content and did not just leave it alone.
    buildSample(manager.currentDocument(), writeSampleFiles(m_folder->filePath(QStringLiteral("media"))));
    QSignalSpy loaded(&manager, &M::fileLoaded);
    QSignalSpy errors(&manager, &M::loadError);
    const QString path = m_folder->filePath(QStringLiteral("missing.sorvel"));
    manager.load(path, M::SorvelFormat, true);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Unable to open file %1 for reading").arg(path));
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Error"));
    // fileLoaded comes even after a failure, alongside the error, so a listener cannot take it as
    // proof that the file was read.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).at(0).toBool(), true);
    QCOMPARE(manager.currentDocument()->pageCount(), 1);
    QCOMPARE(manager.currentDocument()->page(0)->pageGroup(), QStringLiteral("Default"));
}

void TstBDocumentManager::failedSaveKeepsTheDocumentModified()
{
    BDocumentManager manager(nullptr);
    buildSample(manager.currentDocument(), writeSampleFiles(m_folder->filePath(QStringLiteral("media"))));
    // Set beforehand, so that the check after the save shows the flag was kept.
    manager.setModified(true);
    QSignalSpy saved(&manager, &M::fileSaved);
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy loaded(&manager, &M::fileLoaded);
    const QString path = m_folder->filePath(QStringLiteral("taken.sorvel"));
    QVERIFY(QDir().mkpath(path)); // a folder stands where the file would go
    QVERIFY(!manager.save(path, M::SorvelFormat, QString()));
    QCOMPARE(saved.count(), 0);
    // A failed save must not take the way of a failed load, which would emit fileLoaded and
    // replace the three pages with an empty one.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("Saving error: ")));
    QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Error"));
    QVERIFY(manager.isModified());
    QCOMPARE(manager.currentDocument()->pageCount(), 3);
}

void TstBDocumentManager::modifiedFlag()
{
    BDocumentManager manager(nullptr);
    QSignalSpy changed(&manager, &M::documentModifiedChanged);
    manager.setModified(false);
    manager.setModified(false);
    // The signal is sent on every call, not only on a change: two calls with the same value give
    // two signals.
    QCOMPARE(changed.count(), 2);
    manager.setModified(true);
    QVERIFY(manager.isModified());
    Settings::instance()->setSurpassSaveNotification(true);
    // The setting masks the flag: setModified(true) was just confirmed, yet isModified now answers
    // false.
    QVERIFY(!manager.isModified());
    Settings::instance()->setSurpassSaveNotification(false);
}

void TstBDocumentManager::documentsAndUndoStacks()
{
    BDocumentManager manager(nullptr);
    // Index 0 is the desktop document and index 1 the board, which is current from the start.
    // documents() lists the board alone, while the undo group holds the stacks of both.
    QCOMPARE(manager.currentDocumentIndex(), 1);
    QCOMPARE(manager.documents(), QList<BDocument *>{manager.boardDocument()});
    QCOMPARE(manager.desktopDocument()->page(0)->pageId(), QStringLiteral("desktopMode"));
    QCOMPARE(manager.undoGroup()->stacks(), (QList<QUndoStack *>{manager.desktopDocument()->undoStack(),
                                                                 manager.boardDocument()->undoStack()}));
    manager.setCurrentDocument(0);
    QCOMPARE(manager.currentDocument(), manager.desktopDocument());
    QCOMPARE(manager.undoGroup()->activeStack(), manager.desktopDocument()->undoStack());
    // An index without a document is ignored, so the desktop at index 0 stays current.
    manager.setCurrentDocument(5);
    QCOMPARE(manager.currentDocumentIndex(), 0);
    manager.setCurrentDocument(1);
    // The active undo stack has to follow the current document, or undo would act on the one not
    // in use.
    QCOMPARE(manager.undoGroup()->activeStack(), manager.boardDocument()->undoStack());
}

void TstBDocumentManager::documentActionsReachThePeer()
{
    BDocumentManager manager(nullptr);
    Peer peer;
    // Connects both documents whichever is current. The board is current here, and the desktop's
    // action arrives too.
    manager.connectDocumentActions(&peer);
    emit manager.boardDocument()->sendAction(QStringLiteral("undoAction"));
    emit manager.desktopDocument()->sendAction(QStringLiteral("redoAction"));
    QVERIFY(peer.actions.isEmpty()); // queued: the peer lives in its own thread
    // QTRY_COMPARE runs the event loop until the list matches or its time is up, which gives the
    // queued calls their chance to arrive. It also checks that they keep their order.
    QTRY_COMPARE(peer.actions, (QStringList{QStringLiteral("undoAction"), QStringLiteral("redoAction")}));
}

void TstBDocumentManager::resourcesDelayFileLoaded()
{
    BDocumentManager manager(nullptr);
    QSignalSpy loaded(&manager, &M::fileLoaded);
    // Nothing is loading at this point, so the signal comes at once.
    manager.checkResourcesLoaded(false);
    QCOMPARE(loaded.count(), 1);
    ResourceController::instance()->resourceLoadingStarted(QStringLiteral("picture"));
    // With picture still pending the signal is held back and the count stays at 1. Finishing the
    // same name releases it, with the true given here as its argument.
    manager.checkResourcesLoaded(true);
    QCOMPARE(loaded.count(), 1);
    ResourceController::instance()->resourceLoadingFinished(QStringLiteral("picture"));
    QCOMPARE(loaded.count(), 2);
    QCOMPARE(loaded.at(1).at(0).toBool(), true);
    // The controller is shared, so a name left in its set would hold back fileLoaded in the cases
    // that follow.
    QVERIFY(ResourceController::instance()->isLoadingSetEmpty());
}

void TstBDocumentManager::applyPageUpdate_data()
{
    QTest::addColumn<BProperties>("update");
    // In these rows the result is true only where the update created a page; moving, deleting and
    // finding nothing all give false.
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("pagesAfter"); // ids in document order
    QTest::addColumn<QString>("current");

    QTest::newRow("a new page without group goes to Default and moves to the front")
        << BProperties{{"pageId", "page.new1"},
                       {"pageGroup", ""},
                       {"pageIndex", "0"},
                       {"currentPage", "1"},
                       {"pageTitle", "From the teacher"}}
        << true << QStringList{"page.new1", "page.p001", "page.p002"} << "page.new1";
    // Moving page.p002 to index 0 turns p001, p002 into p002, p001, and it remains the current
    // page.
    QTest::newRow("an existing page moves and takes its title")
        << BProperties{{"pageId", "page.p002"}, {"pageIndex", "0"}, {"pageTitle", "Moved"}} << false
        << QStringList{"page.p002", "page.p001"} << "page.p002";
    QTest::newRow("an existing page is deleted") << BProperties{{"pageId", "page.p001"}, {"deletePage", "1"}}
                                                 << false << QStringList{"page.p002"} << "page.p002";
    // The update also asks to become current, but without such a page the request has no effect:
    // both pages and the current page.p002 stay.
    QTest::newRow("deleting an unknown page changes nothing")
        << BProperties{{"pageId", "page.none"}, {"deletePage", "1"}, {"currentPage", "1"}} << false
        << QStringList{"page.p001", "page.p002"} << "page.p002";
}

void TstBDocumentManager::applyPageUpdate()
{
    QFETCH(BProperties, update);
    QFETCH(bool, result);
    QFETCH(QStringList, pagesAfter);
    QFETCH(QString, current);
    BDocumentManager manager(nullptr);
    BDocument *board = manager.boardDocument();
    // Removes the pages a new manager starts with, so that the order compared below consists of
    // the two added here and what the update does.
    board->clear();
    board->addPage(QStringLiteral("page.p001"), QStringLiteral("Default"));
    board->addPage(QStringLiteral("page.p002"), QStringLiteral("Default"));
    // Starts the undo count from zero, so that the last check measures the update alone.
    board->undoStack()->clear();
    QCOMPARE(manager.applyPageUpdate(update, false), result);
    QStringList ids;
    for (BPage *page : board->pages())
        ids.append(page->pageId());
    QCOMPARE(ids, pagesAfter);
    QCOMPARE(board->currentPage()->pageId(), current);
    // Rows without a title skip this. The page is sure to exist here, as the comparison of the ids
    // above would already have ended the test.
    if (update.contains(QStringLiteral("pageTitle")))
        QCOMPARE(manager.pageById(update.value(QStringLiteral("pageId")))->pageTitle(),
                 update.value(QStringLiteral("pageTitle")));
    // An update from the classroom must not become an undo step of the local user: the stack stays
    // at zero, while undo itself remains enabled.
    QVERIFY(board->isUndoEnabled());
    QCOMPARE(board->undoStack()->count(), 0);
}

// Creates the application object that the window and password dialog need, then runs the tests.
// The moc file is included below because classes with Q_OBJECT are defined in this source file and
// not in a header.
QTEST_MAIN(TstBDocumentManager)
#include "tst_bdocumentmanager.moc"
