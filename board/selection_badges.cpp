// Selection badges and modes: lock frames, infinite clone, the hyperlink badge, in-place text
// editing and image slicing.
#include "board/selection.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/imageslicehook.h"
#include "board/selectionmenuinterface.h"
#include "board/viewcontrollerbase.h"
#include "document/bgroup.h"
#include "document/bobject.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Carries the extra states a selection frame can be in: locked, infinite clone, hyperlink, text
// editing and image slicing. Locking gives each selected object a Selection of its own, which
// becomes the object's graphics parent and is kept in the locking Selection's _lockFrames. Point,
// area and badge handling go through that list, and dissolveLockFrame is the step that takes a
// frame apart again. Text editing and slicing lend the object or a slicer to the frame for a
// while, hide the selection menu and undo this when they end. Whenever an item changes parent, its
// scene transform is read first so that it stays in place.
bool highlighted(const Selection *frame)
{
    return frame->data(ToolSelection::ID_LOCKEDITEMSELECTED).toBool();
}

// The data slot is what highlighted() reads, so the highlight does not depend on Qt's own selected
// flag, which a scene can clear by itself. Both are set together here, and the explicit update is
// needed because changing item data schedules no repaint.
void setHighlight(Selection *frame, bool on)
{
    frame->setData(ToolSelection::ID_LOCKEDITEMSELECTED, on);
    frame->setSelected(on);
    frame->update();
}

} // namespace

// ---- lock frames

void Selection::lockSelectedObjects()
{
    // An object without a graphics item is skipped before its locked flag is touched, so it stays
    // unlocked.
    for (BObject *object : selectedObjects()) {
        QGraphicsItem *item = object->graphicsItem();
        if (!item)
            continue;
        object->setLocked(true);
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        // The scene transform has to be read before the parent goes, since it includes the
        // parent's share. It also includes the item's own position, so writing it back as the
        // transform keeps the place only while that position is (0, 0).
        const QTransform placement = item->sceneTransform();
        item->setParentItem(nullptr);
        item->setTransform(placement);

        auto *frame = new Selection();
        frame->_selectedObjects.append({object->objectId(), object});
        // The frame takes over the object's place in the stacking order; dissolveLockFrame hands
        // it back from the frame's z value.
        frame->setZValue(item->zValue());
        // The frame enters the scene before it becomes the parent, because a child item belongs to
        // the scene of its parent.
        if (scene())
            scene()->addItem(frame);
        item->setParentItem(frame);
        // From here on the frame is the selectable item and the object inside it is not, so a
        // click cannot pick the object apart from its frame.
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        frame->_lockFrame = true;
        // A new lock frame starts highlighted, so paintLockFrame draws its badge at once and
        // unlockAtBadge accepts a press on it.
        frame->setData(ToolSelection::ID_LOCKEDITEMSELECTED, true);
        frame->setFlag(QGraphicsItem::ItemIsMovable, false);
        frame->setFlag(QGraphicsItem::ItemIsSelectable, true);
        frame->updateContentRect();
        frame->show();
        frame->setSelected(true);
        // Points into the Selection that does the locking. That list must still exist when the
        // frame is dissolved, as dissolveLockFrame removes the frame through this pointer.
        frame->_ownerLockFrames = &_lockFrames;
        // An animation can change its extent after locking, so the frame measures itself again on
        // each update. The frame is the receiver, so the connection ends with it.
        if (BSmartAnimation *animation = object->smartAnimation())
            connect(animation, &BSmartAnimation::updatedAnimation, frame, &Selection::updateContentRect);
        _lockFrames.append(frame);
    }
    // The locked objects now hang on their own frames; this Selection is measured again and then
    // lets go of them.
    updateContentRect();
    removeSelectedItems();
}

// Takes the frame off its owner's list, sets its objects free as selected top-level items and
// deletes itself. With keepLocked the objects keep their locked flag and lose just the frame. A
// Selection that is on no owner's list is left untouched.
void Selection::dissolveLockFrame(bool keepLocked)
{
    if (!_ownerLockFrames || !_ownerLockFrames->contains(this)) {
        qDebug() << "Error, this Selection is not on the list!";
        return;
    }
    // This changes the list a caller may be walking through, so callers loop over a copy or return
    // right after the call.
    _ownerLockFrames->removeAll(this);
    for (BObject *object : selectedObjects()) {
        if (!keepLocked)
            object->setLocked(false);
        QGraphicsItem *item = object->graphicsItem();
        if (!item)
            continue;
        // The item must leave the frame before the frame leaves the scene: removing or deleting a
        // graphics item takes its children along.
        const QTransform placement = item->sceneTransform();
        item->setParentItem(nullptr);
        item->setTransform(placement);
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->setFlag(QGraphicsItem::ItemStacksBehindParent, false);
        item->setSelected(true);
        item->setZValue(zValue());
    }
    if (scene())
        scene()->removeItem(this);
    qDebug() << "Removed locked";
    // Deletion waits for the event loop, so the frame is still valid for the hide() below and for
    // a caller that holds the pointer.
    deleteLater();
    hide();
}

