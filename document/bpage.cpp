/*
 * Keeps the objects of one board page on top of a Qt graphics scene: an owning list in order of
 * arrival, an index from id to object, and the highest z in use. Both the index and the top z are
 * caches: adding, removing, grouping and z changes either adjust them or mark them unknown, and
 * the next lookup rebuilds them. Adding puts an object above those already there, and forget is
 * the shared first step of the ways out of the list. The page also owns a shade and a preview
 * picture, and reports shade changes to its own controller or, without one, to the main one.
 */
#include "document/bpage.h"

#include "app/services/uniqueids.h"
#include "app/settings/settings.h"
#include "document/bgroup.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/itemindexroom.h"
#include "document/pageshade.h"
#include "document/shownpages.h"
#include "document/toolselection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsView>
#include <QHash>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// Shared by all pages. A change reaches an existing preview when updatePreview next runs, not at
// once.
QSize defaultSize(285, 135);

// Tools that must stay above every board object use this z; such items do not count for the next z.
const double topLayerZ = std::numeric_limits<double>::max() - 10;

// Whether an object's z counts for the next object's: below -1 lie backgrounds, from the tools'
// layer up the tools.
bool countsForTop(double z)
{
    // Both bounds are exclusive: an object at exactly -1 counts as background, so the first object
    // above it gets z 0.
    return z > -1 && z < topLayerZ;
}

// A new page shows a white preview until it is drawn: one picture serves every such page (a
// document of a hundred pages filled a hundred), let go with the application.
QPixmap *blankPreview = nullptr;

// Runs as a post routine because a pixmap must not outlive the application object; the null lets a
// later call start afresh.
void dropBlankPreview()
{
    delete blankPreview;
    blankPreview = nullptr;
}

QPixmap blankPreviewPixmap()
{
    if (!blankPreview) {
        blankPreview = new QPixmap;
        qAddPostRoutine(dropBlankPreview);
    }
    // The default size may have changed since the last call. Assigning a new pixmap leaves pages
    // that share the old one untouched.
    if (blankPreview->size() != defaultSize) {
        *blankPreview = QPixmap(defaultSize);
        blankPreview->fill(Qt::white);
    }
    return *blankPreview;
}

QTransform zoomTransform()
{
    const double zoom = Settings::instance()->sceneZoomFactor();
    return QTransform::fromScale(zoom, zoom);
}

} // namespace

BPage::BPage(const QString &id, BoardController *controller)
    : _id(id.isEmpty() ? UniqueIds::draw(UniqueIds::Page, UniqueIds::lengthFor(UniqueIds::Page, 4),
                                         QStringLiteral("page."))
                       : id),
      _preview(blankPreviewPixmap()), _controller(controller), _viewTransform(zoomTransform())
{
    // The test is on the parameter, not on _id, so an id drawn in the initialiser list is not
    // claimed here.
    if (!id.isEmpty())
        UniqueIds::claim(UniqueIds::Page, _id);
    setItemIndexMethod(QGraphicsScene::NoIndex);
    createShade();
}

// A scene cannot be copied, so the base starts empty and the objects are cloned one by one under a
// newly drawn page id. The shade has to be created before the other page's geometry is applied to
// it, since createShade resets _hasShade.
BPage::BPage(const BPage &other)
    : QGraphicsScene(), _id(UniqueIds::draw(UniqueIds::Page, UniqueIds::lengthFor(UniqueIds::Page, 6),
                                            QStringLiteral("page."))),
      _background(other._background), _preview(other._preview), _previewDue(other._previewDue),
      _controller(other._controller), _viewTransform(zoomTransform())
{
    createShade();
    for (const BObject *source : other._objects)
        addCloneOf(source);
    if (other._hasShade)
        showShadeAt(other.shadeRect());
}

BPage::~BPage()
{
    // The objects go while the scene still stands; left to the base destructor, their items would
    // be deleted by the scene instead. The shade's signals are cut before it is deleted, so that
    // none reaches a page half torn down.
    ShownPages::forget(this);
    deleteObjects();
    if (_shade && _shade->signalSource())
        _shade->signalSource()->disconnect(this);
    delete _shade;
    UniqueIds::release(UniqueIds::Page, _id);
    qDebug() << "--- Deleted page:" << _id;
}

void BPage::deleteObjects()
{
    // The lists and caches are emptied before the first delete, so a call back into the page from
    // an object's destructor finds no dangling pointers and cannot disturb the loop.
    const BObjectList objects = _objects;
    _objects.clear();
    _sortedObjects.clear();
    _index.clear();
    _indexGeneration = 0;
    _topZKnown = false;
    for (BObject *object : objects)
        delete object;
}

