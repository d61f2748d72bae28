/*
 * Declares the panel that shows resource folders and pages of file tiles, with read-only access to
 * its state for other code. Clicks on the form, the settings and the listing task drive it through
 * private slots, most of which connectForm connects. Listing runs on a pool thread in one reused
 * task object, while the names, folder and page figures kept here belong to the window's thread. A
 * caller that needs complete names should wait until isListing() is false.
 */
#pragma once

#include "resources/bank/resourcebankform.h"
#include "resources/remote/remoteresource.h"
#include "resources/resourcecontroller.h"
#include "widgets/customwidget.h"

#include <QMap>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class CustomResourceFileWidget;
class DirEntries;
class QFileSystemModel;
class QLayout;
class QListWidgetItem;
class QThreadPool;
class RemoteResourceManager;

// The teacher's resource bank: a panel beside the board with five categories (the computer's
// folders, the user's own bank, favourite folders, collections and remote sources), the files of
// the chosen folder as pages of tiles, and the hand-over of chosen files to the board as drops.
class ResourceBankDialog : public CustomWidget
{
    Q_OBJECT
public:
    explicit ResourceBankDialog(QWidget *parent = nullptr);
    ~ResourceBankDialog() override;

    // The pull-out handle: a press on it is no press outside the panel.
    Q_INVOKABLE void setSessionButton(QWidget *handle) { m_handle = handle; }

    // A reference into the bank, not a copy: it must not be used after the bank is destroyed.
    const ResourceBankForm &form() const { return m_form; }
    QStringList foundNames() const { return m_foundNames; }
    QString currentFolder() const { return m_currentFolder; }
    QStringList favorites() const { return m_favorites; }
    int pageSize() const { return m_pageSize; }
    int totalCount() const { return m_totalCount; }
    int pageNumber() const { return m_pageNumber; }
    int firstIndexOfPage() const { return m_firstIndex; }
    // True not just while pinned, but also while a line edit has the focus or the folder dialog is
    // open.
    bool isKeptOpen() const { return m_keepOpen; }
    bool isRemoteMode() const { return m_remoteMode; }
    int currentSource() const { return m_currentSource; }
    QString bankRoot() const { return m_bankRoot; }
    QString collectionsRoot() const { return m_collectionsRoot; }
    // Refers to the live map, which buildFileIcons empties and refills in place.
    const QMap<QString, QPixmap> &iconCache() const { return m_fileIcons; }
    QList<CustomResourceFileWidget *> tiles() const;
    // True while a listing runs or its names have not been taken yet.
    bool isListing() const;

public slots:
    // Also unpins and hides the panel, so an open bank closes when the scale changes.
    void updateScale();

private slots:
    void categoryChanged();
    QString getPath();
    QString getParentPath();
    void clearLayout(QLayout *layout);
    void dirClicked();
    void loadFiles(const QString &path);
    CustomResourceFileWidget *addFile(const QString &name, const QString &path, bool ignoreIcon = false);
    void addRemoteResource(const QString &name, const QString &path, const QString &icon);
    void backPage();
    void nextPage();
    void addPathToFavorite();
    void addFavoriteItem(const QString &path);
    void showFavorite(const QString &path = QString());
    void clickedFavorite();
    void showContextMenu(const QPoint &pos);
    void dialogCancel();
    void acceptRename();
    void acceptDelete();
    void acceptNewDir();
    void addResourceDir();
    void pinClicked();
    void setFontColor(const QColor &c);
    void filesFound();
    void addItemsToResource();
    void selectItemsToResource();
    void fileClicked();
    void lineEditFocusChanged(bool focus);
    void searchItems();
    void selectSearch();
    void splitterPosChanged();
    // Shares its name with the slot above, so a connection by function pointer has to pick one of
    // them with qOverload.
    void clearLayout(QLayout *layout, int howManyLastItems);
    void updateDisks();
    // The point is in screen coordinates, not the panel's own.
    void onFocusOut(const QPoint &globalPoint);
    void setFoundItemCount(int count);
    void setRemoteResource(ResourceController::ResourceManagerType type);
    void showRemoteSources();
    void hideRemoteSources();
    void setRemoteSourceSMART();
    void setRemoteSourceDropBox();
    void setRemoteSourceGoogleDrive();
    void setRemoteSourceClassFlow();
    void initRemoteResourceConnections(RemoteResourceManager *source);
    void removeRemoteResourceConnections(RemoteResourceManager *source);
    void remoteFilesLoaded(const RemoteResourcesVector &files);
    void remoteDirsLoaded(const QStringList &dirs);
    void cancelRemoteSearch();
    void remoteResourceSignedIn();
    void remoteResourceSignedOut();
    void remoteDirDoubleClicked(QListWidgetItem *item);
    void remoteResourceAuthFailed();
    void remoteSearchFailed(const QString &error);
    void showItemsLoadingWidget();
    void clearContent(bool files = true, bool dirs = true);
    void onFileAdd();
    void onRbUpdate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The values index the style table in setButtonText, so a new style needs a row at the same
    // position there.
    enum TextStyle { CategoryStyle, SourceStyle, SignOutStyle };

