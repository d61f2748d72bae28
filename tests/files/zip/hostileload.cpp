/*
 * Opens a document through a format, measures what that costs, saves the loaded board again as a
 * native file and opens that too. The two public openers differ only in the callback they hand to
 * run, which does the measuring and fills a LoadOutcome; checkOutcome later holds that against an
 * Expected. The order inside run carries the meaning: the temporary folder is listed before the
 * load, after it and once the document has gone. The saved copy is read back last, so its files
 * and memory count in none of the figures.
 */
#include "hostileload.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/iopages.h"
#include "files/sorvel/sorvelfile.h"
#include "hostileinputs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace Hostile {

namespace {

// Every file below the folder with its size.
QHash<QString, qint64> filesBelow(const QString &folder)
{
    QHash<QString, qint64> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Folders are kept with size 0, so an empty folder left behind still shows up while adding
        // nothing to the byte count.
        files.insert(it.filePath(), it.fileInfo().isFile() ? it.fileInfo().size() : 0);
    }
    return files;
}

int objectsOf(BDocument &document)
{
    int objects = 0;
    for (BPage *page : document.pages())
        objects += page->allObjects(false, true).size();
    return objects;
}

void deletePages()
{
    // pages go with deferred deletion, after what their scenes queued, as in the event loop
    QCoreApplication::sendPostedEvents();
    // Qt holds deferred deletions back from a general call made at the same loop level, so they
    // have to be asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Saved as the program saves a board.
QByteArray saveAgain(BDocument &document, LoadOutcome &outcome)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SorvelFile writer;
    writer.setDocument(&document);
    outcome.saved = writer.generateContent(QString(), &buffer);
    writer.setDocument(nullptr);
    outcome.saveMs = clock.elapsed();
    // On failure the result is empty; run then skips the reading back, and the two read-back
    // counts stay at -1.
    return outcome.saved ? bytes : QByteArray();
}

// What was saved, opened again once the document it came from has gone.
void readBack(QByteArray bytes, LoadOutcome &outcome)
{
    {
        // The inner scope destroys reader, document and device before deletePages sends the
        // deletions they queued.
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        BDocument again(BDocument::Board);
        SorvelFile reader;
        reader.setDocument(&again);
        reader.loadFrom(&device);
        QCoreApplication::sendPostedEvents();
        outcome.pagesReadBack = again.pageCount();
        outcome.objectsReadBack = objectsOf(again);
        reader.setDocument(nullptr);
    }
    deletePages();
}

LoadOutcome run(IOPages &format, const std::function<void(IOPages &)> &load,
                const std::function<void(BDocument &)> &inspect)
{
    LoadOutcome outcome;
    const QString temp = Settings::instance()->tempPath();
    // Files are told apart by path alone, so what stood there before the load counts neither as
    // loaded nor as left behind.
    const QHash<QString, qint64> before = filesBelow(temp);
    QByteArray saved;
    {
        BDocument document(BDocument::Board);
        format.setDocument(&document);
        QSignalSpy loaded(&format, &IOPages::loaded);
        QSignalSpy errors(&format, &IOPages::loadError);
        QSignalSpy notices(&format, &IOPages::notice);
        resetPeakMemory();
        // Taken after the document and the spies exist, so the peak shows what loading adds and
        // not what the setup needs.
        const qint64 baseline = currentMemoryKiB();
        QElapsedTimer clock;
        clock.start();
        load(format);
        // what the pages' scenes queued runs as the program's event loop would run it
        QCoreApplication::sendPostedEvents();
        outcome.openMs = clock.elapsed();
        outcome.loaded = !loaded.isEmpty();
        for (const QList<QVariant> &error : qAsConst(errors))
            outcome.errors.append(error.at(0).toString());
        for (const QList<QVariant> &notice : qAsConst(notices))
            outcome.notices.append(notice.at(0).toString());
        outcome.partial = format.partialReadError();
        outcome.pages = document.pageCount();
        outcome.objects = objectsOf(document);
        const QHash<QString, qint64> loadedFiles = filesBelow(temp);
        for (auto it = loadedFiles.constBegin(); it != loadedFiles.constEnd(); ++it) {
            if (!before.contains(it.key()))
                outcome.tempBytesLoaded += it.value();
        }
        // The document is inspected before it is saved, and the peak is read after both, so memory
        // used by either counts towards the bound.
        if (inspect)
            inspect(document);
        if (outcome.loaded)
            saved = saveAgain(document, outcome);
        outcome.peakAboveKiB = peakMemoryKiB() - baseline;
        format.setDocument(nullptr);
    }
    deletePages();
    // what a reader removes on a worker
    QThreadPool::globalInstance()->waitForDone();
    // Listed only after the document, its pages and the pool's workers are done; earlier, files
    // about to be removed would pass for leftovers.
    const QHash<QString, qint64> after = filesBelow(temp);
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key()))
            outcome.leftInTemp.append(it.key());
    }
    if (!saved.isEmpty())
        readBack(saved, outcome);
    return outcome;
}

} // namespace

