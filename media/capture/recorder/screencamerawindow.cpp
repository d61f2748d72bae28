// The board opens the screen recorder by name, near the lower left corner of the main window.
#include "board/toolwindowhook.h"
#include "media/capture/recorder/screencamera.h"

namespace {

QWidget *create(QWidget *parent)
{
    return new ScreenCamera(parent);
}

void show(QWidget *window)
{
    auto *recorder = qobject_cast<ScreenCamera *>(window);
    if (!recorder)
        return;
    if (QWidget *main = recorder->parentWidget()) {
        const QRect area = main->geometry();
        recorder->move(area.left() + 90, area.bottom() - recorder->height() - 90);
    }
    recorder->showRecorder();
}

const ToolWindowHook::Registration screencamerawindowRegistration(QStringLiteral("ScreenCamera"), create,
                                                                  show);

} // namespace