void BPage::setPageId(const QString &id)
{
    if (id == _id)
        return;
    UniqueIds::release(UniqueIds::Page, _id);
    // Kept for the signal: a listener gets the old id as argument and can read the new one from
    // the page.
    const QString previous = _id;
    _id = id;
    UniqueIds::claim(UniqueIds::Page, _id);
    emit pageIdChanged(previous);
}

// Takes the object out of the lists and caches without deleting it or touching the scene; the
// caller decides about both.
void BPage::forget(BObject *object)
{
    _objects.removeAll(object);
    _sortedObjects.removeAll(object);
    // Losing a lower object leaves the top as it is: with z values 3 and 7, forgetting 3 keeps 7,
    // while forgetting 7 calls for a new pass.
    if (_topZKnown && object->graphicsItem() && object->graphicsItem()->zValue() == _topZ)
        _topZKnown = false;
    if (_indexGeneration == 0)
        return;
    // With twins (two objects of one id) erasing the entry would hide the remaining one, and a
    // group takes its members' entries with it. Both cases leave the index to be rebuilt;
    // generation 0 marks it so.
    if (_indexHasTwins || object->objectType() == ToolSelection::T_GROUP) {
        _indexGeneration = 0;
        return;
    }
    const auto it = _index.find(object->objectId());
    if (it != _index.end() && it->object == object)
        _index.erase(it);
}

// Among top-level objects of the same id the first one indexed keeps the entry. The twins flag
// then tells holds and holdsOnTop that a miss by id proves nothing.
void BPage::indexObject(BObject *object) const
{
    auto it = _index.find(object->objectId());
    if (it == _index.end())
        _index.insert(object->objectId(), {object, false});
    else if (it->member)
        *it = {object, false}; // a top-level object is found before the members
    else
        _indexHasTwins = true;
}

// True for group members as well as top-level objects. The entry must point to this very object,
// since another may carry the same id; the full search is paid for just when twins exist.
bool BPage::holds(BObject *object) const
{
    ensureIndex();
    const auto it = _index.constFind(object->objectId());
    if (it != _index.constEnd() && it->object == object)
        return true;
    return _indexHasTwins && allObjects(false, true).contains(object);
}

// As holds, but false for an object that sits inside a group.
bool BPage::holdsOnTop(BObject *object) const
{
    ensureIndex();
    const auto it = _index.constFind(object->objectId());
    if (it != _index.constEnd() && it->object == object)
        return !it->member;
    return _indexHasTwins && _objects.contains(object);
}

void BPage::ensureIndex() const
{
    // The counter belongs to BObject, not to this page, so a step of it makes the index of any
    // page out of date.
    const quint64 generation = BObject::lookupGeneration();
    if (_indexGeneration == generation)
        return;
    _index.clear();
    _index.reserve(_objects.size());
    _indexHasTwins = false;
    // Top-level objects go in first, so that a group member with the same id cannot take their
    // place.
    for (BObject *object : _objects)
        indexObject(object);
    for (BObject *object : _objects) {
        if (object->objectType() != ToolSelection::T_GROUP)
            continue;
        for (BObject *member : static_cast<BGroup *>(object)->members(false)) {
            if (!_index.contains(member->objectId()))
                _index.insert(member->objectId(), {member, true});
            else
                _indexHasTwins = true;
        }
    }
    _indexGeneration = generation;
}

// The transform is carried over by hand, while the z comes from addObject. A source that gives no
// clone is skipped.
void BPage::addCloneOf(const BObject *source)
{
    BObject *clone = source->clone();
    if (!clone)
        return;
    if (clone->graphicsItem() && source->graphicsItem())
        clone->graphicsItem()->setTransform(source->graphicsItem()->transform());
    addObject(clone);
}

void BPage::createShade()
{
    QWidget *parent = nullptr;
    if (BoardController *controller = BoardController::mainController())
        parent = controller->boardWidget();
    _shade = PageShade::create(parent);
    _shade->setDesktopMode(false);
    _shade->hide();
    _hasShade = false;
    // The source is known here as a plain QObject, hence the connections by signal name, which are
    // checked at run time and not by the compiler.
    if (QObject *source = _shade->signalSource()) {
        connect(source, SIGNAL(shadeClosed()), this, SLOT(removeShade()));
        connect(source, SIGNAL(shadeResized()), this, SLOT(shadeChanged()));
    }
    shadeChanged();
}

void BPage::setDefaultPageSize(const QSize &size)
{
    defaultSize = size;
}

