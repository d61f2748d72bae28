/*
 * Draws the frame round the selected objects and turns presses on it into the start of a resize or
 * rotation, a flip or a link click. Objects enter through addObject or selectFromPage, and both
 * end in prepareSelection, which resets the modes, measures the frame and shows it;
 * removeSelectedItems undoes this, also when the focus leaves. The selection is kept as ids with
 * guarded pointers and resolved against the frame's page at each use. Geometry runs from
 * selectedObjectsRect through updateContentRect to layoutHandles, whose rectangles serve both
 * painting and hit tests.
 */
#include "board/selection.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/imageslicehook.h"
#include "board/mindmaphook.h"
#include "board/selectedtable.h"
#include "board/selectionmenuinterface.h"
#include "board/viewcontrollerbase.h"
#include "document/bobject.h"
#include "document/bobjectaction.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineF>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QTransform>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/modernMenu/EditMenu/Selection/");
// Room below the frame for the hyperlink badge.
const int badgeGap = 10;

// Takes the page's selected objects into the frame and collects the unfinished ones to delete;
// the frame deletes those.
class SelectObjects : public BPageAction
{
public:
    class SelectObject : public BObjectAction
    {
    public:
        void visit(BObject *object) override
        {
            const int type = object->objectType();
            if (type == ToolSelection::T_PEN_LASER) {
                qDebug() << "Ignoring laser pen";
                return;
            }
            if (type == ToolSelection::T_MINDMAP_LINE) {
                qDebug() << "Ignoring Mindmap line";
                return;
            }
            QGraphicsItem *item = object->graphicsItem();
            if (!item)
                return;
            // Tested before the lock and the selected state, so an object marked for deletion is
            // collected even when it is locked or not selected.
            if (item->data(ToolSelection::ID_TODELETE).toBool()) {
                toDelete.append(object);
                return;
            }
            if (!object->isLocked() && item->isSelected())
                targets.append(object);
        }
        BObjectList targets;
        BObjectList toDelete;
    };

    void visit(BPage *page) override { forEachObject(page, select); }
    SelectObject select;
};

} // namespace

// Gives one type per object in the order of the list, so repeated types stay in the result.
QList<int> objectTypes(const BObjectList &objects)
{
    QList<int> types;
    for (const BObject *object : objects)
        types.append(object->objectType());
    return types;
}

Selection::Selection(QObject *parent) : QObject(parent), QGraphicsItem(nullptr)
{
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
    _framePen = QPen(Qt::black);
    // A cosmetic pen keeps its width on screen at any zoom of the view.
    _framePen.setCosmetic(true);
    _framePen.setStyle(Qt::DashLine);

    Settings *settings = Settings::instance();
    const QSize handle(settings->uiMetric(0), settings->uiMetric(1));
    const QSize badge(settings->uiMetric(2), settings->uiMetric(3));
    const QSize toggle(settings->uiMetric(8), settings->uiMetric(9));
    _lockIcon = loadIcon(QStringLiteral("Lock.png"), badge);
    _sideIcon = loadIcon(QStringLiteral("SelectionCirc.png"), handle);
    _bottomRightIcon = loadIcon(QStringLiteral("Corner.png"), handle);
    // One corner picture serves three corners: drawn for the bottom right, it is turned clockwise
    // by 90 degrees for the bottom left and by 180 for the top left. The fourth corner holds the
    // rotation handle.
    _bottomLeftIcon = loadIcon(QStringLiteral("Corner.png"), handle, 90);
    _topLeftIcon = loadIcon(QStringLiteral("Corner.png"), handle, 180);
    _rotateIcon = loadIcon(QStringLiteral("Rotate.png"), handle);
    _snapOnIcon = loadIcon(QStringLiteral("RotationSnapEnabled.png"), toggle);
    _snapOffIcon = loadIcon(QStringLiteral("RotationSnapDisabled.png"), toggle);
    _cloneIcon = loadIcon(QStringLiteral("InfiniteClone.png"), toggle);
    const QList<QPair<int, QString>> modeIcons = {{ReversalVertical, QStringLiteral("Reversal.png")},
                                                  {ReversalHorizontal, QStringLiteral("Reversal2.png")},
                                                  {MirrorUp, QStringLiteral("MirrorUp.png")},
                                                  {MirrorRight, QStringLiteral("MirrorRight.png")},
                                                  {MirrorDown, QStringLiteral("MirrorDown.png")},
                                                  {MirrorLeft, QStringLiteral("MirrorLeft.png")}};
    for (const auto &icon : modeIcons)
        _badgeIcons.insert(icon.first, loadIcon(icon.second, badge));
    const QSize link(settings->uiMetric(4), settings->uiMetric(5));
    const QStringList linkIcons = {QStringLiteral("SelectFile.png"),  QStringLiteral("SelectMessage.png"),
                                   QStringLiteral("SelectPage.png"),  QStringLiteral("SelectUrl.png"),
                                   QStringLiteral("SelectAudio.png"), QStringLiteral("SelectFile.png")};
    // The position in the list is the hyperlink kind, so the order of the names matters; kinds 0
    // and 5 share one picture.
    for (int kind = 0; kind < linkIcons.size(); ++kind)
        _hyperlinkIcons.insert(kind, loadIcon(linkIcons.at(kind), link));
    _hyperlinkIcons.insert(6, loadIcon(QStringLiteral(":/icons/icons/Hyperlink/Anchors.png"), link));
    // Starts at the largest width, as prepareSelection does, so that taking the minimum over the
    // objects can only lower it.
    _minPenWidth = settings->maxPenWidth();
    hide();
}

