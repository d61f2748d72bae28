#include "files/iopages.h"

#include "document/bdocument.h"
#include "document/bobjectaction.h"
#include "document/bpage.h"
#include "files/crypto.h"

#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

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
    const QByteArray content = readContent(password, device);
    if (content.isEmpty()) {
        if (!m_readError.isEmpty())
            reportLoadError(m_readError);
        return;
    }
    if (clearDocument)
        m_document->clear();
    // A load is no undoable change: each page a reader adds would otherwise push a step holding
    // the map of every page before it.
    const bool undo = m_document->isUndoEnabled();
    m_document->setUndoEnabled(false);
    parseContent(content, clearDocument);
    for (BPage *page : m_document->pages())
        page->attachAllToParents();
    m_document->setUndoEnabled(undo);
    if (m_document->pageCount() > 0) {
        emit loaded(clearDocument);
        qDebug("File %s has been loaded", qUtf8Printable(m_fileName));
        return;
    }
    reportLoadError(tr("File %1 could not be loaded").arg(m_fileName));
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
        emit loadError(QStringLiteral("Saving error: ") + file.errorString());
        return false;
    }
    if (!generateContent(password, &file)) {
        const QString reason = m_saveError.isEmpty() ? file.errorString() : m_saveError;
        file.cancelWriting();
        qWarning("IOPages: saving %s failed: %s", qUtf8Printable(filename), qUtf8Printable(reason));
        emit loadError(QStringLiteral("Saving error: ") + reason);
        return false;
    }
    if (!file.commit()) {
        qWarning("IOPages: could not complete %s: %s", qUtf8Printable(filename),
                 qUtf8Printable(file.errorString()));
        emit loadError(QStringLiteral("Saving error: ") + file.errorString());
        return false;
    }
    qDebug("File %s has been saved", qUtf8Printable(filename));
    return true;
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
