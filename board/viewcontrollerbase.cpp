/*
 * Keeps one board's page, view, document and selection frame in step. setPage is the centre: it
 * winds up the work on the old page, moves the one frame and origin cross over to the new page,
 * then locks, animates and shows what is there. updateViewScale binds the view and shows the
 * current page in it again, so a view can be exchanged while a page is open. Previews, backgrounds
 * and area deletion build on that shared page and view, and the last methods are the default hooks
 * that a board can override.
 */
#include "board/viewcontrollerbase.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/graphicsview.h"
#include "board/hyperlinkopener.h"
#include "board/lineeraser.h"
#include "board/mediaobjecthook.h"
#include "board/selection.h"
#include "board/shapedetections.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/documentpages.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QScrollBar>

#include <limits>

ViewControllerBase::ViewControllerBase(QObject *parent) : QObject(parent) {}

// Defined here because the unique_ptr members hold types the header only declares; destroying them
// needs the full definitions.
ViewControllerBase::~ViewControllerBase() = default;

BDocument *ViewControllerBase::currentDocument() const
{
    // A living manager decides alone: if it has no current document the result is null, without
    // falling back to the bound document.
    if (DocumentPages *manager = documentManager())
        return manager->currentDocument();
    return _document.data();
}

DocumentPages *ViewControllerBase::documentManager() const
{
    // _documentManager is a plain pointer and does not notice a deletion. The QPointer to the
    // manager's QObject does, so it is tested before the plain pointer is handed out.
    return _documentManagerObject ? _documentManager : nullptr;
}

void ViewControllerBase::setDocumentManager(DocumentPages *manager)
{
    _documentManager = manager;
    _documentManagerObject = manager ? manager->pagesObject() : nullptr;
}

void ViewControllerBase::setDocument(BDocument *document)
{
    _document = document;
}

Selection *ViewControllerBase::existingSelection() const
{
    return _selection.data();
}

Selection *ViewControllerBase::createSelectionFrame()
{
    auto *frame = new Selection(this);
    _selection = frame;
    frame->setZValue(std::numeric_limits<double>::max() - 10);
    // The text bar is built once and shared by later frames. If the board widget has deleted it,
    // the QPointer is null and a new one is built.
    if (!_textEditWidget) {
        _textEditUi = BoardPanels::createTextEditor(qobject_cast<QWidget *>(parent()));
        _textEditWidget = _textEditUi ? _textEditUi->widget() : nullptr;
        if (_textEditWidget) {
            connect(_textEditWidget, SIGNAL(focusLost()), this, SLOT(textEditHide()));
            _textEditWidget->hide();
        }
    }
    // The plain _textEditUi pointer is passed on only while its widget lives, since it may dangle
    // after that.
    frame->setTextEditUi(_textEditWidget ? _textEditUi : nullptr);
    return frame;
}

QGraphicsView *ViewControllerBase::boardView() const
{
    return _view;
}

QWidget *ViewControllerBase::boardWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

void ViewControllerBase::setViewBackground(QGraphicsView *view, const PageBackground &background)
{
    if (auto *board = qobject_cast<GraphicsView *>(view))
        board->setBackground(background);
}

void ViewControllerBase::removeLockFrames()
{
    if (_selection)
        _selection->removeLockFrames();
}

