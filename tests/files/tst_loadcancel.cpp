/*
 * Builds a document of 300 pages, saves it in three formats, and loads those files again to see
 * how a load reports progress and how it stops. The setup fills m_files once and both tests look
 * files up there by suffix, so they depend on it. One test calls cancelLoad from inside the
 * progress signal, then checks signals, pages, undo state and temporary folder. The other lets the
 * load finish and checks the page counts it was told.
 */
#include "files/iopages.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "sorveltesttools.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A long load tells how far it is and stops when it is cancelled: what it built and what it
// unpacked go again, and the document is as the load found it.
class TstLoadCancel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cancelledLoadsLeaveNothing_data();
    void cancelledLoadsLeaveNothing();
    void progressCountsThePagesBuilt_data();
    void progressCountsThePagesBuilt();

private:
    QTemporaryDir m_folder;
    QHash<QString, QString> m_files; // suffix -> file of 300 pages
};

namespace {

constexpr int Pages = 300;

std::unique_ptr<IOPages> formatFor(const QString &suffix)
{
    if (suffix == QLatin1String("sorvel"))
        return std::make_unique<SorvelFile>();
    if (suffix == QLatin1String("iwb"))
        return std::make_unique<IwbFile>();
    // Any suffix but the two above ends up here, so "notebook" has no test of its own and a
    // mistyped suffix would be read as a Notebook file.
    return std::make_unique<SmartFile>();
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Folders and hidden entries are listed too, so even an empty folder left behind by a load
    // makes the lists differ.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

QStringList pageIds(BDocument &document)
{
    QStringList ids;
    for (BPage *page : document.pages())
        ids.append(page->pageId());
    return ids;
}

} // namespace

void TstLoadCancel::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    SorvelTest::buildStrokePages(&document, Pages, 2);
    for (const QString &suffix :
         {QStringLiteral("sorvel"), QStringLiteral("iwb"), QStringLiteral("notebook")}) {
        const QString path = m_folder.filePath(QStringLiteral("lesson.") + suffix);
        std::unique_ptr<IOPages> writer = formatFor(suffix);
        writer->setDocument(&document);
        QVERIFY2(writer->save(path), qPrintable(suffix));
        m_files.insert(suffix, path);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstLoadCancel::cancelledLoadsLeaveNothing_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("clearDocument");
    QTest::addColumn<int>("cancelAt"); // pages built when Cancel is pressed

    // A count of 0 cancels at the first report, before a page is built; 100 cancels with 200 of
    // the 300 pages still to come.
    for (const char *suffix : {"sorvel", "iwb", "notebook"}) {
        const QByteArray name(suffix);
        const QString format = QString::fromLatin1(suffix);
        QTest::newRow(name + ": cancelled at its first step, nothing comes") << format << true << 0;
        QTest::newRow(name + ": cancelled after 100 pages, they go again") << format << true << 100;
        QTest::newRow(name + ": inserted and cancelled after 100 pages, the document keeps its own")
            << format << false << 100;
    }
}

void TstLoadCancel::cancelledLoadsLeaveNothing()
{
    QFETCH(QString, suffix);
    QFETCH(bool, clearDocument);
    QFETCH(int, cancelAt);
    const QStringList tempBefore = filesBelow(Settings::instance()->tempPath());
    BDocument document(BDocument::Board);
    // Undo is off only while the three own pages are added. It is on again before the load, so the
    // later checks for an enabled undo and an empty stack speak of the load alone.
    document.setUndoEnabled(false);
    for (int i = 0; i < 3; ++i)
        document.addPage(QString(), QStringLiteral("Default"));
    document.setUndoEnabled(true);
    const QStringList own = pageIds(document);

    std::unique_ptr<IOPages> reader = formatFor(suffix);
    reader->setDocument(&document);
    // The test expects the cancel at exactly 100 pages, so the report for that count must not be
    // held back by an interval between reports.
    reader->setProgressInterval(0);
    QSignalSpy loaded(reader.get(), &IOPages::loaded);
    QSignalSpy errors(reader.get(), &IOPages::loadError);
    QSignalSpy notices(reader.get(), &IOPages::notice);
    QSignalSpy cancelled(reader.get(), &IOPages::loadCancelled);
    // -1 means not cancelled yet. It keeps cancelLoad to one call even if more reports follow:
    // with cancelAt 100, a report of 99 passes, 100 is stored and cancels, and a later 101 would
    // find the value set.
    int builtWhenCancelled = -1;
    connect(reader.get(), &IOPages::loadProgress, this, [&](int pages, int) {
        if (pages >= cancelAt && builtWhenCancelled < 0) {
            builtWhenCancelled = pages;
            reader->cancelLoad();
        }
    });
    reader->load(m_files.value(suffix), QString(), clearDocument);

    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(builtWhenCancelled, cancelAt);
    // A load that clears the document leaves it empty when cancelled; the three former pages do
    // not come back. An inserting load must leave the same three ids in the same order.
    QCOMPARE(pageIds(document), clearDocument ? QStringList() : own);
    QVERIFY(document.isUndoEnabled());
    QCOMPARE(document.undoStack()->count(), 0);
    reader->setDocument(nullptr);
    // Objects handed to deleteLater are destroyed here, before the folder is listed, since files
    // they hold would otherwise still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(filesBelow(Settings::instance()->tempPath()), tempBefore);
}

void TstLoadCancel::progressCountsThePagesBuilt_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("a native file tells its pages") << "sorvel";
    QTest::newRow("an IWB file tells its pages") << "iwb";
    QTest::newRow("a Notebook file tells its pages") << "notebook";
}

void TstLoadCancel::progressCountsThePagesBuilt()
{
    QFETCH(QString, suffix);
    BDocument document(BDocument::Board);
    std::unique_ptr<IOPages> reader = formatFor(suffix);
    reader->setDocument(&document);
    reader->setProgressInterval(0);
    QSignalSpy loaded(reader.get(), &IOPages::loaded);
    QList<int> told;
    connect(reader.get(), &IOPages::loadProgress, this, [&](int pages, int total) {
        told.append(pages);
        // these formats cannot tell their pages before the end
        QCOMPARE(total, 0);
    });
    reader->load(m_files.value(suffix));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(document.pageCount(), Pages);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), 0);
    // A count may repeat but must not fall.
    for (int i = 1; i < told.size(); ++i)
        QVERIFY2(told.at(i) >= told.at(i - 1), qPrintable(QString::number(i)));
    // the steps reach the last pages: a cancel comes in time however far the load is
    QVERIFY2(told.last() >= Pages - 1, qPrintable(QString::number(told.last())));
    reader->setDocument(nullptr);
}

QTEST_MAIN(TstLoadCancel)
#include "tst_loadcancel.moc"
