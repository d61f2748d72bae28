/*
 * Saves documents through SorvelFile, opens them with other format objects and compares the result
 * with what was recorded before saving. init() builds a fresh sample and its snapshots for each
 * test, save() writes a document into the folder of that test, and compareWithSample() checks a
 * loaded document against the snapshots. Other tests look at the raw bytes, list the package with
 * Python's zipfile, or feed the reader hand-made XML. The notebook is shared by the whole process,
 * so it is cleared between tests and before a load that has to restore it.
 */
#include "files/sorvel/sorvelfile.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/crypto.h"
#include "notebooktools.h"
#include "objects/pageactions.h"
#include "sorveltesttools.h"
#include "tools/presentation/notebook/notesmanager.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;

namespace {

// A page action reduced to values that can be compared, since a loaded page holds other Action
// objects than the saved one.
struct ActionView
{
    int event;
    int type;
    QPoint position;
    bool operator==(const ActionView &o) const
    {
        return event == o.event && type == o.type && position == o.position;
    }
};

// Lists the enter actions before the exit actions, whatever their order in the file. Within one
// event the order is kept and counts in a comparison.
QList<ActionView> actionsOf(BPage *page)
{
    QList<ActionView> list;
    for (int event : {EventControl::PageEnter, EventControl::PageExit}) {
        for (Action *action : page->eventControl().actions(EventControl::Event(event))) {
            auto *positioned = dynamic_cast<PositionAction *>(action);
            // An action without a position gets (-1, -1), so one that wrongly comes back with a
            // position such as (0, 0) is noticed.
            list.append({event, action->type(), positioned ? positioned->position() : QPoint(-1, -1)});
        }
    }
    return list;
}

// Sorting makes the comparison independent of the order in which the map returns its keys.
QStringList sortedKeys(const BProperties &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

} // namespace

// The native format end to end: a document of every kind a page holds saved and opened again,
// the bytes of the header, media entries and their names, external storage and big packages.
class TstSorvelFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roundTripKeepsPagesObjectsActionsAndMedia_data();
    void roundTripKeepsPagesObjectsActionsAndMedia();
    void headerAndPackageStart_data();
    void headerAndPackageStart();
    void filesOfOneNameBecomeTwoEntries();
    void externalStorageKeepsReferencesAndEmbedsNothing();
    void packageBeyondOneChunkReadsBackWithPassword();
    void wrongPasswordAsksOncePerAttempt();
    void appendingKeepsPagesAndGivesTakenIdsNewOnes();
    void objectsBeforeTheFirstPageAreSkipped();
    void everyPageActionKindReadsBackAsWritten();
    void textXmlCannotHoldLeavesTheRestOfTheFile();

private:
    // mediaFolder is the folder of the reader that loaded the document; every file reference has
    // to point directly into it.
    void compareWithSample(BDocument &loaded, const QString &mediaFolder);
    // Returns the path of the written file, or an empty string when saving failed. Pass a format
    // to keep its settings, such as metadata or external storage; without one a fresh SorvelFile
    // writes with its defaults.
    QString save(BDocument &document, const QString &name, const QString &password = QString(),
                 SorvelFile *format = nullptr);

    // Holds the sample media and the saved files of one test. Resetting it in init() removes the
    // folder of the test before.
    QScopedPointer<QTemporaryDir> m_folder;
    SampleFiles m_files;
    BDocument *m_sample = nullptr;
    // Snapshots of the sample, one entry per page, taken before anything is saved. Comparing with
    // these instead of the live document also reveals a save that changes its own document.
    BPropertiesList m_sampleMaps[3];
    BProperties m_samplePages[3];
    QList<ActionView> m_sampleActions[3];
};

void TstSorvelFile::initTestCase()
{
    initProgramSettings();
}

// Qt Test calls this before every test function and again for every data row, so the row with a
// password starts from the same state as the row without.
void TstSorvelFile::init()
{
    // Qt replaces the XXXXXX with random characters, which gives each run of init() its own
    // folder.
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/case-XXXXXX")));
    QVERIFY(m_folder->isValid());
    m_files = writeSampleFiles(m_folder->filePath(QStringLiteral("media")));
    delete m_sample;
    m_sample = new BDocument(BDocument::Board);
    // The sample stores the paths just written, so the media files have to exist first.
    buildSample(m_sample, m_files);
    QCOMPARE(m_sample->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        m_sampleMaps[i] = objectMaps(m_sample->page(i));
        m_samplePages[i] = m_sample->page(i)->properties();
        m_sampleActions[i] = actionsOf(m_sample->page(i));
    }
    // NotesManager is a single instance; notes left by an earlier test would otherwise go into the
    // files saved by this one.
    NotebookTools::clearNotebook();
}

