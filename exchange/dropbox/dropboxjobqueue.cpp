/*
 * Feeds queued items one by one to a DropBoxJob. enqueue and the end of a job both lead to
 * processJob, which starts the next item only when no job is active. A waiting item belongs to the
 * queue; once taken from m_pending it belongs to its job.
 */
#include "exchange/dropbox/dropboxjobqueue.h"

#include "app/messages/notification.h"
#include "exchange/dropbox/dropboxjob.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"

#include <QDebug>
#include <QTimer>
#include <QTreeWidgetItem>

DropBoxJobQueue::DropBoxJobQueue(QObject *parent) : QObject(parent) {}

DropBoxJobQueue::~DropBoxJobQueue()
{
    // The active job deletes its own item, which has already left m_pending, so no item is deleted
    // twice.
    delete m_activeJob;
    qDeleteAll(m_pending);
}

void DropBoxJobQueue::enqueue(QueueItem *item)
{
    m_pending.append(item);
    item->queue = this;
    processJob();
}

void DropBoxJobQueue::processJob()
{
    if (!m_pending.isEmpty() && m_activeJob)
        return;
    // Reached with no active job only when the last transfer has ended, or when the slot is called
    // on an idle queue.
    if (m_pending.isEmpty()) {
        if (!m_activeJob)
            Notification::instance()->infoMessage(tr("DropBox all files downloaded."));
        return;
    }
    QueueItem *item = m_pending.takeFirst();
    auto *job = new DropBoxJob(item);
    // Direct, so the slot runs inside the job's signal, while the item certainly exists.
    connect(job, &DropBoxJob::done, this, &DropBoxJobQueue::done, Qt::DirectConnection);
    connect(job, &DropBoxJob::error, this, &DropBoxJobQueue::error, Qt::DirectConnection);
    // Set before start, which can fail at once and call ended; that must find the job here to
    // release it.
    m_activeJob = job;
    job->start();
}

void DropBoxJobQueue::ended(QueueItem *item, const QString &downloadText, const QString &uploadText)
{
    if (m_pending.contains(item))
        qDebug() << "DropBox Job Queue: error item still in queue list!";
    if (m_activeJob) {
        // The job is still on the call stack, so deletion is deferred. This also keeps item valid
        // for the message below.
        m_activeJob->deleteLater();
        m_activeJob = nullptr;
    }
    Notification::instance()->infoMessage(item->download ? downloadText.arg(item->localPath.toHtmlEscaped())
                                                         : uploadText.arg(item->remotePath.toHtmlEscaped()));
    // Starting from the event loop keeps a run of items that fail at once from nesting start
    // inside ended.
    QTimer::singleShot(0, this, &DropBoxJobQueue::processJob);
}

void DropBoxJobQueue::done(QueueItem *item)
{
    ended(item, tr("DropBox file downloaded: <b>%1</b>"), tr("DropBox file uploaded: <b>%1</b>"));
}

void DropBoxJobQueue::error(QueueItem *item)
{
    ended(item, tr("DropBox file download error: <b>%1</b>"), tr("DropBox file upload error: <b>%1</b>"));
}

void DropBoxJobQueue::abortJob(QueueItem *item)
{
    if (m_activeJob && m_activeJob->item() == item) {
        m_activeJob->jobAbort();
        return;
    }
    if (m_pending.contains(item)) {
        // A waiting item has no job to end it, so its status, its row and its deletion are handled
        // here.
        item->setStatusText((item->download ? tr("Downloaded") : tr("Uploaded")) + tr(" aborted"));
        if (QTreeWidgetItem *row = item->treeItem) {
            row->setData(QueueRow::TypeColumn, QueueRow::RecordRole, QVariant());
            FileExchangeWidget *window = FileExchangeWidget::instance();
            if (item->download)
                emit window->fileReceivedFromPeer(row);
            else
                emit window->fileSendToPeer(row);
        }
        m_pending.removeAll(item);
        delete item;
        return;
    }
    if (!m_activeJob)
        qDebug() << "DropBoxJobQueue: critical error, job not on queue andno active job present!";
    else
        qDebug() << "DropBoxJobQueue: critical error, active job item don't match!";
}
