/*
 * Exercises loading, saving and copying in IOPages through a small text format, and the full disk
 * through three real formats as well. A load passes what readContent returns to parseContent,
 * which adds pages to the document set beforehand; a save lets generateContent write and keeps the
 * old file when that fails. Outcomes are read from the signals, the page count and the bytes on
 * disk. The tests of a full disk start this program again in a mount namespace, and that second
 * run does the real checks.
 */
#include "files/iopages.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/crypto.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "sorveltesttools.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;

namespace {

// A format whose content is the text "pages:<n>"; writing puts "written" and then fails or not.
class TextFormat : public IOPages
{
public:
    // An empty return stops the load, and whether an error is reported depends on setReadError
    // having been called. So "broken" ends with an error, "other" ends quietly, and only text that
    // starts with "pages:" goes on to parseContent.
    QByteArray readContent(const QString &, QIODevice *device) override
    {
        const QByteArray content = device->readAll();
        if (content == "broken")
            setReadError(QStringLiteral("broken on purpose"));
        return content.startsWith("pages:") ? content : QByteArray();
    }
    // The bytes go out before the result is known, so a failing save has already produced 12 bytes
    // that must not reach the target. The results of the writes are not passed on: a disk that
    // fills up has to be noticed by the caller, even though this returns true.
    bool generateContent(const QString &, QIODevice *device) override
    {
        device->write("written half");
        device->write(payload);
        return !failWriting;
    }
    void parseContent(const QByteArray &content, bool) override
    {
        // Skips the six characters of "pages:", so "pages:300" gives 300. Text that is not a
        // number gives 0 and adds no page.
        const int count = content.mid(6).toInt();
        for (int i = 0; i < count; ++i)
            document()->addPage(QString(), QStringLiteral("Default"));
    }
    bool failWriting = false;
    QByteArray payload;
};

// A buffer that counts its reads, or claims more bytes than it holds.
class SourceDevice : public QBuffer
{
public:
    // A claim of 0 or more replaces the reported size, and the default of -1 reports the true one.
    // With 1000 bytes and a claim of 3000, a reader that trusts the size runs dry after 1000.
    explicit SourceDevice(const QByteArray &bytes, qint64 claimed = -1) : m_claimed(claimed)
    {
        setData(bytes);
    }
    qint64 size() const override { return m_claimed >= 0 ? m_claimed : QBuffer::size(); }
    int reads = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Counts the calls and not the bytes, so the number shows the chunk size the copy has
        // used.
        ++reads;
        return QBuffer::readData(data, maxSize);
    }

private:
    qint64 m_claimed;
};

QByteArray pattern(int size)
{
    // The values repeat every 256 bytes, and a chunk of 5000000 is not a multiple of that. The
    // three chunks of the large copy therefore start with 7, 199 and 135, and a chunk that was
    // repeated or swapped would show. The loop sets each byte, so none stays uninitialised.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xff);
    return bytes;
}

} // namespace

// The format base: the order and outcome of a load, the chunked copy with encryption, and a save
// that puts the new file in place only when it was written whole.
class TstIOPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loadOutcomes_data();
    void loadOutcomes();
    void loadWithoutDocumentOnlyLogs();
    void loadTellsListenersNothingPageByPage();
    void loadBoundsThePreviewsItAsks_data();
    void loadBoundsThePreviewsItAsks();
    void streamCopy_data();
    void streamCopy();
    void saveOutcomes_data();
    void saveOutcomes();
    void fullDiskSaysSo();
    void fullDiskWithPicturesSaysSo_data();
    void fullDiskWithPicturesSaysSo();

private:
    // A test of a full disk runs itself again in a mount namespace of its own, which only root can
    // make, and mounts a filesystem of 64 KB there: the folder there; empty in the run that started
    // it, with why in skip when it could not run and in failure when it failed.
    QString smallDisk(const char *function, QString *skip, QString *failure);

    QScopedPointer<QTemporaryDir> m_folder;
};

// Qt Test calls this once before the first test, so the settings are in place before any BDocument
// is built.
void TstIOPages::initTestCase()
{
    initProgramSettings();
}

// Runs before each test and each data row. The reset deletes the previous folder with its content,
// so no row sees files that another one left.
void TstIOPages::init()
{
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/iopages-XXXXXX")));
    QVERIFY(m_folder->isValid());
}

