// ResourceBankDialog: the Remote category, one remote source at a time.
#include "resources/bank/resourcebankdialog.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/remote/remoteresourcemanager.h"
#include "widgets/customlineedit.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>

namespace {
// Ties a source type to its button through a pointer to a form member, so showRemoteSources() and
// hideRemoteSources() can walk the table; a new source needs a row in it for them to reach its
// button.
struct SourceButton
{
    int type;
    CustomWidget *ResourceBankForm::*button;
};
// In the order the row shows them.
const SourceButton sourceButtons[] = {
    {ResourceController::SmartSource, &ResourceBankForm::sourceSMART},
    {ResourceController::DropBoxSource, &ResourceBankForm::sourceDropbox},
    {ResourceController::ClassFlowSource, &ResourceBankForm::sourceClassFlow},
    {ResourceController::GoogleDriveSource, &ResourceBankForm::sourceGoogleDrive}};
} // namespace

void ResourceBankDialog::setRemoteSourceSMART()
{
    setRemoteResource(ResourceController::SmartSource);
}

void ResourceBankDialog::setRemoteSourceDropBox()
{
    setRemoteResource(ResourceController::DropBoxSource);
}

void ResourceBankDialog::setRemoteSourceGoogleDrive()
{
    setRemoteResource(ResourceController::GoogleDriveSource);
}

void ResourceBankDialog::setRemoteSourceClassFlow()
{
    setRemoteResource(ResourceController::ClassFlowSource);
}

// A source that this program does not have yet stands greyed, so the row still says what the
// category offers.
void ResourceBankDialog::showRemoteSources()
{
    ResourceController *controller = ResourceController::instance();
    for (const SourceButton &entry : sourceButtons) {
        CustomWidget *button = m_form.*entry.button;
        const bool available = controller->hasManager(entry.type);
        button->setEnabled(available);
        button->setToolTip(available ? QString() : tr("This source is not available yet"));
        button->show();
    }
    if (controller->managers().isEmpty())
        m_form.remoteResourceTitle->setText(tr("No remote source is available yet."));
}

void ResourceBankDialog::hideRemoteSources()
{
    for (const SourceButton &entry : sourceButtons)
        (m_form.*entry.button)->hide();
}

// Makes one source current: drop the other connections, connect this one, empty the view, lay out
// the panes, then sign in if needed. A type without a manager changes nothing.
void ResourceBankDialog::setRemoteResource(ResourceController::ResourceManagerType type)
{
    ResourceController *controller = ResourceController::instance();
    if (!controller->hasManager(type))
        return;
    // The three tests go together: after a visit to another category the type still matches, but
    // m_sourceActive is false and the source is set up again.
    if (type == m_currentSource && m_sourceActive && m_remoteMode) {
        qDebug() << "Info: current resource manager already set, skipping.";
        return;
    }
    RemoteResourceManager *source = controller->managerByType(type);
    if (!source) {
        qDebug() << "Error: requested resource manager not supported:" << type;
        m_currentSource = 0;
        return;
    }
    // switchCategory() may have cancelled this source on leaving, so that state is cleared before
    // it is asked for anything.
    source->clearCancelled();
    qDebug() << "Setting resource: " << source->sourceId();
    // Set before connecting, since the handlers find their source through m_currentSource.
    m_currentSource = type;
    m_sourceActive = true;
    // All are cut first, so a former source cannot write into the grid of the new one.
    for (RemoteResourceManager *other : controller->managers())
        removeRemoteResourceConnections(other);
    initRemoteResourceConnections(source);

    clearLayout(m_form.layoutItems);
    m_form.lineSearch->clear();
    setFoundItemCount(0);
    m_form.widgetTotalItems->hide();
    m_form.widgetItemsCount->hide();
    m_form.remoteDirs->clear();
    m_form.stackedWidget->show();
    m_form.signOut->hide();
    m_form.remoteResourceTitle->setText(source->displayName());

    const int e = m_form.widgetLinePath->height();
    const int h = m_form.splitter->height();
    // The first two sources do without the folder list, so the first pane shrinks to the path
    // line: a height of 600 with a line of 40 splits into 40 and 560. The other two get 40 and 60
    // percent, here 240 and 360.
    if (type == ResourceController::SmartSource || type == ResourceController::ClassFlowSource) {
        m_form.stackedWidget->hide();
        m_form.widgetTotalItems->show();
        m_form.splitter->setSizes({e, h - e});
    } else if (type == ResourceController::DropBoxSource || type == ResourceController::GoogleDriveSource) {
        m_form.splitter->setSizes({int(0.4 * h), int(0.6 * h)});
    }
    // setSizes() does not emit splitterMoved(), so the page size is worked out by an explicit
    // call, and before the source is told it.
    splitterPosChanged();
    source->setPageSize(m_pageSize);
    // Loading goes on in remoteResourceSignedIn() once the source reports signedIn; the
    // connections above must exist by then. For other sources nothing is requested here.
    if (source->requiresSignIn()) {
        showItemsLoadingWidget();
        source->signIn();
    }
}