Selection::~Selection()
{
    // The frame item would delete its child slicer; the slicer is the frame's either way.
    if (_imageSlicer) {
        _imageSlicer->attachToItem(nullptr);
        delete _imageSlicer;
    }
}

// A name that starts with a colon is a full resource path; others are looked up in the icon
// folder. The turn comes before the scaling, so the result has the requested size whatever the
// angle.
QPixmap Selection::loadIcon(const QString &name, const QSize &size, int turn) const
{
    QPixmap pixmap(name.startsWith(QLatin1Char(':')) ? name : iconFolder + name);
    if (pixmap.isNull()) {
        qDebug() << "Selection: missing icon" << name;
        // A transparent picture of the requested size keeps the layout intact, because handle
        // sizes are read from the pixmaps.
        pixmap = QPixmap(size);
        pixmap.fill(Qt::transparent);
        return pixmap;
    }
    if (turn != 0)
        pixmap = pixmap.transformed(QTransform().rotate(turn));
    return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

BPage *Selection::framePage() const
{
    return qobject_cast<BPage *>(scene());
}

// An entry is taken from its guard when the object is a QObject and from the page by id
// otherwise; an object no longer on the frame's page is left out.
BObjectList Selection::resolve(const QList<Entry> &entries) const
{
    BObjectList objects;
    BPage *page = framePage();
    // Without a page nothing resolves, although the entries are still there. An empty result
    // therefore does not mean that _selectedObjects is empty.
    if (!page)
        return objects;
    for (const Entry &entry : entries) {
        BObject *object = nullptr;
        if (entry.object.isWatched()) {
            object = entry.object.get();
            if (object && (!object->graphicsItem() || object->graphicsItem()->scene() != page))
                object = nullptr;
        } else {
            object = page->findObject(entry.id, true);
        }
        if (object)
            objects.append(object);
    }
    return objects;
}

BObjectList Selection::selectedObjects() const
{
    return resolve(_selectedObjects);
}

QStringList Selection::selectedObjectIds() const
{
    QStringList ids;
    for (const BObject *object : selectedObjects())
        ids.append(object->objectId());
    return ids;
}

BObjectList Selection::lastSelectedObjects() const
{
    return resolve(_lastSelectedObjects);
}

// Compares by id rather than by pointer, and returns right after the removal because the remaining
// indexes have shifted.
void Selection::removeFromLastSelected(BObject *object)
{
    if (!object)
        return;
    for (int i = 0; i < _lastSelectedObjects.size(); ++i) {
        if (_lastSelectedObjects.at(i).id == object->objectId()) {
            _lastSelectedObjects.removeAt(i);
            return;
        }
    }
}

// ---- geometry

QRectF Selection::selectedObjectsRect() const
{
    QRectF united;
    const QList<QGraphicsItem *> children = childItems();
    // When the frame has child items, their bounds alone decide and the selected objects are not
    // asked. With neither children nor objects the result is a null rectangle.
    if (!children.isEmpty()) {
        for (const QGraphicsItem *child : children)
            united |= child->sceneBoundingRect();
        return united;
    }
    for (const BObject *object : selectedObjects()) {
        if (object->graphicsItem())
            united |= object->graphicsItem()->sceneBoundingRect();
    }
    return united;
}

void Selection::setHandleScale(double k)
{
    _handleScale = k;
    // A hidden frame is not measured now; prepareSelection lays it out with the new scale before
    // showing it again.
    if (isVisible())
        updateContentRect();
    repositionFloatingWidgets();
}

// Measures the selection afresh and rebuilds everything that depends on it. Call it after a change
// to the objects, their style or a mode flag, since handles and badges are placed only through
// here.
void Selection::updateContentRect()
{
    // Must come before the rectangles change, because the scene still needs the old bounds to
    // repaint and index the item.
    prepareGeometryChange();
    _contentRect = selectedObjectsRect();
    // The frame has no parent item, so clearing its transform and position makes item coordinates
    // equal to scene coordinates. Only then can the scene rectangle of the objects be used as the
    // frame's own.
    resetTransform();
    setPos(0, 0);
    if (!_contentRect.isNull()) {
        const double k = _handleScale;
        const double c = _sideIcon.width();
        const double n = _snapOnIcon.width();
        double margin = k * (c + n / 2);
        const double content = _contentRect.width();
        // Narrow content gets a wider margin so that the handles have room. With k 1, c 30 and n
        // 20 the margin is 40; content 60 wide is below 4 * 20 = 80, so the margin grows by (80 -
        // 60) / 2 to 50 and the frame becomes 160 wide. The growth stops at 2.1 times the plain
        // margin, here 84.
        if (4 * k * n > content)
            margin = qMin(2.1 * margin, margin + (4 * k * n - content) / 2);
        _contentRect.adjust(-margin, -margin, margin, margin);
        // The lock frame needs half a lock icon of extra room at the top and at the right; the
        // left and bottom edges stay.
        if (_lockFrame) {
            const double half = _lockIcon.width() / 2.0;
            _contentRect.adjust(0, -half, half, 0);
        }
    }
    layoutHandles();
    repositionFloatingWidgets();
}

void Selection::layoutHandles()
{
    // Starting empty drops the badges of modes that have ended. Looking up a missing id gives a
    // null rectangle, which contains no point, so presses cannot hit such a badge.
    _handleRects.clear();
    const double x = _contentRect.x();
    const double y = _contentRect.y();
    const double w = _contentRect.width();
    const double h = _contentRect.height();
    const double pw = _sideIcon.width() * _handleScale;
    const double ph = _sideIcon.height() * _handleScale;
    const QSizeF size(pw, ph);
    _handleRects.insert(TopLeft, QRectF(QPointF(x, y), size));
    // Handles lie inside the content rectangle, flush with its edges. For x 0, w 200 and a handle
    // 30 wide, the middle one starts at 85 and the right one at 170.
    _handleRects.insert(TopMiddle, QRectF(QPointF(x + w / 2 - pw / 2, y), size));
    _handleRects.insert(Rotate, QRectF(QPointF(x + w - pw, y), size));
    _handleRects.insert(LeftMiddle, QRectF(QPointF(x, y + h / 2 - ph / 2), size));
    _handleRects.insert(RightMiddle, QRectF(QPointF(x + w - pw, y + h / 2 - ph / 2), size));
    _handleRects.insert(BottomLeft, QRectF(QPointF(x, y + h - ph), size));
    _handleRects.insert(BottomMiddle, QRectF(QPointF(x + w / 2 - pw / 2, y + h - ph), size));
    _handleRects.insert(BottomRight, QRectF(QPointF(x + w - pw, y + h - ph), size));
    const QPointF rotate = _handleRects.value(Rotate).topLeft();
    const double sw = _snapOnIcon.width() * _handleScale;
    const double sh = _snapOnIcon.height() * _handleScale;
    // The toggle sits left of the rotation handle with a gap of half its own width: if that handle
    // starts at 170 and the toggle is 20 wide, it covers 140 to 160.
    _snapToggleRect = QRectF(rotate.x() - 1.5 * sw, rotate.y(), sw, sh);

    // The badges outside the frame exist only while their mode is on.
    const auto badge = [this](int id, const QPixmap &icon, double left, double top) {
        _handleRects.insert(id, QRectF(left, top, icon.width() * _handleScale, icon.height() * _handleScale));
    };
    // The six mode icons are loaded at one size, so the measure of one holds for them all.
    const QPixmap &modeIcon = _badgeIcons.value(MirrorUp);
    const double bw = modeIcon.width() * _handleScale;
    const double bh = modeIcon.height() * _handleScale;
    if (_reversalMode) {
        badge(ReversalVertical, modeIcon, x + w / 2 - bw / 2, y - bh);
        badge(ReversalHorizontal, modeIcon, x + w, y + h / 2 - bh / 2);
    }
    if (_mirrorMode) {
        badge(MirrorUp, modeIcon, x + w / 2 - bw / 2, y - bh);
        badge(MirrorRight, modeIcon, x + w, y + h / 2 - bh / 2);
        badge(MirrorDown, modeIcon, x + w / 2 - bw / 2, y + h);
        badge(MirrorLeft, modeIcon, x - bw, y + h / 2 - bh / 2);
    }
    if (_hyperlinkBadge) {
        const QPixmap link = _hyperlinkIcons.value(_hyperlinkKind);
        const double lw = link.width() * _handleScale;
        badge(HyperlinkBadge, link, x + w / 2 - lw / 2, y + h);
    }
}

// The reversal and mirror badges lie outside the content rectangle, and the scene repaints and
// finds an item by these bounds, so the bounds must include them while their mode is on.
QRectF Selection::boundingRect() const
{
    if (_reversalMode)
        return _contentRect | _handleRects.value(ReversalVertical) | _handleRects.value(ReversalHorizontal);
    if (_mirrorMode) {
        QRectF united = _contentRect;
        // Relies on the four mirror ids being consecutive, with MirrorUp first and MirrorLeft
        // last; paintBadges runs the same loop.
        for (int id = MirrorUp; id <= MirrorLeft; ++id)
            united |= _handleRects.value(id);
        return united;
    }
    if (_hyperlinkBadge)
        return _contentRect.adjusted(0, 0, 0, badgeGap + Settings::instance()->uiMetric(3));
    return _contentRect;
}

void Selection::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(_framePen);
    painter->setBrush(_frameBrush);
    // The order of these tests sets the priority: cloning wins over the lock frame, and both win
    // over text editing, during which nothing is painted here.
    if (_infiniteClone) {
        paintCloneFrame(painter);
        paintBadges(painter);
        return;
    }
    if (_lockFrame) {
        paintLockFrame(painter);
        paintBadges(painter);
        return;
    }
    if (_textEditMode)
        return;
    paintBadges(painter);
    // Half a handle of inset makes the dashed line run through the centres of the side handles:
    // with handles 30 wide it lies 15 inside the edge.
    const double inset = _sideIcon.width() * _handleScale / 2;
    painter->drawRect(_contentRect.adjusted(inset, inset, -inset, -inset));
    // While a picture is being sliced only the dashed frame is drawn, without resize or rotation
    // handles.
    if (isImageSliceActive())
        return;
    const QList<QPair<int, const QPixmap *>> icons = {
        {TopLeft, &_topLeftIcon},   {TopMiddle, &_sideIcon},         {Rotate, &_rotateIcon},
        {LeftMiddle, &_sideIcon},   {RightMiddle, &_sideIcon},       {BottomLeft, &_bottomLeftIcon},
        {BottomMiddle, &_sideIcon}, {BottomRight, &_bottomRightIcon}};
    for (const auto &icon : icons)
        painter->drawPixmap(_handleRects.value(icon.first), *icon.second, QRectF(icon.second->rect()));
    // The setting is read at each paint, so a repaint is enough after the toggle was pressed.
    const QPixmap &snap = Settings::instance()->rotationSnap() ? _snapOnIcon : _snapOffIcon;
    painter->drawPixmap(_snapToggleRect, snap, QRectF(snap.rect()));
}