QSize BPage::defaultPageSize()
{
    return defaultSize;
}

void BPage::showInView(QGraphicsView *view)
{
    if (!view)
        return;
    view->setScene(this);
    ShownPages::shown(this);
    if (BoardController *controller = BoardController::mainController())
        controller->setViewBackground(view, _background);
}

// A view showing another page is switched to this one and stays on it afterwards.
void BPage::updatePreview(QGraphicsView *view)
{
    if (!view)
        return;
    if (view->scene() != this)
        showInView(view);
    if (_preview.size() != defaultSize)
        _preview = QPixmap(defaultSize);
    _preview.fill(Qt::white);
    QPainter painter(&_preview);
    // The view fills the whole preview and what sticks out is cut off: a viewport of 1000 by 1000
    // on a 285 by 135 preview is scaled by 0.285 to 285 by 285.
    view->render(&painter, QRectF(), QRect(), Qt::KeepAspectRatioByExpanding);
    _previewDue = false;
    // previewed aside, not shown: what the render made for the preview is let go again
    if (!ShownPages::isKept(this))
        dropPictures();
    qDebug() << Q_FUNC_INFO << _preview.size();
}

void BPage::dropPictures()
{
    for (BObject *object : allObjects(false, true))
        object->dropPictures();
}

// A page on screen is drawn on and repainted piece by piece: with an index the view finds the
// objects of a piece without a pass over all of them. Pages not shown go without one, which
// costs memory and, while thousands of objects are read in, time.
void BPage::setIndexed(bool indexed)
{
    const ItemIndexMethod wanted = indexed ? BspTreeIndex : NoIndex;
    if (itemIndexMethod() == wanted)
        return;
    // The helper of the former index goes before the switch, and a new one is attached once the
    // tree index is in place.
    delete _indexRoom;
    _indexRoom = nullptr;
    setItemIndexMethod(wanted);
    if (indexed)
        _indexRoom = ItemIndexRoom::attach(this);
}

// Gives -1 when no object counts, so the first one added gets 0. Group members are not looked at;
// objects at -5, 0 and 3 give 3.
double BPage::maxZValue() const
{
    if (_topZKnown)
        return _topZ;
    double highest = -1;
    for (const BObject *object : _objects) {
        if (!object->graphicsItem())
            continue;
        const double z = object->graphicsItem()->zValue();
        if (countsForTop(z))
            highest = qMax(highest, z);
    }
    _topZ = highest;
    _topZKnown = true;
    return highest;
}

// An unknown top stays unknown: the next maxZValue passes over the list anyway, so the object must
// be in it by then.
void BPage::raiseTop(double z)
{
    if (_topZKnown && countsForTop(z) && z > _topZ)
        _topZ = z;
}

// Keeps the cached top right without a pass where it can. With a top of 7, a move from 3 to 9
// makes it 9 and 7 to 8 makes it 8, while 7 to 2 makes it unknown.
void BPage::zValueChanged(double before, double after)
{
    if (!_topZKnown || after == before)
        return;
    if (countsForTop(after) && after >= _topZ)
        _topZ = after;
    else if (before == _topZ)
        _topZKnown = false; // the top went down: another object may be the top now
}

void BPage::setObjectZValue(BObject *object, double z)
{
    QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
    if (!item)
        return;
    const double before = item->zValue();
    item->setZValue(z);
    // The page is found through the item's scene, so the right cache is updated whichever page the
    // call came through. A group member's z does not count for the top.
    auto *page = qobject_cast<BPage *>(item->scene());
    if (page && page->holdsOnTop(object))
        page->zValueChanged(before, item->zValue());
}

// The object must not be on the page yet, as no check is made here; attachToParentObject asks
// holds first.
void BPage::addObject(BObject *object)
{
    if (!object)
        return;
    // Taken before the append, so that the z the object brings along does not count.
    const double z = maxZValue() + 1;
    _objects.append(object);
    // A current index takes a single object as it comes; a group brings members too, so the index
    // is rebuilt at the next lookup.
    if (_indexGeneration == BObject::lookupGeneration() && object->objectType() != ToolSelection::T_GROUP)
        indexObject(object);
    else
        _indexGeneration = 0;
    object->setPageId(_id);
    if (QGraphicsItem *item = object->graphicsItem()) {
        item->setZValue(z);
        raiseTop(item->zValue());
        if (item->scene() != this)
            addItem(item);
    }
    // Comes last, when the list, page id, z and scene are all in place.
    object->addedToPage();
}

