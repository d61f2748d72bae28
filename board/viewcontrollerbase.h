#pragma once

#include "board/guardedobject.h"
#include "document/boardcontroller.h"
#include "document/bproperties.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"

#include <QColor>
#include <QCursor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <memory>

class BDocument;
class DocumentPages;
class BObject;
class BObjectListUndo;
class BPage;
class BPath;
class GraphicsView;
class HyperlinkOpener;
class LineEraser;
class LinkPlayer;
class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class ShapeDetections;
class Selection;
namespace BoardPanels {
class TextEditor;
} // namespace BoardPanels

// What every board needs of its controller: the main board (ViewController) and each half of the
// split screen implement it. The view's touch handling, the gestures, the selection frame, undo of
// object lists and the classroom sync talk to this interface only.
//
// The base also holds the one code path both boards share: the press, move and release of the
// scene, the tool dispatch, object creation, selecting, the line eraser, fills, click effects,
// hyperlinks and change recording, all on the board's own tool selection. Where the main board
// does more (classroom updates, multi-click items, the eraser square, override cursors), it says
// so through the protected hooks at the end.
class ViewControllerBase : public QObject, public BoardController
{
    Q_OBJECT
public:
    explicit ViewControllerBase(QObject *parent = nullptr);
    ~ViewControllerBase() override;

    // The current tool acts on a press at this scene point. True: the press is fully handled;
    // false: the scene still delivers it (to the object just created under the point).
    virtual bool checkTools(const QPointF &scenePoint);
    // One touch point of a finger while a multi-click tool is current: every point of a touch event
    // comes here in turn. True when the board took it (the main board, which has multi-click items).
    virtual bool multiClickTouch(Qt::TouchPointState state, const QPointF &scenePoint)
    {
        Q_UNUSED(state)
        Q_UNUSED(scenePoint)
        return false;
    }
    // The selection frame, created on first use; never null.
    virtual Selection *selection() = 0;
    void setPage(BPage *page) override;
    virtual bool gesturesAllowed() const { return true; }
    virtual void removeObjects(const BObjectList &objects);

    GraphicsView *view() const { return _view; }
    BPage *page() const override { return _page; }
    // The tool selection this board reads its tool and parameters from.
    ToolSelection *tools() const { return _tools; }
    // The document whose undo stack takes the board's changes: the document manager's current
    // document (the desktop one in desktop mode), or the bound document while there is no manager.
    BDocument *currentDocument() const;
    void setDocument(BDocument *document);
    // The owner of the board's documents; null while there is none.
    DocumentPages *documentManager() const;
    void setDocumentManager(DocumentPages *manager);
    BObject *currentItem() const { return _currentItem.get(); }
    void setCurrentItem(BObject *object) { _currentItem = object; }
    Selection *existingSelection() const;
    void updateViewScale(QGraphicsView *view);

    void applyDefaultBackground();

    // Object creation
    BObject *addSceneItemAt(const QPointF &scenePoint);
    void addObjectToPage(BObject *object, bool skipRecording);
    void relockObjects(const BObjectList &objects);
    void infiniteClone();
    // Auxiliary graphics live on the scene only while they are drawn; they are never recorded.
    static bool isAuxiliaryKind(int type);

    // Selecting
    // A press on an object selects it (the main board); false: the press goes on to the tool.
    virtual bool selectAt(const QPointF &scenePoint);
    BObjectList objectsAt(const QPoint &viewPosition) const;
    // The view's items at a viewport point, topmost first.
    QList<QGraphicsItem *> itemsAtViewPoint(const QPointF &point) const;
    bool findObjectRect(const BObjectList &objects, const QString &target, bool byHyperlink,
                        QRectF &rect) const;
    // Anchor 0 top-left, 1 top-right, 2 centre, 3 bottom-left, 4 bottom-right of the object.
    void moveViewToItem(const QString &id, bool animated, int anchor, bool positionLinksOnly);

    // Line eraser: one step at a point (or at the fingers' centre), and the end of a drag, which
    // records everything the drag cut as one undo step.
    void eraseAt(const QPointF &scenePoint);
    void commitLineEraser();
    // The grey square shown while several fingers erase; only the main board has one.
    virtual void hideEraserSquare() {}

