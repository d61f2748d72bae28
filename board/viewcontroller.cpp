#include "board/viewcontroller.h"

#include "app/settings.h"
#include "board/boardpanels.h"
#include "board/graphicsview.h"
#include "board/lineeraser.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"
#include "files/bdocumentmanager.h"
#include "objects/objectclipboard.h"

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
    // The tool windows behind the other ToolSelection signals connect here as they are built.
    ToolSelection *tools = ToolSelection::instance();
    connect(tools, &ToolSelection::sceneBgChanged, this, &ViewController::setBackground);
    connect(tools, &ToolSelection::clearPage, this, &ViewController::clearPage);
    connect(tools, &ToolSelection::changeCursor, this, &ViewController::setViewCursor);
    connect(tools, &ToolSelection::showTextSearch, this, &ViewController::showTextSearch);
    Settings *settings = Settings::instance();
    connect(settings, &Settings::updateCurrentPageBackground, this,
            &ViewController::updateCurrentPageBackground);
    connect(settings, &Settings::updateDefaultBackground, this, &ViewController::updateDefaultBackground);
    singleton = this;
    BoardController::setMainController(this);
    _clipboard = new ObjectClipboard(this);
    connect(_clipboard, &ObjectClipboard::pasteAvailable, this, &ViewController::pasteAvailable,
            Qt::UniqueConnection);
    connect(_clipboard, &ObjectClipboard::pasteNotAvailable, this, &ViewController::pasteNotAvailable,
            Qt::UniqueConnection);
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
    if (!_textEditWidget) {
        _textEditUi = BoardPanels::createTextEditor(qobject_cast<QWidget *>(parent()));
        _textEditWidget = _textEditUi ? _textEditUi->widget() : nullptr;
        if (_textEditWidget) {
            connect(_textEditWidget, SIGNAL(focusLost()), this, SLOT(textEditHide()));
            _textEditWidget->hide();
        }
    }
    frame->setTextEditUi(_textEditWidget ? _textEditUi : nullptr);
    connect(frame, &Selection::textSelectionDisabled, this, &ViewController::textEditHide);
    connect(this, &ViewController::showPropertyBrowserRequested, this, &ViewController::showPropertyBrowser,
            Qt::UniqueConnection);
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
    itemPasteFromDesktop();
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
    // The object menu of the current style follows the board view.
    if (Settings::instance()->classicMode())
        setClassicMode(true);
    else
        setSelectionMenu();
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
    Selection *frame = selection();
    for (BObject *object : objects) {
        if (!object->isLocked())
            continue;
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

QList<QGraphicsItem *> ViewController::itemsAtViewPoint(const QPointF &point) const
{
    if (!_view)
        return {};
    return _view->items(point.toPoint());
}

bool ViewController::findObjectRect(const BObjectList &objects, const QString &target, bool byHyperlink,
                                    QRectF &rect) const
{
    for (const BObject *object : objects) {
        if (object->objectId() != target || !object->graphicsItem())
            continue;
        if (byHyperlink &&
            (!object->hasHyperlink() || !object->hyperlink().startsWith(QLatin1String("pos://"))))
            continue;
        rect = object->graphicsItem()->sceneBoundingRect();
        return true;
    }
    return false;
}

bool ViewController::selectAt(const QPointF &scenePoint)
{
    Selection *frame = selection();
    // A press on a clone source while cloning goes on with the same sources.
    if (_pressed && frame->isInfiniteCloneMode() && !_moved) {
        const BObjectList sources = frame->cloneSources();
        for (BObject *source : sources) {
            QGraphicsItem *item = source->graphicsItem();
            if (!item || !item->boundingRect().contains(item->mapFromScene(scenePoint)))
                continue;
            frame->removeSelectedItems();
            for (BObject *other : sources) {
                if (other->graphicsItem())
                    other->graphicsItem()->setSelected(true);
            }
            frame->selectFromPage(_page);
            return true;
        }
    }
    frame->stopInfiniteClone();
    if (!_view)
        return false;
    const BObjectList hits = objectsAt(_view->mapFromScene(scenePoint));
    if (hits.isEmpty())
        return false;
    BObject *top = hits.last();
    if (BSmartAnimation *animation = top->smartAnimation()) {
        if (animation->isRunning() || animation->trigger() == BSmartAnimation::Click)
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

    QPointF at(0, 0);
    if (area.elementCount() > 2) {
        const QTransform inverse = _view ? _view->transform().inverted() : QTransform();
        frame->toggleSelecFromLockObjects(inverse.map(area));
    } else if (area.elementCount() > 0) {
        at = QPointF(area.elementAt(0).x, area.elementAt(0).y);
        if (!frame->isVisible()) {
            frame->toggleSelecFromLockObjects(at);
            if (frame->hasLockedObjects()) {
                if (startAnimations(frame->selectedLockedObjects(), BSmartAnimation::Click))
                    frame->clearLockFrameSelection();
                else
                    qDebug() << "Unable to start animation on Click for locked object";
            }
        }
        const BObjectList held = frame->selectedObjects();
        if (held.size() == 1 && startAnimations(held, BSmartAnimation::Click))
            frame->removeSelectedItems();
        if (frame->selectedLockedObjects().size() == 1) {
            frame->updateHyperlink(at);
            if (frame->hasHyperlink()) {
                openHyperlink(frame->hyperlink(), frame->hyperlinkKind());
                return;
            }
        }
    }
    if (frame->selectedObjects().size() == 1)
        frame->updateHyperlink(at);
}

// Links are opened by the frame's hyperLinkClicked, as a click on its badge opens them.
void ViewController::openHyperlink(const QString &link, int kind)
{
    emit selection()->hyperLinkClicked(link, kind);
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

void ViewController::setBackground()
{
    if (!_page)
        return;
    BDocument *document = currentDocument();
    const int index = documentManager() ? documentManager()->pageIndexById(_page->pageId())
                                        : (document ? document->pageIndex(_page->pageId()) : -1);
    const auto pageMap = [this, index] {
        BProperties map = _page->properties();
        map.insert(Keys::PageIndex, QString::number(index));
        map.insert(Keys::CurrentPage, QStringLiteral("1"));
        return map;
    };
    const BProperties oldMap = pageMap();
    _page->setBackground(ToolSelection::instance()->pageBackground());
    updateCurrentPageBackground();
    const BProperties newMap = pageMap();
    if (sendsUpdates())
        sendUpdate({newMap});
    if (!document)
        return;
    auto *command = new BPageUndo(tr("Changing page background"));
    if (!document->pushUndo(command)) {
        delete command;
        return;
    }
    command->setDocument(document);
    command->setPageProperties({oldMap}, {newMap});
}

void ViewController::showThemeWidget()
{
    qDebug() << "ViewController: the theme window is not available";
}
