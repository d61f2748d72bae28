// Scene input of the board controller: mouse, keys, drops and peer messages.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "document/bdocument.h"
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

// Filters the events of the shown page's scene and turns them into board actions; events of other
// objects, or without a page, take the base class path. A multi-click entry is offered each event
// first, then the mouse routing, and what is left is sorted into double clicks, keys and drops.
// Returning true ends the event here, while false lets the scene and its items have it too. Peer
// messages travel apart from this, as one-key maps that are packed and unpacked by a pair of
// methods below.
bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!_page || watched != _page) {
        qDebug() << "--Event not from scene!";
        return QObject::eventFilter(watched, event);
    }
    if (routeToMultiClick(event))
        return true;
    bool handled = false;
    // Two answers come back: the return value says whether the event was taken on, and handled
    // says whether Qt should stop it. A mouse event can so be dealt with here and still go on to
    // the scene.
    if (routeSceneMouse(event, &handled))
        return handled;
    switch (event->type()) {
    case QEvent::GraphicsSceneMouseDoubleClick:
        return sceneDoubleClick(static_cast<QGraphicsSceneMouseEvent *>(event));
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::GraphicsSceneDragMove: {
        auto *drag = static_cast<QGraphicsSceneDragDropEvent *>(event);
        // Each move has to be accepted, or Qt delivers no drop at the end. The copy action tells
        // the source to keep its data.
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

void ViewController::pressStarted()
{
    emit pressEventTriggered();
}

// In desktop mode a press without a tool starts a lasso, so objects on the desktop can be taken.
bool ViewController::selectsWithoutTool() const
{
    return Settings::instance()->isDesktopMode();
}

// A press with a multi-click tool starts an entry; the press itself must not reach the object
// under the point.
bool ViewController::multiClickPress(const QPointF &scenePoint)
{
    startMultiClickAdd(ToolSelection::Tools(_tools->currentTool()), scenePoint);
    return true;
}

bool ViewController::sceneDoubleClick(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    qDebug() << "GraphicsSceneMouseDoubleClick";
    emit pressEventTriggered();
    if (_view && _view->isPanMode())
        return true;
    // In pan mode and with an eraser the double click is swallowed, so no object reacts to it.
    if (ToolSelection::toolGroup(_tools->currentTool()) == ToolSelection::T_ERASER)
        return true;
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    // While a text is being edited the double click belongs to that text, so it is passed on
    // untouched.
    if (frame->isTextEditMode() || objects.isEmpty())
        return false;
    if (objects.first()->objectType() == ToolSelection::T_VOTE) {
        showVoteSettings();
        return true;
    }
    // The animations start before the choice below, and their result rules out both the table and
    // the text case.
    const bool effects = startAnimations(objects, BSmartAnimation::Click);
    // A selected table stays selected: the double click goes on to its cell, which opens its text.
    if (!effects && frame->isTableSelected())
        return false;
    // A double tap on a text without a click effect edits it in place.
    if (!effects && objects.size() == 1 && objects.first()->objectType() == ToolSelection::T_TEXT) {
        textEdit();
        return true;
    }
    // The remaining cases end here. Two selected texts without a click effect, for example, fail
    // the size test above, so they are deselected and not edited.
    frame->removeSelectedItems();
    return true;
}

bool ViewController::handleKeyPress(QKeyEvent *event)
{
    Selection *frame = selection();
    // Keys go to the text being edited; otherwise Delete would remove the whole object instead of
    // a character.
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
        // Undo and redo can delete or rebuild objects, so the selection lets go of them first.
        frame->removeSelectedItems();
        if (BDocument *document = currentDocument()) {
            if (event->matches(QKeySequence::Undo))
                document->undo();
            else
                document->redo();
        }
        // The key ends here even when there is no document to act on.
        return true;
    }
    return false;
}

bool ViewController::isResourceDrop(const QString &text)
{
    // The fifth character decides: "abcd>x" is a resource, "abc>x" is not. The size test must come
    // first because at(4) needs five characters.
    return text.size() > 4 && text.at(4) == QLatin1Char('>');
}

// Tries the dropped text from the most specific form to the least: resource, file URL, path of an
// existing file, plain text. It returns true in each case, so the scene never sees a drop.
bool ViewController::sceneDrop(QGraphicsSceneDragDropEvent *event)
{
    if (Settings::instance()->isPaintingBlocked())
        return true;
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    const QPointF at = event->scenePos();
    if (isResourceDrop(text)) {
        loadDroppedResource(text, at);
        return true;
    }
    if (text.startsWith(QLatin1String("file:"))) {
        addDroppedFiles(at, text);
        return true;
    }
    // Both tests are needed: a plain word that happens to match a file in the working directory
    // stays text, and so does an absolute path where no file exists.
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

// The list is taken by value, so the caller's own list stays as it was and the returned one must
// be used.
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
        // Only maps with "message" as their single key count; one that carries any further key is
        // skipped.
        if (map.size() == 1 && map.contains(QStringLiteral("message")))
            onPeerMessage(map.value(QStringLiteral("message")));
    }
}

void ViewController::onPeerMessage(const QString &text)
{
    // The log is cut to 200 characters, but the handler below gets the full text.
    qDebug() << "Peer message received: " << text.left(200);
    if (text.startsWith(QLatin1String("startScreenShare")) || text.startsWith(QLatin1String("stopScreenShare")))
        onScreenShareMessage(text);
}