// A new document holds one page. That gives 1 + 2 = 3 for an appending load, 1 for a load that
// stops before it clears, and 0 where the content was accepted, the old page was removed and no
// new one came.
void TstIOPages::loadOutcomes_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("pagesAfter");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("error");

    QTest::newRow("a clearing load replaces the pages")
        << QByteArray("pages:2") << true << 2 << 1 << QString();
    QTest::newRow("a load without clearing appends to the pages")
        << QByteArray("pages:2") << false << 3 << 1 << QString();
    QTest::newRow("no content stops quietly and touches nothing")
        << QByteArray("other") << true << 1 << 0 << QString();
    QTest::newRow("a read error is reported and touches nothing")
        << QByteArray("broken") << true << 1 << 0 << QStringLiteral("broken on purpose");
    QTest::newRow("content without pages fails and leaves the document empty")
        << QByteArray("pages:0") << true << 0 << 0 << QStringLiteral("File %1 could not be loaded");
    QTest::newRow("a file that cannot be opened is reported")
        << QByteArray() << true << 1 << 0 << QStringLiteral("Unable to open file %1 for reading");
}

void TstIOPages::loadOutcomes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, clear);
    QFETCH(int, pagesAfter);
    QFETCH(int, loaded);
    QFETCH(QString, error);
    const QString path = m_folder->filePath(QStringLiteral("doc.txt"));
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    BDocument document(BDocument::Board);
    TextFormat format;
    format.setDocument(&document);
    QSignalSpy loadedSpy(&format, &IOPages::loaded);
    QSignalSpy errors(&format, &IOPages::loadError);
    format.load(path, QString(), clear);
    // An override cursor holds for the whole application, so it must be gone after each way out of
    // load, the early ones included.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(document.pageCount(), pagesAfter);
    QCOMPARE(loadedSpy.count(), loaded);
    if (loaded)
        QCOMPARE(loadedSpy.at(0).at(0).toBool(), clear);
    QCOMPARE(errors.count(), error.isEmpty() ? 0 : 1);
    // arg puts the path in place of %1 and leaves a text without that mark as it is.
    if (!error.isEmpty())
        QCOMPARE(errors.at(0).at(0).toString(), error.arg(path));
    // The file name is kept even when the load has failed.
    QCOMPARE(format.fileName(), path);
}

