#pragma once

#include <QMap>
#include <QStringList>
#include <QThread>

#include <atomic>

// Copies the files of the clip-art library into the user bank on its own thread, one destination
// folder after the other, telling each folder done.
class FileCopier : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

    // Destination folder to the files that go into it; set before the thread starts.
    void setFiles(const QMap<QString, QStringList> &plan) { m_plan = plan; }
    // Read once finished() has arrived.
    bool hasFailed() const { return m_failed.load(); }

signals:
    void progressUp();

protected:
    void run() override;

private:
    QMap<QString, QStringList> m_plan;
    std::atomic<bool> m_failed{false};
};