// Looks for the frame that holds the object and dissolves it, which unlocks everything in that
// frame. Returns false when no frame holds the object, which includes null entries left by frames
// that are already gone.
bool Selection::unlockObject(BObject *object)
{
    if (_lockFrames.isEmpty()) {
        qDebug() << "Info: locked list is empty.";
        return false;
    }
    for (Selection *frame : qAsConst(_lockFrames)) {
        const BObjectList held = frame ? frame->selectedObjects() : BObjectList();
        if (!held.contains(object))
            continue;
        if (held.size() > 1)
            qDebug() << "Warning: locked selection contains more then one item.";
        // Dissolving edits the list under this loop, so the return has to follow directly.
        frame->dissolveLockFrame(false);
        return true;
    }
    qDebug() << "Info: object:" << (object ? object->objectId() : QString())
             << (object ? ToolSelection::toolName(object->objectType()) : QString())
             << " not found on locked list";
    return false;
}

// Dissolves every frame but leaves the objects' locked flags set. The copy is needed because each
// dissolveLockFrame call removes an entry from _lockFrames.
void Selection::removeLockFrames()
{
    const QList<QPointer<Selection>> frames = _lockFrames;
    for (Selection *frame : frames) {
        if (!frame) {
            qDebug() << "!Error - selection is NULL";
            continue;
        }
        frame->dissolveLockFrame(true);
    }
}

// Flips the highlight of the topmost lock frame whose object contains the point; the other frames
// keep theirs. The object's own contains() decides, not the frame's rectangle.
void Selection::toggleSelecFromLockObjects(const QPointF &point)
{
    qDebug() << "--- point toggleSelecFromLockObjects" << _lockFrames.size();
    Selection *top = nullptr;
    for (Selection *frame : qAsConst(_lockFrames)) {
        const BObjectList held = frame ? frame->selectedObjects() : BObjectList();
        if (held.isEmpty() || !held.first()->contains(point))
            continue;
        // With equal z values the later frame in the list wins: for z values 3, 5, 5 the third
        // frame is taken.
        if (!top || frame->zValue() >= top->zValue())
            top = frame;
    }
    if (!top)
        return;
    const bool on = !highlighted(top);
    setHighlight(top, on);
    qDebug() << "Selected lock item" << on;
}

// Unlike the point variant, this only turns highlights on, so a second sweep over the same frames
// changes nothing. A frame that is partly covered by the area counts as well.
void Selection::toggleSelecFromLockObjects(const QPainterPath &area)
{
    qDebug() << "--- area toggleSelecFromLockObjects" << _lockFrames.size();
    QList<Selection *> inside;
    for (Selection *frame : qAsConst(_lockFrames)) {
        if (!frame)
            continue;
        const QRectF bounds = frame->sceneBoundingRect();
        qDebug() << "area contains item:" << area.contains(bounds);
        if (area.contains(bounds) || area.intersects(bounds))
            inside.append(frame);
    }
    // Frames are highlighted from the lowest z value to the highest, so the topmost is selected
    // last; frames of equal z keep their list order.
    std::stable_sort(inside.begin(), inside.end(),
                     [](const Selection *a, const Selection *b) { return a->zValue() < b->zValue(); });
    for (Selection *frame : qAsConst(inside)) {
        setHighlight(frame, true);
        qDebug() << "Selected lock item";
    }
}

void Selection::clearLockFrameSelection()
{
    for (Selection *frame : qAsConst(_lockFrames)) {
        if (frame)
            setHighlight(frame, false);
    }
}

// Rectangle centred on the top-right corner of the objects' bounds. For bounds at (100, 50) with
// width 200 and a 33 by 33 icon it starts at x = 100 + 200 - 16 = 284 and y = 50 - 16.5 = 33.5;
// only the horizontal half is rounded down.
QRectF Selection::cornerBadgeRect(const QSizeF &icon) const
{
    const QRectF r = selectedObjectsRect();
    return QRectF(r.x() + r.width() - std::floor(icon.width() / 2), r.y() - icon.height() / 2, icon.width(),
                  icon.height());
}