void TstIOPages::loadWithoutDocumentOnlyLogs()
{
    // A missing document is a mistake in the calling code and not in the file, so it goes to the
    // log while loadError stays silent. Each ignoreMessage covers one message, hence one before
    // the load and one before the save.
    TextFormat format;
    QSignalSpy errors(&format, &IOPages::loadError);
    QTest::ignoreMessage(QtCriticalMsg, "IOPages: BDocument is not set! Use setDocument method.");
    format.load(m_folder->filePath(QStringLiteral("none")));
    QTest::ignoreMessage(QtCriticalMsg, "IOPages: BDocument is not set! Use setDocument method.");
    QVERIFY(!format.save(m_folder->filePath(QStringLiteral("none"))));
    QCOMPARE(errors.count(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TstIOPages::loadTellsListenersNothingPageByPage()
{
    BDocument document(BDocument::Board);
    int told = 0;
    int largest = 0;
    // Counts the updates and keeps the length of the longest list. Were each of the 300 added
    // pages announced with all pages before it, about 45000 maps would be passed around in one
    // load.
    connect(&document, &BDocument::documentUpdate, this, [&](const BPropertiesList &maps, bool) {
        ++told;
        largest = qMax(largest, maps.size());
    });
    TextFormat format;
    format.setDocument(&document);
    QByteArray bytes("pages:300");
    QBuffer device(&bytes);
    // loadFrom is given a device that is already open. The array has to outlive the buffer, which
    // only points to it.
    device.open(QIODevice::ReadOnly);
    format.loadFrom(&device);
    QCOMPARE(document.pageCount(), 300);
    // each page turn would have carried the maps of every page read before it
    QCOMPARE(told, 0);
    QVERIFY(!document.isBeingRead());
    // once read, a page turn is told again, with every page
    document.setCurrentPage(5);
    QCOMPARE(told, 1);
    QCOMPARE(largest, 300);
    format.setDocument(nullptr);
}

void TstIOPages::loadBoundsThePreviewsItAsks_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("a lesson") << 300;
    QTest::newRow("thousands of pages") << 5000;
}

// A reader turns to every page it adds: no page it leaves is pictured then (only the tiles shown
// ask for theirs), or a document of many thousand pages would keep gigabytes of pictures.
void TstIOPages::loadBoundsThePreviewsItAsks()
{
    QFETCH(int, pages);
    BDocument document(BDocument::Board);
    QSignalSpy previews(&document, &BDocument::previewUpdateRequest);
    QSignalSpy due(&document, &BDocument::pagePreviewDue);
    TextFormat format;
    format.setDocument(&document);
    // The second round loads over a document that is already full, so removing the old pages must
    // ask for no previews either. The count stays at pages because this load replaces and does not
    // append.
    for (int load = 0; load < 2; ++load) {
        previews.clear();
        QByteArray bytes("pages:" + QByteArray::number(pages));
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        format.loadFrom(&device);
        QCOMPARE(document.pageCount(), pages);
        QCOMPARE(previews.count(), 0);
    }
    // once read, each page left is due for its picture
    due.clear();
    document.setCurrentPage(1);
    document.setCurrentPage(2);
    // Each of the two turns leaves one page and marks it as due. The picture itself is not
    // requested by that, so previews stays at 0.
    QCOMPARE(due.count(), 2);
    QCOMPARE(previews.count(), 0);
    format.setDocument(nullptr);
}

void TstIOPages::streamCopy_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("reads");

    const int chunk = 5000000;
    QTest::newRow("an empty source writes nothing") << 0 << -1 << QString() << true << 0 << 0;
    // 12500000 bytes are read as 5000000, 5000000 and 2500000.
    QTest::newRow("two and a half chunks are copied byte for byte in three reads")
        << chunk * 5 / 2 << -1 << QString() << true << chunk * 5 / 2 << 3;
    // 12500003 needs 13 bytes of padding to reach 12500016, the next multiple of 16.
    QTest::newRow("with a password the size rounds up to the next block")
        << chunk * 5 / 2 + 3 << -1 << QStringLiteral("secret") << true << chunk * 5 / 2 + 16 << 3;
    QTest::newRow("with a password a whole number of blocks gains one block")
        << 4096 << -1 << QStringLiteral("secret") << true << 4096 + 16 << 1;
    // The 1000 bytes that do exist still reach the target before the error. The -1 leaves the
    // number of reads unchecked.
    QTest::newRow("a source shorter than it claims ends with an error")
        << 1000 << 3000 << QString() << false << 1000 << -1;
}

void TstIOPages::streamCopy()
{
    QFETCH(int, size);
    QFETCH(int, claimed);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(int, written);
    QFETCH(int, reads);
    const QByteArray source = pattern(size);
    // Handed over unopened, unlike the target, so streamCopy has to open its source itself.
    SourceDevice from(source, claimed);
    QByteArray target("head");
    QBuffer to(&target);
    // Append puts the writes behind the four bytes already there; without it they would start at
    // position 0 and overwrite them.
    to.open(QIODevice::WriteOnly | QIODevice::Append);
    TextFormat format;
    QCOMPARE(format.streamCopy(&from, &to, format.copyChunkSize(), password), ok);
    QCOMPARE(target.size(), 4 + written);
    QVERIFY(target.startsWith("head"));
    if (reads >= 0)
        QCOMPARE(from.reads, reads);
    if (!ok)
        return;
    QByteArray copy = target.mid(4);
    if (!password.isEmpty())
        QVERIFY(format.decrypt(copy, password));
    QCOMPARE(copy, source);
    // Encrypting in chunks must give the same bytes as encrypting in one go, or data written one
    // way could not be read the other way. encrypt works in place, so it gets a copy of the
    // source.
    if (!password.isEmpty()) {
        QByteArray once = source;
        QVERIFY(format.encrypt(once, password));
        QCOMPARE(once, target.mid(4));
    }
}

void TstIOPages::saveOutcomes_data()
{
    QTest::addColumn<QString>("target"); // relative to the case folder
    QTest::addColumn<bool>("failWriting");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said"); // in the error; %1 the case folder

    QTest::newRow("a complete save replaces the file")
        << QStringLiteral("doc.txt") << false << true << QString();
    QTest::newRow("a failed write leaves the previous file")
        << QStringLiteral("doc.txt") << true << false << QString();
    QTest::newRow("a folder that does not exist is a saving error that names it")
        << QStringLiteral("missing/doc.txt") << false << false
        << QStringLiteral("the folder %1/missing does not exist");
    QTest::newRow("a folder in the file's place is a saving error")
        << QStringLiteral("folder") << false << false << QString();
}

// doc.txt exists in each row, also where the target is another path, so a failing save has to
// leave it alone whichever path it was given.
void TstIOPages::saveOutcomes()
{
    QFETCH(QString, target);
    QFETCH(bool, failWriting);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    const QString path = m_folder->filePath(target);
    QVERIFY(writeFile(m_folder->filePath(QStringLiteral("doc.txt")), "previous"));
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("folder")));
    BDocument document(BDocument::Board);
    TextFormat format;
    format.failWriting = failWriting;
    format.setDocument(&document);
    QSignalSpy errors(&format, &IOPages::loadError);
    QCOMPARE(format.save(path), ok);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(errors.count(), ok ? 0 : 1);
    if (!ok) {
        const QString error = errors.at(0).at(0).toString();
        QVERIFY(error.startsWith(QStringLiteral("Saving error: ")));
        // Qt gives this text for a device that has no error set, so finding it would mean that the
        // real cause was lost on the way.
        QVERIFY2(!error.contains(QLatin1String("Unknown error")), qPrintable(error));
        if (!said.isEmpty())
            QVERIFY2(error.contains(said.arg(m_folder->path())), qPrintable(error));
    }
    // The payload is empty here, so a complete file is just the 12 bytes of "written half".
    QCOMPARE(readFile(m_folder->filePath(QStringLiteral("doc.txt"))),
             ok ? QByteArray("written half") : QByteArray("previous"));
    // Nothing is left beside the file.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("doc.txt")});
}

