#include "board/viewcontroller.h"

#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"

#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QWidget>

#include <limits>

namespace {
ViewController *singleton = nullptr;
const double topLayerZ = std::numeric_limits<double>::max();
} // namespace

ViewController *ViewController::instanceWithParent(QWidget *parent)
{
    if (!singleton) {
        new ViewController(parent);
        if (!parent)
            qWarning() << "Warning parent should point to MainWindow but it's NULL!";
    }
    return singleton;
}

ViewController *ViewController::instance()
{
    return instanceWithParent(nullptr);
}

ViewController::ViewController(QObject *parent) : ViewControllerBase(parent)
{
    registerPropertyTypes();
    ToolSelection *tools = ToolSelection::instance();
    connect(tools, &ToolSelection::changeCursor, this, &ViewController::setViewCursor);
    connect(tools, &ToolSelection::clearPage, this, &ViewController::clearPage);
    Settings *settings = Settings::instance();
    connect(settings, &Settings::updateCurrentPageBackground, this,
            &ViewController::updateCurrentPageBackground);
    connect(settings, &Settings::updateDefaultBackground, this, &ViewController::updateDefaultBackground);
    singleton = this;
    BoardController::setMainController(this);
}

ViewController::~ViewController()
{
    qDebug() << "ViewController clean up for object..." << this;
    if (singleton == this)
        singleton = nullptr;
}

Selection *ViewController::selection()
{
    if (_selection)
        return _selection;
    auto *frame = new Selection(this);
    _selection = frame;
    frame->setZValue(std::numeric_limits<double>::max() - 10);
    connect(frame, &Selection::textSelectionDisabled, this, &ViewController::textEditHide);
    connect(frame, &Selection::isItemSelected, this, &ViewController::isItemSelected);
    connect(frame, &Selection::hyperLinkClicked, this, &ViewController::itemHyperLinkClicked);
    connect(frame, &Selection::mirroredUp, this, &ViewController::itemMirroredUp);
    connect(frame, &Selection::mirroredRight, this, &ViewController::itemMirroredRight);
    connect(frame, &Selection::mirroredBottom, this, &ViewController::itemMirroredBottom);
    connect(frame, &Selection::mirroredLeft, this, &ViewController::itemMirroredLeft);
    connect(frame, &Selection::reversalHorizontal, this, &ViewController::itemReversalHorizontal);
    connect(frame, &Selection::reversalVertical, this, &ViewController::itemReversalVertical);
    return frame;
}

void ViewController::setBoardDocument(BDocument *document)
{
    if (_document)
        disconnect(_document, nullptr, this, nullptr);
    setDocument(document);
    if (!document)
        return;
    // The document names its new current page; the board follows it.
    connect(document, &BDocument::pageChanged, this, [this] {
        if (_document)
            setPage(_document->currentPage());
    });
}

void ViewController::setPage(BPage *page)
{
    if (page == _page)
        return;
    if (page)
        qDebug() << "Setting BPage to " << page->pageId();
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
        _originCross->setZValue(topLayerZ);
    }

    if (_page) {
        finalizeCurrentItem();
        _page->removeSceneItem(frame);
        _page->removeSceneItem(_originCross);
        _page->removeEventFilter(this);
        frame->removeLockFrames();
        _page->hideShade();
        emit invalidateAndHidePropertyBrowser();
    }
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
    for (BObject *object : page->objects()) {
        if (object->graphicsItem())
            object->graphicsItem()->setSelected(false);
    }
}

void ViewController::updatePagesList()
{
    if (!_document)
        return;
    QStringList ids;
    for (BPage *page : _document->pages())
        ids.append(page->pageId());
    updatePagePreviews(ids);
    emit requestPagesListUpdate();
    setPage(nullptr);
    setPage(_document->currentPage());
}

