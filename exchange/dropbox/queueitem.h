#pragma once

#include <QString>

class DropBoxJobQueue;
class QDropbox;
class QTreeWidgetItem;

// One Dropbox download or upload and the row of the file-exchange window that shows it.
struct QueueItem
{
    // The window's row; not owned; null: no row updates.
    QTreeWidgetItem *treeItem = nullptr;
    // The Dropbox client in use; not owned.
    QDropbox *api = nullptr;
    // The queue that holds the item once queued.
    DropBoxJobQueue *queue = nullptr;
    QString remotePath;
    QString localPath;
    bool download = true;
    // Replace a local file of the same name instead of choosing a free name.
    bool overwrite = false;

    // A folder with a separator at its end ("/" added unless it ends in "/" or "\\").
    static QString withSlash(const QString &folder);

    void abort();
    void setProgress(qint64 done, qint64 total);
    void setSpeedText(const QString &text);
    void setStatusText(const QString &text);
};