// Plays two roles, told apart by LUMORA_PRIVATE_MOUNTS. Without it, the method starts this program
// again under unshare and waits for the result; with it, the method mounts the disk and returns
// its path. The reasons go out through pointers because QFAIL and QSKIP leave only the function
// they stand in, and that has to be the test itself.
QString TstIOPages::smallDisk(const char *function, QString *skip, QString *failure)
{
    if (qEnvironmentVariableIsEmpty("LUMORA_PRIVATE_MOUNTS")) {
        // The run in the namespace leaves this file as soon as it has started: a run that started
        // and failed fails here, one that never started is skipped.
        const QString started = m_folder->filePath(QStringLiteral("started-in-namespace"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable does two jobs: being set tells the second run its role, and its value is
        // the path of the file that run has to leave.
        environment.insert(QStringLiteral("LUMORA_PRIVATE_MOUNTS"), started);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The row of a data-driven test alone.
        QString test = QString::fromLatin1(function);
        // Gives, for example, "fullDiskWithPicturesSaysSo:an IWB file". The arguments go out as a
        // list without a shell, so the blanks need no quoting. Without the row name, each row
        // would run all of them again.
        if (QTest::currentDataTag())
            test += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
        // Private propagation keeps a mount made in the new namespace from appearing outside it.
        child.start(QStringLiteral("unshare"),
                    {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                     QCoreApplication::applicationFilePath(), test});
        if (!child.waitForStarted(30000) || !child.waitForFinished(120000)) {
            *skip = QStringLiteral("unshare did not run");
            return QString();
        }
        const bool ran = QFileInfo::exists(started);
        // The exit code alone cannot tell the cases apart: unshare also ends with an error when it
        // may not make a namespace, and then the test never ran. The marker file decides between a
        // failure and a skip.
        if (ran && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
            *failure = QStringLiteral("the run in a mount namespace of its own failed");
        else if (!ran && !QFileInfo(QStringLiteral("/proc/self/ns/mnt")).exists())
            *skip = QStringLiteral("no mount namespaces here");
        else if (!ran)
            *skip = QStringLiteral("no private mount namespace could be made here");
        // The run in the namespace has done the test.
        return QString();
    }
    writeFile(qEnvironmentVariable("LUMORA_PRIVATE_MOUNTS"), "started");
    // never mount in the namespace the rest of the machine shares
    const QString own = QFileInfo(QStringLiteral("/proc/self/ns/mnt")).symLinkTarget();
    const QString first = QFileInfo(QStringLiteral("/proc/1/ns/mnt")).symLinkTarget();
    // Each link names a mount namespace, so equal targets mean that this run still shares the one
    // of process 1. An empty own means that the link could not be read, which is treated the same
    // way.
    if (own.isEmpty() || own == first) {
        *skip = QStringLiteral("not in a mount namespace of its own");
        return QString();
    }
    const QString small = m_folder->filePath(QStringLiteral("small"));
    // A refused mount says nothing about saving, so it leads to a skip and not to a failure.
    if (!QDir().mkpath(small) ||
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), small}) != 0) {
        *skip = QStringLiteral("tmpfs cannot be mounted here");
        return QString();
    }
    return small;
}

