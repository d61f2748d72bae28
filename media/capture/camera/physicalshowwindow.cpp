// The board opens the document camera by name; its frames and recordings come back to the board.
#include "board/toolwindowhook.h"
#include "board/viewcontroller.h"
#include "media/capture/camera/physicalshowclassic.h"

namespace {

QWidget *create(QWidget *parent)
{
    auto *window = new PhysicalShowClassic(parent);
    ViewController *board = ViewController::instance();
    QObject::connect(window, &PhysicalShowClassic::screens, board, &ViewController::inserScreeens);
    QObject::connect(window, &PhysicalShowClassic::addVideoToDocument, board,
                     [board](const QString &path) { board->addFileItem(path, QPoint()); });
    return window;
}

void show(QWidget *window)
{
    if (auto *camera = qobject_cast<PhysicalShowClassic *>(window))
        camera->showAndRefresh();
}

const ToolWindowHook::Registration registration(QStringLiteral("PhysicalShow"), create, show);

} // namespace
