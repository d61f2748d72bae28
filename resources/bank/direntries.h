#pragma once

#include <QObject>
#include <QRunnable>
#include <QStringList>

#include <atomic>

// Lists the resource files directly in one folder, all or those whose name holds a search text,
// on the thread pool. One task object serves every request of its window; a request while it runs
// is refused by the window.
class DirEntries : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit DirEntries(QObject *parent = nullptr);

    void run() override;
    bool isRunning() const { return m_running.load(); }
    // Set by the window only while no run is in progress.
    void setFolder(const QString &folder) { m_folder = folder; }
    void setSearchText(const QString &text) { m_searchText = text; }
    QString folder() const { return m_folder; }
    QString searchText() const { return m_searchText; }
    // Read on the window's thread once filesFound has arrived.
    QStringList foundNames() const { return m_foundNames; }
    // The name filters of a run, one per resource suffix.
    static QStringList nameFilters(const QStringList &suffixes, const QString &searchText);

signals:
    void filesFound();
    void dirsFound();
    void finished(bool done);

private:
    std::atomic<bool> m_running{false};
    QStringList m_foundNames;
    QString m_folder;
    QString m_searchText;
};