// A disk that fills up while the file is written.
void TstIOPages::fullDiskSaysSo()
{
    QString skip;
    QString failure;
    const QString small = smallDisk("fullDiskSaysSo", &skip, &failure);
    if (!failure.isEmpty())
        QFAIL(qPrintable(failure));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    // No path and no reason means that the second run has passed, so this run has nothing left to
    // check.
    if (small.isEmpty())
        return;
    const QString path = small + QStringLiteral("/doc.txt");
    QVERIFY(writeFile(path, "previous"));
    BDocument document(BDocument::Board);
    TextFormat format;
    // 1048576 bytes are 16 times the 65536 of the disk, while the 8 bytes of "previous" fit
    // easily.
    format.payload = QByteArray(1 << 20, 'x');
    format.setDocument(&document);
    QSignalSpy errors(&format, &IOPages::loadError);
    QVERIFY(!format.save(path));
    QCOMPARE(errors.count(), 1);
    const QString error = errors.at(0).at(0).toString();
    QVERIFY2(error.contains(QLatin1String("there is not enough space on the disk")), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("previous"));
    // Unmounted before m_folder is deleted, because a folder cannot be removed while something is
    // mounted on it.
    QProcess::execute(QStringLiteral("umount"), {small});
}

void TstIOPages::fullDiskWithPicturesSaysSo_data()
{
    QTest::addColumn<QString>("suffix");
    // Qt Test turns a plain string literal into the QString that the column holds.
    QTest::newRow("a native document") << "sorvel";
    QTest::newRow("an IWB file") << "iwb";
    QTest::newRow("a SMART Notebook") << "notebook";
}

// A document whose picture does not fit on the disk: the disk is the cause, not the picture.
void TstIOPages::fullDiskWithPicturesSaysSo()
{
    QFETCH(QString, suffix);
    QString skip;
    QString failure;
    const QString small = smallDisk("fullDiskWithPicturesSaysSo", &skip, &failure);
    if (!failure.isEmpty())
        QFAIL(qPrintable(failure));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    if (small.isEmpty())
        return;
    // Noise does not shrink: the picture's file is larger than the whole disk.
    QImage noise(256, 256, QImage::Format_RGB32);
    // 256 x 256 pixels with three random bytes each make 196608 bytes. The fixed seed gives the
    // same picture in each run, and the check on the saved file asks for more than 128 KB, twice
    // the size of the disk.
    QRandomGenerator random(81);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    }
    // Lies outside the small disk, so the picture can be stored and read in full and only the
    // target runs out of space.
    const QString picture = m_folder->filePath(QStringLiteral("noise.png"));
    QVERIFY(noise.save(picture));
    QVERIFY(QFileInfo(picture).size() > 128 * 1024);
    BDocument document(BDocument::Board);
    QVERIFY(document.page(0)->addImage(QRectF(0, 0, 256, 256), picture, QString()));
    std::unique_ptr<IOPages> format;
    if (suffix == QLatin1String("sorvel"))
        format.reset(new SorvelFile);
    else if (suffix == QLatin1String("iwb"))
        format.reset(new IwbFile);
    else
        format.reset(new SmartFile);
    format->setDocument(&document);
    const QString path = small + QStringLiteral("/lesson.") + suffix;
    // Written before the save, so that the last comparison can show the old file outlived the
    // failed attempt.
    QVERIFY(writeFile(path, "previous"));
    QSignalSpy errors(format.get(), &IOPages::loadError);
    QVERIFY(!format->save(path));
    QCOMPARE(errors.count(), 1);
    const QString error = errors.at(0).at(0).toString();
    QVERIFY2(error.contains(QLatin1String("there is not enough space on the disk")), qPrintable(error));
    QVERIFY2(!error.contains(picture), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("previous"));
    format->setDocument(nullptr);
    QProcess::execute(QStringLiteral("umount"), {small});
}

QTEST_MAIN(TstIOPages)
#include "tst_iopages.moc"
