#include "files/iopages.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bobjectaction.h"
#include "document/bpage.h"
#include "document/picturebounds.h"
#include "files/crypto.h"
#include "files/zip/zipfile.h"

#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

// The wait cursor for one load or save, restored on every path that set it.
class WaitCursor
{
public:
    WaitCursor() : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set;
};

// The zip writer closes its device when it ends the archive; here the file stays open until the
// save is committed, which is the only close that puts the new file in place.
class SaveTarget : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;
    void close() override {}
    // A write the disk took only in part: QSaveFile reports neither it nor the ENOSPC behind it,
    // and would commit the cut file.
    bool hasFallenShort() const { return m_short; }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 written = QSaveFile::writeData(data, size);
        if (written != size)
            m_short = true;
        return written;
    }

private:
    bool m_short = false;
};

const char noDocument[] = "IOPages: BDocument is not set! Use setDocument method.";

} // namespace

IOPages::IOPages(QObject *parent) : QObject(parent) {}

IOPages::~IOPages() = default;

void IOPages::load(const QString &filename, const QString &password, bool clearDocument)
{
    WaitCursor cursor;
    if (!m_document) {
        qCritical() << noDocument;
        return;
    }
    m_fileName = filename;
    m_partialReadError.clear();
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Could not open %s for reading, error: %s", qUtf8Printable(filename),
                 qUtf8Printable(file.errorString()));
        reportLoadError(tr("Unable to open file %1 for reading").arg(filename));
        return;
    }
    loadFrom(&file, password, clearDocument);
}

void IOPages::loadFrom(QIODevice *device, const QString &password, bool clearDocument)
{
    WaitCursor cursor;
    if (!m_document) {
        qCritical() << noDocument;
        return;
    }
    m_readError.clear();
    m_partialReadError.clear();
    m_notices.clear();
    m_loadFolders.clear();
    startProgress();
    const int reducedBefore = PictureBounds::reducedCount();
    if (m_package)
        m_package->setTempFolder(makeLoadFolder());
    const QByteArray content = readContent(password, device);
    if (m_cancelRequested) {
        undoCancelledLoad(m_document->pages());
        return;
    }
    if (content.isEmpty()) {
        // the main entry of a package refused for its size says nothing of its own
        if (m_readError.isEmpty() && m_package && m_package->hasTooManyEntries())
            setReadError(tr("The file %1 is too large to be read: it holds more than %2 entries.")
                             .arg(m_fileName)
                             .arg(ZipFile::maxEntries()));
        if (m_readError.isEmpty() && m_package && m_package->refusedEntries() > 0)
            setReadError(tr("The file %1 is damaged or too large to be read.").arg(m_fileName));
        dropLoadFolders();
        if (!m_readError.isEmpty())
            reportLoadError(m_readError);
        return;
    }
    if (clearDocument)
        m_document->clear();
    const QList<BPage *> before = m_document->pages();
    m_pagesBefore = before.size();
    // A load is no undoable change: each page a reader adds would otherwise push a step holding
    // the map of every page before it.
    const bool undo = m_document->isUndoEnabled();
    m_document->setUndoEnabled(false);
    // a reader may load a package nested in its file into the same document
    const bool reading = m_document->isBeingRead();
    m_document->setBeingRead(true);
    parseContent(content, clearDocument);
    m_document->setBeingRead(reading);
    if (m_cancelRequested) {
        undoCancelledLoad(before);
        m_document->setUndoEnabled(undo);
        return;
    }
    for (BPage *page : m_document->pages())
        page->attachAllToParents();
    m_document->setUndoEnabled(undo);
    if (m_document->pageCount() > 0) {
        // the document was cleared before the parse: from now on they are its own
        for (const QString &folder : qAsConst(m_loadFolders))
            m_document->keepTemporaryFolder(folder);
        m_loadFolders.clear();
        emit loaded(clearDocument);
        qDebug("File %s has been loaded", qUtf8Printable(m_fileName));
        tellBoundsOfLoad(reducedBefore);
        return;
    }
    dropLoadFolders();
    // what stopped the reading is the reason nothing came through
    QStringList error{tr("File %1 could not be loaded").arg(m_fileName)};
    if (!m_partialReadError.isEmpty())
        error.append(tr("Reading stopped: %1").arg(m_partialReadError));
    reportLoadError((error + m_notices).join(QLatin1Char('\n')));
    m_notices.clear();
}

