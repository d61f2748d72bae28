/*
 * Wires one board half together in its constructor, where the order counts: the controller comes
 * first because the view takes its tool selection and the document manager is created with it, and
 * the controller gets the document before the page. After that, the document's pageChanged leads
 * to updatePage, which hands the current page to the controller and puts its stored view state on
 * the view. Showing the window starts the delayed making of the menu, whose signals come back to
 * the zoom, reset and close slots.
 */
#include "board/splitview.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/splitmenuhook.h"
#include "board/splitviewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/documentpages.h"
#include "widgets/customwidget.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTimer>

SplitView::SplitView(QWidget *parent) : QWidget(parent)
{
    _controller = new SplitViewController(this);
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    // The frame is chosen once, when the half is made: a change of the mode shows at the next run.
    Qt::WindowFlags flags =
        windowFlags() | Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (Settings::instance()->splitScreenViewMode() == 0)
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);

    _view = new GraphicsView(this, _controller->tools());
    // The selection frame finds its board view by this name.
    _view->setObjectName(QStringLiteral("view"));
    _view->setController(_controller);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Made by the file formats' folder, which registers how.
    _documentManager = DocumentPages::create(_controller, this);
    Q_ASSERT(_documentManager);
    _layout->addWidget(_view);

    // The manager must already have a current document here: its page is shown and its signals are
    // connected at once, without a null check.
    BDocument *document = _documentManager->currentDocument();
    _controller->setDocumentManager(_documentManager);
    _controller->setDocument(document);
    _controller->updateViewScale(_view);
    _controller->setPage(document->currentPage());
    _menuPosition = 0;

    connect(document, &BDocument::previewUpdateRequest, _controller, &ViewControllerBase::updatePagePreview);
    connect(document, &BDocument::previewsUpdateRequest, _controller,
            &ViewControllerBase::updatePagePreviews);
    connect(document, &BDocument::pageChanged, this, &SplitView::updatePage);
    // Pages added or removed in the half's own page sorter change its document too.
    const auto pagesChanged = [this] { _documentManager->setModified(true); };
    // With pagesObject() as the context, Qt drops these two connections when that object is
    // destroyed, so the lambda does not run after it.
    connect(document, &BDocument::pageAdded, _documentManager->pagesObject(), pagesChanged);
    connect(document, qOverload<int>(&BDocument::pageRemoved), _documentManager->pagesObject(), pagesChanged);
}

SplitView::~SplitView()
{
    // The documents tell their controller about the pages they drop: both go while it is there.
    delete _menu;
    _menu = nullptr;
    _controller->setPage(nullptr);
    delete _documentManager;
    _documentManager = nullptr;
}

void SplitView::initMenu()
{
    // Two shows within 300 ms start two timers; the second call finds the menu made and stops
    // here.
    if (_menu)
        return;
    QElapsedTimer time;
    time.start();
    _menu =
        SplitMenuHook::create(this, _menuPosition, _controller->tools(), _documentManager->currentDocument());
    // _menu stays null after a failure, so the next show event tries again.
    if (!_menu) {
        qWarning() << "SplitView: no menu for" << objectName();
        return;
    }
    // _menu is known here only as a QWidget, so its signals are named as text and looked up at run
    // time.
    connect(_menu, SIGNAL(closeSplitScreen()), this, SLOT(close()));
    connect(_menu, SIGNAL(zoomInRequest()), this, SLOT(zoomIn()));
    connect(_menu, SIGNAL(zoomOutRequest()), this, SLOT(zoomOut()));
    connect(_menu, SIGNAL(resetPageTransform()), this, SLOT(resetPageTransform()));
    if (auto *widget = qobject_cast<CustomWidget *>(_menu))
        widget->showWidget(false, true);
    else
        _menu->show();
    qDebug() << "Created ModernMenu for:" << objectName() << "in" << time.elapsed();
}

void SplitView::zoomIn()
{
    _view->setZoom(0.1, true);
}

void SplitView::zoomOut()
{
    _view->setZoom(-0.1, true);
}

void SplitView::resetPageTransform()
{
    _view->resetView();
}

void SplitView::updatePage()
{
    BDocument *document = _documentManager->currentDocument();
    BPage *page = document ? document->currentPage() : nullptr;
    _controller->setPage(page);
    // Without a current page the controller is given null and the view keeps the transform it has.
    if (page)
        _view->restoreViewState(page->viewTransform(), page->viewPosition());
}

void SplitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes before initMenu has run pass null, so relayout has to accept it.
    SplitMenuHook::relayout(_menu);
}

void SplitView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Naming this as the receiver cancels the pending call if the half is destroyed before the 300
    // ms are over.
    if (!_menu)
        QTimer::singleShot(300, this, &SplitView::initMenu);
}