// The reversal and mirror handles and the hyperlink badge, those whose mode is on.
void Selection::paintBadges(QPainter *painter)
{
    // A cloning or locked frame shows no flip handles, but the hyperlink badge below is still
    // painted for it.
    if (!_infiniteClone && !_lockFrame) {
        if (_reversalMode) {
            for (int id : {ReversalVertical, ReversalHorizontal})
                painter->drawPixmap(_handleRects.value(id), _badgeIcons.value(id),
                                    QRectF(_badgeIcons.value(id).rect()));
        }
        if (_mirrorMode) {
            for (int id = MirrorUp; id <= MirrorLeft; ++id)
                painter->drawPixmap(_handleRects.value(id), _badgeIcons.value(id),
                                    QRectF(_badgeIcons.value(id).rect()));
        }
    }
    if (_hyperlinkBadge) {
        const QPixmap link = _hyperlinkIcons.value(_hyperlinkKind);
        if (!link.isNull())
            painter->drawPixmap(_handleRects.value(HyperlinkBadge), link, QRectF(link.rect()));
    }
}

// ---- selecting

bool Selection::addObject(BObject *object, bool checkClone)
{
    if (!object)
        return false;
    // A locked object counts as handled but is not added; only a null object gives false.
    if (object->isLocked())
        return true;
    bool known = false;
    // An object already selected is not entered twice, yet the rest still runs, so adding it again
    // refreshes the frame, the modes and the menu.
    for (const Entry &entry : qAsConst(_selectedObjects))
        known = known || entry.id == object->objectId();
    if (!known)
        _selectedObjects.append({object->objectId(), object});
    if (object->graphicsItem())
        object->graphicsItem()->setSelected(true);
    prepareSelection(checkClone);
    return true;
}

