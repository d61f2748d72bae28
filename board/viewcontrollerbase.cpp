#include "board/viewcontrollerbase.h"

#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/toolselection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/pagebackground.h"
#include "files/bdocumentmanager.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>

ViewControllerBase::ViewControllerBase(QObject *parent) : QObject(parent) {}

ViewControllerBase::~ViewControllerBase() = default;

BDocument *ViewControllerBase::currentDocument() const
{
    if (_documentManager)
        return _documentManager->currentDocument();
    return _document.data();
}

BDocumentManager *ViewControllerBase::documentManager() const
{
    return _documentManager.data();
}

void ViewControllerBase::setDocumentManager(BDocumentManager *manager)
{
    _documentManager = manager;
}

void ViewControllerBase::setDocument(BDocument *document)
{
    _document = document;
}

Selection *ViewControllerBase::existingSelection() const
{
    return _selection.data();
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

void ViewControllerBase::finalizeCurrentItem()
{
    BObject *current = _currentItem.get();
    if (!current)
        return;
    if (current->objectType() == ToolSelection::T_SELECTION) {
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
        if (BPage *page = _document->pageById(id))
            page->updatePreview(_view);
    }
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
    const QTransform transform = _view ? _view->viewportTransform() : QTransform();
    BObjectList hits = _page->objectsInArea(area, Qt::IntersectsItemShape, Qt::DescendingOrder, transform);
    if (hits.isEmpty())
        return;
    if (area.elementCount() == 2)
        hits = {BPage::topmostObject(hits)};
    removeObjects(hits);
    qDebug() << "- deleted items" << hits.size();
}