    // Scratch cards: the card tool stretches the card it created while the pointer moves and
    // finishes it at the release; the scratch tool clears every card under the pointer, and its
    // release removes the cards left without cover and records the others it scratched.
    bool resizeScratchCard(const QPointF &scenePoint);
    bool finishScratchCard();
    void scratchAt(const QPointF &scenePoint);
    void finishScratching();

    // Fills: the fill tool on a shape colours the shape (when the settings say so); border fill
    // gives the topmost drawn object under the point the colour as its pen.
    bool fillShapeAt(const QPointF &scenePoint);
    void borderFill(const QPointF &scenePoint, const QColor &colour);

    // Object effects
    bool startAnimation(BObject *object, BSmartAnimation::Trigger trigger, BProperties &properties);
    bool startAnimations(const BObjectList &objects, BSmartAnimation::Trigger trigger);
    void stopAnimations(const BObjectList &objects);

    // Hyperlinks: what a click on a link of a kind the selection frame tells does.
    void followHyperlink(const QString &link, int kind);
    // Ends the sound a link started when the object of that link is among the removed ones.
    void stopHyperLinkPlayback(const BObjectList &removedItems);
    // The player of links to sounds; null until the first sound link.
    LinkPlayer *linkPlayer() const { return _linkPlayer; }

    // Recording
    void recordObjectChanges(const BObjectList &objects);
    // One undo step from the old and new maps (laser strokes are published, never recorded).
    void recordChangeLists(const BPropertiesList &oldList, const BPropertiesList &newList, bool logCounts);
    void recordObjectRemoval(const BObjectList &objects);
    void recordPropertyLists(const QString &text, const BPropertiesList &undoList,
                             const BPropertiesList &redoList);

    bool isPressed() const { return _pressed; }
    bool isMoved() const { return _moved; }
    void setItemDragActive(bool active) { _itemDragActive = active; }

    // BoardController
    void removeLockFrames() override;
    QGraphicsView *boardView() const override;
    void setViewBackground(QGraphicsView *view, const PageBackground &background) override;
    QWidget *boardWidget() const override;

public slots:
    BObject *addSceneItem(QRectF rect, ToolSelection::Tools tool, bool setCreated = false,
                          int creationTime = -1);
    virtual void requestObjectPropertiesChanged(BObject *object = nullptr);
    void requestObjectPropertiesChanged(const BObjectList &objects);
    void updatePagesList() override = 0;
    // The text bar lost the focus: the edit of the text in the frame ends as one change.
    void textEditHide();
    void setSelection(QPainterPath area);
    void clearPage();
    void removeSceneObject(BObject *object);
    void moveViewToPos(QPointF position, bool isAnimated = false);
    void finalizeCurrentItem();
    // Renders the previews of these pages now: the page the board shows through the board view,
    // any other through a view of its own at the board's zoom and scroll, so the board stays on
    // its page.
    void updatePagePreviews(QStringList pageIds);
    void updatePagePreview();
    void setViewCursor(QCursor cursor);
    void updateCurrentPageBackground();
    void delSelection(QPainterPath area);
    // A finished stroke of the shape-recognition pen: the stroke goes, the shape it was drawn
    // as takes its place, selected (viewcontrollerbase_recognition.cpp). A large stroke is
    // recognised beside the GUI thread and replaced once its shape is known.
    void doShapeDetection(QPainterPath path, int creationTime, BPath *item);
    // The shapes of strokes still being recognised put on the page now.
    void finishShapeDetections();

signals:
    void requestPagesListUpdate();
    void isItemSelected(bool selected);
    void objectPropertiesChangedNotify();
    void objectAboutToDeletedNotify(BObjectList objects);

protected:
    // Scene input shared by both boards; each board's event filter routes the events here.
    bool scenePress(QGraphicsSceneMouseEvent *event);
    bool sceneMove(QGraphicsSceneMouseEvent *event);
    bool sceneRelease(QGraphicsSceneMouseEvent *event);
    static bool isHeldByDropTarget(Selection *frame);
    // A press, move or release of the scene's mouse: sets handled to what the scene input above answers.
    bool routeSceneMouse(QEvent *event, bool *handled);
    // The previews of the document's pages and the shown page made again.
    void refreshPagesList(BDocument *document);
    void renderPreviewAside(BPage *page);
    // A new frame with this controller as parent, above every object but the auxiliary graphics,
    // with the text bar of in-place editing on the board's widget.
    Selection *createSelectionFrame();
    void turnToPageIndex(int index);

