/*
 * Shows a transfer's progress, speed and status in its window row, as long as it has one.
 */
#include "exchange/dropbox/queueitem.h"

#include "exchange/dropbox/dropboxjobqueue.h"
#include "exchange/window/queuerow.h"

#include <QTreeWidgetItem>

QString QueueItem::withSlash(const QString &folder)
{
    // "/save" becomes "/save/", while "/save/" is returned unchanged.
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))
               ? folder
               : folder + QLatin1Char('/');
}

// A waiting item is deleted inside this call, so the caller must not use it afterwards.
void QueueItem::abort()
{
    if (queue)
        queue->abortJob(this);
}

void QueueItem::setProgress(qint64 done, qint64 total)
{
    if (!treeItem)
        return;
    treeItem->setData(QueueRow::ProgressColumn, QueueRow::DoneRole, done);
    treeItem->setData(QueueRow::ProgressColumn, QueueRow::TotalRole, total);
}

void QueueItem::setSpeedText(const QString &text)
{
    if (treeItem)
        treeItem->setText(QueueRow::ProgressColumn, text);
}

void QueueItem::setStatusText(const QString &text)
{
    if (treeItem)
        treeItem->setText(QueueRow::StatusColumn, text);
}
