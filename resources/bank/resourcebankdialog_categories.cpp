// ResourceBankDialog: the five categories, the folder trees, listing a folder and the favourites.
#include "resources/bank/resourcebankdialog.h"

#include "app/settings/settings.h"
#include "resources/bank/direntries.h"
#include "resources/favorites/favoriteswidget.h"
#include "resources/remote/remoteresourcemanager.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QListWidget>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTreeView>

// Turns a click on a category button into a reset dialog, the matching tree or list, and a new
// listing. Control runs from categoryChanged() through switchCategory() to loadFiles(), or to
// setRemoteResource() for the Remote category; loadFiles() ends in startListing(), which gives a
// shared task to the thread pool. Clicks in the tree join at dirClicked(). The checked button
// decides which of the two file system models an index belongs to, so it has to be set before
// paths are read. Remembered positions lose their meaning when their model is replaced.
void ResourceBankDialog::categoryChanged()
{
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!button)
        button = m_form.buttonMyComputer;
    switchCategory(button);
}

// The common reset comes first, then the branch of the chosen category. The branches set
// m_remoteMode, which splitterPosChanged() and turnPage() read to choose between local names and a
// remote source.
void ResourceBankDialog::switchCategory(CustomWidget *sender)
{
    // m_foundNames may still hold the former folder's names. addPageOfNames() stops at
    // m_totalCount, so with a zero count a local page that grows in splitterPosChanged() below
    // gets no old tiles.
    setFoundItemCount(0);
    m_pageNumber = 1;
    m_firstIndex = 0;
    clearLayout(m_form.layoutItems);
    m_form.lineSearch->clear();
    m_form.remoteDirs->clear();
    for (QWidget *hidden :
         {static_cast<QWidget *>(m_form.widgetItemsCount),
          static_cast<QWidget *>(m_form.buttonRefreshFavourite),
          static_cast<QWidget *>(m_form.buttonSelectItems), static_cast<QWidget *>(m_form.signOut)})
        hidden->hide();
    m_form.widgetTotalItems->show();
    m_form.stackedWidget->show();
    splitterPosChanged();
    m_form.lineSearch->setSearchButtonEnabled(true);

    // Leaving Remote stops the search and cuts the signals, so late results cannot fill a local
    // grid. m_currentSource is kept as the source to return to; clearing m_sourceActive makes
    // setRemoteResource() connect it afresh.
    if (sender != m_form.buttonRemoteResources && m_currentSource != 0) {
        if (RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource)) {
            source->cancelSearch();
            removeRemoteResourceConnections(source);
        }
        m_sourceActive = false;
    }
    // Before the branches, because getPath() and setFoundItemCount() read the checked button.
    showCategoryButtons(sender);

    const bool spacerTakesRoom = sender == m_form.buttonFavorite || sender == m_form.buttonCollections;
    // A spacer already in a layout takes its new size only after the layout is invalidated, hence
    // the call that follows.
    m_form.linePathSpacer->changeSize(spacerTakesRoom ? 30 : 0, spacerTakesRoom ? 20 : 0,
                                      spacerTakesRoom ? QSizePolicy::MinimumExpanding : QSizePolicy::Ignored,
                                      QSizePolicy::Minimum);
    m_form.widgetLinePath->layout()->invalidate();

    if (sender == m_form.buttonMyComputer) {
        m_remoteMode = false;
        m_form.buttonAddDir->hide();
        m_form.stackedWidget->setCurrentIndex(0);
        m_form.dirTree->setModel(m_myComputerModel);
        // QFileSystemModel keeps size, type and date in columns 1 to 3; hiding them leaves the
        // name.
        for (int column = 1; column <= 3; ++column)
            m_form.dirTree->hideColumn(column);
        hideRemoteSources();
        if (m_myComputerPosition.isValid()) {
            m_form.dirTree->setCurrentIndex(m_myComputerPosition);
            loadFiles(m_myComputerModel->filePath(m_myComputerPosition));
        }
    } else if (sender == m_form.buttonMyResource || sender == m_form.buttonCollections) {
        const bool bank = sender == m_form.buttonMyResource;
        m_remoteMode = false;
        if (!bank && m_form.widgetDialog->isVisibleTo(this))
            dialogCancel();
        m_form.buttonAddDir->setVisible(bank);
        if (!bank)
            m_form.buttonAddToFavorite->hide();
        m_form.stackedWidget->setCurrentIndex(0);
        // Both categories share one model and differ in its root. The position returns to that
        // root on each switch, whereas My Computer reopens at the last folder.
        m_bankPosition = m_bankModel->setRootPath(bank ? m_bankRoot : m_collectionsRoot);
        m_form.dirTree->setModel(m_bankModel);
        m_form.dirTree->setRootIndex(m_bankPosition);
        for (int column = 1; column <= 3; ++column)
            m_form.dirTree->hideColumn(column);
        hideRemoteSources();
        if (m_bankPosition.isValid()) {
            m_form.dirTree->setCurrentIndex(m_bankPosition);
            loadFiles(m_bankModel->filePath(m_bankPosition));
        }
    } else if (sender == m_form.buttonFavorite) {
        m_remoteMode = false;
        m_form.buttonRefreshFavourite->show();
        m_form.buttonAddDir->hide();
        m_form.buttonAddToFavorite->hide();
        if (m_form.widgetDialog->isVisibleTo(this))
            dialogCancel();
        m_form.stackedWidget->setCurrentIndex(1);
        hideRemoteSources();
        showFavorite(QString());
    } else if (sender == m_form.buttonRemoteResources) {
        m_remoteMode = true;
        m_form.buttonAddDir->hide();
        m_form.buttonAddToFavorite->hide();
        if (m_form.widgetDialog->isVisibleTo(this))
            dialogCancel();
        m_form.stackedWidget->setCurrentIndex(2);
        showRemoteSources();
        if (m_currentSource != 0) {
            setRemoteResource(ResourceController::ResourceManagerType(m_currentSource));
        } else {
            qDebug() << "No remote resource manager chosen";
            m_form.widgetTotalItems->hide();
        }
    }
}

