/*
 * Shows folders as trees under two title rows and keeps them up to date, with one loader thread
 * doing the scanning. New folders wait in m_foldersToAdd and changed ones in m_changedFolders;
 * checkIfDirsToInit and checkIfDirsToEdit each start the loader for one entry, and
 * modelLoaderFinished puts the result into the model and starts the next. The loader's busy flag
 * keeps the two queues from overlapping. Each node carries its path in accessibleText, and
 * searching, selecting and expanding all go by that path.
 */
#include "resources/favorites/favoriteswidget.h"

#include "app/settings/settings.h"
#include "resources/favorites/modelloader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTreeView>

namespace {
QStandardItem *titleItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(QColor(Qt::blue));
    item->setEditable(false);
    return item;
}
} // namespace

FavoritesWidget::FavoritesWidget(QWidget *parent) : QWidget(parent)
{
    buildForm();
    // Every reported change restarts this timer, so a burst of changes leads to one reload after a
    // quiet second.
    m_changeTimer.setInterval(1000);
    m_changeTimer.setSingleShot(true);
    m_loader = new ModelLoader(this);
    const bool disabled = Settings::instance()->disableFileWatcher();
    qDebug() << "Info: FavoritesWidget FileSystemWatcher is disabled:" << disabled;
    if (!disabled)
        m_watcher = new QFileSystemWatcher(this);

    // The titles are kept because topRowWithText finds these rows again by exactly this text.
    m_placesTitle = tr("-------PLACES-------");
    m_lastTitle = tr("---Last 15 favorites---");
    m_loadingText = tr("Loading...");
    m_model = new QStandardItemModel(this);
    m_model->insertRow(0, titleItem(m_placesTitle));
    m_model->insertRow(1, titleItem(m_lastTitle));
    m_treeView->setModel(m_model);
    m_treeView->setTextElideMode(Qt::ElideMiddle);

    const struct
    {
        QStandardPaths::StandardLocation location;
        QString label;
    } places[] = {{QStandardPaths::DesktopLocation, tr("Desktop")},
                  {QStandardPaths::PicturesLocation, tr("Pictures")},
                  {QStandardPaths::DocumentsLocation, tr("Documents")}};
    for (const auto &place : places) {
        const QStringList paths = QStandardPaths::standardLocations(place.location);
        if (paths.isEmpty())
            continue;
        // A non-empty label marks the folder as a place, which puts it above the second title;
        // favorites are queued with an empty one.
        m_foldersToAdd.insert(paths.first(), place.label);
        m_allFolders.append(paths.first());
    }
    // The first scan starts after the constructor has returned, when the connections below exist.
    QTimer::singleShot(500, this, &FavoritesWidget::checkIfDirsToInit);

    connect(m_loader, &QThread::finished, this, &FavoritesWidget::modelLoaderFinished);
    if (m_watcher)
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FavoritesWidget::directoryChanged);
    connect(&m_changeTimer, &QTimer::timeout, this, &FavoritesWidget::dirChangedTimerTimeOut);
    connect(m_treeView, &QTreeView::clicked, this, &FavoritesWidget::clickedItem);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &FavoritesWidget::updateScale);
    updateScale();
}

// The thread has to end before its object is destroyed as a child of this widget. m_closing makes
// modelLoaderFinished ignore a result that arrives during the shutdown.
FavoritesWidget::~FavoritesWidget()
{
    m_changeTimer.stop();
    if (m_loader->isRunning()) {
        m_closing = true;
        m_loader->requestStop();
        m_loader->wait();
    }
}

void FavoritesWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FavoritesWidget"));
    resize(400, 300);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_treeView = new QTreeView(this);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setAnimated(true);
    m_treeView->header()->setVisible(false);
    m_gridLayout->addWidget(m_treeView, 0, 0);
    setWindowTitle(tr("Form"));
}

// The map holds each path once, so a folder added twice before its scan is loaded once. If the
// loader is busy, the entries wait for modelLoaderFinished.
void FavoritesWidget::addFavorites(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!path.isEmpty())
            m_foldersToAdd.insert(path, QString());
    }
    checkIfDirsToInit();
    m_allFolders += paths;
}

void FavoritesWidget::addFavorite(const QString &path)
{
    addFavorites({path});
}

