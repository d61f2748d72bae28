/*
 * Tests ZipWrapper, which extracts and lists archives in the background and reports through
 * signals. Each test but the last attaches a SignalLog, starts an operation and waits in a running
 * event loop until the log holds enough finished signals; then it checks the signals and the files
 * on disk. The last test uses no log and instead deletes the wrapper while it is at work. Archives
 * come from writeArchive or from fixture files in TEST_DATA_DIR.
 */
#include "files/zip/bzipwriter.h"
#include "files/zip/zipwrapper.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records the wrapper's signals in the order they reach the GUI thread.
struct SignalLog
{
    // The connections name no receiver object, so each lambda runs in the thread that emits the
    // signal. The lambdas keep the address of this object, so a log must not be copied or moved
    // once it is built.
    explicit SignalLog(ZipWrapper *wrapper)
    {
        QObject::connect(wrapper, &ZipWrapper::errorExtraction,
                         [this] { events.append(QStringLiteral("error")); });
        QObject::connect(wrapper, &ZipWrapper::finishedExtraction,
                         [this] { events.append(QStringLiteral("finished")); });
        QObject::connect(wrapper, &ZipWrapper::fileNames, [this](const QStringList &n) { names = n; });
    }
    // Runs the event loop until at least count finished signals have been logged, and returns
    // false after 20 seconds. The log is not cleared between operations, so count is a running
    // total: the second operation on a wrapper has to wait for 2.
    bool waitFinished(int count = 1)
    {
        return QTest::qWaitFor([&] { return events.count(QStringLiteral("finished")) >= count; }, 20000);
    }
    QStringList events;
    QStringList names;
};

// Writes the entries in the key order of the QMap, not in the order the caller lists them. The
// writer is closed before the path is returned, so the caller gets a complete archive.
QString writeArchive(const QString &path, const QMap<QString, QByteArray> &entries)
{
    BZipWriter writer(path);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        writer.addDataEntry(it.key(), it.value());
    writer.close();
    return path;
}

} // namespace

class TstZipWrapper : public QObject
{
    Q_OBJECT
private slots:
    void unpacksOnItsThreadAgainAndAgain();
    void reportsFailedExtraction_data();
    void reportsFailedExtraction();
    void listsFileNames();
    void destructionWaitsForRunningExtraction();
};

// One wrapper has to serve several extractions. Each round gets a destination of its own, so the
// size check in round 2 cannot be met by files from round 1.
void TstZipWrapper::unpacksOnItsThreadAgainAndAgain()
{
    QTemporaryDir dir;
    const QString archive = writeArchive(dir.filePath(QStringLiteral("update.zip")),
                                         {{QStringLiteral("bin/program"), QByteArray(400000, 'p')},
                                          {QStringLiteral("readme.txt"), QByteArray("update")}});
    ZipWrapper wrapper;
    SignalLog log(&wrapper);
    for (int round = 1; round <= 2; ++round) {
        const QString destination = dir.filePath(QStringLiteral("update%1").arg(round));
        wrapper.setFiles(archive, destination);
        wrapper.unpack();
        QVERIFY(log.waitFinished(round));
        QCOMPARE(QFileInfo(destination + QStringLiteral("/bin/program")).size(), qint64(400000));
    }
    // Exactly two entries: neither round may report an error or finish twice.
    QCOMPARE(log.events, (QStringList{"finished", "finished"}));
}

// An empty logLine means that the row expects no particular warning. The events column holds the
// full list of signals in order, with an error coming before finished.
void TstZipWrapper::reportsFailedExtraction_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("withDestination");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("logLine");
    const QStringList failed{QStringLiteral("error"), QStringLiteral("finished")};
    QTest::newRow("archive that does not exist")
        << "/nonexistent/update.zip" << true << failed << "Extraction error: zip file open error";
    // Any existing file that is not an archive will do here; the script is at hand in the test
    // data.
    QTest::newRow("file that is not a zip") << QStringLiteral(TEST_DATA_DIR "/make-zip-fixtures.py") << true
                                            << failed << "Extraction error: zip file error";
    QTest::newRow("entry that would leave the folder")
        << QStringLiteral(TEST_DATA_DIR "/zip-entry-dotdot-inside-path.zip") << true << failed << QString();
    QTest::newRow("entry failing its CRC")
        << QStringLiteral(TEST_DATA_DIR "/zip-entry-bad-crc.zip") << true << failed << QString();
    // With an empty path there is nothing to extract, which counts as finished and not as an
    // error.
    QTest::newRow("empty archive path") << QString() << true << QStringList{"finished"} << QString();
    // The archive is the one with the bad CRC on purpose: if extraction were tried in spite of the
    // empty destination, an error would show up in the events.
    QTest::newRow("empty destination") << QStringLiteral(TEST_DATA_DIR "/zip-entry-bad-crc.zip") << false
                                       << QStringList{"finished"} << QString();
}

void TstZipWrapper::reportsFailedExtraction()
{
    QFETCH(QString, archive);
    QFETCH(bool, withDestination);
    QFETCH(QStringList, events);
    QFETCH(QString, logLine);
    QTemporaryDir dir;
    // Registered only for rows that name a message, because an expected message that does not
    // arrive makes the test fail.
    if (!logLine.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logLine));
    ZipWrapper wrapper;
    SignalLog log(&wrapper);
    wrapper.setFiles(archive, withDestination ? dir.filePath(QStringLiteral("out")) : QString());
    wrapper.unpack();
    QVERIFY(log.waitFinished());
    QTest::qWait(50); // nothing may follow
    QCOMPARE(log.events, events);
}

// Listing ends with the finished signal too, so the names must have arrived by then. The expected
// order is that of writeArchive: index.xml sorts before shapes/star.svg although it is given
// second.
void TstZipWrapper::listsFileNames()
{
    QTemporaryDir dir;
    const QString archive = writeArchive(dir.filePath(QStringLiteral("library.zip")),
                                         {{QStringLiteral("shapes/star.svg"), QByteArray("<svg/>")},
                                          {QStringLiteral("index.xml"), QByteArray("<index/>")}});
    ZipWrapper wrapper;
    SignalLog log(&wrapper);
    wrapper.requestFileNames(archive);
    QVERIFY(log.waitFinished());
    QCOMPARE(log.names, (QStringList{"index.xml", "shapes/star.svg"}));
}

void TstZipWrapper::destructionWaitsForRunningExtraction()
{
    QTemporaryDir dir;
    // Thirty million bytes, so that the extraction is likely to be still running when the wrapper
    // is deleted a few milliseconds later.
    const QString archive = writeArchive(dir.filePath(QStringLiteral("big.zip")),
                                         {{QStringLiteral("big.bin"), QByteArray(30000000, 'b')}});
    // Created on the heap so that the test picks the moment of destruction, ahead of the checks
    // and of the removal of the temporary folder.
    auto *wrapper = new ZipWrapper;
    wrapper->setFiles(archive, dir.filePath(QStringLiteral("out")));
    wrapper->unpack();
    QTest::qWait(5);
    delete wrapper; // must neither crash nor leave a thread running
    // The extraction under way was waited for, not cut short.
    const QFileInfo extracted(dir.filePath(QStringLiteral("out/big.bin")));
    QVERIFY(extracted.exists());
    // A full-size file shows that the destructor let the write run to its end.
    QCOMPARE(extracted.size(), qint64(30000000));
}

QTEST_MAIN(TstZipWrapper)
#include "tst_zipwrapper.moc"
