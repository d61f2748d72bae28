// ViewController: the split screen, two boards of their own over the main window.
#include "board/viewcontroller.h"

#include "board/splitscreencontroller.h"

#include <QWidget>

void ViewController::startSplitScreen()
{
    if (!_splitScreen)
        _splitScreen = new SplitScreenController(qobject_cast<QWidget *>(parent()));
    _splitScreen->start();
}

void ViewController::deleteSplitScreen()
{
    delete _splitScreen;
    _splitScreen = nullptr;
}
