#pragma once

#include "document/bproperties.h"
#include "isolatedfolders.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QStringList>

#include <memory>

class BDocument;
class BDocumentManager;
class BPath;
class BPage;
class GraphicsView;
class ViewController;

class QWidget;

namespace BoardFixture {
// The pen of the current tool.
void setPen(int width, const QColor &colour);

// Mouse input on a board view's viewport, in viewport coordinates.
void press(QWidget *viewport, const QPoint &at, Qt::MouseButton button = Qt::LeftButton);
void move(QWidget *viewport, const QPoint &to, Qt::MouseButton button = Qt::LeftButton);
void release(QWidget *viewport, const QPoint &at, Qt::MouseButton button = Qt::LeftButton);
void drag(QWidget *viewport, const QPoint &from, const QPoint &to, int steps = 10);
} // namespace BoardFixture

// The main board as the main window builds it: the controller, a board document and a shown view
// of the document's current page. With a document manager the document is the manager's board
// document, as in the program.
class Board
{
public:
    explicit Board(const QSize &size = QSize(800, 600), bool withManager = false);
    ~Board();

    BPage *page() const;
    int commandCount() const;
    QPoint toView(const QPointF &scenePoint) const;

    // Mouse input on the view's viewport, in viewport coordinates.
    void press(const QPoint &at, Qt::MouseButton button = Qt::LeftButton);
    void move(const QPoint &to, Qt::MouseButton button = Qt::LeftButton);
    void release(const QPoint &at, Qt::MouseButton button = Qt::LeftButton);
    void drag(const QPoint &from, const QPoint &to, int steps = 10);
    void tap(const QPoint &at);

    ViewController *controller = nullptr;
    BDocumentManager *manager = nullptr;
    BDocument *document = nullptr;
    GraphicsView *view = nullptr;
};

// The board as the main window wires it for the classroom: the controller, the document manager
// that owns the board document, and a view (not shown).
class SyncBoard
{
public:
    SyncBoard();
    ~SyncBoard();

    // A stroke drawn on the page (the current one when null) and recorded as one step, as the pen
    // leaves it.
    BPath *draw(int x, BPage *page = nullptr);
    // The ids of the objects of every page, sorted.
    QStringList ids() const;
    int steps() const;
    int index() const;

    ViewController *controller = nullptr;
    std::unique_ptr<BDocumentManager> manager;
    std::unique_ptr<GraphicsView> view;
    BDocument *document = nullptr;
};
