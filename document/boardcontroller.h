#pragma once

#include "document/bproperties.h"

#include <QRectF>

#include <atomic>

class BPage;
class PageBackground;
class QGraphicsView;
class QWidget;

// What the document model asks of a board controller. The board's ViewControllerBase implements it;
// the document model only ever sees this interface, so it can run (and be tested) without a board.
// Every operation has a harmless default so an implementation overrides what it supports.
class BoardController
{
public:
    virtual ~BoardController();

    // The page the controller shows and edits, or null.
    virtual BPage *page() const { return nullptr; }
    // Show this page (null: show none).
    virtual void setPage(BPage *) {}
    // Raised while the controller applies changes itself; the classroom's outbox reads it on the
    // GUI thread as each change is made, so that such changes are not sent on.
    virtual bool isUndoSuppressed() const { return _undoSuppressed; }
    virtual void setUndoSuppressed(bool suppressed) { _undoSuppressed = suppressed; }
    // Rebuild the page list of the page panels.
    virtual void updatePagesList() {}
    // Lock or unlock the object and update the selection frame.
    virtual void onLockPropertyChange(BObject *, bool) {}
    // Attach the object to its parent object on the current page of the current document.
    virtual void updateObjectParent(BObject *) {}
    // Forget a mind-map node that is being deleted.
    virtual void detachMindMapNode(BObject *) {}
    // Publish page maps to the classroom and mark the document modified.
    virtual void arbitraryPropertiesChanged(const BPropertiesList &) {}
    // Find or create the mind maps that undo maps name.
    virtual void restoreMindMaps(const BPropertiesList &) {}
    // Dissolve the frames of locked objects that the selection keeps.
    virtual void removeLockFrames() {}
    // The board view, used by fly-in effects; null when there is none.
    virtual QGraphicsView *boardView() const { return nullptr; }
    // Hand the view the background it paints behind the page.
    virtual void setViewBackground(QGraphicsView *, const PageBackground &) {}
    // The part of the board view that no menu covers, in view coordinates; empty without a view.
    virtual QRectF freeBoardRect() const { return QRectF(); }
    // The widget that page shades are children of (the main window).
    virtual QWidget *boardWidget() const { return nullptr; }

    // The main board's controller (ViewController::instance); null until the board registers itself.
    static BoardController *mainController();
    static void setMainController(BoardController *controller);

private:
    std::atomic_bool _undoSuppressed{false};
};