QString TstSorvelFile::save(BDocument &document, const QString &name, const QString &password,
                            SorvelFile *format)
{
    SorvelFile own;
    SorvelFile *writer = format ? format : &own;
    // The document is set on every call, so a format that has just loaded one document can save
    // that or another.
    writer->setDocument(&document);
    const QString path = m_folder->filePath(name);
    return writer->save(path, password) ? path : QString();
}

void TstSorvelFile::compareWithSample(BDocument &loaded, const QString &mediaFolder)
{
    QCOMPARE(loaded.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        BPage *page = loaded.page(i);
        QCOMPARE(page->properties(), m_samplePages[i]);
        QCOMPARE(actionsOf(page), m_sampleActions[i]);
        const BPropertiesList maps = objectMaps(page);
        QCOMPARE(maps.size(), m_sampleMaps[i].size());
        for (int n = 0; n < maps.size(); ++n) {
            // References are left out because embedding changes the paths, and player state
            // because it depends on the running player. The references are compared below by
            // content.
            QCOMPARE(withoutPlayerState(withoutReferences(maps.at(n))),
                     withoutPlayerState(withoutReferences(m_sampleMaps[i].at(n))));
            const BProperties before = references(m_sampleMaps[i].at(n));
            const BProperties after = references(maps.at(n));
            // Checks that no reference was lost or added before the loop looks each one up by its
            // key.
            QCOMPARE(sortedKeys(after), sortedKeys(before));
            for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
                const QString now = after.value(it.key());
                // Two unreadable files would both give empty bytes and compare as equal, so the
                // loaded file must first prove to have content.
                QVERIFY2(!referencedBytes(now).isEmpty(), qPrintable(it.key() + QLatin1String(" = ") + now));
                QCOMPARE(referencedBytes(now), referencedBytes(it.value()));
                const QString path = now.startsWith(QLatin1String("file:")) ? QUrl(now).toLocalFile() : now;
                // path() is the folder part, so this fails for a reference that still points to
                // the original sample file or into a subfolder.
                QCOMPARE(QFileInfo(path).path(), mediaFolder);
            }
        }
    }
}

void TstSorvelFile::roundTripKeepsPagesObjectsActionsAndMedia_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("without a password") << QString();
    QTest::newRow("with a password") << QStringLiteral("Bruchrechnung-7");
}

void TstSorvelFile::roundTripKeepsPagesObjectsActionsAndMedia()
{
    QFETCH(QString, password);
    NotesManager::instance()->loadNotes(NotebookTools::textNotes({QStringLiteral("board-in-board notes")}));
    // The expected notes are taken back from the manager, in the form in which it hands them out,
    // and not from the list passed in.
    const QByteArray notes = NotesManager::instance()->notesData();
    SorvelFile writer;
    writer.setMetadata(QStringLiteral("author"), QStringLiteral("Ms. Novak"));
    const QString path = save(*m_sample, QStringLiteral("lesson.sorvel"), password, &writer);
    QVERIFY(!path.isEmpty());
    // With the notebook emptied, the notes found after loading can only come from the file.
    NotebookTools::clearNotebook();

    // Opened by another format object, then saved from what was read and opened once more.
    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    QSignalSpy loadedSpy(&reader, &IOPages::loaded);
    QSignalSpy errors(&reader, &IOPages::loadError);
    reader.load(path, password);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(loadedSpy.count(), 1);
    compareWithSample(loaded, reader.mediaFolder());
    QCOMPARE(reader.metadata(QStringLiteral("author")).toString(), QStringLiteral("Ms. Novak"));
    QCOMPARE(NotebookTools::notebookTexts(), QStringList({QStringLiteral("board-in-board notes")}));
    QCOMPARE(NotebookTools::mapDifference(NotesManager::instance()->notesData(), notes), QString());
    QVERIFY(reader.storeInternally());

    // The reader itself does the second save, so the author, notes and media it took from the
    // first file have to survive being written again.
    const QString again = save(loaded, QStringLiteral("again.sorvel"), password, &reader);
    QVERIFY(!again.isEmpty());
    BDocument third(BDocument::Board);
    SorvelFile thirdReader;
    thirdReader.setDocument(&third);
    thirdReader.load(again, password);
    compareWithSample(third, thirdReader.mediaFolder());
    // Separate folders show that the third document uses files unpacked from the second save and
    // not those left by the first load.
    QVERIFY(thirdReader.mediaFolder() != reader.mediaFolder());
}