// Adds the page's selected objects to those already in the frame. The frame must be in this page's
// scene, because prepareSelection resolves the entries there and would otherwise treat the
// selection as empty.
void Selection::selectFromPage(BPage *page, bool checkClone)
{
    if (!page)
        return;
    SelectObjects visitor;
    visitor.visit(page);
    // Done first, while the visitor's pointers are fresh. The visitor puts an object in one list
    // or the other, so none of the targets is removed here.
    removeDeletedObjects(page, visitor.select.toDelete);
    QSet<QString> known;
    for (const Entry &entry : qAsConst(_selectedObjects))
        known.insert(entry.id);
    for (BObject *object : qAsConst(visitor.select.targets)) {
        if (!known.contains(object->objectId()))
            _selectedObjects.append({object->objectId(), object});
    }
    prepareSelection(checkClone);
}

// A text emptied by editing was on the board and in the class: its removal is recorded, so that
// undo brings it back and peers drop it. Unfinished drawings were never recorded.
void Selection::removeDeletedObjects(BPage *page, const BObjectList &objects)
{
    BObjectList texts;
    for (BObject *object : objects) {
        if (object->objectType() == ToolSelection::T_TEXT)
            texts.append(object);
        else
            page->removeObject(object, true);
    }
    if (texts.isEmpty())
        return;
    auto *controller = qobject_cast<ViewControllerBase *>(parent());
    // The controller records only on the page it is showing. For another page, or without a
    // controller, the texts are removed directly.
    if (controller && controller->page() == page) {
        controller->removeObjects(texts);
        return;
    }
    for (BObject *text : qAsConst(texts))
        page->removeObject(text, true);
}

