// The board opens the speech-to-text panel by name, floating over the main window.
#include "board/toolwindowhook.h"
#include "media/speech/sttwidget.h"

namespace {

QWidget *create(QWidget *parent)
{
    auto *panel = new STTWidget(parent);
    if (parent)
        panel->move((parent->width() - panel->width()) / 2, (parent->height() - panel->height()) / 2);
    return panel;
}

void show(QWidget *window)
{
    window->show();
    window->raise();
}

const ToolWindowHook::Registration sttwindowRegistration(QStringLiteral("STTWidget"), create, show);

} // namespace