void TstSorvelFile::headerAndPackageStart_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("a plain file has its zip at offset 12") << QString();
    QTest::newRow("an encrypted file has a 16-byte check block and the package at 29")
        << QStringLiteral("pw");
}

// A plain file is 11 bytes of mark, a zero flag and the zip at 12. An encrypted one has flag 1,
// the check block's length 16 at offset 12, the block at 13 to 28 and the package from 12 + 1 + 16
// = 29.
void TstSorvelFile::headerAndPackageStart()
{
    QFETCH(QString, password);
    BDocument document(BDocument::Board);
    document.page(0)->addText(QRectF(0, 0, 50, 20), QStringLiteral("<p>x</p>"), QStringLiteral("t1"));
    const QByteArray bytes = readFile(save(document, QStringLiteral("header.sorvel"), password));
    QCOMPARE(bytes.left(11), QByteArray("MSORVEL0001"));
    if (password.isEmpty()) {
        QCOMPARE(bytes.at(11), char(0));
        QCOMPARE(bytes.mid(12, 4), QByteArray("PK\x03\x04", 4));
        return;
    }
    QCOMPARE(bytes.at(11), char(1));
    QCOMPARE(bytes.at(12), char(16));
    QCOMPARE(crypto::verifyCheckBlock(bytes.mid(13, 16), password), crypto::PasswordMatches);
    QByteArray package = bytes.mid(29);
    // The encrypted package has to fill whole 16-byte blocks.
    QCOMPARE(package.size() % 16, 0);
    // Decrypts in place: package holds the zip afterwards, so the signature is checked on the same
    // variable.
    QVERIFY(crypto::decryptData(package, password));
    QCOMPARE(package.left(4), QByteArray("PK\x03\x04", 4));
}

// The names differ only in letter case but count as equal, so the later picture gets a number
// before its suffix: photo.png stays and PHOTO.png becomes PHOTO0.png. Python sorts capitals
// first, which puts PHOTO0.png at the head of the list.
void TstSorvelFile::filesOfOneNameBecomeTwoEntries()
{
    const QString path = save(*m_sample, QStringLiteral("names.sorvel"));
    // zipfile finds the archive from its end, so it opens the saved file in spite of the 12 bytes
    // in front of the package.
    const ZipTest::ToolResult listed = ZipTest::runPython(
        QStringLiteral(
            "import sys, zipfile\nprint('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))"),
        {path});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(
        QString::fromUtf8(listed.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        QStringList({QStringLiteral("PHOTO0.png"), QStringLiteral("clip.mp4"), QStringLiteral("pages.xml"),
                     QStringLiteral("photo.png"), QStringLiteral("worksheet.txt")}));
}

void TstSorvelFile::externalStorageKeepsReferencesAndEmbedsNothing()
{
    SorvelFile writer;
    writer.setStoreInternally(false);
    const QString path = save(*m_sample, QStringLiteral("external.sorvel"), QString(), &writer);
    QVERIFY(!path.isEmpty());
    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    reader.load(path);
    QVERIFY(!reader.storeInternally());
    QCOMPARE(loaded.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const BPropertiesList maps = objectMaps(loaded.page(i));
        // Here the reference strings themselves must be equal, unlike in compareWithSample(),
        // since nothing was embedded and the paths still name the original files.
        for (int n = 0; n < maps.size(); ++n)
            QCOMPARE(references(maps.at(n)), references(m_sampleMaps[i].at(n)));
    }
    // The next save through the same format object keeps the media outside too.
    const QString again = save(loaded, QStringLiteral("external-again.sorvel"), QString(), &reader);
    // The first line of output shows that pages.xml is the only entry, the second that the XML
    // carries the mark for external storage.
    const ZipTest::ToolResult listed = ZipTest::runPython(
        QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(z.namelist())\n"
                       "print(b'internal=\"0\"' in z.read('pages.xml'))"),
        {again});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.out, QByteArray("['pages.xml']\nTrue\n"));
}