void IOPages::addLoadNotice(const QString &text)
{
    if (!text.isEmpty() && !m_notices.contains(text))
        m_notices.append(text);
}

void IOPages::keepTemporaryFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    m_loadFolders.append(path);
}

QString IOPages::makeLoadFolder()
{
    // What a package's entries become is kept apart per load, so that it goes with its document.
    QTemporaryDir folder(Settings::instance()->tempPath() + QStringLiteral("/opened-XXXXXX"));
    if (!folder.isValid()) {
        qWarning() << "IOPages: no folder for the files of" << m_fileName << ":" << folder.errorString();
        return QString();
    }
    folder.setAutoRemove(false);
    keepTemporaryFolder(folder.path());
    return folder.path();
}

void IOPages::dropLoadFolders()
{
    for (const QString &folder : qAsConst(m_loadFolders))
        QDir(folder).removeRecursively();
    m_loadFolders.clear();
}

void IOPages::tellBoundsOfLoad(int reducedBefore)
{
    const int reduced = PictureBounds::reducedCount() - reducedBefore;
    if (reduced > 0) {
        const PictureBounds::Limits limits = PictureBounds::limits();
        addLoadNotice(tr("%n picture(s) larger than %1 pixels a side or %2 megapixels are shown "
                         "reduced or as a placeholder; they are saved as they came.",
                         "", reduced)
                          .arg(limits.maxSide)
                          .arg(limits.maxPixels / 1000000));
    }
    if (m_package && m_package->refusedEntries() > 0) {
        addLoadNotice(tr("%n part(s) of the file %1 were left out, damaged or too large to be read "
                         "(the last: %2).",
                         "", m_package->refusedEntries())
                          .arg(m_fileName, m_package->lastRefusal()));
    }
    if (!m_notices.isEmpty())
        emit notice(m_notices.join(QLatin1Char('\n')));
    m_notices.clear();
}

void IOPages::reportLoadError(const QString &error)
{
    qDebug() << error;
    emit loadError(error);
}

bool IOPages::save(const QString &filename, const QString &password)
{
    if (!m_document) {
        qCritical() << noDocument;
        return false;
    }
    qDebug("Starting to save file %s", qUtf8Printable(filename));
    WaitCursor cursor;
    m_saveError.clear();

    SaveTarget file(filename);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("Could not open %s for writing, error: %s", qUtf8Printable(filename),
                 qUtf8Printable(file.errorString()));
        emit loadError(QStringLiteral("Saving error: ") + writeFailure(file, filename));
        return false;
    }
    const int flattenedBefore = BGroup::flattenedCount();
    const bool generated = generateContent(password, &file);
    if (!generated || file.hasFallenShort() || !file.flush() || file.bytesToWrite() > 0) {
        const QString reason = m_saveError.isEmpty() ? writeFailure(file, filename) : m_saveError;
        file.cancelWriting();
        qWarning("IOPages: saving %s failed: %s", qUtf8Printable(filename), qUtf8Printable(reason));
        emit loadError(QStringLiteral("Saving error: ") + reason);
        return false;
    }
    const qint64 written = file.size();
    if (!file.commit()) {
        const QString reason = writeFailure(file, filename, written);
        qWarning("IOPages: could not complete %s: %s", qUtf8Printable(filename), qUtf8Printable(reason));
        emit loadError(QStringLiteral("Saving error: ") + reason);
        return false;
    }
    qDebug("File %s has been saved", qUtf8Printable(filename));
    if (BGroup::flattenedCount() > flattenedBefore)
        emit notice(tr("Groups inside groups more than %1 levels deep were saved undone: their objects "
                       "stay where they are, in the group around them.")
                        .arg(BGroup::MaxNesting));
    return true;
}