    void setupModels();
    void setupScrolling();
    void setupIcons();
    // Pass false only once: that call also resets which buttons are checked and hidden.
    void setupTexts(bool fixedLengthSources);
    void connectForm();
    void buildFileIcons();
    void setButtonText(CustomWidget *button, const QString &text, TextStyle style);
    void startListing(const QString &folder, const QString &searchText);
    void addPageOfNames(int from, int count);
    void turnPage(int p, int pages, int step);
    void switchCategory(CustomWidget *sender);
    void showCategoryButtons(CustomWidget *checked);
    void openFolderDialog(const QString &text, bool showLine, const char *acceptSlot);
    void collectionSearch();
    QFileSystemModel *newComputerModel();

    ResourceBankForm m_form;
    // Owned by the bank without a Qt parent. It may be deleted only after the pool has finished.
    DirEntries *m_searchTask = nullptr;
    // The application's global pool, shared with other code and not owned.
    QThreadPool *m_pool = nullptr;
    QFileSystemModel *m_myComputerModel = nullptr;
    QFileSystemModel *m_bankModel = nullptr;
    // Persistent, because the model inserts and removes rows as it reads folders, after which a
    // plain index could point to the wrong row. Invalid means the top of the model.
    QPersistentModelIndex m_myComputerPosition;
    QPersistentModelIndex m_bankPosition;
    // Holds no trailing slash, unlike the resource path it is built from, so add one before
    // appending a name.
    QString m_bankRoot;
    QString m_collectionsRoot;
    QStringList m_foundNames;
    QString m_currentFolder;
    QStringList m_favorites;
    QString m_folderName;
    // The folders the folder dialog acts on, recorded when it opened.
    QString m_dialogFolder;
    QString m_dialogParent;
    int m_pageSize = 12;
    int m_totalCount = 0;
    int m_firstIndex = 0;
    // Starts at 1, whereas m_firstIndex starts at 0; keep the two apart when working out a page.
    int m_pageNumber = 1;
    // Keyed by lower-case suffix, plus "dir", "drive" and "default"; a look-up with an upper-case
    // suffix finds nothing.
    QMap<QString, QPixmap> m_fileIcons;
    double m_scale = 1.0;
    // Checked first in onFocusOut. It has several causes, so recompute it from the pin and the
    // dialog instead of simply clearing it when a field loses the focus.
    bool m_keepOpen = false;
    // Becomes null by itself when the handle is destroyed, since the bank does not own it.
    QPointer<QWidget> m_handle;
    bool m_remoteMode = false;
    int m_currentSource = 0;
    // The Remote category has stayed shown since the current source was chosen.
    bool m_sourceActive = false;
    // A listing's names are in the task until filesFound takes them.
    bool m_namesPending = false;
};
