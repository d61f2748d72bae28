// Scene input of the board controller: mouse, keys, drops and peer messages.
#include "board/viewcontroller.h"

#include "app/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!_page || watched != _page) {
        qDebug() << "--Event not from scene!";
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        return scenePress(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::GraphicsSceneMouseMove:
        return sceneMove(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::GraphicsSceneMouseRelease:
        return sceneRelease(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::GraphicsSceneMouseDoubleClick:
        return sceneDoubleClick(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::GraphicsSceneDragMove: {
        auto *drag = static_cast<QGraphicsSceneDragDropEvent *>(event);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::GraphicsSceneDrop:
        return sceneDrop(static_cast<QGraphicsSceneDragDropEvent *>(event));
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool ViewController::scenePress(QGraphicsSceneMouseEvent *event)
{
    qDebug() << "GraphicsSceneMousePress";
    emit pressEventTriggered();
    _cloneStarted = false;
    _moved = false;
    _pressed = true;
    _currentItem.clear();
    _createdByPress.clear();
    if (_sizedItem.get())
        return false;
    if (_view && _view->isPanMode()) {
        qDebug() << "--- isPanMode mouse press fall back";
        return true;
    }
    Selection *frame = selection();
    const int tool = ToolSelection::instance()->currentTool();
    if (!frame->isTextEditMode() && ToolSelection::toolGroup(tool) != ToolSelection::T_ERASER) {
        QApplication::restoreOverrideCursor();
        if (event->button() != Qt::RightButton)
            QApplication::setOverrideCursor(QCursor(Qt::OpenHandCursor));
        qDebug() << "set OpenHandCursor";
    }
    if (event->button() != Qt::LeftButton) {
        frame->clearLockFrameSelection();
        return false;
    }
    if (frame->isVisible() && frame->contains(frame->mapFromScene(event->scenePos()))) {
        qDebug() << "- Selection clicked fall back - return false";
        const BObjectList selected = frame->selectedObjects();
        if (!selected.isEmpty())
            _currentItem = selected.first();
        return false;
    }
    if (frame->unlockAtBadge(event->scenePos())) {
        frame->removeSelectedItems();
        frame->selectFromPage(_page);
        qDebug() << "--- Lock icon clicked";
        emit isItemSelected(true);
        return false;
    }
    frame->clearLockFrameSelection();
    if (frame->isVisible()) {
        frame->removeSelectedItems();
        emit isItemSelected(false);
    }
    qDebug() << "b4 checkTools";
    if (!checkTools(event->scenePos()))
        return false;
    if (BObject *current = _currentItem.get(); current && current->objectType() == ToolSelection::T_IMAGE)
        requestObjectPropertiesChanged(current);
    return true;
}

bool ViewController::sceneMove(QGraphicsSceneMouseEvent *event)
{
    _moved = true;
    Selection *frame = selection();
    if (_pressed && frame->isInfiniteCloneMode() && !frame->selectedObjects().isEmpty() && !_cloneStarted) {
        _cloneStarted = true;
        infiniteClone();
    }
    if (_pressed && _cloneStarted)
        frame->forwardDragMove(event);
    if (_pressed && ToolSelection::instance()->currentTool() == ToolSelection::T_ERASER_LINE)
        eraseAt(event->scenePos());
    // Every move goes on: the object that took the press (a stroke, a shape being opened, the
    // frame) follows the pointer by itself.
    return false;
}

bool ViewController::sceneRelease(QGraphicsSceneMouseEvent *event)
{
    Selection *frame = selection();
    const bool wasPressed = _pressed;
    _pressed = false;
    if (_view && _view->isPanMode())
        return true;
    const int tool = ToolSelection::instance()->currentTool();
    if (ToolSelection::toolGroup(tool) == ToolSelection::T_ERASER) {
        commitLineEraser();
        return false;
    }

    if (frame->isVisible())
        frame->restoreOpacityAfterDrag();

    bool recorded = false;
    BObject *current = _currentItem.get();
    // A tap draws a dot with a pen: the object the press created is recorded even unmoved.
    const bool createdHere = wasPressed && current && current == _createdByPress.get();
    const bool unfinished = current && current->graphicsItem() &&
                            current->graphicsItem()->data(ToolSelection::ID_TODELETE).toBool();
    // The release reaches the stroke only after this filter: its drawing time is taken now, so a
    // stroke handed to recognition at its release reports how long it really took to draw.
    if (current && (_moved || createdHere) && !_itemDragActive)
        current->stopCreationTimer();
    if (current && (_moved || createdHere) && !unfinished && !_itemDragActive &&
        !isAuxiliaryKind(current->objectType())) {
        const BObjectList selected = frame->selectedObjects();
        if (selected.size() < 2) {
            requestObjectPropertiesChanged(current);
        } else {
            for (BObject *object : selected)
                object->stopCreationTimer();
            requestObjectPropertiesChanged(selected);
        }
        recorded = true;
    }
    _currentItem.clear();
    _createdByPress.clear();

    if (_sizedItem.get()) {
        qDebug() << "GraphicsSceneMouseRelease _isMultiClick";
        _sizedItem.clear();
        return false;
    }
    qDebug() << "---- GraphicsSceneMouseRelease selected _selectRect:" << frame->isSelected();
    if (event->button() == Qt::LeftButton) {
        if (!frame->isSelected() && !frame->isLockFrame() && !_cloneStarted)
            frame->selectFromPage(_page);
        if (QApplication::overrideCursor() && !frame->isTextEditMode() &&
            QApplication::overrideCursor()->shape() != Qt::ArrowCursor)
            QApplication::restoreOverrideCursor();
        _cloneStarted = false;
    }
    const BObjectList selected = frame->selectedObjects();
    if (!recorded && _moved && !selected.isEmpty() && !_itemDragActive) {
        requestObjectPropertiesChanged(selected);
    }
    return false;
}

bool ViewController::sceneDoubleClick(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    qDebug() << "GraphicsSceneMouseDoubleClick";
    emit pressEventTriggered();
    if (_view && _view->isPanMode())
        return true;
    if (ToolSelection::toolGroup(ToolSelection::instance()->currentTool()) == ToolSelection::T_ERASER)
        return true;
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    if (frame->isTextEditMode() || objects.isEmpty())
        return false;
    if (objects.first()->objectType() == ToolSelection::T_VOTE) {
        showVoteSettings();
        return true;
    }
    const bool effects = startAnimations(objects, BSmartAnimation::Click);
    // A double tap on a text without a click effect edits it in place.
    if (!effects && objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_TEXT) {
        textEdit();
        return true;
    }
    frame->removeSelectedItems();
    return true;
}

bool ViewController::handleKeyPress(QKeyEvent *event)
{
    Selection *frame = selection();
    if (frame->isTextEditMode())
        return false;
    // The handled shortcuts still go on to the scene; only undo and redo end here.
    if (event->matches(QKeySequence::Paste))
        itemPaste();
    else if (event->matches(QKeySequence::Copy) && frame->isVisible())
        itemCopy();
    else if (event->matches(QKeySequence::Cut) && frame->isVisible())
        itemCut();
    else if (event->key() == Qt::Key_Delete)
        itemDelete();
    if (event->key() == Qt::Key_T && (event->modifiers() & Qt::ControlModifier))
        showThemeWidget();
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        frame->removeSelectedItems();
        if (BDocument *document = currentDocument()) {
            if (event->matches(QKeySequence::Undo))
                document->undo();
            else
                document->redo();
        }
        return true;
    }
    return false;
}

bool ViewController::isResourceDrop(const QString &text)
{
    return text.size() > 4 && text.at(4) == QLatin1Char('>');
}

bool ViewController::sceneDrop(QGraphicsSceneDragDropEvent *event)
{
    if (Settings::instance()->isPaintingBlocked())
        return true;
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    const QPointF at = event->scenePos();
    if (isResourceDrop(text)) {
        qDebug() << "Processing dropped item: " << text << "(the resource bank is not available)";
        return true;
    }
    if (text.startsWith(QLatin1String("file:"))) {
        addDroppedFiles(at, text);
        return true;
    }
    if (QFileInfo(text).isAbsolute() && QFileInfo(text).isFile()) {
        addDropItem(at, text);
        return true;
    }
    if (!text.isEmpty()) {
        auto *dropped = new BText(at.x(), at.y(), 300, 40, QString(), QString());
        dropped->setPlainText(text, true);
        addObject(dropped);
    }
    return true;
}

void ViewController::infiniteClone()
{
    qDebug() << "Infinite cloning...";
    Selection *frame = selection();
    const BObjectList sources = frame->selectedObjects();
    if (sources.isEmpty() || !_page)
        return;
    BObject *copy = nullptr;
    if (sources.size() == 1) {
        qDebug() << "Adding one object";
        copy = sources.first()->clone();
        if (!copy)
            return;
        addObjectToPage(copy, true);
        if (copy->graphicsItem() && sources.first()->graphicsItem())
            copy->graphicsItem()->setTransform(sources.first()->graphicsItem()->transform());
    } else {
        qDebug() << "Adding group of objects";
        auto *group = new BGroup();
        addObjectToPage(group, true);
        for (BObject *source : sources) {
            BObject *member = source->clone();
            if (!member)
                continue;
            if (member->graphicsItem() && source->graphicsItem())
                member->graphicsItem()->setTransform(source->graphicsItem()->transform());
            group->addObject(member);
        }
        copy = group;
    }
    qDebug() << "Cloned to the object with id = " << copy->objectId();
    frame->restoreSelectedFullOpacity();
    frame->removeSelectedItems();
    frame->addObject(copy, false);
    frame->dimForDrag();
}

BPropertiesList ViewController::appendPeerMessage(BPropertiesList list, const QString &text)
{
    BProperties message;
    message.insert(QStringLiteral("message"), text);
    list.append(message);
    qDebug() << "Message added: " << text;
    return list;
}

void ViewController::processPeerMessages(const BPropertiesList &list)
{
    for (const BProperties &map : list) {
        if (map.size() == 1 && map.contains(QStringLiteral("message")))
            onPeerMessage(map.value(QStringLiteral("message")));
    }
}

void ViewController::onPeerMessage(const QString &text)
{
    // Screen-share messages are acted on once screen sharing is built; until then they are only logged.
    qDebug() << "Peer message received: " << text;
}
