#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QStandardItem;

// Scans one folder tree on its own thread into a tree of items (one per folder) that the
// favourites panel then takes into its model.
class ModelLoader : public QThread
{
    Q_OBJECT
public:
    // Deep enough for any folder a teacher keeps lessons in; a deeper tree is shown down to here.
    static constexpr int MaxDepth = 16;
    // Folders of one tree: a whole disk chosen as a favourite is shown in part, not scanned for hours.
    static constexpr int MaxFolders = 20000;

    explicit ModelLoader(QObject *parent = nullptr);
    ~ModelLoader() override;

    void setFolder(const QString &path, const QString &label)
    {
        m_path = path;
        m_label = label;
    }
    // Asks a running scan to end between two folders; its result is then incomplete.
    void requestStop() { m_stop = true; }
    // The root of the last scan, handed over to whoever takes it.
    QStandardItem *takeResult();
    QStringList foundFolders() const { return m_foundFolders; }
    QString path() const { return m_path; }
    QString label() const { return m_label; }

    bool busy = false;

protected:
    void run() override;

private:
    void fill(QStandardItem *node, const QString &path, int depth);

    QStandardItem *m_result = nullptr;
    QStringList m_foundFolders;
    QString m_label;
    QString m_path;
    std::atomic<bool> m_stop{false};
};
