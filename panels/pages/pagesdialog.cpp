/*
 * Shows a document's pages as a scrollable column of thumbnails and keeps it in step with the
 * document. Document signals arrive in selectPage and the updateAfter methods; the latter change
 * the PageContainer and then call updatePageWidgets to number and mark the tiles. As the container
 * makes and drops tiles while scrolling, lasting state is held here, in m_currentPageId and
 * m_removeMarks, and dressTile applies it to each new tile. A timer has due previews rendered one
 * at a time. Clicks go to the document, drags to the container.
 */
#include "panels/pages/pagesdialog.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "panels/pages/pagecontainer.h"
#include "widgets/customcheckbox.h"
#include "widgets/custompagewidget.h"
#include "widgets/widgetscaling.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How long a due preview waits after what made it due (a page turn paints its page first).
const int DuePreviewDelay = 50;

// A tile shows the pixmap it is given by address: each tile owns its copy, so the copy goes
// with the tile.
class ThumbnailHolder : public QObject
{
public:
    // The tile is the parent, so the holder is deleted with it. refreshThumbnail finds the holder
    // again by this object name, so the two strings must stay the same.
    explicit ThumbnailHolder(QObject *tile) : QObject(tile)
    {
        setObjectName(QStringLiteral("pageThumbnail"));
    }
    QPixmap pixmap;
};

} // namespace

PagesDialog::PagesDialog(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("PagesDialog"));
    setWindowTitle(QStringLiteral("Form"));
    resize(320, 650);
    m_scale = Settings::instance()->uiScale();
    // previews are sized before any tile is on screen
    CustomPageWidget::setPreviewSizeOnce();
    buildForm();
    setThemeObject(QStringLiteral("PageDialog"));
    setAutoHide(true);
    setFocusPolicy(Qt::WheelFocus);
    showRemoveControls(false);
    scaleWidgetTree(m_selectAll, m_scale);
    scaleWidgetTree(m_headerLabel, m_scale);
    updateScale();

    // These connections come before the container gets its viewport and its pages, so that no tile
    // is made without dressTile hearing of it.
    connect(m_container, &PageContainer::itemPosChanged, this, &PagesDialog::itemsPosChanged);
    connect(m_container, &PageContainer::groupChanged, this, &PagesDialog::groupChanged);
    connect(m_container, &PageContainer::tileMade, this, &PagesDialog::dressTile);
    connect(m_container, &PageContainer::tileLeaving, this, &PagesDialog::keepRemoveMark);
    m_container->setViewport(m_scrollArea->viewport());
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, m_container,
            &PageContainer::updateVisibleTiles);
    // Slots run in the order they were connected: when the show animation ends, the column is laid
    // out first and then scrolled to the current page.
    connect(this, &CustomWidget::showAnimationEnded, m_container, &PageContainer::updateItems);
    connect(this, &CustomWidget::showAnimationEnded, this, &PagesDialog::scrollToCurrentPage);
    connect(m_container, &PageContainer::addAnimationFinished, this, &PagesDialog::scrollToCurrentPage);
    connect(this, &CustomWidget::focusOut, this, &PagesDialog::removeCanceled);
    m_dueTimer = new QTimer(this);
    m_dueTimer->setSingleShot(true);
    connect(m_dueTimer, &QTimer::timeout, this, &PagesDialog::makeDuePreview);
    connect(this, &CustomWidget::showAnimationEnded, this, &PagesDialog::scheduleDuePreviews);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PagesDialog::scheduleDuePreviews);
    watchPagesListUpdates(ViewController::instanceWithParent(nullptr));
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &PagesDialog::updateScale);
}