bool Selection::unlockAtBadge(const QPointF &scenePoint)
{
    if (_lockFrames.isEmpty())
        return false;
    bool unlocked = false;
    // A copy, since dissolving a frame removes it from _lockFrames during the loop.
    const QList<QPointer<Selection>> frames = _lockFrames;
    for (Selection *frame : frames) {
        if (!frame)
            continue;
        qDebug() << "Is sel visible>?" << frame->isVisible();
        qDebug() << "selection locked:" << frame->_lockFrame;
        if (!frame->cornerBadgeRect(QSizeF(_lockIcon.size())).contains(scenePoint))
            continue;
        // paintLockFrame draws no badge on a frame without highlight, so a press at that spot must
        // not unlock it.
        if (!highlighted(frame))
            return false;
        frame->dissolveLockFrame(false);
        unlocked = true;
    }
    return unlocked;
}

// Collects the contents of the highlighted frames only; locked objects whose frame has no
// highlight are left out.
BObjectList Selection::selectedLockedObjects() const
{
    BObjectList objects;
    for (const Selection *frame : _lockFrames) {
        if (frame && highlighted(frame))
            objects += frame->selectedObjects();
    }
    return objects;
}

QList<Selection *> Selection::lockFrames() const
{
    QList<Selection *> frames;
    for (Selection *frame : _lockFrames) {
        if (frame)
            frames.append(frame);
    }
    return frames;
}

// Meant to be asked of a lock frame itself: it reads this item's own flag, not those of the frames
// in _lockFrames.
bool Selection::isLockHighlighted() const
{
    return highlighted(this);
}

bool Selection::hasLockedObjects() const
{
    const bool any = !_lockFrames.isEmpty();
    qDebug() << "hasLockedObjects:" << any;
    return any;
}

// Draws nothing without the highlight, so a locked object then looks like any other. For bounds
// (100, 50, 200, 80) the grown rectangle is (95, 45, 210, 90); at handle scale 1 the outline is
// drawn from (96, 46), and a 33 by 33 icon goes to (289, 29). The icon is placed by the grown
// rectangle before the shift.
void Selection::paintLockFrame(QPainter *painter)
{
    if (!highlighted(this))
        return;
    const QRectF grown = selectedObjectsRect().adjusted(-5, -5, 5, 5);
    painter->drawRect(grown.translated(_handleScale, _handleScale));
    const QPointF corner(grown.x() + grown.width() - std::floor(_lockIcon.width() / 2.0),
                         grown.y() - std::floor(_lockIcon.height() / 2.0));
    painter->drawPixmap(corner, _lockIcon);
}

// ---- infinite clone

void Selection::toggleInfiniteClone()
{
    if (_infiniteClone) {
        _cloneSources.clear();
        _infiniteClone = false;
        if (SelectionMenuInterface *menu = selectionMenu())
            menu->showSelectionMenu();
    } else {
        // Copies the entries, meaning ids and guards rather than the objects, so the sources stay
        // fixed when the selection later moves on to other objects.
        _cloneSources = _selectedObjects;
        _infiniteClone = true;
        hideSelectionMenu();
    }
    update();
}

// Ends the mode without bringing the menu back and without clearing _cloneSources, both of which
// toggleInfiniteClone does. When the mode is already off it does nothing, so it can be called
// repeatedly.
void Selection::stopInfiniteClone()
{
    if (!_infiniteClone)
        return;
    _infiniteClone = false;
    update();
}

// Resolved anew on every call, so the result follows the page and not a stored pointer.
BObjectList Selection::cloneSources() const
{
    return resolve(_cloneSources);
}

void Selection::paintCloneFrame(QPainter *painter)
{
    const QRectF grown = selectedObjectsRect().adjusted(-5, -5, 5, 5);
    painter->drawRect(grown.translated(_handleScale, _handleScale));
    const QPointF corner(grown.x() + grown.width() - std::floor(_cloneIcon.width() / 2.0),
                         grown.y() - std::floor(_cloneIcon.height() / 2.0));
    painter->drawPixmap(corner, _cloneIcon);
}

QRectF Selection::cloneBadgeRect() const
{
    const QRectF r = selectedObjectsRect();
    return QRectF(r.x() + r.width() - std::floor(_cloneIcon.width() / 2.0),
                  r.y() - std::floor(_cloneIcon.height() / 2.0), _cloneIcon.width(), _cloneIcon.height());
}

