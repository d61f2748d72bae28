/*
 * Carries out one transfer from start to a single final signal. The local file is opened first,
 * then the remote one, whose signals drive progress until the job is done, fails or is aborted. A
 * download is drained from the remote buffer into a ".part" file, which stopTransfer renames when
 * the transfer was whole. Each ending runs in the same order: stopTransfer, status text,
 * handBackRow, then done from finish or error from fail. The job owns its item and both file
 * objects, so the item stays valid until the job is deleted.
 */
#include "exchange/dropbox/dropboxjob.h"

#include "exchange/dropbox/queueitem.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "resources/cloud/dropbox/qdropboxfileasync.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimerEvent>
#include <QTreeWidgetItem>

DropBoxJob::DropBoxJob(QueueItem *item, QObject *parent) : QObject(parent), m_item(item) {}

DropBoxJob::~DropBoxJob()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    // The remote object goes before the local file, which an upload has lent to it through
    // setFile. Disconnecting first keeps the closing from calling back into this half-destroyed
    // job.
    if (m_remoteFile) {
        m_remoteFile->disconnect(this);
        // Released without a further upload.
        m_remoteFile->closeDevice();
        delete m_remoteFile;
    }
    if (m_localFile) {
        const bool partial = m_item && m_item->download && m_localFile->isOpen();
        m_localFile->close();
        // A download still under its partial name is removed. After a successful rename
        // m_partialPath is empty and the file is closed, so the finished file stays.
        if (partial || (!m_partialPath.isEmpty() && m_localFile->fileName() == m_partialPath))
            m_localFile->remove();
        delete m_localFile;
    }
    delete m_item;
}

QString DropBoxJob::uniqueLocalName(const QString &localPath)
{
    if (!QFile::exists(localPath))
        return localPath;
    const QFileInfo info(localPath);
    const QString folder = QueueItem::withSlash(info.path());
    // The name is split at its first dot, so a compound suffix stays together: if "/s/a.tar.gz"
    // exists, base is "a" and suffix "tar.gz", and the first candidate is "/s/a_0.tar.gz", then
    // "/s/a_1.tar.gz".
    const QString base = info.fileName().section(QLatin1Char('.'), 0, 0);
    const QString suffix = info.fileName().section(QLatin1Char('.'), 1);
    // Bounded: a folder cannot hold this many names of one file.
    for (int n = 0; n < 100000; ++n) {
        const QString candidate =
            folder + base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + suffix;
        if (!QFile::exists(candidate))
            return candidate;
    }
    return localPath;
}

void DropBoxJob::start()
{
    if (!m_item->api) {
        fail(tr("Error"));
        return;
    }
    if (m_item->download)
        startDownload();
    else
        startUpload();
}

void DropBoxJob::fail(const QString &status)
{
    stopTransfer(false);
    // The status is written before handBackRow, which clears treeItem; after that setStatusText
    // has no row to write to.
    m_item->setStatusText(status);
    handBackRow();
    if (!m_ended) {
        m_ended = true;
        emit error(m_item);
    }
}

void DropBoxJob::makeLocalNameUnique()
{
    if (!m_item->overwrite)
        m_item->localPath = uniqueLocalName(m_item->localPath);
    // The row gets the path after a possible renaming, which may differ from the one that was
    // queued.
    if (m_item->treeItem)
        m_item->treeItem->setData(QueueRow::FileColumn, QueueRow::RecordRole, m_item->localPath);
}

void DropBoxJob::startDownload()
{
    makeLocalNameUnique();
    // The body goes beside the final name: a file of that name stays as it was until the
    // download is whole.
    m_partialPath = m_item->localPath + QStringLiteral(".part");
    m_localFile = new QFile(m_partialPath, this);
    if (!m_localFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "DropBox: download erro, unable to open local file:" << m_localFile->fileName();
        // The reason is copied before the file object is deleted. With m_localFile null,
        // stopTransfer inside fail has no local file to close or remove.
        const QString reason = m_localFile->errorString();
        delete m_localFile;
        m_localFile = nullptr;
        fail(tr("Error: unable to open local file. %1").arg(reason));
        return;
    }
    m_remoteFile = new QDropboxFileAsync(m_item->remotePath, m_item->api, this);
    connect(m_remoteFile, &QDropboxFileAsync::downloadProgress, this, &DropBoxJob::downloadProgress);
    connect(m_remoteFile, &QDropboxFileAsync::error, this, &DropBoxJob::jobError);
    connect(m_remoteFile, &QDropboxFileAsync::done, this, &DropBoxJob::jobDone);
    // One second, so the byte difference that timerEvent shows is a rate per second.
    m_timerId = startTimer(1000, Qt::CoarseTimer);
    if (!m_remoteFile->open(QIODevice::ReadOnly)) {
        qDebug() << "DropBox: download error, unable to open remote file:" << m_item->remotePath;
        fail(tr("Error: unable to open remote file."));
        return;
    }
    m_item->setStatusText(tr("Downloading"));
}