void ViewControllerBase::setPage(BPage *page)
{
    // Setting the shown page again does nothing; refreshPagesList has to pass null first to force
    // a reload.
    if (page == _page)
        return;
    // a stroke drawn on the page left becomes its shape there
    finishShapeDetections();
    if (page)
        qDebug() << "Setting BPage to " << page->pageId();
    // the page shown can be changed: its objects' known values are made first
    if (BDocument *document = currentDocument())
        document->completeLoadBaselineOf(page);
    Selection *frame = selection();
    if (!frame->selectedObjects().isEmpty())
        frame->removeSelectedItems();
    if (!_originCross) {
        QPainterPath cross;
        cross.moveTo(-10, 0);
        cross.lineTo(10, 0);
        cross.moveTo(0, 10);
        cross.lineTo(0, -10);
        _originCross = new QGraphicsPathItem(cross);
        _originCross->setZValue(std::numeric_limits<double>::max());
    }

    // This runs while _page is still the old page, because finalizeCurrentItem sends its release
    // event there. The frame and the cross are taken off so that the new page can receive the same
    // items.
    if (_page) {
        finalizeCurrentItem();
        _page->removeSceneItem(frame);
        _page->removeSceneItem(_originCross);
        _page->removeEventFilter(this);
        frame->removeLockFrames();
        // Videos of the old page, and a sound one of its links started, end with the page.
        MediaObjectHook::stopVideos(_page->objects());
        stopHyperLinkPlayback(_page->allObjects(false, true));
        _page->hideShade();
        pageLeaving();
    }
    // Neither pointer may outlive the page change, or a later release would act on an object of
    // the page left behind.
    _currentItem.clear();
    _createdByPress.clear();
    _page = page;
    if (!page) {
        if (_view)
            _view->setPage(nullptr);
        return;
    }
    page->showInView(_view);
    page->installEventFilter(this);
    page->addSceneItem(frame);
    page->addSceneItem(_originCross);
    // The frame must be empty before relockObjects, which locks everything the frame holds.
    frame->removeSelectedItems();
    relockObjects(page->objects());
    if (!isUndoSuppressed()) {
        for (BObject *object : page->objects()) {
            if (BSmartAnimation *animation = object->smartAnimation())
                animation->start(BSmartAnimation::PageEntry);
        }
    }
    if (page->hasShade())
        page->showShade();
    if (_view)
        _view->setPage(page);
    pageShown();
    for (BObject *object : page->objects()) {
        if (object->graphicsItem())
            object->graphicsItem()->setSelected(false);
    }
}

void ViewControllerBase::updateViewScale(QGraphicsView *view)
{
    // The scale is kept on the view itself as a property, so each view gets its own back. A view
    // left at 2.0 stores 2.0 and returns with it, while a view without the property starts at 1.0.
    const QByteArray scaleName = ToolSelection::itemDataName(ToolSelection::ID_VIEWSCALE).toLatin1();
    if (_view)
        _view->setProperty(scaleName.constData(), _viewScale);
    _view = qobject_cast<GraphicsView *>(view);
    if (!_view)
        return;
    const QVariant scale = _view->property(scaleName.constData());
    _viewScale = scale.isValid() ? scale.toDouble() : 1.0;
    Selection *frame = selection();
    frame->hide();
    frame->setHandleScale(_viewScale);
    // Without anchors, Qt does not shift the scroll position by itself when the view is zoomed or
    // resized.
    _view->setTransformationAnchor(QGraphicsView::NoAnchor);
    _view->setResizeAnchor(QGraphicsView::NoAnchor);
    _view->setSelection(frame);
    if (_page) {
        _page->showInView(_view);
        _view->setPage(_page);
    }
    viewTaken();
}

void ViewControllerBase::relockObjects(const BObjectList &objects)
{
    Selection *frame = selection();
    for (BObject *object : objects) {
        if (!object->isLocked())
            continue;
        // The flag is taken off while the object joins the frame; lockSelectedObjects then locks
        // all the collected objects together.
        object->setLocked(false);
        frame->addObject(object, true);
    }
    qDebug() << "to lock" << frame->selectedObjects().size();
    if (frame->selectedObjects().isEmpty()) {
        frame->removeSelectedItems();
        return;
    }
    frame->lockSelectedObjects();
    frame->clearLockFrameSelection();
}

void ViewControllerBase::finalizeCurrentItem()
{
    BObject *current = _currentItem.get();
    if (!current)
        return;
    if (current->objectType() == ToolSelection::T_SELECTION) {
        // Disconnected before the release is sent, so that a lasso cut short does not go on to
        // select objects through setSelection.
        disconnect(_lassoConnection);
        if (QGraphicsItem *item = current->graphicsItem(); item && _page) {
            QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
            release.setButton(Qt::LeftButton);
            release.setButtons(Qt::LeftButton);
            _page->sendEvent(item, &release);
        }
        _currentItem.clear();
    }
    if (_view)
        _view->finishTouchItems();
}

void ViewControllerBase::updatePagePreviews(QStringList pageIds)
{
    if (!_document || !_view)
        return;
    for (const QString &id : pageIds) {
        BPage *page = _document->pageById(id);
        if (!page)
            continue;
        // Only the page the board shows can use the board's view; any other would have to replace
        // the board's scene.
        if (_view->scene() == page)
            page->updatePreview(_view);
        else
            renderPreviewAside(page);
    }
}

