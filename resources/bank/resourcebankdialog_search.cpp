// ResourceBankDialog: searching the current folder, the collection database or the remote source.
#include "resources/bank/resourcebankdialog.h"

#include "board/viewcontroller.h"
#include "resources/bank/direntries.h"
#include "resources/collections/sqlcollectionwidget.h"
#include "resources/remote/remoteresourcemanager.h"
#include "widgets/customlineedit.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

// With the Collections category checked, opens the collection database window for the typed text.
// In the other categories, and when the database can't be opened, searchItems() does the search
// instead.
void ResourceBankDialog::selectSearch()
{
    // Both paths get forward slashes first, because the root is cut out of the folder as plain
    // text. Root C:\Col and folder C:\Col\Maths\Shapes leave /Maths/Shapes.
    const QString root = QString(m_collectionsRoot).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QString(m_currentFolder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString subfolder = QString(folder).remove(root, Qt::CaseSensitive);
    qDebug() << "Current dir: " << folder << " Collection dir: " << root
             << " collection subdir: " << subfolder;
    if (!m_form.buttonCollections->isChecked()) {
        searchItems();
        return;
    }
    // The empty part before the leading slash is skipped, so /Maths/Shapes gives Maths and the
    // database folder C:/Col/Maths. In the root itself there are no parts, and the root is used.
    const QStringList parts = subfolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString database = parts.isEmpty() ? root : root + QLatin1Char('/') + parts.first();
    qDebug() << "Setting Sql DB at: " << database;
    SqlCollectionWidget *window = SqlCollectionWidget::instance(
        QStringLiteral("SorvelCollection.db"), database.toUtf8(), m_form.lineSearch->text(), false, nullptr);
    // The unique connection keeps a repeated search from connecting the same window twice.
    connect(ViewController::instanceWithParent(nullptr), &QObject::destroyed, window,
            &SqlCollectionWidget::cancel, Qt::UniqueConnection);
    if (window->isConnected()) {
        // A window of its own: it opens over the middle of the screen the bank is on.
        if (QScreen *screen = this->screen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        // Over the full-screen board and modal to it, with the keyboard's focus.
        window->winId();
        // The winId() call above forces the native window into being; without it windowHandle()
        // could still be null and the transient parent would not be set.
        if (QWidget *board = this->window()) {
            if (board->windowHandle() && window->windowHandle())
                window->windowHandle()->setTransientParent(board->windowHandle());
        }
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    window->deleteLater();
    QMessageBox box(QMessageBox::NoIcon, QString(), tr("Unable to connect to the database..."),
                    QMessageBox::Cancel, this);
    box.setInformativeText(tr("Please check the installation"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    searchItems();
}

// Drops the previous result and goes back to page 1 before it asks either the remote source or the
// local folder.
void ResourceBankDialog::searchItems()
{
    m_form.lineSearch->setSearchButtonEnabled(false);
    setFocus(Qt::OtherFocusReason);
    m_foundNames.clear();
    m_pageNumber = 1;
    if (m_form.layoutItems->count() > 0)
        clearLayout(m_form.layoutItems);
    if (m_remoteMode) {
        RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource);
        if (!source) {
            qDebug() << "Remote resource manager has not been selected";
            clearContent(true, false);
            return;
        }
        showItemsLoadingWidget();
        // The order matters: reset() comes before the new query, and the query has to be in place
        // when the first page is requested.
        source->reset();
        source->setSearchQuery(m_form.lineSearch->text());
        source->requestPagedResults(0, m_pageSize);
        return;
    }
    // A listing that is still running is left to finish; no second one is started beside it.
    if (isListing())
        return;
    startListing(m_currentFolder, m_form.lineSearch->text());
}

// Shows the first page of the finished search. With 30 names and a page size of 12 the total says
// 30 and 12 tiles are added.
void ResourceBankDialog::filesFound()
{
    m_namesPending = false;
    // A folder chosen before any category was: its files can be searched and chosen as well.
    m_form.widgetTotalItems->show();
    splitterPosChanged();
    m_foundNames = m_searchTask->foundNames();
    setFoundItemCount(m_foundNames.size());
    if (m_foundNames.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The names are resolved against the folder the task searched, which need not be
    // m_currentFolder any more.
    const QDir folder(m_searchTask->folder());
    const int count = qMin(m_pageSize, m_foundNames.size());
    for (int i = 0; i < count; ++i)
        addFile(m_foundNames.at(i), folder.absoluteFilePath(m_foundNames.at(i)), false);
    QApplication::restoreOverrideCursor();
}
