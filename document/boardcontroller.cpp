/*
 * Keeps one shared pointer to the main board's controller, without owning it.
 */
#include "document/boardcontroller.h"

#include <atomic>

namespace {
// Read by the classroom threads.
std::atomic<BoardController *> mainBoard{nullptr};
} // namespace

BoardController::~BoardController()
{
    // Another controller's end leaves the registered one in place.
    if (mainBoard == this)
        mainBoard = nullptr;
}

BoardController *BoardController::mainController()
{
    return mainBoard;
}

void BoardController::setMainController(BoardController *controller)
{
    mainBoard = controller;
}