QString IOPages::writeFailure(const QSaveFile &file, const QString &filename, qint64 written)
{
    // The file device knows the errno of a failed write only as "Unknown error", and a commit
    // that fails on the last flush leaves no text at all: what the folder and the disk say does.
    const QString folder = QFileInfo(filename).absolutePath();
    const QFileInfo place(folder);
    if (!place.isDir())
        return tr("the folder %1 does not exist").arg(folder);
    if (!place.isWritable())
        return tr("no write access to the folder %1").arg(folder);
    if (written < 0)
        written = file.size();
    const QStorageInfo disk(folder);
    // The unfinished file is gone again by now; less room than it took means it did not fit.
    constexpr qint64 Slack = 1 << 20;
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < written + Slack)
        return tr("there is not enough space on the disk (%1 MB free)").arg(disk.bytesAvailable() >> 20);
    const QString error = file.errorString();
    if (error.isEmpty() || error == QLatin1String("Unknown error"))
        return tr("the file could not be written");
    return error;
}

bool IOPages::streamCopy(QIODevice *from, QIODevice *to, qint64 chunkSize, const QString &password) const
{
    if (!from->isOpen() && !from->open(QIODevice::ReadOnly)) {
        qDebug() << Q_FUNC_INFO << "Could not open 'from' device for reading";
        return false;
    }
    if (!to->isOpen() && !to->open(QIODevice::ReadWrite)) {
        qDebug() << Q_FUNC_INFO << "Could not open 'to' device for writing";
        return false;
    }
    if (!from->seek(0))
        return false;
    const qint64 total = from->size();
    if (total <= 0)
        return true;
    if (chunkSize <= 0)
        chunkSize = m_copyChunkSize;

    const bool encrypting = !password.isEmpty();
    crypto cipher;
    if (encrypting && !cipher.initEnc(QStringLiteral("aes-256-cbc"), password)) {
        // Never write the plain package where the header announces ciphertext.
        qWarning() << "crypto object was not initialized for encryption";
        return false;
    }
    qint64 copied = 0;
    while (copied < total) {
        QByteArray chunk = from->read(qMin(chunkSize, total - copied));
        if (chunk.isEmpty()) {
            qWarning("IOPages: the source ended after %lld of %lld bytes", copied, total);
            return false;
        }
        copied += chunk.size();
        if (encrypting) {
            const bool final = copied >= total;
            const int size = chunk.size();
            chunk = cipher.encrypt(chunk, final);
            // Below one block a piece may legitimately produce nothing until the next one.
            if (chunk.isEmpty() && (final || size >= 16)) {
                qWarning() << "IOPages: encryption failed";
                return false;
            }
        }
        if (to->write(chunk) != chunk.size()) {
            qWarning() << "IOPages: writing failed:" << to->errorString();
            return false;
        }
    }
    return true;
}

bool IOPages::encrypt(QByteArray &data, const QString &password) const
{
    return crypto::encryptData(data, password);
}

bool IOPages::decrypt(QByteArray &data, const QString &password) const
{
    return crypto::decryptData(data, password);
}

void IOPages::forEachPage(BPageAction &action)
{
    if (!m_document)
        return;
    for (BPage *page : m_document->pages())
        action.visit(page);
}

void IOPages::forEachObject(BObjectAction &action)
{
    if (!m_document)
        return;
    for (BPage *page : m_document->pages()) {
        for (BObject *object : page->objects(false))
            action.visit(object);
    }
}

void IOPages::forEachPageObject(BPage *page, BObjectAction &action)
{
    for (BObject *object : page->allObjects(false, true))
        action.visit(object);
}
