/*
 * Sets up a controller, document and view for board tests and drives them with synthetic mouse
 * events or ready-made strokes. Board shows its view and takes input through the viewport, while
 * SyncBoard leaves the view hidden and records strokes directly. Both attach document, view and
 * page to the controller in that order, and detach them before anything is deleted.
 */
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

namespace BoardFixture {

void setPen(int width, const QColor &colour)
{
    ToolSelection::ToolParams params;
    params.width = width;
    params.color = colour;
    ToolSelection::instance()->setCurrentParams(params);
}

} // namespace BoardFixture

Board::Board(const QSize &size, bool withManager)
{
    controller = ViewController::instanceWithParent(nullptr);
    if (withManager) {
        manager = new BDocumentManager(controller);
        document = manager->boardDocument();
        controller->setDocumentManager(manager);
    } else {
        document = new BDocument(BDocument::Board, controller);
    }
    view = new GraphicsView(nullptr, ToolSelection::instance());
    view->setObjectName(QStringLiteral("view"));
    view->resize(size);
    controller->setBoardDocument(document);
    controller->updateViewScale(view);
    controller->setPage(document->currentPage());
    view->show();
    // Grabs and touch input of a view never shown test nothing: say so where the tests fail.
    if (!QTest::qWaitForWindowExposed(view))
        qWarning("Board: the board view was never shown");
}

Board::~Board()
{
    // The controller is not deleted here, so its pointers to page, view and document are cleared
    // while those objects still exist.
    controller->setPage(nullptr);
    controller->updateViewScale(nullptr);
    controller->setBoardDocument(nullptr);
    // With a manager the document belongs to it and goes with it; otherwise the constructor
    // created the document, and it is deleted directly.
    if (manager) {
        controller->setDocumentManager(nullptr);
        delete manager;
    } else {
        delete document;
    }
    delete view;
    // Override cursors form an application-wide stack, so each one left is popped, or it would
    // carry over into later tests.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

BPage *Board::page() const
{
    return document->currentPage();
}

int Board::commandCount() const
{
    return document->undoStack()->count();
}

QPoint Board::toView(const QPointF &scenePoint) const
{
    return view->mapFromScene(scenePoint);
}

namespace {

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

void BoardFixture::press(QWidget *viewport, const QPoint &at, Qt::MouseButton button)
{
    sendMouse(viewport, QEvent::MouseButtonPress, at, button, button);
}

void BoardFixture::move(QWidget *viewport, const QPoint &to, Qt::MouseButton button)
{
    // A move has no button of its own. The held one goes into the button state, which is how
    // handlers tell a drag from a hover.
    sendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, button);
}

void BoardFixture::release(QWidget *viewport, const QPoint &at, Qt::MouseButton button)
{
    // The state on release lists the buttons still down, so the released one is left out.
    sendMouse(viewport, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void BoardFixture::drag(QWidget *viewport, const QPoint &from, const QPoint &to, int steps)
{
    press(viewport, from);
    // Multiplying before dividing lands the last move exactly on the end: from x 0 to 100 in 10
    // steps gives 10, 20 and so on up to 100. With zero steps there is only a press and a release.
    for (int i = 1; i <= steps; ++i)
        move(viewport, from + (to - from) * i / steps);
    release(viewport, to);
}

void Board::press(const QPoint &at, Qt::MouseButton button)
{
    BoardFixture::press(view->viewport(), at, button);
}

void Board::move(const QPoint &to, Qt::MouseButton button)
{
    BoardFixture::move(view->viewport(), to, button);
}

void Board::release(const QPoint &at, Qt::MouseButton button)
{
    BoardFixture::release(view->viewport(), at, button);
}

void Board::drag(const QPoint &from, const QPoint &to, int steps)
{
    BoardFixture::drag(view->viewport(), from, to, steps);
}

void Board::tap(const QPoint &at)
{
    press(at);
    release(at);
}

SyncBoard::SyncBoard()
    : controller(ViewController::instanceWithParent(nullptr)),
      manager(std::make_unique<BDocumentManager>(controller)),
      view(std::make_unique<GraphicsView>(nullptr, ToolSelection::instance())),
      document(manager->boardDocument())
{
    view->resize(800, 600);
    controller->setBoardDocument(document);
    controller->setDocumentPages(manager.get());
    controller->updateViewScale(view.get());
    controller->setPage(document->currentPage());
}

SyncBoard::~SyncBoard()
{
    // This body runs before the smart pointers free the view and then the manager, so the
    // controller lets go of both while they are alive.
    controller->setPage(nullptr);
    controller->updateViewScale(nullptr);
    controller->setBoardDocument(nullptr);
    controller->setDocumentPages(nullptr);
}

BPath *SyncBoard::draw(int x, BPage *page)
{
    // With x at 10 the stroke runs from (10, 100) to (50, 160).
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(QPointF(x, 100));
    path.lineTo(x + 40, 160);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    (page ? page : document->currentPage())->addObject(stroke);
    controller->recordObjectChanges({stroke});
    return stroke;
}

QStringList SyncBoard::ids() const
{
    QStringList list;
    for (BPage *page : document->pages()) {
        for (const BObject *object : page->objects())
            list.append(object->objectId());
    }
    list.sort();
    return list;
}

int SyncBoard::steps() const
{
    return document->undoStack()->count();
}

// Undo lowers the index but leaves the count, so the two together tell an undone step from one
// never made.
int SyncBoard::index() const
{
    return document->undoStack()->index();
}