// Brings the frame in line with the entries after they changed: colours and width for the tools,
// modes off, then geometry, menu and focus. An empty selection hides the frame instead.
void Selection::prepareSelection(bool checkClone)
{
    const BObjectList objects = selectedObjects();
    qDebug() << "- prepareSelection() _selectedObjects" << objects.size();
    if (checkClone && _infiniteClone && !objects.isEmpty()) {
        QStringList sources;
        for (const Entry &entry : qAsConst(_cloneSources))
            sources.append(entry.id);
        QStringList selected;
        for (const BObject *object : objects)
            selected.append(object->objectId());
        // The lists are compared in order, so the same ids in another order also end the cloning.
        // With checkClone false the clone mode is left alone, whatever is selected.
        if (sources != selected) {
            qDebug() << "Selected another object. Cloning canceled.";
            stopInfiniteClone();
        }
    }
    emit isItemSelected(!objects.isEmpty());
    // With several objects the two colours keep their earlier values, while the pen width below
    // becomes the smallest of all: widths 3 and 8 give 3.
    if (objects.size() == 1) {
        _penColor = objects.first()->pen().color();
        _fillColor = objects.first()->brush().color();
    }
    _minPenWidth = Settings::instance()->maxPenWidth();
    for (const BObject *object : objects)
        _minPenWidth = qMin(_minPenWidth, object->pen().width());
    // Each new or repeated preparation ends these modes, so whoever wants one must switch it on
    // afterwards. They are cleared before the layout, which would otherwise place their badges.
    _reversalMode = false;
    _mirrorMode = false;
    _hyperlinkBadge = false;
    _tableSelected = false;
    _dragFromFilter = false;

    if (objects.isEmpty()) {
        hideTextEditor();
        hideSelectionMenu();
        hide();
        return;
    }
    // Must run before the angle is taken, because it places the handle that the line below points
    // to.
    updateContentRect();
    // Rotation snaps relative to the orientation the selection had when it was made.
    const QLineF toRight(_contentRect.center(), _handleRects.value(RightMiddle).center());
    // The frame has just been set upright, so the line from its centre to the right handle is
    // level and its angle is 0 degrees.
    _appliedAngle = toRight.angle();
    _rawAngle = _appliedAngle;
    show();
    if (objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_TABLE) {
        _tableSelected = true;
        qDebug() << "Selected table";
    }
    // A text being edited stays in editing: returning here skips the menu and keeps the keyboard
    // focus from moving to the frame.
    if (objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_TEXT && _textEditMode) {
        setEditTextMode(true);
        return;
    }
    showMenuForSelection(objects);
    // Comes after show, since a hidden item gains no focus at once. The view needs the widget
    // focus as well, or key presses would not reach the item.
    setFocus();
    if (QWidget *view = boardView())
        view->setFocus(Qt::OtherFocusReason);
    if (objects.size() == 1)
        preparePropertyBrowser(objects.first());
}