// ---- hyperlink badge

int Selection::hyperlinkType(const QString &text)
{
    const auto starts = [&text](const char *prefix) {
        return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (starts("txt://"))
        return 1;
    if (starts("pidx://"))
        return 2;
    if (starts("file://")) {
        if (text.endsWith(QLatin1String(".notebook"), Qt::CaseInsensitive))
            return 5;
        for (const QString &suffix : Settings::instance()->audioFormats()) {
            if (text.endsWith(suffix, Qt::CaseInsensitive))
                return 4;
        }
        return 0;
    }
    if (starts("http://") || starts("https://") || starts("ihttp://") || starts("ihttps://"))
        return 3;
    if (starts("pos://"))
        return 6;
    return -1;
}

// Takes the link from the first selected object or, with nothing selected, from the first
// highlighted locked one. With neither, the previous link and badge stay as they are.
void Selection::updateHyperlink(const QPointF &scenePoint)
{
    BObjectList candidates = selectedObjects();
    if (candidates.isEmpty())
        candidates = selectedLockedObjects();
    if (candidates.isEmpty())
        return;
    BObject *first = candidates.first();
    // A group can hold several links, so the point decides which one applies; for other objects
    // the point plays no part.
    if (first->objectCategory() == ToolSelection::T_GROUP) {
        auto *group = dynamic_cast<BGroup *>(first);
        _hyperLink = group ? group->hyperlinkAt(scenePoint) : first->hyperlink();
    } else {
        _hyperLink = first->hyperlink();
    }
    if (_hyperLink.isEmpty()) {
        _hyperlinkBadge = false;
        return;
    }
    _hyperlinkBadge = true;
    qDebug() << "_hyperLink" << _hyperLink;
    _hyperlinkKind = hyperlinkType(_hyperLink);
    // Qt must be told before the bounds of an item change, so this comes ahead of laying out the
    // handles with the badge.
    prepareGeometryChange();
    layoutHandles();
    update();
}

// Reads the link when the slot runs, not when the click was made, so a link cleared in between
// emits nothing.
void Selection::deferredHyperlinkClick()
{
    if (!_hyperLink.isEmpty())
        emit hyperLinkClicked(_hyperLink, _hyperlinkKind);
}

// ---- in-place text editing

void Selection::setEditTextMode(bool on)
{
    const BObjectList objects = selectedObjects();
    qDebug() << "void Selection::setEditTextMode(bool)" << isVisible() << objects.size() << on;
    _textEditMode = on;
    if (on) {
        if (objects.size() != 1) {
            qDebug() << "Selected more then one object!";
            return;
        }
        setFlag(QGraphicsItem::ItemIsMovable, false);
        // The text bar takes the menu's place while the text is edited.
        hideSelectionMenu();
        if (QGraphicsItem *item = objects.first()->graphicsItem()) {
            // As a child of the frame the text belongs to it during the edit; the switch-off
            // branch makes it a top-level item again.
            item->setParentItem(this);
            item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        }
        startTextEditing();
        return;
    }
    setFlag(QGraphicsItem::ItemIsMovable, true);
    if (objects.size() != 1) {
        qDebug() << "Error: Multiple objects!";
        return;
    }
    auto *text = dynamic_cast<BText *>(objects.first());
    if (!text || text->objectType() != ToolSelection::T_TEXT) {
        qDebug() << "Selected object is not Text!";
        return;
    }
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    if (BoardPanels::TextEditor *editor = textEditUi()) {
        editor->detachTextItem();
    } else {
        // Without a bar the frame gives the text its own transform back itself.
        const QVariant saved = text->data(ToolSelection::ID_ITEMTRANSFORMATION);
        // Clearing the slot after use keeps an old transform from being applied a second time.
        if (saved.isValid()) {
            text->setTransform(saved.value<QTransform>());
            text->setData(ToolSelection::ID_ITEMTRANSFORMATION, QVariant());
        }
    }
    text->endEditMode();
    // A text left empty is only marked here; nothing in this method deletes it.
    if (text->document()->isEmpty())
        text->setData(ToolSelection::ID_TODELETE, true);
    // Read after the upright edit transform has been replaced, so that the text's lasting
    // placement is what survives the change of parent.
    const QTransform placement = text->sceneTransform();
    text->setParentItem(nullptr);
    text->setTransform(placement);
    text->setFlag(QGraphicsItem::ItemIsSelectable, true);
    emit textSelectionDisabled();
}

// The text is edited upright at its place; it gets its transform back when the edit ends.
void Selection::startTextEditing()
{
    BoardPanels::TextEditor *editor = textEditUi();
    if (!editor) {
        qDebug() << "Error: Text editor not set!";
        return;
    }
    const BObjectList objects = selectedObjects();
    auto *text = objects.size() == 1 ? dynamic_cast<BText *>(objects.first()) : nullptr;
    if (!text)
        return;
    // A table cell keeps its transform and width; a free text is set upright and widened first.
    if (!_tableCellEditing) {
        const QTransform scene = text->sceneTransform();
        text->setData(ToolSelection::ID_ITEMTRANSFORMATION, scene);
        text->resetTransform();
        // Only the place of the text's origin is kept, while rotation and scale are dropped. A
        // text scaled by 2 and moved to (100, 50) is edited at (100, 50) in its plain size.
        const QPointF origin = scene.map(QPointF(0, 0));
        text->setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        if (auto *view = qobject_cast<QGraphicsView *>(boardView())) {
            const double right = view->mapToScene(view->viewport()->rect().topRight()).x();
            // Lines may run up to the right edge of the view less the margin: with the edge at
            // scene x 1200, the origin at 300 and a margin of 20, the width is 880.
            text->setTextWidth(right - origin.x() - Settings::instance()->textMargin());
        } else {
            qDebug() << "Error: View is null";
        }
    }
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    text->startEditMode();
    // The end of the edit records what changed from here on.
    text->document()->setModified(false);
    text->setFocus(Qt::OtherFocusReason);
    editor->attachTextItem(text, this);
    editor->moveNear(textEditorPoint());
    editor->widget()->show();
    editor->widget()->raise();
    update();
}

// ---- image slicing

void Selection::startImageSlice()
{
    const BObjectList objects = selectedObjects();
    if (objects.size() != 1) {
        qDebug() << "Image Slice, selected multiple objects.";
        return;
    }
    const int type = objects.first()->objectType();
    if (type != ToolSelection::T_IMAGE && type != ToolSelection::T_VIDEO_GIF) {
        qDebug() << "Image Slice, selected object is not image.";
        return;
    }
    if (!_imageSlicer) {
        _imageSlicer = ImageSliceHook::create();
        if (!_imageSlicer) {
            qDebug() << "Image Slice: no slicer is registered";
            return;
        }
        QGraphicsObject *slicer = _imageSlicer->graphicsObject();
        // The slices are passed on signal to signal through ToolSelection, so listeners there need
        // not know the slicer. The connections are by name because only the QGraphicsObject base
        // is at hand.
        connect(slicer, SIGNAL(imageSlices(QVector<QPainterPath>, bool)), ToolSelection::instance(),
                SIGNAL(imageSlices(QVector<QPainterPath>, bool)));
        connect(slicer, SIGNAL(cancelImageSlicer()), this, SLOT(stopImageSlice()));
    }
    hideSelectionMenu();
    _imageSlicer->attachToItem(this);
    // The image's bounds are handed over in scene coordinates, and before start().
    if (QGraphicsItem *image = objects.first()->graphicsItem())
        _imageSlicer->setSliceRect(image->sceneBoundingRect());
    _imageSlicer->start();
    update();
}

// Visibility alone is not enough: the slicer must also be a child of this frame.
bool Selection::isImageSliceActive() const
{
    return _imageSlicer && _imageSlicer->graphicsObject()->isVisible() &&
           _imageSlicer->graphicsObject()->parentItem() == this;
}

// Hides the slicer but keeps the object and its connections for the next startImageSlice.
void Selection::detachImageSlicer()
{
    if (!_imageSlicer || !_imageSlicer->graphicsObject()->isVisible())
        return;
    _imageSlicer->attachToItem(nullptr);
    _imageSlicer->graphicsObject()->hide();
}

void Selection::stopImageSlice()
{
    // Has to be tested before detaching, which hides the slicer; a repeated stop ends here and
    // does not show the menu again.
    if (!_imageSlicer || !_imageSlicer->graphicsObject()->isVisible())
        return;
    detachImageSlicer();
    QGraphicsObject *slicer = _imageSlicer->graphicsObject();
    // Without a parent the slicer can still be in the scene as a top-level item, so it is taken
    // out explicitly.
    if (slicer->scene())
        slicer->scene()->removeItem(slicer);
    // The menu stays hidden while a text or table cell is being edited, and a lock frame does not
    // get one.
    if (!_textEditMode && !_tableCellEditing && !_lockFrame)
        showSelectionMenu();
    update();
}