// Title and "Loading..." rows carry no path and give an empty string, as does having no current
// row.
QString FavoritesWidget::currentPath() const
{
    const QModelIndex index = m_treeView->currentIndex();
    if (!index.isValid())
        return QString();
    QStandardItem *item = m_model->itemFromIndex(index);
    return item ? item->accessibleText() : QString();
}

bool FavoritesWidget::isScanning() const
{
    return m_loader->busy || !m_foldersToAdd.isEmpty() || !m_changedFolders.isEmpty();
}

QStringList FavoritesWidget::watchedFolders() const
{
    return m_watcher ? m_watcher->directories() : QStringList();
}

// Queues every known folder for a reload, which also works when the file watcher is disabled.
void FavoritesWidget::manualListUpdate()
{
    for (const QString &path : qAsConst(m_allFolders)) {
        if (!m_changedFolders.contains(path))
            m_changedFolders.append(path);
    }
    checkIfDirsToEdit();
}

void FavoritesWidget::updateScale()
{
    QFont font = m_treeView->font();
    font.setPixelSize(int(Settings::instance()->uiScale() * 20));
    m_treeView->setFont(font);
}

int FavoritesWidget::topRowWithText(const QString &text) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->text() == text)
            return row;
    }
    return -1;
}

// Takes one folder at a time, in path order as the map sorts its keys, and does nothing while a
// load is under way.
void FavoritesWidget::checkIfDirsToInit()
{
    if (m_foldersToAdd.isEmpty() || m_loader->busy)
        return;
    m_rebuilding = false;
    const QString path = m_foldersToAdd.firstKey();
    const QString label = m_foldersToAdd.take(path);
    m_loader->setFolder(path, label);
    auto *placeholder = new QStandardItem(m_loadingText);
    placeholder->setEditable(false);
    // With the second title in row 1, a place goes into row 1 and pushes the title to row 2; a
    // favorite goes right below the title, so the latest one loaded comes first.
    const int last = qMax(0, topRowWithText(m_lastTitle));
    m_model->insertRow(label.isEmpty() ? last + 1 : last, placeholder);
    // Set here and cleared only once the result has been taken, so it also covers the time between
    // the thread's end and the handling of its signal.
    m_loader->busy = true;
    m_loader->start();
}

void FavoritesWidget::modelLoaderFinished()
{
    if (m_closing)
        return;
    QStandardItem *result = m_loader->takeResult();
    m_loader->busy = false;
    if (!result) {
        qDebug() << "Error: model loader result is null" << Q_FUNC_INFO;
        return;
    }
    if (m_rebuilding) {
        rebuildResult(result);
    } else {
        // The placeholder is found by its text, since its row may have moved. setItem deletes it
        // and gives the result to the model; without a placeholder the result has no owner and is
        // deleted.
        const int row = topRowWithText(m_loadingText);
        if (row >= 0)
            m_model->setItem(row, result);
        else
            delete result;
    }
    if (m_watcher) {
        // Watches are set anew after each load because unwatchTree removed those of the old
        // subtree.
        for (const QString &folder : m_loader->foundFolders()) {
            if (QFileInfo(folder).isDir())
                m_watcher->addPath(folder);
        }
    }
    // Folders to add go first; if one starts the loader, the second call finds it busy and leaves
    // its queue alone.
    checkIfDirsToInit();
    checkIfDirsToEdit();
}

// Swaps a reloaded subtree for the old one while keeping what the user had open and selected. If
// the old node is gone, the result has no place and is deleted.
void FavoritesWidget::rebuildResult(QStandardItem *result)
{
    QItemSelectionModel *selection = m_treeView->selectionModel();
    QStringList expanded;
    QStandardItem *old = m_editedIndex.isValid() ? m_model->itemFromIndex(m_editedIndex) : nullptr;
    m_editedItem = nullptr;
    if (!old) {
        delete result;
        return;
    }
    // Must be read before the swap, which deletes the old nodes and their state in the view with
    // them.
    collectExpanded(old, expanded);
    bool wasSelected = selection->isSelected(old->index());
    QString rememberedPath;
    if (QStandardItem *parent = old->parent()) {
        parent->setChild(old->row(), result);
    } else {
        const int row = old->row();
        const QModelIndexList rows = selection->selectedRows();
        // The selected row may lie deep inside the top-level tree about to be deleted, so its path
        // is kept and looked up again in the new one.
        if (!rows.isEmpty())
            rememberedPath = m_model->itemFromIndex(rows.first())->accessibleText();
        m_model->setItem(row, result);
    }
    if (wasSelected) {
        selectNode(result);
        emit selectedItem(result->accessibleText());
    } else if (!result->parent() && !rememberedPath.isEmpty()) {
        QStandardItem *node = findNode(rememberedPath);
        selectNode(node ? node : result);
        emit selectedItem(rememberedPath);
    }
    // Only nodes already in the model have an index the view can expand, so this comes after the
    // swap.
    expandPaths(result, expanded);
}

