#pragma once

#include <QMap>
#include <QModelIndex>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ModelLoader;
class QFileSystemWatcher;
class QGridLayout;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The folder trees of the bank's Favourites: the user's Desktop, Pictures and Documents, then the
// favourite folders added in the bank. The trees are scanned one at a time on a worker thread and
// rebuilt when a listed folder changes (after a second of quiet) or on request.
class FavoritesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FavoritesWidget(QWidget *parent = nullptr);
    ~FavoritesWidget() override;

    void addFavorites(const QStringList &paths);
    void addFavorite(const QString &path);
    QString currentPath() const;
    QTreeView *treeView() const { return m_treeView; }
    QStandardItemModel *model() const { return m_model; }
    bool isScanning() const;
    bool isWatching() const { return m_watcher != nullptr; }
    QStringList watchedFolders() const;

signals:
    void selectedItem(const QString &path);

public slots:
    void manualListUpdate();
    void updateScale();

private slots:
    void checkIfDirsToInit();
    void modelLoaderFinished();
    void directoryChanged(const QString &path);
    void dirChangedTimerTimeOut();
    void checkIfDirsToEdit();
    void clickedItem(const QModelIndex &index);

private:
    void buildForm();
    int topRowWithText(const QString &text) const;
    QStandardItem *findNode(const QString &path) const;
    void unwatchTree(QStandardItem *node);
    void collectExpanded(QStandardItem *node, QStringList &paths) const;
    void expandPaths(QStandardItem *node, const QStringList &paths);
    QStandardItem *nodeWithPath(QStandardItem *node, const QString &path) const;
    void rebuildResult(QStandardItem *result);
    void selectNode(QStandardItem *node);

    QGridLayout *m_gridLayout = nullptr;
    QTreeView *m_treeView = nullptr;
    QString m_placesTitle;
    QString m_lastTitle;
    QString m_loadingText;
    QMap<QString, QString> m_foldersToAdd;
    QStandardItemModel *m_model = nullptr;
    ModelLoader *m_loader = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QStandardItem *m_editedItem = nullptr;
    QPersistentModelIndex m_editedIndex;
    bool m_rebuilding = false;
    QTimer m_changeTimer;
    QStringList m_changedFolders;
    QStringList m_allFolders;
    bool m_closing = false;
};