void ResourceBankDialog::showCategoryButtons(CustomWidget *checked)
{
    for (CustomWidget *category : {m_form.buttonMyComputer, m_form.buttonMyResource, m_form.buttonFavorite,
                                   m_form.buttonCollections, m_form.buttonRemoteResources}) {
        category->setChecked(category == checked);
        category->setTextColor(category == checked ? category->backgroundColorChecked()
                                                   : category->backgroundColor());
    }
}

// An index is only meaningful to the model that made it, so the model is picked by category. The
// result is empty when no row is current.
QString ResourceBankDialog::getPath()
{
    const QModelIndex index = m_form.dirTree->currentIndex();
    if (!index.isValid())
        return QString();
    QFileSystemModel *model = m_form.buttonMyComputer->isChecked() ? m_myComputerModel : m_bankModel;
    return model->filePath(index);
}

QString ResourceBankDialog::getParentPath()
{
    const QModelIndex index = m_form.dirTree->currentIndex();
    if (!index.isValid())
        return QString();
    QFileSystemModel *model = m_form.buttonMyComputer->isChecked() ? m_myComputerModel : m_bankModel;
    // The parent of a top-level row is an invalid index, for which filePath() gives an empty
    // string.
    return model->filePath(index.parent());
}

void ResourceBankDialog::dirClicked()
{
    const QModelIndex index = m_form.dirTree->currentIndex();
    // While a listing runs the click is refused; the folder is not taken as chosen either, so that
    // clicking it again lists it.
    if (!index.isValid() || isListing())
        return;
    if (m_form.buttonMyComputer->isChecked()) {
        if (index == m_myComputerPosition)
            return;
        m_myComputerPosition = index;
        loadFiles(m_myComputerModel->filePath(index));
        return;
    }
    if (index == m_bankPosition)
        return;
    m_bankPosition = index;
    loadFiles(m_bankModel->filePath(index));
}