void DropBoxJob::startUpload()
{
    m_localFile = new QFile(m_item->localPath, this);
    if (!m_localFile->open(QIODevice::ReadOnly)) {
        qDebug() << "DropBox: download erro, unable to open local file:" << m_localFile->fileName();
        const QString reason = m_localFile->errorString();
        delete m_localFile;
        m_localFile = nullptr;
        fail(tr("Error: unable to open local file. %1").arg(reason));
        return;
    }
    // remotePath arrives as a folder and becomes the full file path: "/dropbox/docs" with the
    // local file "/home/a.pdf" gives "/dropbox/docs/a.pdf". It is stored back in the item, and the
    // queue's closing message shows it.
    QString remote = m_item->remotePath.isEmpty() ? QStringLiteral("/dropbox/") : m_item->remotePath;
    if (!remote.endsWith(QLatin1Char('/')))
        remote += QLatin1Char('/');
    remote += QFileInfo(m_item->localPath).fileName();
    m_item->remotePath = remote;
    m_remoteFile = new QDropboxFileAsync(remote, m_item->api, this);
    connect(m_remoteFile, &QDropboxFileAsync::uploadProgress, this, &DropBoxJob::uploadProgress);
    connect(m_remoteFile, &QDropboxFileAsync::error, this, &DropBoxJob::jobError);
    connect(m_remoteFile, &QDropboxFileAsync::done, this, &DropBoxJob::jobDone);
    m_timerId = startTimer(1000, Qt::CoarseTimer);
    m_remoteFile->setFile(m_localFile);
    if (!m_remoteFile->open(QIODevice::WriteOnly)) {
        qDebug() << "DropBox: upload error, unable to open remote file:" << remote;
        // The remote object lets go of the local file before fail closes it.
        m_remoteFile->setFile(nullptr);
        fail(tr("Error: unable to open remote file."));
        return;
    }
    m_item->setStatusText(tr("Uploading"));
    m_remoteFile->flush();
}

void DropBoxJob::writeBuffer()
{
    QByteArray *buffer = m_remoteFile ? m_remoteFile->buffer() : nullptr;
    if (!buffer || buffer->isEmpty() || !m_localFile || !m_localFile->isOpen())
        return;
    const qint64 written = m_localFile->write(*buffer);
    // A short write and the -1 of a failed one both end up here. The flag is not reset, so one
    // lost block spoils the whole download.
    if (written != buffer->size()) {
        qDebug() << "DropBoxJob: error written data different then received,"
                 << "written:" << written << "received:" << buffer->size();
        m_writeFailed = true;
    }
    // Only what came since the last report stays in memory.
    buffer->clear();
    // The buffer is empty again, so the position returns to its start for the next block.
    m_remoteFile->seek(0);
}

void DropBoxJob::downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    // A report that comes after the file was closed is ignored.
    if (!m_localFile || !m_localFile->isOpen())
        return;
    writeBuffer();
    if (m_writeFailed) {
        fail(tr("Error: unable to write the local file."));
        return;
    }
    m_item->setProgress(bytesReceived, bytesTotal);
    m_bytesDone = bytesReceived;
}

void DropBoxJob::uploadProgress(qlonglong bytesSend, qlonglong bytesTotal)
{
    m_item->setProgress(bytesSend, bytesTotal);
    m_bytesDone = bytesSend;
}