// Lets go of the objects without deleting them and remembers them as the last selection. When
// nothing is selected the remembered list stays as it was, but the signal at the end is still
// sent.
void Selection::removeSelectedItems()
{
    qDebug() << "Selection::removeSelectedItems";
    if (!_selectedObjects.isEmpty()) {
        clearLockFrameSelection();
        // Leaving the edit may release the objects already (the text bar lets go of them).
        if (_textEditMode)
            setEditTextMode(false);
    }
    // Tested again because ending the edit above can have emptied the list through a nested call.
    if (!_selectedObjects.isEmpty()) {
        // The items are deselected before the entries are cleared: selectFromPage takes whatever
        // is still marked selected in the scene and would bring them back.
        for (BObject *object : selectedObjects()) {
            if (object->graphicsItem())
                object->graphicsItem()->setSelected(false);
        }
        _tableSelected = false;
        _lastSelectedObjects = _selectedObjects;
        _selectedObjects.clear();
        updateContentRect();
        _penColor = QColor();
        hideTextEditor();
        hideSelectionMenu();
        hide();
    }
    // A frame that was dragged stays selected in the scene until it is released here.
    setSelected(false);
    emit isItemSelected(false);
}

// Removes the objects from the page, or only forgets them when the page is null. Unlike
// removeSelectedItems it neither remembers them as the last selection nor sends isItemSelected.
void Selection::deleteSelectedObjects(BPage *page)
{
    if (page) {
        const BObjectList objects = selectedObjects();
        // The objects were resolved one line earlier, so the entries can go first; while the
        // removals run, the frame no longer lists objects that are disappearing.
        _selectedObjects.clear();
        for (BObject *object : objects)
            page->removeObject(object, true);
    }
    _selectedObjects.clear();
    updateContentRect();
    // With no entries left, only child items of the frame can still give it a size.
    if (!_contentRect.isNull())
        qDebug() << "Rect after object deletion is not empty! Error.";
    _penColor = QColor();
    hideSelectionMenu();
    hide();
}

// ---- view helpers

QWidget *Selection::boardView() const
{
    if (!scene())
        return nullptr;
    const QString name =
        Settings::instance()->isDesktopMode() ? QStringLiteral("desktopView") : QStringLiteral("view");
    for (QGraphicsView *view : scene()->views()) {
        if (view->objectName() == name)
            return view;
    }
    return nullptr;
}

// Goes from frame to scene to view coordinates. Without a view the result is (0, 0), which a
// caller cannot tell from a real point.
QPoint Selection::mapToBoardView(const QPointF &itemPoint) const
{
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    if (!view) {
        qDebug() << "View is null";
        return QPoint(0, 0);
    }
    return view->mapFromScene(mapToScene(itemPoint));
}

// ---- style commands

void Selection::setFillColor(const QColor &color)
{
    const QColor none = Settings::instance()->transparentColor();
    for (BObject *object : selectedObjects()) {
        // Mind map nodes take the colour through their own interface and so skip the category
        // test, which is meant for plain shapes.
        if (auto *node = dynamic_cast<MindMapNodeFace *>(object)) {
            node->setFillColor(color);
            continue;
        }
        if (object->objectCategory() != ToolSelection::T_SHAPE) {
            qDebug() << "Unsupported object type to apply fill color";
            continue;
        }
        object->setBrushColor(color);
        // The transparent colour means no filling: the colour is still stored, but the brush style
        // is switched off so that nothing is painted.
        object->setBrushStyle(color == none ? Qt::NoBrush : Qt::SolidPattern);
        if (ToolSelection::toolName(object->objectType()).contains(QLatin1String("T_FLOWSHAPE")) &&
            object->graphicsItem())
            object->graphicsItem()->update();
    }
    updateContentRect();
}

void Selection::setPenColor(const QColor &color)
{
    for (BObject *object : selectedObjects()) {
        if (auto *node = dynamic_cast<MindMapNodeFace *>(object)) {
            node->setStrokeColor(color);
            continue;
        }
        if (!ToolSelection::isDrawingTool(object->objectType())) {
            qDebug() << "Unsupported object type to apply pen color";
            continue;
        }
        object->setPenColor(color);
    }
    updateContentRect();
}