// Starts a fresh listing of path and drops what the last one left. A call made while a listing
// runs does nothing, so m_currentFolder stays the folder of the names under way.
void ResourceBankDialog::loadFiles(const QString &path)
{
    if (isListing())
        return;
    setFocus(Qt::OtherFocusReason);
    m_foundNames.clear();
    if (m_form.layoutItems->count() > 0)
        clearLayout(m_form.layoutItems);
    // setFoundItemCount() prints this number once the count is known, so it must be back at 1 by
    // then.
    m_pageNumber = 1;
    m_form.lineSearch->clear();
    m_currentFolder = path;
    startListing(path, QString());
}

void ResourceBankDialog::startListing(const QString &folder, const QString &searchText)
{
    // One task object serves repeated listings, so text and folder are set before it goes to the
    // pool; loadFiles() checks isListing() first, so a running task is not altered.
    m_searchTask->setSearchText(searchText);
    m_searchTask->setFolder(folder);
    m_namesPending = true;
    m_pool->start(m_searchTask, 0);
}

void ResourceBankDialog::addPathToFavorite()
{
    const QString path = getPath();
    if (!path.isEmpty() && !m_favorites.contains(path)) {
        m_favorites.append(path);
        // At most 15 are kept in this list: the sixteenth path pushes out the oldest.
        if (m_favorites.size() > 15)
            m_favorites.removeFirst();
        Settings *settings = Settings::instance();
        settings->setFavoritePaths(settings->favoritePaths() << path);
        settings->writeSettings();
        m_form.favoriteWidget->addFavorite(path);
    }
    m_form.buttonAddToFavorite->setChecked(false);
}

void ResourceBankDialog::addFavoriteItem(const QString &path)
{
    m_form.favoriteWidget->addFavorite(path);
}

void ResourceBankDialog::showFavorite(const QString &path)
{
    // No favourite chosen, or a title row: an empty folder, which lists nothing.
    loadFiles(path.isEmpty() ? m_form.favoriteWidget->currentPath() : path);
}

void ResourceBankDialog::clickedFavorite() {}

// Replaces the My Computer model after the drives have changed. When the tree shows it, the order
// matters: read the path while the old index still has its model, detach the tree, then swap.
void ResourceBankDialog::updateDisks()
{
    const bool shown = m_form.buttonMyComputer->isChecked();
    QString remembered;
    if (shown) {
        remembered = m_myComputerModel->filePath(m_myComputerPosition);
        qDebug() << "ResourceBankDialog: drives changed, showing again" << remembered;
        m_form.dirTree->setModel(nullptr);
    }
    QFileSystemModel *old = m_myComputerModel;
    m_myComputerModel = newComputerModel();
    m_myComputerPosition = QModelIndex();
    old->deleteLater();
    if (!shown)
        return;
    m_form.dirTree->setModel(m_myComputerModel);
    for (int column = 1; column <= 3; ++column)
        m_form.dirTree->hideColumn(column);
    loadFiles(remembered);
    // A folder on a drive that has gone yields an invalid index; the tree's own current index then
    // stands in, which may be invalid too.
    const QModelIndex found = m_myComputerModel->index(remembered);
    m_myComputerPosition = found.isValid() ? found : m_form.dirTree->currentIndex();
    m_form.dirTree->setCurrentIndex(m_myComputerPosition);
}

// Shows or hides Remote and Collections by the setting. If one of them is checked, the click
// signal of My Computer is emitted, so that categoryChanged() finds that button as sender().
void ResourceBankDialog::onRbUpdate()
{
    const bool visible = Settings::instance()->isVisibleCollectionRemoteRBEntry();
    for (CustomWidget *button : {m_form.buttonRemoteResources, m_form.buttonCollections}) {
        button->setVisible(visible);
        if (button->isChecked())
            emit m_form.buttonMyComputer->clicked();
    }
}

void ResourceBankDialog::clearContent(bool files, bool dirs)
{
    if (files) {
        clearLayout(m_form.layoutItems);
        m_form.lineSearch->clear();
        setFoundItemCount(0);
        m_form.widgetTotalItems->hide();
        m_form.widgetItemsCount->hide();
    }
    if (dirs)
        m_form.remoteDirs->clear();
}
