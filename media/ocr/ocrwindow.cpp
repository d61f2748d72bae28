// The board opens the OCR window by name, over the main window.
#include "board/toolwindowhook.h"
#include "media/ocr/imageocrwidget.h"

namespace {

QWidget *create(QWidget *parent)
{
    auto *window = new ImageOcrWidget(parent);
    if (parent)
        window->move(parent->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
    return window;
}

void show(QWidget *window)
{
    if (window->isHidden())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

const ToolWindowHook::Registration ocrwindowRegistration(QStringLiteral("ImageOcr"), create, show);

} // namespace