void TstSorvelFile::packageBeyondOneChunkReadsBackWithPassword()
{
    // Random bytes hardly compress, so the package stays about as large as the clip's 6,000,123
    // bytes. The size check below makes sure of that.
    const QByteArray clip = randomBytes(6 * 1000 * 1000 + 123, 3);
    // Overwrites the file behind the sample's video. The document holds only its path, so the save
    // picks up the new content.
    QVERIFY(writeFile(m_files.video, clip));
    const QString path = save(*m_sample, QStringLiteral("big.sorvel"), QStringLiteral("large"));
    QVERIFY(QFileInfo(path).size() > 6000000);
    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    reader.load(path, QStringLiteral("large"));
    QCOMPARE(loaded.pageCount(), 3);
    QCOMPARE(readFile(reader.mediaFolder() + QStringLiteral("/clip.mp4")), clip);
}

void TstSorvelFile::wrongPasswordAsksOncePerAttempt()
{
    const QString path = save(*m_sample, QStringLiteral("locked.sorvel"), QStringLiteral("right"));
    BDocument loaded(BDocument::Board);
    loaded.page(0)->addText(QRectF(0, 0, 10, 10), QStringLiteral("<p>kept</p>"), QStringLiteral("mine"));
    SorvelFile reader;
    reader.setDocument(&loaded);
    QSignalSpy asked(&reader, &IOPages::passwordNeeded);
    QSignalSpy errors(&reader, &IOPages::loadError);
    QSignalSpy done(&reader, &IOPages::loaded);
    // No password, a wrong one, and the right one in other letter case: each must lead to one
    // request for a password, and to neither an error nor a finished load.
    for (const QString &attempt : {QString(), QStringLiteral("wrong"), QStringLiteral("RIGHT")}) {
        reader.load(path, attempt);
        // A load that stops early has to take back any wait cursor it set.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    QCOMPARE(asked.count(), 3);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(done.count(), 0);
    // Nothing was cleared on the way.
    QVERIFY(loaded.findObject(QStringLiteral("mine")));
}

void TstSorvelFile::appendingKeepsPagesAndGivesTakenIdsNewOnes()
{
    const QString path = save(*m_sample, QStringLiteral("append.sorvel"));
    BDocument target(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&target);
    QSignalSpy done(&reader, &IOPages::loaded);
    // The third argument false appends to the pages already there instead of replacing them.
    reader.load(path, QString(), false);
    reader.load(path, QString(), false);
    QCOMPARE(done.count(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    // 1 page at the start + 3 + 3 = 7.
    QCOMPARE(target.pageCount(), 7); // the first empty page and the file twice
    QSet<QString> ids;
    for (BPage *page : target.pages())
        ids.insert(page->pageId());
    // The same file was read twice, so seven different ids mean that the second copy's pages were
    // given new ones. The check below shows that page.a001 itself is still in use.
    QCOMPARE(ids.size(), 7);
    QVERIFY(target.containsPageId(QStringLiteral("page.a001")));
}

void TstSorvelFile::objectsBeforeTheFirstPageAreSkipped()
{
    // The object and the first actions stand before any page and have nowhere to go. After the
    // page, exit comes before enter, and type 12 is a kind the reader does not know.
    const QByteArray xml = "<?xml version=\"1.0\"?><sorvel>"
                           "<BObject objectType=\"T_TEXT\" objectId=\"early\"/>"
                           "<actions><PageEnter><action type=\"0\" x=\"1\" y=\"2\"/></PageEnter></actions>"
                           "<page page=\"1\" pageId=\"page.x001\" pageGroup=\"Default\"/>"
                           "<actions><PageExit><action type=\"1\"/></PageExit>"
                           "<PageEnter><action type=\"8\" x=\"5\" y=\"6\"/><action type=\"12\"/></PageEnter>"
                           "</actions></sorvel>";
    // The zero byte is added as its own QByteArray because a plain string literal would end at it.
    // The 11 letters and this byte make up the 12 bytes in front of the zip.
    QByteArray file = "MSORVEL0001" + QByteArray(1, '\0') +
                      ZipTest::craftZip({ZipTest::deflatedEntry("pages.xml", xml)}, {}, 12);
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    BDocument target(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&target);
    // Has to be set before the load. It also makes the test fail if the message never comes, so
    // the unknown action must be reported and not just dropped.
    QTest::ignoreMessage(QtCriticalMsg, "BPage::Action::fromString: Unknown action type");
    reader.loadFrom(&device);
    QCOMPARE(target.pageCount(), 1);
    QVERIFY(!target.findObject(QStringLiteral("early")));
    // Only the two known actions of the page remain, with enter first as actionsOf() lists them.
    // The position (1, 2) from the early block must not appear.
    const QList<ActionView> expected = {{EventControl::PageEnter, 8, QPoint(5, 6)},
                                        {EventControl::PageExit, 1, QPoint(-1, -1)}};
    QCOMPARE(actionsOf(target.page(0)), expected);
}

void TstSorvelFile::everyPageActionKindReadsBackAsWritten()
{
    BDocument document(BDocument::Board);
    EventControl &events = document.page(0)->eventControl();
    // Each action that shows a tool has its own coordinates, so a position that lands on the wrong
    // action is noticed.
    const QList<Action *> written = {new ShowRulerTool(1, 2),
                                     new HideRulerTool,
                                     new ShowProtractorTool(3, 4),
                                     new HideProtractorTool,
                                     new ShowGeoProtractorTool(5, 6),
                                     new HideGeoProtractorTool,
                                     new ShowProtractorToggleableTool(7, 8),
                                     new HideProtractorToggleableTool,
                                     new ShowCompassTool(9, 10),
                                     new HideCompassTool,
                                     new ShowTriangleTool(11, 12),
                                     new HideTriangleTool};
    // Even places hold the showing actions and go to page enter, odd places the hiding ones and go
    // to page exit, six for each event.
    for (int i = 0; i < written.size(); ++i)
        events.addAction(written.at(i), i % 2 ? EventControl::PageExit : EventControl::PageEnter);
    const QList<ActionView> expected = actionsOf(document.page(0));
    // Makes sure all twelve were taken before the save; otherwise two equally short lists would
    // pass the comparison.
    QCOMPARE(expected.size(), 12);

    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    reader.load(save(document, QStringLiteral("actions.sorvel")));
    QCOMPARE(actionsOf(loaded.page(0)), expected);
}

// One bad character or attribute name would make the whole XML unreadable, so the writer has to
// drop just that part and keep everything around it.
void TstSorvelFile::textXmlCannotHoldLeavesTheRestOfTheFile()
{
    // Every page kind is built: the 3D axes stand for one this build would not know.
    ObjectRegistry::registerKind(ToolSelection::T_SHAPE_3DCOORDSYSTEM, ObjectRegistry::Builder());
    BDocument document(BDocument::Board);
    BPage *first = document.page(0);
    // XML 1.0 allows no control characters below 0x20 except tab, line feed and carriage return,
    // not even in escaped form.
    first->setPageTitle(QStringLiteral("Title\x01with a control character"));
    first->addTextObject(QStringLiteral("bell \x07 and escape \x1b"), QStringLiteral("odd"));
    // A kind this build keeps as its map, received with keys no XML attribute can be named.
    first->applyObjectProperties({{QStringLiteral("objectType"), QStringLiteral("T_SHAPE_3DCOORDSYSTEM")},
                                  {QStringLiteral("objectId"), QStringLiteral("stored1")},
                                  {QStringLiteral("two words"), QStringLiteral("x")},
                                  {QStringLiteral("a\"b"), QStringLiteral("y")},
                                  {QStringLiteral("mediaData"), QStringLiteral("kept")}});
    // This page is written after all the odd content, so finding its text again shows that reading
    // did not stop at the first page.
    document.addPage(QStringLiteral("page.z002"), QStringLiteral("Default"))
        ->addText(QRectF(0, 0, 50, 20), QStringLiteral("<p>after</p>"), QStringLiteral("after"));
    const QString path = save(document, QStringLiteral("control.sorvel"));
    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    reader.load(path);
    QCOMPARE(loaded.pageCount(), 2);
    // Only the control character is gone. No space takes its place, hence "Titlewith".
    QCOMPARE(loaded.page(0)->pageTitle(), QStringLiteral("Titlewith a control character"));
    QVERIFY(loaded.findObject(QStringLiteral("odd")));
    QVERIFY(loaded.findObject(QStringLiteral("after")));
    BObject *stored = loaded.findObject(QStringLiteral("stored1"));
    QVERIFY(stored);
    // A key with a valid name survives beside the two that cannot be written, so the object is not
    // thrown away as a whole.
    QCOMPARE(stored->properties().value(QStringLiteral("mediaData")), QStringLiteral("kept"));
}

QTEST_MAIN(TstSorvelFile)
#include "tst_sorvelfile.moc"