void ViewControllerBase::renderPreviewAside(BPage *page)
{
    if (!_previewView) {
        _previewView = std::make_unique<GraphicsView>(nullptr, _view->tools());
        _previewView->setObjectName(QStringLiteral("previewView"));
        _previewView->setInkLayerEnabled(false);
        // shown, so that it lays out and scrolls as a shown view does, but never on a screen
        _previewView->setAttribute(Qt::WA_DontShowOnScreen);
        _previewView->show();
        // a new view places the drawing buffers of new strokes; the board keeps doing so
        _view->provideDrawingBufferGeometry();
    }
    GraphicsView *aside = _previewView.get();
    // Size, background, zoom and scroll are copied from the board on each call, since they may
    // have changed since the last preview.
    aside->resize(_view->size());
    aside->setScene(page);
    aside->setBackground(page->background());
    aside->restoreViewState(_view->transform(), QPoint(_view->horizontalScrollBar()->value(),
                                                       _view->verticalScrollBar()->value()));
    page->updatePreview(aside);
    // The page is let go again, so this hidden view does not stay attached to it between previews.
    aside->setScene(nullptr);
}

void ViewControllerBase::refreshPagesList(BDocument *document)
{
    if (!document)
        return;
    // Each preview is made when the pages panel shows it.
    for (BPage *page : document->pages())
        page->setPreviewDue();
    emit requestPagesListUpdate();
    // Going through null gets past the early return of setPage when the current page is already
    // shown, so that it is really set up anew.
    setPage(nullptr);
    setPage(document->currentPage());
}

void ViewControllerBase::updatePagePreview()
{
    if (_document && _view && _document->currentPage())
        _document->currentPage()->updatePreview(_view);
}

void ViewControllerBase::setViewCursor(QCursor cursor)
{
    if (_view)
        _view->setCursor(cursor);
}

void ViewControllerBase::updateCurrentPageBackground()
{
    if (!_page || !_view)
        return;
    _view->setBackground(_page->background());
    _view->viewport()->update();
}

void ViewControllerBase::applyDefaultBackground()
{
    if (!_page) {
        qDebug() << "ViewController: update default scene error, null pointer";
        return;
    }
    Settings *settings = Settings::instance();
    if (!settings->hasDefaultBg())
        return;
    PageBackground background;
    background.fromBase64(settings->defaultBackground());
    _page->setBackground(background);
    updateCurrentPageBackground();
}

void ViewControllerBase::delSelection(QPainterPath area)
{
    qDebug() << "void ViewControllerBase::delSelection(QPainterPath)";
    if (_selection && _selection->isVisible()) {
        qDebug() << "-- Deleting and selectRect is visible! Hiding it";
        _selection->removeSelectedItems();
    }
    if (!_page)
        return;
    // With no view the identity transform is used, so deletion by area also works on a page that
    // is not shown.
    const QTransform transform = _view ? _view->viewportTransform() : QTransform();
    BObjectList hits = _page->objectsInArea(area, Qt::IntersectsItemShape, Qt::DescendingOrder, transform);
    if (hits.isEmpty())
        return;
    // A path of two elements, such as one moveTo and one lineTo, removes only the topmost object
    // it hits. A rectangle added to a path has five elements and removes everything it touches.
    if (area.elementCount() == 2)
        hits = {BPage::topmostObject(hits)};
    removeObjects(hits);
    qDebug() << "- deleted items" << hits.size();
}

// ---- the hooks' plain forms: a board that records in its own document and sends nothing

void ViewControllerBase::publish(const BPropertiesList &maps, bool changesDocument)
{
    // The maps go nowhere here; only the document's modified mark is set, and only for changes
    // that count as document changes.
    Q_UNUSED(maps)
    if (DocumentPages *manager = changesDocument ? documentManager() : nullptr)
        manager->setModified(true);
}

void ViewControllerBase::forgetObject(BObject *object)
{
    // Both pointers are compared separately, because the object just created by a press can also
    // be the current item.
    if (_currentItem.get() == object)
        _currentItem.clear();
    if (_createdByPress.get() == object)
        _createdByPress.clear();
}

void ViewControllerBase::showEraserSquare(const QRectF &square)
{
    Q_UNUSED(square)
}
