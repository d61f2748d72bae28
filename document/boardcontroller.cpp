#include "document/boardcontroller.h"

namespace {
BoardController *mainBoard = nullptr;
}

BoardController::~BoardController()
{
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