// UniqueConnection keeps a repeated call from delivering each signal twice. A signal added here
// has to be added to removeRemoteResourceConnections() as well, or it outlives a change of source.
void ResourceBankDialog::initRemoteResourceConnections(RemoteResourceManager *source)
{
    connect(source, &RemoteResourceManager::filesLoaded, this, &ResourceBankDialog::remoteFilesLoaded,
            Qt::UniqueConnection);
    connect(source, &RemoteResourceManager::searchResultsCountKnown, this,
            &ResourceBankDialog::setFoundItemCount, Qt::UniqueConnection);
    connect(source, &RemoteResourceManager::signedIn, this, &ResourceBankDialog::remoteResourceSignedIn,
            Qt::UniqueConnection);
    connect(source, &RemoteResourceManager::dirsLoaded, this, &ResourceBankDialog::remoteDirsLoaded,
            Qt::UniqueConnection);
    connect(source, &RemoteResourceManager::authorizationFailed, this,
            &ResourceBankDialog::remoteResourceAuthFailed, Qt::UniqueConnection);
    connect(source, &RemoteResourceManager::searchError, this, &ResourceBankDialog::remoteSearchFailed,
            Qt::UniqueConnection);
}

// Accepts null, and also sources that were never connected; disconnecting those has no effect.
void ResourceBankDialog::removeRemoteResourceConnections(RemoteResourceManager *source)
{
    if (!source)
        return;
    disconnect(source, &RemoteResourceManager::filesLoaded, this, &ResourceBankDialog::remoteFilesLoaded);
    disconnect(source, &RemoteResourceManager::searchResultsCountKnown, this,
               &ResourceBankDialog::setFoundItemCount);
    disconnect(source, &RemoteResourceManager::signedIn, this, &ResourceBankDialog::remoteResourceSignedIn);
    disconnect(source, &RemoteResourceManager::dirsLoaded, this, &ResourceBankDialog::remoteDirsLoaded);
    disconnect(source, &RemoteResourceManager::authorizationFailed, this,
               &ResourceBankDialog::remoteResourceAuthFailed);
    disconnect(source, &RemoteResourceManager::searchError, this, &ResourceBankDialog::remoteSearchFailed);
}

// Replaces the grid with one page of results. m_foundNames then holds the titles of that page
// alone; the total arrives through setFoundItemCount().
void ResourceBankDialog::remoteFilesLoaded(const RemoteResourcesVector &files)
{
    qDebug() << "Requested files loaded: " << files.size();
    // Removes the loading label too, which has to go before addFile() counts the items to place a
    // tile.
    clearLayout(m_form.layoutItems);
    m_foundNames.clear();
    for (const RemoteResource &record : files) {
        qDebug() << record.title << ": >> " << record.iconPath;
        addRemoteResource(record.title, record.url, record.iconPath);
        m_foundNames.append(record.title);
    }
    for (QWidget *button : {m_form.buttonNextPage, m_form.buttonBackPage, m_form.buttonAddToDocument})
        button->setEnabled(true);
    m_form.lineSearch->setSearchButtonEnabled(true);
}

void ResourceBankDialog::addRemoteResource(const QString &name, const QString &path, const QString &icon)
{
    RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource);
    const QString id = source ? source->sourceId() : QString();
    // Id and path go into one string, "abc" and "x/1" as "abc>x/1". The icon is set separately
    // just after, hence the true for ignoreIcon.
    CustomResourceFileWidget *tile = addFile(name, QStringLiteral("%1>%2").arg(id, path), true);
    tile->setIconFromLocalImage(
        icon.isEmpty() ? Settings::instance()->fileFormatIcon(QStringLiteral("default")) : icon);
}

void ResourceBankDialog::remoteDirsLoaded(const QStringList &dirs)
{
    m_form.remoteDirs->clear();
    m_form.remoteDirs->addItems(dirs);
}

void ResourceBankDialog::remoteDirDoubleClicked(QListWidgetItem *item)
{
    RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource);
    if (!item || !source)
        return;
    // A new folder starts at page 1; setFoundItemCount() writes this number into the label when
    // the count comes.
    m_pageNumber = 1;
    source->loadDir(item->text(), m_pageSize);
}

// After this, signals of the source no longer reach the dialog's handlers.
void ResourceBankDialog::cancelRemoteSearch()
{
    if (RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource)) {
        source->cancelSearch();
        removeRemoteResourceConnections(source);
    }
}

void ResourceBankDialog::remoteResourceSignedIn()
{
    RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource);
    m_form.signOut->show();
    m_pageNumber = 1;
    if (source)
        source->loadDir(QString(), m_pageSize);
}

void ResourceBankDialog::remoteResourceSignedOut()
{
    m_form.signOut->hide();
    if (RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource))
        source->signOut();
    clearContent(true, true);
}

void ResourceBankDialog::remoteSearchFailed(const QString &error)
{
    Notification::instance()->notify(1, tr("Error"), error);
    // Takes the loading label away with any tiles; the folder list stays, unlike after a failed
    // authorization.
    clearLayout(m_form.layoutItems);
    m_form.lineSearch->setSearchButtonEnabled(true);
}

void ResourceBankDialog::remoteResourceAuthFailed()
{
    Notification::instance()->notify(1, tr("Error"), tr("Authorization failed"));
    m_form.signOut->hide();
    // Clearing both parts also removes the loading label that setRemoteResource() put up before
    // signIn().
    clearContent(true, true);
}