    // ---- where the boards differ
    // Changed property maps of a finished step. The main board sends them to the class;
    // changesDocument says whether they also make the document modified.
    virtual void publish(const BPropertiesList &maps, bool changesDocument);
    // A press is about to be handled (the main board tells the window).
    virtual void pressStarted() {}
    // A press with no tool: true when it becomes a lasso (the main board in desktop mode).
    virtual bool selectsWithoutTool() const { return false; }
    // Objects of the kinds the higher folders register (the vote) are made on this board.
    virtual bool makesRegisteredKinds() const { return false; }
    // A press with a multi-click tool.
    virtual bool multiClickPress(const QPointF &scenePoint);
    // A multi-click item that the pointer is sizing takes the press and the release.
    virtual bool isSizingItem() const { return false; }
    virtual void finishSizingItem() {}
    // The object leaves the page or changes beyond recognition: no press or release may use it.
    virtual void forgetObject(BObject *object);
    virtual void showEraserSquare(const QRectF &square);
    // The shown page is about to be replaced.
    virtual void pageLeaving() {}
    // A page is now shown in the view.
    virtual void pageShown() {}
    // The controller now works with a board view (updateViewScale).
    virtual void viewTaken() {}
    // A link found by a tap on a locked object (the main board lets its frame announce it).
    virtual void openHyperlink(const QString &link, int kind);
    // A web link switches the main board to desktop mode.
    virtual bool webLinksOpenDesktop() const { return false; }
    // A link to a document of the program (the main board opens it).
    virtual void openDocumentLink(const QString &link);
    // A new stroke of a chart tool, started at the scene point; null on a board that recognises no
    // charts (only the main board does).
    virtual BPath *createChartStroke(int tool, const QPointF &start)
    {
        Q_UNUSED(tool)
        Q_UNUSED(start)
        return nullptr;
    }
    // The states a recorded change or removal of these objects adds (the main board's mind maps).
    virtual void addRecordedStates(const BObjectList &objects, BPropertiesList &oldList,
                                   BPropertiesList &newList)
    {
    }

    GuardedObject _currentItem;
    // The object the press in progress created, until its release records it once.
    GuardedObject _createdByPress;
    GraphicsView *_view = nullptr;
    // Never on screen: renders the previews of pages the board does not show.
    std::unique_ptr<GraphicsView> _previewView;
    BPage *_page = nullptr;
    ToolSelection *_tools = nullptr;
    QPointer<Selection> _selection;
    QPointer<BDocument> _document;
    DocumentPages *_documentManager = nullptr;
    QPointer<QObject> _documentManagerObject;
    // The lasso's way to setSelection; a lasso cut short is disconnected through it.
    QMetaObject::Connection _lassoConnection;
    QGraphicsPathItem *_originCross = nullptr;
    std::unique_ptr<LineEraser> _lineEraser;
    HyperlinkOpener *_linkOpener = nullptr;
    LinkPlayer *_linkPlayer = nullptr;
    // The object whose link started the player's sound.
    GuardedObject _linkPlayerObject;
    // The text bar lives on the board's widget; the guard notices when that deletes it.
    BoardPanels::TextEditor *_textEditUi = nullptr;
    QPointer<QWidget> _textEditWidget;
    double _viewScale = 1.0;
    bool _pressed = false;
    bool _moved = false;
    bool _cloneStarted = false;
    bool _itemDragActive = false;
    // The main board shows a hand while pressing and a cross after creating an object.
    bool _overrideCursors = false;
    // The maps of the removal being recorded, which the removals it sets off join.
    BPropertiesList *_removalUnderWay = nullptr;

    // A step pushed on the current document before it is filled, so the push applies nothing (the
    // board shows the change already); null when the document takes no undo steps now.
    BObjectListUndo *pushStep(const QString &text);
    static void logStep(const BObjectListUndo *command);

private:
    // The result of a shape-pen stroke put on the page in place of the stroke.
    void placeDetectedShape(BPath *shape, BPath *item, int creationTime);
    ShapeDetections *shapeDetections();

    std::unique_ptr<ShapeDetections> _shapeDetections;

    BObjectList collectRemoval(const BObjectList &objects, BPropertiesList &removal);
    QRectF eraserSquareAt(const QPointF &point);
    void cutStroke(BPath *stroke);
    void openLink(const QString &link, bool isWebLink);
    void playSoundLink(const QString &link, BObject *object);
};
