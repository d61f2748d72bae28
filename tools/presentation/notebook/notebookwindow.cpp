// The board-in-board as the board opens it: made once, hidden, with the notebook's anchor jumps
// reaching the main board after the notebook's own event handling has returned.
#include "board/toolwindowhook.h"
#include "board/viewcontroller.h"
#include "tools/presentation/notebook/boardinboard.h"
#include "tools/presentation/notebook/notesmanager.h"

namespace {

QWidget *makeBoardInBoard(QWidget *parent)
{
    auto *panel = new BoardInBoard(parent);
    ViewController *controller = ViewController::instance();
    NotesManager *notes = NotesManager::instance();
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    QObject::connect(notes, &NotesManager::setPageTo, controller, &ViewController::setCurrentPageTo, queued);
    QObject::connect(notes, &NotesManager::centerViewOn, controller, &ViewController::moveViewToPos, queued);
    return panel;
}

const ToolWindowHook::Registration boardInBoard(QStringLiteral("BoardInBoard"), makeBoardInBoard,
                                                [](QWidget *window) {
                                                    if (auto *panel = qobject_cast<BoardInBoard *>(window))
                                                        panel->showBoardInBoard();
                                                });

} // namespace
