// ResourceBankDialog: the tile grid, its pages and their size, choosing tiles and handing the chosen
// files to the board.
#include "resources/bank/resourcebankdialog.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/remote/remoteresourcemanager.h"
#include "widgets/layoutitems.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QGraphicsSceneDragDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QUrl>

namespace {
constexpr Qt::Alignment TileAlignment = Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter;

int pagesFor(int count, int pageSize)
{
    // Rounds up: 25 items on pages of 12 make 3 pages, 24 make 2 and none make 0. A page size of 0
    // would divide by zero, so it counts as no pages.
    if (pageSize <= 0)
        return 0;
    return count / pageSize + (count % pageSize ? 1 : 0);
}

// The page and the page count the label shows, "p/n".
QPair<int, int> labelNumbers(const QLabel *label)
{
    const QStringList parts = label->text().split(QLatin1Char('/'));
    // Text of another shape counts as page 0 of 0, which nextPage() and backPage() both refuse.
    if (parts.size() != 2)
        return {0, 0};
    return {parts.at(0).toInt(), parts.at(1).toInt()};
}
} // namespace

// The count before adding is the tile's index: with 5 present the new one goes to row 1, column 1.
// A loading label still in the grid would shift the tiles, so it has to be cleared first.
CustomResourceFileWidget *ResourceBankDialog::addFile(const QString &name, const QString &path,
                                                      bool ignoreIcon)
{
    const int n = m_form.layoutItems->count();
    auto *tile = new CustomResourceFileWidget(this);
    connect(tile, &CustomWidget::clicked, this, &ResourceBankDialog::fileClicked);
    m_form.layoutItems->addWidget(tile, n / 4, n % 4, TileAlignment);
    const int m = m_form.layoutItems->count();
    const int s = m_form.layoutItems->spacing();
    const int k = m <= 4 ? m : 4;
    // The width is shared among the columns in use: 630 pixels with spacing 10 give 630 for one
    // tile, 310 each for two and 150 for four. Up to the fourth tile the share shrinks, so earlier
    // tiles are resized; after that it stays.
    const int width = (m_form.widgetItems->width() - (k - 1) * s) / k;
    tile->setFile(name, path, &m_fileIcons, m_scale, width, ignoreIcon);
    if (m <= 4) {
        for (CustomResourceFileWidget *other : tiles())
            other->setTileWidth(width);
    }
    return tile;
}

// Clips the range to what exists: with 30 names, a start of 24 and a count of 12 give 24 to 29.
// Nothing is added while m_totalCount is 0.
void ResourceBankDialog::addPageOfNames(int from, int count)
{
    const QDir folder(m_currentFolder);
    const int end = qMin(m_totalCount, qMin(m_foundNames.size(), from + count));
    for (int i = qMax(0, from); i < end; ++i)
        addFile(m_foundNames.at(i), folder.absoluteFilePath(m_foundNames.at(i)));
}

void ResourceBankDialog::splitterPosChanged()
{
    Settings::instance()->setResourceDialogSplitter(m_form.splitter->saveState());
    const int s = m_form.layoutItems->spacing();
    const int divisor = int((s + 100) * m_scale);
    if (divisor <= 0)
        return;
    // With spacing 10, scale 1 and height 450, (450 - 10) / 110 gives 4 rows, so 16 tiles. If not
    // even one row fits, the old page size stays.
    const int rows = (m_form.widgetItems->height() - s) / divisor;
    const int size = 4 * rows;
    if (size == m_pageSize || size <= 0)
        return;
    if (m_foundNames.isEmpty()) {
        m_pageSize = size;
        return;
    }
    const int old = m_pageSize;
    const int d = size - old;
    // "0/0" counts as page 1 here, which keeps m_firstIndex from going negative.
    const int p = qMax(1, labelNumbers(m_form.labelPage).first);
    m_firstIndex = (p - 1) * old;
    m_pageSize = size;
    // A smaller page loses its last tiles. A larger local page gets just the missing ones: from 12
    // to 16 on page 1, names 12 to 15 are added. A remote source is asked for the whole page, and
    // remoteFilesLoaded() replaces the grid.
    if (d <= 0) {
        const int surplus = m_form.layoutItems->count() - size;
        if (surplus > 0)
            clearLayout(m_form.layoutItems, surplus);
    } else if (m_remoteMode) {
        if (RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource))
            source->requestPagedResults(p - 1, size);
    } else {
        addPageOfNames(p * old, d);
    }
    m_form.labelPage->setText(
        QStringLiteral("%1/%2").arg(m_firstIndex / m_pageSize + 1).arg(pagesFor(m_totalCount, m_pageSize)));
}