void FavoritesWidget::selectNode(QStandardItem *node)
{
    QItemSelectionModel *selection = m_treeView->selectionModel();
    selection->clearSelection();
    selection->setCurrentIndex(node->index(), QItemSelectionModel::Select);
}

// Paths rather than row numbers are collected, so a folder that moves from row 2 to row 3 after a
// reload is still opened again by expandPaths.
void FavoritesWidget::collectExpanded(QStandardItem *node, QStringList &paths) const
{
    if (m_treeView->isExpanded(node->index()))
        paths.append(node->accessibleText());
    for (int row = 0; row < node->rowCount(); ++row)
        collectExpanded(node->child(row), paths);
}

void FavoritesWidget::expandPaths(QStandardItem *node, const QStringList &paths)
{
    if (paths.contains(node->accessibleText()))
        m_treeView->expand(node->index());
    for (int row = 0; row < node->rowCount(); ++row)
        expandPaths(node->child(row), paths);
}

QStandardItem *FavoritesWidget::nodeWithPath(QStandardItem *node, const QString &path) const
{
    if (node->accessibleText() == path)
        return node;
    // Skips branches that cannot hold the path. The test is on plain text: "/a/b" also lets
    // "/a/bc" through, which costs a search but finds nothing wrong, as a hit needs the full path
    // to be equal.
    if (!path.startsWith(node->accessibleText()))
        return nullptr;
    for (int row = 0; row < node->rowCount(); ++row) {
        if (QStandardItem *found = nodeWithPath(node->child(row), path))
            return found;
    }
    return nullptr;
}

QStandardItem *FavoritesWidget::findNode(const QString &path) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (QStandardItem *found = nodeWithPath(m_model->item(row), path))
            return found;
    }
    return nullptr;
}

void FavoritesWidget::directoryChanged(const QString &path)
{
    if (!m_changedFolders.contains(path))
        m_changedFolders.append(path);
    m_changeTimer.start();
}

void FavoritesWidget::dirChangedTimerTimeOut()
{
    m_changeTimer.stop();
    checkIfDirsToEdit();
}

// Drops the watches of a whole subtree before it is reloaded or removed, so folders that vanish do
// not stay watched.
void FavoritesWidget::unwatchTree(QStandardItem *node)
{
    if (!m_watcher)
        return;
    if (!node->accessibleText().isEmpty())
        m_watcher->removePath(node->accessibleText());
    for (int row = 0; row < node->rowCount(); ++row)
        unwatchTree(node->child(row));
}

// Works through the changed folders until one needs the loader; modelLoaderFinished calls it again
// for the rest. Paths without a node in the tree are dropped.
void FavoritesWidget::checkIfDirsToEdit()
{
    while (!m_changedFolders.isEmpty() && !m_loader->busy) {
        m_editedItem = nullptr;
        const QString path = m_changedFolders.takeFirst();
        QString label;
        // Unless a top row shows the full path as its text, the last part becomes the label:
        // "/home/u/Trip" gives "Trip".
        if (topRowWithText(path) < 0)
            label = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        QStandardItem *node = findNode(path);
        if (!node)
            continue;
        m_editedIndex = node->index();
        m_editedItem = node;
        unwatchTree(node);
        // A folder that still exists is reloaded in the thread, which ends the loop; one that is
        // gone loses its row at once and the loop goes on.
        if (QFileInfo(path).isDir()) {
            m_rebuilding = true;
            m_loader->setFolder(path, label);
            m_loader->busy = true;
            m_loader->start();
            return;
        }
        m_model->removeRow(node->row(), node->parent() ? node->parent()->index() : QModelIndex());
        m_editedItem = nullptr;
    }
}

// A click on a title row emits an empty path, so receivers must expect one.
void FavoritesWidget::clickedItem(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    QStandardItem *item = m_model->itemFromIndex(index);
    emit selectedItem(item ? item->accessibleText() : QString());
}