// With deleteIt false the object leaves the list but its item stays in the scene, unlike with
// takeObject. Group members are refused, as the search covers top-level objects alone.
bool BPage::removeObject(BObject *object, bool deleteIt)
{
    if (!object || !_objects.contains(object)) {
        qWarning() << "Error: removing object not on page.";
        return false;
    }
    forget(object);
    if (!deleteIt)
        return true;
    // The controller has to let go of the object while it still exists.
    BoardController *controller = BoardController::mainController();
    if (controller && object->objectType() == ToolSelection::T_MINDMAP_NODE)
        controller->detachMindMapNode(object);
    if (controller)
        controller->onLockPropertyChange(object, false);
    // The area must be read before the item is gone. Without an item it stays null, and update
    // then repaints the whole scene.
    QRectF area;
    if (QGraphicsItem *item = object->graphicsItem()) {
        area = item->sceneBoundingRect();
        if (item->scene() == this)
            removeItem(item);
    }
    delete object;
    update(area);
    return true;
}

bool BPage::removeObjectById(const QString &id, bool deleteIt)
{
    BObject *object = findObject(id, false);
    return object ? removeObject(object, deleteIt) : false;
}

// Removes the object from the list and its item from the scene; the caller owns it from then on.
void BPage::takeObject(BObject *object)
{
    if (!object || !_objects.contains(object)) {
        qWarning() << "Object not found!";
        return;
    }
    forget(object);
    if (object->graphicsItem() && object->graphicsItem()->scene() == this)
        removeItem(object->graphicsItem());
}

BObject *BPage::findObject(const QString &id, bool withGroupMembers) const
{
    ensureIndex();
    const auto it = _index.constFind(id);
    if (it == _index.constEnd() || (it->member && !withGroupMembers))
        return nullptr;
    return it->object;
}

// The sorted list is a member that the next sorted call overwrites, so a caller must not hold on
// to the reference. Objects of equal z keep their order of arrival.
const BObjectList &BPage::objects(bool sorted)
{
    if (!sorted)
        return _objects;
    _sortedObjects = _objects;
    std::stable_sort(_sortedObjects.begin(), _sortedObjects.end(), zValueLess);
    return _sortedObjects;
}

// Returns a list of its own, so the page may change while a caller walks it. Unsorted, the group
// members follow after all top-level objects.
BObjectList BPage::allObjects(bool sorted, bool withGroupMembers) const
{
    BObjectList list = _objects;
    if (withGroupMembers) {
        for (BObject *object : _objects) {
            if (object->objectType() == ToolSelection::T_GROUP)
                list += static_cast<BGroup *>(object)->members(false);
        }
    }
    if (sorted)
        std::stable_sort(list.begin(), list.end(), zValueLess);
    return list;
}

BObjectList BPage::objectsInArea(const QPainterPath &area, Qt::ItemSelectionMode mode, Qt::SortOrder order,
                                 const QTransform &deviceTransform) const
{
    const QList<QGraphicsItem *> hits = items(area, mode, order, deviceTransform);
    if (hits.isEmpty())
        return {};
    // A lasso over a full page hits thousands of items: each is looked up, not searched for.
    QHash<const QGraphicsItem *, BObject *> byItem;
    byItem.reserve(_objects.size());
    for (BObject *object : _objects) {
        if (object->graphicsItem() && !byItem.contains(object->graphicsItem()))
            byItem.insert(object->graphicsItem(), object);
    }
    BObjectList result;
    for (QGraphicsItem *item : hits) {
        // Items that belong to no top-level object, such as tools, give null here and are dropped;
        // the order of the hits is kept.
        if (BObject *object = byItem.value(item))
            result.append(object);
    }
    return result;
}

void BPage::selectArea(const QPainterPath &path, Qt::ItemSelectionMode mode,
                       const QTransform &deviceTransform)
{
    if (_objects.isEmpty())
        return;
    // More than two elements make an area for Qt to select in. One or two are taken as a click on
    // the first point, which selects the topmost object there; at equal z the earlier in the list
    // wins.
    if (path.elementCount() > 2) {
        setSelectionArea(path, mode, deviceTransform);
        return;
    }
    if (path.elementCount() == 0)
        return;
    const QPointF point(path.elementAt(0).x, path.elementAt(0).y);
    BObject *hit = nullptr;
    for (BObject *object : _objects) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item || !item->shape().contains(item->mapFromScene(point)))
            continue;
        if (!hit || item->zValue() > hit->graphicsItem()->zValue())
            hit = object;
    }
    if (hit)
        hit->graphicsItem()->setSelected(true);
}