LoadOutcome open(IOPages &format, const QByteArray &file, const std::function<void(BDocument &)> &inspect)
{
    // QBuffer needs an array it may point to for writing, hence the local one. It outlives run,
    // which calls the lambda holding the device by reference.
    QByteArray bytes = file;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return run(
        format, [&](IOPages &io) { io.loadFrom(&device); }, inspect);
}

LoadOutcome openFile(IOPages &format, const QByteArray &file, const QString &suffix,
                     const std::function<void(BDocument &)> &inspect)
{
    // The folder removes itself at the end of the function, so the file is there during the whole
    // run.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hostile.") + suffix);
    QFile written(path);
    // A default outcome has neither loaded nor reported an error, so checkOutcome fails it
    // whichever of the two was expected.
    if (!written.open(QIODevice::WriteOnly) || written.write(file) != file.size())
        return LoadOutcome();
    written.close();
    return run(
        format, [&](IOPages &io) { io.load(path); }, inspect);
}

QString costs(const LoadOutcome &outcome)
{
    return QStringLiteral("peak %1 MiB above the start, opened in %2 ms, saved again in %3 ms, %4 pages")
        .arg(outcome.peakAboveKiB / 1024)
        .arg(outcome.openMs)
        .arg(outcome.saveMs)
        .arg(outcome.pages);
}

// The QVERIFY and QCOMPARE macros return from this function only; a caller goes on after a failure
// unless it asks whether the test has failed.
void checkOutcome(const LoadOutcome &outcome, const Expected &expected)
{
    // With nothing reported, the list holds one empty string and joins to an empty text, which is
    // what the check for silence relies on.
    const QString said =
        (outcome.errors + outcome.notices + QStringList{outcome.partial}).join(QLatin1Char('\n'));
    QVERIFY2(outcome.loaded == expected.loaded, qPrintable(said));
    // A loaded document must come without any error, and a refused one must have given at least
    // one.
    QCOMPARE(outcome.errors.isEmpty(), expected.loaded);
    if (expected.loaded) {
        QCOMPARE(outcome.pages, expected.pages);
        QCOMPARE(outcome.objects, expected.objects);
        // saved again as the program saves the board, and read back whole
        QVERIFY(outcome.saved);
        QCOMPARE(outcome.pagesReadBack, expected.pages);
        QCOMPARE(outcome.objectsReadBack, expected.objects);
    }
    if (expected.told.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(expected.told), qPrintable(said));
    QVERIFY2(outcome.peakAboveKiB < memoryBoundKiB(), qPrintable(QString::number(outcome.peakAboveKiB)));
    // a refused entry is never written, not even in part
    QVERIFY2(outcome.tempBytesLoaded < expected.tempBoundBytes,
             qPrintable(QString::number(outcome.tempBytesLoaded)));
    QVERIFY2(outcome.leftInTemp.isEmpty(), qPrintable(outcome.leftInTemp.join(QLatin1Char(' '))));
}

} // namespace Hostile