void Selection::setPenWidth(int width)
{
    for (BObject *object : selectedObjects()) {
        if (auto *node = dynamic_cast<MindMapNodeFace *>(object)) {
            node->setStrokeWidth(width);
            continue;
        }
        if (!ToolSelection::isDrawingTool(object->objectType())) {
            qDebug() << "Unsupported object type to apply width";
            continue;
        }
        object->setPenWidth(width);
    }
    // A new pen width can change the bounds of the objects, so the frame is measured again.
    updateContentRect();
}

// Kind 0 toggles a circle's centre, 1 its radius and 2 a triangle's inscribed circle; other values
// do nothing. Each object flips its own state, so of two circles with only one showing its centre,
// the other shows it afterwards.
void Selection::toggleShapeExtra(int kind)
{
    for (BObject *object : selectedObjects()) {
        auto *path = dynamic_cast<BPath *>(object);
        if (object->objectCategory() != ToolSelection::T_SHAPE || !path) {
            qDebug() << "Unsupported object type to apply additional drawings";
            continue;
        }
        if (kind == 0)
            path->setCircleShowCenter(!path->circleShowCenter());
        else if (kind == 1)
            path->setCircleShowRadius(!path->circleShowRadius());
        else if (kind == 2)
            path->setTriangleShowInscribedCircle(!path->triangleShowInscribedCircle());
    }
}

// ---- events

void Selection::focusOutEvent(QFocusEvent *event)
{
    Q_UNUSED(event)
    if (_lockFrame || _infiniteClone)
        return;
    if (SelectionMenuInterface *menu = selectionMenu();
        menu && (menu->menuWidget()->isVisible() || menu->isEditMenuVisible()) && menu->isUnderCursor()) {
        // The click took the focus from the view; giving it back lets the keyboard go on working
        // with the selected object.
        if (QWidget *view = boardView())
            view->setFocus();
        else
            qDebug() << "View is null";
        return;
    }
    if (_menuWidget && _menuWidget->rect().contains(_menuWidget->mapFromGlobal(QCursor::pos())))
        return;
    // The media bar belongs to the selection: using it keeps the object selected.
    if (_mediaBarWidget && _mediaBarWidget->isVisible() &&
        _mediaBarWidget->isAncestorOf(QApplication::focusWidget())) {
        if (QWidget *view = boardView())
            view->setFocus();
        return;
    }
    if ((_classicMenu && _classicMenu->isVisible()) || _textEditMode)
        return;
    if (isTextEditorShown() && _textEditUi->isUnderCursor())
        return;
    // a cell's menu takes the focus while the table stays selected
    if (_tableSelected) {
        // The flag can outlive the objects, so it is dropped here and the focus loss is then
        // treated like any other.
        if (_selectedObjects.isEmpty()) {
            _tableSelected = false;
        } else if (SelectedTable *table = selectedTable(); table && !table->noCellMenuOpen()) {
            return;
        }
    }
    qDebug() << "focus out - remove selection";
    removeSelectedItems();
}

// Gives the table only while it is the sole selected object and still on the page. The interface
// is no base of BObject, hence the dynamic cast, which yields null for other kinds.
SelectedTable *Selection::selectedTable() const
{
    if (!_tableSelected)
        return nullptr;
    const BObjectList objects = selectedObjects();
    return objects.size() == 1 ? dynamic_cast<SelectedTable *>(objects.first()) : nullptr;
}

bool Selection::sceneEvent(QEvent *event)
{
    // The frame lies over a selected table: the table's cells and borders see the pointer first.
    if (_tableSelected && scene()) {
        switch (event->type()) {
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneHoverMove:
        case QEvent::GraphicsSceneHoverLeave:
        case QEvent::GraphicsSceneDragEnter:
        case QEvent::GraphicsSceneDragLeave:
        case QEvent::GraphicsSceneDrop:
            // The table gets the event first, but the frame handles the same event afterwards
            // whatever the table did with it.
            for (BObject *object : selectedObjects()) {
                if (QGraphicsItem *item = object->graphicsItem())
                    scene()->sendEvent(item, event);
            }
            break;
        default:
            break;
        }
    }
    return QGraphicsItem::sceneEvent(event);
}

