#pragma once

#include <QObject>
#include <QVector>

class DropBoxJob;
struct QueueItem;

// The Dropbox transfers of the file exchange, one at a time in the order they were queued.
class DropBoxJobQueue : public QObject
{
    Q_OBJECT
public:
    explicit DropBoxJobQueue(QObject *parent = nullptr);
    ~DropBoxJobQueue() override;

    void enqueue(QueueItem *item);
    void abortJob(QueueItem *item);
    QVector<QueueItem *> pending() const { return m_pending; }
    DropBoxJob *activeJob() const { return m_activeJob; }

public slots:
    void processJob();
    void done(QueueItem *item);
    void error(QueueItem *item);

private:
    void ended(QueueItem *item, const QString &downloadText, const QString &uploadText);

    QVector<QueueItem *> m_pending;
    DropBoxJob *m_activeJob = nullptr;
};
