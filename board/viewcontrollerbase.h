#pragma once

#include "board/guardedobject.h"
#include "document/boardcontroller.h"
#include "document/bproperties.h"

#include <QCursor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QStringList>

class BDocument;
class BDocumentManager;
class BObject;
class BPage;
class GraphicsView;
class Selection;

// What every board needs of its controller: the main board (ViewController) and each half of the
// split screen implement it. The view's touch handling, the gestures, the selection frame, undo of
// object lists and the classroom sync talk to this interface only.
class ViewControllerBase : public QObject, public BoardController
{
    Q_OBJECT
public:
    explicit ViewControllerBase(QObject *parent = nullptr);
    ~ViewControllerBase() override;

    // The current tool acts on a press at this scene point. True: the press is fully handled;
    // false: the scene still delivers it (to the object just created under the point).
    virtual bool checkTools(const QPointF &scenePoint) = 0;
    // The selection frame, created on first use; never null.
    virtual Selection *selection() = 0;
    void setPage(BPage *page) override = 0;
    virtual bool gesturesAllowed() const = 0;
    virtual void removeObjects(const BObjectList &objects) = 0;

    GraphicsView *view() const { return _view; }
    BPage *page() const override { return _page; }
    // The document whose undo stack takes the board's changes: the document manager's current
    // document (the desktop one in desktop mode), or the bound document while there is no manager.
    BDocument *currentDocument() const;
    void setDocument(BDocument *document);
    BDocumentManager *documentManager() const;
    void setDocumentManager(BDocumentManager *manager);
    BObject *currentItem() const { return _currentItem.get(); }
    void setCurrentItem(BObject *object) { _currentItem = object; }
    Selection *existingSelection() const;

    void applyDefaultBackground();

    // BoardController
    void removeLockFrames() override;
    QGraphicsView *boardView() const override;
    void setViewBackground(QGraphicsView *view, const PageBackground &background) override;
    QWidget *boardWidget() const override;

public slots:
    virtual void requestObjectPropertiesChanged(BObject *object = nullptr) = 0;
    void updatePagesList() override = 0;
    void finalizeCurrentItem();
    void updatePagePreviews(QStringList pageIds);
    void updatePagePreview();
    void setViewCursor(QCursor cursor);
    void updateCurrentPageBackground();
    void delSelection(QPainterPath area);

signals:
    void requestPagesListUpdate();

protected:
    GuardedObject _currentItem;
    GraphicsView *_view = nullptr;
    BPage *_page = nullptr;
    QPointer<Selection> _selection;
    QPointer<BDocument> _document;
    QPointer<BDocumentManager> _documentManager;
    // The lasso's way to setSelection; a lasso cut short is disconnected through it.
    QMetaObject::Connection _lassoConnection;
};