BObject *BPage::topmostObject(const BObjectList &objects)
{
    BObject *top = nullptr;
    for (BObject *object : objects) {
        if (!top || zValueLess(top, object))
            top = object;
    }
    return top;
}

BGroup *BPage::groupObjects(const BObjectList &objects)
{
    // Above every object of the page as it was: the members leaving it may have been the topmost.
    const double z = maxZValue() + 1;
    auto *group = new BGroup();
    for (BObject *object : objects) {
        if (!_objects.contains(object))
            continue;
        forget(object);
        group->addObject(object);
    }
    addObject(group);
    // addObject set a z from the objects left behind. With 1, 5 and 9 on the page and the last two
    // grouped, it gives 2, and this lifts the group to the 10 worked out beforehand.
    setObjectZValue(group, z);
    return group;
}

BObjectList BPage::ungroupObjects(BGroup *group)
{
    BObjectList former;
    if (!group)
        return former;
    qDebug() << "remove group. scene objects" << _objects;
    // The members return to the top level with the z they have, so the known top may have to rise.
    // The group is deleted once it is empty.
    while (!group->memberList().isEmpty()) {
        BObject *member = group->takeMember(0);
        _objects.append(member);
        _indexGeneration = 0;
        if (member->graphicsItem())
            raiseTop(member->graphicsItem()->zValue());
        former.append(member);
    }
    qDebug() << "scene objects" << _objects;
    removeObject(group, true);
    qDebug() << "rem group - scene objects" << _objects;
    return former;
}

void BPage::attachToParentObject(BObject *object)
{
    if (!object)
        return;
    // The parent may itself be a group member. An unknown parent id, or the object's own, leaves
    // the object without a parent.
    BObject *parent = object->parentItemId().isEmpty() ? nullptr : findObject(object->parentItemId(), true);
    if (parent && parent != object) {
        QGraphicsItem *item = object->graphicsItem();
        QGraphicsItem *parentItem = parent->graphicsItem();
        if (item && parentItem && item->parentItem() != parentItem)
            item->setParentItem(parentItem);
        if (parent->objectType() == ToolSelection::T_TABLECELL) {
            // The cell's own kind makes the object its text once tables are built.
            if (_objects.contains(object))
                removeObject(object, false);
        }
    } else {
        parent = nullptr;
        // holds also finds group members, so an object inside a group is not added a second time
        // at the top level.
        if (!holds(object))
            addObject(object);
    }
    object->setParentObject(parent);
}

void BPage::attachAllToParents()
{
    // A copy, because attaching may add objects to the page's list or take them out.
    const BObjectList list = allObjects(false, true);
    for (BObject *object : list)
        attachToParentObject(object);
}

void BPage::centerViewsOn(const QPointF &point)
{
    const QList<QGraphicsView *> shown = views();
    for (QGraphicsView *view : shown)
        view->centerOn(point);
}

void BPage::addSceneItem(QGraphicsItem *item)
{
    if (item)
        addItem(item);
}

// The scene gives up ownership of the item, so deleting it is up to the caller.
void BPage::removeSceneItem(QGraphicsItem *item)
{
    if (item && item->scene() == this)
        removeItem(item);
}

QRect BPage::shadeRect() const
{
    return _shade ? _shade->geometry() : QRect();
}

bool BPage::isShownPage() const
{
    BoardController *controller = _controller ? _controller : BoardController::mainController();
    return controller && controller->page() == this;
}

void BPage::showShade()
{
    _hasShade = true;
    _shade->showShade();
    shadeChanged();
}

void BPage::showShadeAt(const QRect &rect)
{
    _hasShade = true;
    _shade->setDesktopMode(false);
    _shade->setShadeGeometry(rect);
    _shade->showShade();
}

// On a page not on screen the shade is placed and hidden again, but _hasShade stays true, so the
// page still counts as having one.
void BPage::placeShadeAt(const QRect &rect)
{
    showShadeAt(rect);
    if (!isShownPage())
        hideShade();
}

void BPage::hideShade()
{
    _shade->hide();
}

// Unlike hideShade this clears _hasShade, and the change is reported.
void BPage::removeShade()
{
    _hasShade = false;
    _shade->hide();
    shadeChanged();
}

// Also runs at the end of createShade, so a page reports its properties during construction, in a
// copy before the objects are cloned.
void BPage::shadeChanged()
{
    // A page of a split-screen half goes to that half's board, which sends nothing to the class.
    if (BoardController *controller = _controller ? _controller : BoardController::mainController())
        controller->arbitraryPropertiesChanged({properties()});
}