void Selection::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (!_lockFrame && !_textEditMode && QApplication::overrideCursor()) {
        _savedCursorShape = QApplication::overrideCursor()->shape();
        // The top override cursor is replaced rather than stacked, so the depth of Qt's cursor
        // stack is unchanged. Without an override cursor the hover changes nothing.
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    }
    QGraphicsItem::hoverEnterEvent(event);
}

void Selection::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // Restores only when a shape was saved on entering and the present one differs from it, again
    // by replacing the top of the stack.
    if (!_lockFrame && !_textEditMode && QApplication::overrideCursor() && _savedCursorShape >= 0 &&
        QApplication::overrideCursor()->shape() != _savedCursorShape) {
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(QCursor(Qt::CursorShape(_savedCursorShape)));
    }
    QGraphicsItem::hoverLeaveEvent(event);
}

// Decides what a press begins. One press can do several things, since most of the tests do not
// return: after a flip or a toggle the handles are still tested and the base handler still runs.
void Selection::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    qDebug() << "Selection: mouse press";
    // Both flags are cleared before any early return, so a resize or rotation left from an earlier
    // press cannot go on.
    _rotating = false;
    _resizing = false;
    if (_lockFrame)
        return;
    if (_infiniteClone &&
        cloneBadgeRect().contains(QPointF(qRound(event->pos().x()), qRound(event->pos().y()))))
        toggleInfiniteClone();
    if (_textEditMode)
        return;
    // Hit tests use whole coordinates: a press at (10.4, 19.6) is tested as (10, 20).
    const QPointF p(qRound(event->pos().x()), qRound(event->pos().y()));
    if (_hyperlinkBadge && _handleRects.value(HyperlinkBadge).contains(p)) {
        event->accept();
        // The short delay lets this handler finish before the link is followed.
        if (!_hyperLink.isEmpty())
            QTimer::singleShot(50, this, &Selection::deferredHyperlinkClick);
    }
    pressBadges(p);
    if (_handleRects.value(Rotate).contains(p))
        _rotating = true;
    // There is no break, so where handles overlap the last match wins. In a frame 80 high with
    // handles 30 high, the right middle one covers 25 to 55 and the bottom right one 50 to 80; a
    // press at 52 takes the right middle one.
    for (int handle : {TopLeft, BottomRight, BottomLeft, TopMiddle, BottomMiddle, LeftMiddle, RightMiddle}) {
        if (_handleRects.value(handle).contains(p)) {
            _activeHandle = handle;
            _resizing = true;
        }
    }
    if (_snapToggleRect.contains(p)) {
        Settings *settings = Settings::instance();
        settings->setRotationSnap(!settings->rotationSnap());
        update();
    }
    // Tested after pressBadges, which may just have ended a flip mode; such a press then counts as
    // the start of an ordinary drag.
    if (!_textEditMode && !_lockFrame && !_reversalMode && !_mirrorMode)
        dimForDrag();
    _hoverTargets.clear();
    _moved = false;
    _lastScenePos = event->scenePos();
    // The base handler selects the frame item itself in the scene on a left press, which is the
    // state that removeSelectedItems later takes back.
    QGraphicsItem::mousePressEvent(event);
}

// A press on a reversal or mirror handle asks for that flip; a press elsewhere leaves both modes.
bool Selection::pressBadges(const QPointF &p)
{
    if (!_reversalMode && !_mirrorMode)
        return false;
    if (_reversalMode) {
        if (_handleRects.value(ReversalVertical).contains(p)) {
            emit reversalVertical();
            // The mode stays on after a hit, so the same handle can be pressed again for another
            // flip.
            return true;
        }
        if (_handleRects.value(ReversalHorizontal).contains(p)) {
            emit reversalHorizontal();
            return true;
        }
    } else {
        // Pairs each handle with the signal it sends; the ids are also the keys under which
        // layoutHandles stored the rectangles.
        const QList<QPair<int, void (Selection::*)()>> mirrors = {{MirrorUp, &Selection::mirroredUp},
                                                                  {MirrorRight, &Selection::mirroredRight},
                                                                  {MirrorDown, &Selection::mirroredBottom},
                                                                  {MirrorLeft, &Selection::mirroredLeft}};
        for (const auto &mirror : mirrors) {
            if (_handleRects.value(mirror.first).contains(p)) {
                emit(this->*mirror.second)();
                return true;
            }
        }
    }
    // Both flags must be off before the frame is measured again, because the layout places badges
    // according to them. The menu then returns for the unchanged selection.
    _reversalMode = false;
    _mirrorMode = false;
    updateContentRect();
    showSelectionMenu();
    return false;
}