void DropBoxJob::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId) {
        // If 300000 bytes were done at the last tick and 450000 are now, the row shows the
        // formatted size of 150000.
        m_item->setSpeedText(FileExchangeWidget::formatSize(m_bytesDone - m_lastBytes));
        m_lastBytes = m_bytesDone;
    }
    QObject::timerEvent(event);
}

// Safe to call again after an ending: the timer id is reset, and the file steps test what is still
// open or present. The caller decides whether the transfer was whole; for a download,
// m_writeFailed tells afterwards whether saving worked too.
void DropBoxJob::stopTransfer(bool whole)
{
    if (m_remoteFile) {
        // Disconnected before abort, so signals caused by the abort cannot start a second ending
        // through jobError or jobDone.
        m_remoteFile->disconnect(this);
        if (m_remoteFile->isOpen() && !whole)
            m_remoteFile->abort();
        m_remoteFile->closeDevice();
    }
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
    if (!m_localFile)
        return;
    if (m_item->download && whole) {
        // Fetches the bytes that came after the last progress report. The flush then brings out a
        // late write error while the rename can still be held back.
        writeBuffer();
        const bool written = !m_writeFailed && m_localFile->flush();
        m_localFile->close();
        if (written) {
            // Only now does the whole file take its name (replacing a copy when asked to).
            QFile::remove(m_item->localPath);
            // QFile::rename does not replace an existing file, which is why the old one is removed
            // first. If the rename fails, control falls through: the write counts as failed and
            // the partial file is deleted.
            if (m_localFile->rename(m_item->localPath)) {
                m_partialPath.clear();
                return;
            }
        }
        m_writeFailed = true;
    }
    if (m_localFile->isOpen())
        m_localFile->close();
    if (m_item->download && QFile::exists(m_partialPath)) {
        if (QFile::remove(m_partialPath))
            qDebug() << "DropBoxJob: removed partially downloaded file: " << m_partialPath;
        else
            qDebug() << "DropBoxJob: error removing partially downloaded file: " << m_partialPath;
    }
}

void DropBoxJob::handBackRow()
{
    QTreeWidgetItem *row = m_item->treeItem;
    if (!row)
        return;
    // The item goes with the job: an abort of the row later must not reach it.
    row->setData(QueueRow::TypeColumn, QueueRow::RecordRole, QVariant());
    // The link is cut before the signal, so later status or progress calls leave the row alone.
    m_item->treeItem = nullptr;
    FileExchangeWidget *window = FileExchangeWidget::instance();
    if (m_item->download)
        emit window->fileReceivedFromPeer(row);
    else
        emit window->fileSendToPeer(row);
}

void DropBoxJob::finish(const QString &status)
{
    m_item->setStatusText(status);
    // Success is recognised by comparing the status with the two texts jobDone passes, so a change
    // of wording must be made in both places. The role is set before the row is handed back.
    if (m_item->treeItem)
        m_item->treeItem->setData(QueueRow::TypeColumn, QueueRow::SucceededRole,
                                  status == tr("File downloaded") || status == tr("File uploaded"));
    handBackRow();
    if (!m_ended) {
        m_ended = true;
        emit done(m_item);
    }
}

void DropBoxJob::jobDone()
{
    const QString errorText = m_remoteFile ? m_remoteFile->getErrorString() : QString();
    // The error text is read first because it decides whether the partial file may take its final
    // name. m_writeFailed is tested only afterwards, since the last write and the rename happen
    // inside stopTransfer.
    stopTransfer(errorText.isEmpty());
    if (!errorText.isEmpty())
        finish(tr("Error: %1").arg(errorText));
    else if (m_writeFailed)
        finish(tr("Error: unable to write the local file."));
    else
        finish(m_item->download ? tr("File downloaded") : tr("File uploaded"));
}

void DropBoxJob::jobError()
{
    QString errorText = m_remoteFile ? m_remoteFile->getErrorString() : QString();
    if (errorText.isEmpty())
        errorText = tr("the transfer failed");
    stopTransfer(false);
    finish(tr("Error: %1").arg(errorText));
}

// Ends through finish like a completed transfer, so the queue is told and can move on; the status
// matches neither success text, so the row is marked as not succeeded.
void DropBoxJob::jobAbort()
{
    stopTransfer(false);
    finish((m_item->download ? tr("Downloaded") : tr("Uploaded")) + tr(" aborted"));
}