void PagesDialog::buildForm()
{
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(2, 2, 2, 6);

    m_header = new CustomWidget(this);
    m_header->setObjectName(QStringLiteral("widgetHeader"));
    m_header->setFixedHeight(80);
    m_header->setThemeObject(QStringLiteral("PageDialogTitle"));
    auto *headerGrid = new QGridLayout(m_header);
    headerGrid->setObjectName(QStringLiteral("gridLayout_2"));
    headerGrid->setSpacing(0);
    headerGrid->setContentsMargins(0, 0, -1, 0);
    m_headerLabel = new QLabel(tr("Thumbnails"), m_header);
    m_headerLabel->setObjectName(QStringLiteral("labelHeader"));
    m_headerLabel->setFont(QFont(QStringLiteral("Source Sans Pro"), 26));
    m_headerLabel->setAlignment(Qt::AlignCenter);
    headerGrid->addWidget(m_headerLabel, 0, 0);
    grid->addWidget(m_header, 0, 0, 1, 3);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    line->setStyleSheet(QStringLiteral("color: rgb(66, 71, 82);"));
    grid->addWidget(line, 1, 0, 1, 3);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area sizes its content by the layout, so the height that PageContainer fixes for
    // itself becomes the scroll range. Adding or removing pages needs no call to resize the
    // content.
    m_scrollArea->setWidgetResizable(true);
    m_scrollContent = new CustomWidget;
    m_scrollContent->setObjectName(QStringLiteral("scrollAreaWidget"));
    m_scrollContent->setGeometry(0, 0, 316, 490);
    m_scrollContent->setThemeObject(QStringLiteral("PageDialog"));
    auto *pagesLayout = new QVBoxLayout(m_scrollContent);
    pagesLayout->setObjectName(QStringLiteral("scrollPagesLayout"));
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    m_container = new PageContainer(m_scrollContent);
    m_container->setObjectName(QStringLiteral("widgetPages"));
    m_container->setThemeObject(QStringLiteral("PageDialog"));
    pagesLayout->addWidget(m_container, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_scrollArea->setWidget(m_scrollContent);
    grid->addWidget(m_scrollArea, 2, 0, 1, 3);

    buildFooter();
    // The expanding spacers on both sides of the footer share the spare width and so keep it in
    // the middle of the three columns.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    grid->addWidget(m_footer, 3, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);
}

void PagesDialog::buildFooter()
{
    m_footer = new CustomWidget(this);
    m_footer->setObjectName(QStringLiteral("widgetRemove"));
    m_footer->setRoundedCorners(true);
    m_footer->setThemeObject(QStringLiteral("PageDialogFooter"));
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    footerLayout->setSpacing(5);
    footerLayout->setContentsMargins(10, 10, 10, 10);

    m_selectFrame = new QFrame(m_footer);
    m_selectFrame->setObjectName(QStringLiteral("selectFrame"));
    m_selectFrame->setFrameShape(QFrame::StyledPanel);
    m_selectFrame->setFrameShadow(QFrame::Raised);
    auto *selectLayout = new QHBoxLayout(m_selectFrame);
    selectLayout->setObjectName(QStringLiteral("horizontalLayout"));
    selectLayout->setContentsMargins(0, 0, 0, 0);

    // The 45 pixels are the size at scale 1. updateScale sets the size of these three buttons
    // again from its own list, so another button made here has to be added there to follow the
    // scale.
    auto makeRound = [](QWidget *parent, const char *name, const char *icon, const char *checked) {
        auto *button = new CustomWidget(parent);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(45, 45);
        button->setIconPaths(QLatin1String(icon), QLatin1String(checked));
        return button;
    };
    m_cancelRemove = makeRound(m_selectFrame, "buttonCancelRemove", ":/icons/icons/PageDialog/Cancel.png",
                               ":/icons/icons/PageDialog/CancelPressed.png");
    m_selectAll = new CustomCheckBox(m_selectFrame);
    m_selectAll->setObjectName(QStringLiteral("selectAllCheckBox"));
    m_selectAll->setText(tr("Select All"));
    m_selectAll->setIconOnLeft(false);
    m_selectAll->setCheckIcons(QStringLiteral(":/icons/icons/PageDialog/SelectButton2.png"),
                               QStringLiteral(":/icons/icons/PageDialog/SelectButtonActive2.png"));
    m_selectAll->setFixedHeight(30);
    m_selectAll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_acceptRemove = makeRound(m_selectFrame, "buttonAcceptRemove", ":/icons/icons/PageDialog/Apply.png",
                               ":/icons/icons/PageDialog/ApplyPressed.png");
    selectLayout->addWidget(m_cancelRemove);
    selectLayout->addWidget(m_selectAll);
    selectLayout->addWidget(m_acceptRemove);
    m_removeButton = makeRound(m_footer, "buttonRemove", ":/icons/icons/PageDialog/RecycleBin.png",
                               ":/icons/icons/PageDialog/RecycleBinClicked.png");
    footerLayout->addWidget(m_selectFrame);
    footerLayout->addWidget(m_removeButton);

    connect(m_cancelRemove, &CustomWidget::clicked, this, &PagesDialog::removeCanceled);
    connect(m_selectAll, &CustomWidget::clicked, this, &PagesDialog::selectAllPages);
    connect(m_acceptRemove, &CustomWidget::clicked, this, &PagesDialog::removeAccepted);
    connect(m_removeButton, &CustomWidget::clicked, this, &PagesDialog::remove);
}

void PagesDialog::updateScale()
{
    m_scale = Settings::instance()->uiScale();
    const double s = m_scale;
    setFixedWidth(int(456 * s));
    m_footer->setFixedWidth(int(385 * s));
    for (CustomWidget *button : {m_cancelRemove, m_acceptRemove, m_removeButton})
        button->setFixedSize(int(45 * s), int(45 * s));
    m_header->setFixedHeight(int(80 * s));
    m_selectAll->setFixedHeight(int(30 * s));
    QFont font = m_headerLabel->font();
    font.setPixelSize(int(44 * s));
    m_headerLabel->setFont(font);
    // The 4 pixels are the grid's left and right margins of 2: at scale 1 the dialog is 456 wide
    // and the container 452. The width is set before the scale because setScale lays the column
    // out and centres the items on it.
    m_container->setFixedWidth(width() - 4);
    m_container->setScale(s);
}

void PagesDialog::connectDocument(bool on)
{
    BDocument *doc = m_document;
    if (!doc)
        return;
    if (!on) {
        disconnect(doc, nullptr, this, nullptr);
        return;
    }
    connect(doc, &BDocument::pageChanged, this, &PagesDialog::selectPage);
    connect(doc, qOverload<int>(&BDocument::pageAdded), this, &PagesDialog::updateAfterAdded);
    connect(doc, qOverload<int>(&BDocument::pageRemoved), this,
            qOverload<int>(&PagesDialog::updateAfterRemoved));
    connect(doc, qOverload<QString>(&BDocument::pageRemoved), this,
            qOverload<QString>(&PagesDialog::updateAfterRemoved));
    connect(doc, &BDocument::pageMoved, this, &PagesDialog::updateAfterMoved);
    connect(doc, &BDocument::lumoraPageUpdated, this, &PagesDialog::onLumoraPageUpdated);
    connect(doc, &BDocument::pagePreviewDue, this, &PagesDialog::scheduleDuePreviews);
}

void PagesDialog::setDocument(BDocument *document)
{
    // Works on the old m_document, so it has to run before the new one is stored; otherwise the
    // old document would go on changing the tiles.
    connectDocument(false);
    m_document = document;
    if (!document) {
        clearDialog();
        return;
    }
    connectDocument(true);
    // Taken before the tiles are built, as dressTile compares each tile's page with this id to
    // mark the current one.
    if (BPage *page = document->currentPage())
        m_currentPageId = page->pageId();
    initPages();
}

// The string form of connect lets the controller be a plain QObject, but the names are checked at
// run time: a renamed signal or slot gives a warning and no connection, not a build error. Null
// just ends the watching.
void PagesDialog::watchPagesListUpdates(QObject *controller)
{
    if (m_controller)
        disconnect(m_controller, SIGNAL(requestPagesListUpdate()), this, SLOT(initPages()));
    m_controller = controller;
    if (controller)
        connect(controller, SIGNAL(requestPagesListUpdate()), this, SLOT(initPages()));
}

QList<CustomPageWidget *> PagesDialog::tiles() const
{
    return m_container->tiles();
}

void PagesDialog::buildTiles()
{
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_container->clear();
    m_removeMarks.clear();
    if (m_document) {
        QList<QPair<QString, QString>> pages;
        pages.reserve(m_document->pageCount());
        for (BPage *page : m_document->pages())
            pages.append({page->pageId(), page->pageGroup()});
        m_container->addPages(pages);
    }
    updatePageWidgets(0, 0);
    scheduleDuePreviews();
}

void PagesDialog::initPages()
{
    qDebug() << "PagesDialog: building the page tiles";
    buildTiles();
}

void PagesDialog::onLumoraPageUpdated()
{
    buildTiles();
}

void PagesDialog::createTile(int index)
{
    if (BPage *page = m_document ? m_document->page(index) : nullptr)
        m_container->addPage(page->pageId(), page->pageGroup(), index);
}

// A tile is made anew each time its page comes near the screen, so all it shows is set here again
// from the document, the remove marks and the current page. A state added to tiles elsewhere is
// lost on scrolling unless it is restored here too. In remove mode the current page is not marked.
void PagesDialog::dressTile(CustomPageWidget *tile, int index)
{
    // Its number label came after its theme entry; this gives it the entry's text colour.
    tile->updateTheme();
    refreshThumbnail(tile);
    tile->showSelectButton(m_removeMode);
    tile->setRemoveSelected(m_removeMarks.contains(tile->pageId));
    tile->setPageNumber(index + 1);
    tile->setSelected(!m_removeMode && tile->pageId == m_currentPageId);
    connect(tile, &CustomWidget::clicked, this, &PagesDialog::selectedChanged);
    connect(tile, &CustomPageWidget::addRequest, this, [this] { addEmptyPage(); });
    connect(tile, &CustomPageWidget::duplicateRequest, this, &PagesDialog::duplicatePage);
    connect(tile, &CustomWidget::pressed, this, &PagesDialog::draggedItem);
    connect(tile, &CustomWidget::pressedAndMoved, this, &PagesDialog::movedItem);
    connect(tile, &CustomWidget::mouseLeft, this, &PagesDialog::mouseLeftItem);
    connect(tile, &CustomPageWidget::moveWidgetUpRequest, this, &PagesDialog::moveWidgetUp);
    connect(tile, &CustomPageWidget::moveWidgetDownRequest, this, &PagesDialog::moveWidgetDown);
    scheduleDuePreviews();
}

// While a tile exists, its remove mark is kept by the tile itself, and a click in remove mode
// changes it there alone. The set takes the mark over when the tile leaves, so for a page that has
// a tile the tile's answer counts, and the set may be out of date.
void PagesDialog::keepRemoveMark(CustomPageWidget *tile)
{
    if (!m_removeMode)
        return;
    if (tile->isRemoveSelected())
        m_removeMarks.insert(tile->pageId);
    else
        m_removeMarks.remove(tile->pageId);
}

// Copies the page's preview, so a preview rendered later shows up after another call. The holder
// is reused, which keeps the address given to the tile the same. For a page the document does not
// have, the tile keeps what it shows.
void PagesDialog::refreshThumbnail(CustomPageWidget *tile)
{
    BPage *page = m_document ? m_document->pageById(tile->pageId) : nullptr;
    if (!page)
        return;
    // ThumbnailHolder has no Q_OBJECT macro, so qobject_cast cannot be used for it.
    auto *holder = dynamic_cast<ThumbnailHolder *>(
        tile->findChild<QObject *>(QStringLiteral("pageThumbnail"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new ThumbnailHolder(tile);
    holder->pixmap = page->preview();
    tile->setThumbnail(&holder->pixmap);
}

void PagesDialog::scheduleDuePreviews()
{
    // A timer already running is left alone: restarting it at each call would put the previews off
    // for as long as the user keeps scrolling. While the dialog is hidden nothing is started; the
    // end of the show animation calls this again.
    if (isVisible() && !m_dueTimer->isActive())
        m_dueTimer->start(DuePreviewDelay);
}

// Handles one tile per timeout and starts the timer again with 0, so waiting events get their turn
// between two previews. Tiles the container made beyond the edge are passed over until they are
// seen. With three due tiles in view it runs four times: the last run finds none and leaves the
// timer stopped.
void PagesDialog::makeDuePreview()
{
    if (!m_document || !isVisible())
        return;
    for (CustomPageWidget *tile : tiles()) {
        BPage *page = m_document->pageById(tile->pageId);
        if (!page || !page->isPreviewDue() || tile->visibleRegion().isEmpty())
            continue;
        m_document->emitPreviewsUpdateRequest({page->pageId()});
        // Without this return the timer would start again at 0 for the same page, over and over.
        if (page->isPreviewDue())
            return; // nobody renders previews for this document
        refreshThumbnail(tile);
        tile->update();
        m_dueTimer->start(0);
        return;
    }
}

// Takes the range from fromIndex up to but not including toIndex, where a toIndex of 0 means the
// end: with 8 pages, (3, 0) covers 3 to 7 and (0, 0) all of them. The layout runs first, so the
// tiles it makes are numbered too. Pages without a tile need nothing here, as dressTile numbers
// them later. Indexes start at 0, the reported page number at 1.
void PagesDialog::updatePageWidgets(int fromIndex, int toIndex)
{
    qDebug() << "PagesDialog: updating the page tiles from" << fromIndex << "to" << toIndex;
    const int count = m_container->count();
    if (toIndex == 0)
        toIndex = count;
    fromIndex = std::max(0, fromIndex);
    toIndex = std::min(toIndex, count);
    m_acceptRemove->hide();
    m_cancelRemove->hide();
    m_selectFrame->hide();
    m_container->updateItems();
    for (CustomPageWidget *tile : tiles()) {
        const int i = m_container->indexOfTile(tile);
        if (i < fromIndex || i >= toIndex)
            continue;
        tile->setPageNumber(i + 1);
        tile->setSelected(tile->pageId == m_currentPageId);
        tile->update();
    }
    const int current = m_container->indexOf(m_currentPageId);
    if (current >= fromIndex && current < toIndex)
        emit currentIndexChanged(current + 1);
    emit pagesCountChanged(count);
}

void PagesDialog::clearDialog()
{
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_container->clear();
    m_removeMarks.clear();
}

void PagesDialog::updateAfterAdded(int pos)
{
    createTile(pos);
    // The pages behind the new one have moved on by one, so their tiles are numbered anew, to the
    // end.
    updatePageWidgets(pos, 0);
    scheduleDuePreviews();
}

void PagesDialog::updateAfterRemoved(int pos)
{
    // The id is read before the removal; afterwards the same index would name the next page.
    m_removeMarks.remove(m_container->pageIdAt(pos));
    m_container->removeWidget(pos);
    updatePageWidgets(pos, 0);
}

void PagesDialog::updateAfterRemoved(QString id)
{
    m_removeMarks.remove(id);
    m_container->removeWidget(id);
    updatePageWidgets(0, 0);
}

void PagesDialog::updateAfterMoved(int from, int to)
{
    const int count = m_container->count();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // selectedChanged uses this flag up: outside remove mode, the first click after a move does
    // not change the document's current page.
    m_moveClick = true;
    const QString fromId = m_container->pageIdAt(from);
    const QString toId = m_container->pageIdAt(to);
    m_container->moveItem(from, to);
    // The ids were read before moveItem, the index is looked up after it. Pages between the two
    // places shift as well; if the current page is one of them, the full pass below reports its
    // new number.
    for (const QString &id : {fromId, toId}) {
        if (id == m_currentPageId)
            emit currentIndexChanged(m_container->indexOf(id) + 1);
    }
    updatePageWidgets(0, 0);
}

// A page without a tile just has its id stored, and dressTile marks it when it comes into view. An
// id the container does not hold is kept too, but no page number is reported for it.
void PagesDialog::selectPage(QString id)
{
    if (id.isEmpty())
        return;
    m_currentPageId = id;
    for (CustomPageWidget *tile : tiles()) {
        tile->setSelected(tile->pageId == id);
        tile->update();
    }
    const int index = m_container->indexOf(id);
    if (index >= 0)
        emit currentIndexChanged(index + 1);
}

void PagesDialog::selectedChanged()
{
    auto *tile = qobject_cast<CustomPageWidget *>(sender());
    if (!tile)
        return;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Set before animationFinished, whose signal runs scrollToCurrentPage at once: the column then
    // scrolls to the clicked tile and not to the page that was current before.
    m_currentPageId = tile->pageId;
    m_container->animationFinished();
    if (m_removeMode) {
        tile->setRemoveSelected();
        return;
    }
    if (m_moveClick) {
        m_moveClick = false;
        return;
    }
    if (m_document)
        m_document->setCurrentPageById(tile->pageId);
}

void PagesDialog::showPages()
{
    if (m_removeMode)
        removeCanceled();
    if (m_document) {
        // The request goes out before the loop, so that previews renewed by a directly connected
        // slot are the ones copied into the tiles.
        emit m_document->previewUpdateRequest();
        for (CustomPageWidget *tile : tiles())
            refreshThumbnail(tile);
    }
    showWidget(false, true);
}

void PagesDialog::scrollToPage(int index)
{
    if (m_container->tileGeometry(index).isNull())
        return;
    // the scroll range follows a column that just grew
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The whole tile in view, as for a widget of its place. A column higher than its widget
    // places its tiles anew as it scrolls: a second look corrects the first.
    for (int look = 0; look < 3; ++look) {
        const QRect g = m_container->tileGeometry(index);
        const QPoint centre = m_container->mapTo(m_scrollContent, g.center());
        // The margins reach from the centre past both edges: a tile 200 high gets 101 pixels above
        // and below its centre, enough to bring all of it into view.
        m_scrollArea->ensureVisible(centre.x(), centre.y(), g.width() / 2 + 1, g.height() / 2 + 1);
        // Called here as well as from the scroll bar, since a scroll bar that did not move sends
        // no signal, yet the tile may still have to be made.
        m_container->updateVisibleTiles();
        // Equal heights mean that the column is not mapped onto a lower widget, so scrolling has
        // not moved the tile within it and one look is enough.
        if (m_container->contentHeight() == m_container->height())
            break;
    }
}

// Can return null: for an index out of range, or while the container is hidden and makes no tiles.
CustomPageWidget *PagesDialog::showTile(int index)
{
    scrollToPage(index);
    return m_container->tileAt(index);
}

void PagesDialog::scrollToCurrentPage()
{
    scrollToPage(m_container->indexOf(m_currentPageId));
}

void PagesDialog::nextPage()
{
    if (m_document)
        m_document->nextPage();
}

void PagesDialog::prevPage()
{
    if (m_document)
        m_document->previousPage();
}

void PagesDialog::addGroup(QString name)
{
    m_container->addGroup(name);
}

// Three places hold the name: the document, the header and the pages' entries. The container's two
// calls stand together with no layout pass between them, so the entries and the header agree again
// by the next one.
void PagesDialog::changeGroupName(QString oldName, QString newName)
{
    if (m_document)
        m_document->renamePageGroup(oldName, newName);
    m_container->changeGroupName(oldName, newName);
    m_container->renamePagesGroup(oldName, newName);
}

// Qt keeps override cursors on a stack. Pushing one just when there is none means that the single
// restore in mouseLeftItem or selectedChanged brings the normal cursor back.
void PagesDialog::draggedItem()
{
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void PagesDialog::mouseLeftItem()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// itemMoved expects a point in the container's coordinates, so the pointer's screen position is
// mapped to it.
void PagesDialog::movedItem()
{
    auto *tile = qobject_cast<CustomPageWidget *>(sender());
    if (tile)
        m_container->itemMoved(tile, m_container->mapFromGlobal(QCursor::pos()));
}

// Moves the tile as a drag would, by naming a point one tile height above its top. For a tile 200
// high at y 500 that is 300; the tile above spans 290 to 489 with its centre at 389, so the point
// lies in its upper half and the tile goes before it.
void PagesDialog::moveWidgetUp()
{
    auto *tile = qobject_cast<CustomPageWidget *>(sender());
    if (!tile || m_container->indexOfTile(tile) <= 0)
        return;
    const QPoint corner = tile->geometry().topLeft();
    m_container->itemMoved(tile, QPoint(corner.x(), corner.y() - tile->height()));
}

// The counterpart of moveWidgetUp: for a tile 200 high at y 500 the point is 500 + 400 - 1 = 899.
// The next tile spans 710 to 909 with its centre at 809, so the point falls in its lower half and
// the tile goes behind it. The last tile has nowhere to go and is left alone.
void PagesDialog::moveWidgetDown()
{
    auto *tile = qobject_cast<CustomPageWidget *>(sender());
    const int index = m_container->indexOfTile(tile);
    if (!tile || index < 0 || index == m_container->count() - 1)
        return;
    const QPoint corner = tile->geometry().topLeft();
    m_container->itemMoved(tile, QPoint(corner.x(), corner.y() + 2 * tile->height() - 1));
}