// Writes the total and the page label, which nextPage() and backPage() read back as the current
// state; m_pageNumber has to be right before the call. Remote sources reach it by signal.
void ResourceBankDialog::setFoundItemCount(int count)
{
    qDebug() << "Items found: " << count;
    m_form.labelTotalItems->setText(QStringLiteral("%1%2").arg(tr("Items found: ")).arg(count));
    m_totalCount = count;
    const int pages = pagesFor(count, m_pageSize);
    if (count != 0) {
        const bool computer = m_form.buttonMyComputer->isChecked();
        const bool bank = m_form.buttonMyResource->isChecked();
        m_form.buttonAddToFavorite->setVisible(computer || bank);
        m_form.buttonSelectItems->setVisible(computer);
        m_form.buttonAddItemsToResource->hide();
        m_form.labelPage->setText(QStringLiteral("%1/%2").arg(m_pageNumber).arg(pages));
        m_form.widgetItemsCount->show();
    } else {
        m_form.labelPage->setText(QStringLiteral("0/0"));
        m_form.widgetItemsCount->hide();
        m_form.buttonAddToFavorite->hide();
    }
}

void ResourceBankDialog::nextPage()
{
    const QPair<int, int> numbers = labelNumbers(m_form.labelPage);
    if (numbers.first >= numbers.second)
        return;
    turnPage(numbers.first, numbers.second, +1);
}

void ResourceBankDialog::backPage()
{
    const QPair<int, int> numbers = labelNumbers(m_form.labelPage);
    if (numbers.first < 2)
        return;
    turnPage(numbers.first, numbers.second, -1);
}

// From page p (1-based) one page forward or back; the source's pages count from 0.
void ResourceBankDialog::turnPage(int p, int pages, int step)
{
    // The target counted from 0: the label's page 2 gives 2 going forward and 0 going back.
    const int page = p - 1 + step;
    m_pageNumber += step;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_form.buttonSelectItems->setChecked(false);
    selectItemsToResource();
    // Icon loads are called off while the tiles still exist.
    for (CustomResourceFileWidget *tile : tiles())
        tile->cancelIconLoad();
    clearLayout(m_form.layoutItems);
    if (m_remoteMode) {
        showItemsLoadingWidget();
        // Off until remoteFilesLoaded() turns them on again, so no second page is asked for
        // meanwhile.
        for (QWidget *button : {m_form.buttonNextPage, m_form.buttonBackPage, m_form.buttonAddToDocument})
            button->setEnabled(false);
        if (RemoteResourceManager *source = ResourceController::instance()->managerByType(m_currentSource))
            source->requestPagedResults(page, m_pageSize);
    } else {
        addPageOfNames(page * m_pageSize, m_pageSize);
    }
    m_firstIndex = page * m_pageSize;
    m_form.labelPage->setText(QStringLiteral("%1/%2").arg(page + 1).arg(pages));
    QApplication::restoreOverrideCursor();
}

void ResourceBankDialog::showItemsLoadingWidget()
{
    auto *label = new QLabel(tr("Loading..."), m_form.widgetItems);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color:white;"));
    label->setMargin(20);
    // The label spans the four columns as an ordinary layout item, so the next clearLayout()
    // removes it.
    const int n = m_form.layoutItems->count();
    m_form.layoutItems->addWidget(label, n / 4, 0, 1, 4);
}

void ResourceBankDialog::clearLayout(QLayout *layout)
{
    LayoutItems::clear(layout);
}

void ResourceBankDialog::clearLayout(QLayout *layout, int howManyLastItems)
{
    LayoutItems::clearLast(layout, howManyLastItems);
}

void ResourceBankDialog::fileClicked()
{
    auto *clicked = qobject_cast<CustomResourceFileWidget *>(sender());
    if (!clicked)
        return;
    const bool selectMode =
        m_form.buttonSelectItems->isVisibleTo(this) && m_form.buttonSelectItems->isChecked();
    // Read first, because the loop below unchecks the clicked tile as well; otherwise a second
    // click could not unselect it.
    const bool wasChecked = clicked->isChecked();
    if (!selectMode) {
        for (CustomResourceFileWidget *tile : tiles())
            tile->setChecked(false);
    }
    clicked->setChecked(!wasChecked);
}

// Hands each checked tile to the page as if it had been dropped there, one event per tile at the
// scene's origin. Without a board or page nothing happens.
void ResourceBankDialog::onFileAdd()
{
    ViewController *board = ViewController::instance();
    BPage *page = board ? board->page() : nullptr;
    if (!page)
        return;
    const bool remote = m_form.buttonRemoteResources->isChecked();
    for (CustomResourceFileWidget *tile : tiles()) {
        if (!tile->isChecked())
            continue;
        auto *event = new QGraphicsSceneDragDropEvent(QEvent::GraphicsSceneDrop);
        auto *mime = new QMimeData;
        if (remote) {
            // The text has the form addRemoteResource() built, source id and path joined by ">".
            mime->setText(tile->path());
        } else {
            const QUrl url = QUrl::fromUserInput(tile->path());
            mime->setUrls({url});
            mime->setText(url.toString());
        }
        // The event only refers to its data, which goes once the board has taken the drop.
        mime->setParent(page);
        event->setMimeData(mime);
        event->setScenePos(QPointF(0, 0));
        // postEvent() takes over the event, which is why it is on the heap. The queued deletion is
        // posted after it, so the data lives until the drop has been delivered.
        QCoreApplication::postEvent(page, event);
        QMetaObject::invokeMethod(mime, &QObject::deleteLater, Qt::QueuedConnection);
    }
}