void ViewController::updateViewScale(QGraphicsView *view)
{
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
    _view->setTransformationAnchor(QGraphicsView::NoAnchor);
    _view->setResizeAnchor(QGraphicsView::NoAnchor);
    _view->setSelection(frame);
    if (_page) {
        _page->showInView(_view);
        _view->setPage(_page);
    }
}

// ---- adding objects

void ViewController::addObject(BObject *object)
{
    if (object)
        addObjectToPage(object, false);
}

void ViewController::addObjects(const BObjectList &objects)
{
    for (BObject *object : objects)
        addObject(object);
}

void ViewController::addObjectUnselected(QObject *owner)
{
    if (auto *object = dynamic_cast<BObject *>(owner))
        addObjectToPage(object, true);
}

void ViewController::relockObjects(const BObjectList &objects)
{
    // Locked objects get their own lock frames with the selection badges; until those exist a
    // locked object is simply kept out of the selection.
    int locked = 0;
    for (const BObject *object : objects)
        locked += object->isLocked() ? 1 : 0;
    if (locked > 0)
        qDebug() << "to lock" << locked;
}

void ViewController::relockPageObjects()
{
    selection()->removeSelectedItems();
    if (_page)
        relockObjects(_page->objects());
}

QPointF ViewController::visibleTopLeft() const
{
    if (!_view)
        return QPointF(0, 0);
    QPointF point = _view->mapToScene(_view->viewport()->rect().topLeft());
    Settings *settings = Settings::instance();
    if (settings->classicMode())
        point.ry() += 65 * settings->uiScale();
    return point;
}

// ---- selecting at a point and by area

BObjectList ViewController::objectsAt(const QPoint &viewPosition) const
{
    BObjectList found;
    if (!_page || !_view)
        return found;
    const QList<QGraphicsItem *> items = _view->items(viewPosition);
    for (BObject *object : _page->objects(true)) {
        if (object->graphicsItem() && items.contains(object->graphicsItem()))
            found.append(object);
    }
    return found;
}

bool ViewController::selectAt(const QPointF &scenePoint)
{
    Selection *frame = selection();
    frame->stopInfiniteClone();
    if (!_view)
        return false;
    const BObjectList hits = objectsAt(_view->mapFromScene(scenePoint));
    if (hits.isEmpty())
        return false;
    BObject *top = hits.last();
    if (BSmartAnimation *animation = top->smartAnimation()) {
        if (animation->isRunning() || animation->trigger() == 0)
            return false;
    }
    if (frame->selectedObjects().contains(top))
        return true;
    QPainterPath point;
    point.moveTo(scenePoint);
    point.lineTo(scenePoint);
    setSelection(point);
    return true;
}

void ViewController::setSelection(QPainterPath area)
{
    qDebug() << "ViewController::setSelection";
    if (BObject *current = _currentItem.get(); current && current->objectType() == ToolSelection::T_SELECTION)
        _currentItem.clear();
    Selection *frame = selection();
    frame->removeSelectedItems();
    if (!_page)
        return;
    const QTransform transform = _view ? _view->viewportTransform() : QTransform();
    _page->selectArea(area, Qt::IntersectsItemShape, transform);
    frame->selectFromPage(_page);
}

// ---- board commands

void ViewController::clearPage()
{
    qDebug() << "void ViewController::clearPage()";
    Selection *frame = selection();
    if (frame->isVisible())
        frame->removeSelectedItems();
    if (_page)
        removeObjects(_page->objects());
}

void ViewController::itemDelete()
{
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        return;
    frame->removeSelectedItems();
    removeObjects(objects);
}

void ViewController::updateDefaultBackground(bool save)
{
    if (!_page) {
        qDebug() << "ViewController: error set default background, page is null";
        return;
    }
    Settings *settings = Settings::instance();
    settings->setHasDefaultBg(save);
    settings->setDefaultBackground(save ? _page->background().toBase64() : PageBackground().toBase64());
}

void ViewController::textEditHide()
{
    // In-place text editing comes with the text tool bar; nothing is being edited yet.
}
