// The math tools the board opens over itself, each made once and shown on every request.
#include "board/toolwindowhook.h"
#include "tools/math/functionplot.h"

namespace {

// Over the whole main window, also after it was moved or resized.
void showFunctionPlot(QWidget *window)
{
    auto *plot = qobject_cast<FunctionPlot *>(window);
    if (!plot)
        return;
    if (QWidget *owner = plot->parentWidget()) {
        plot->move(owner->geometry().topLeft());
        plot->resize(owner->size());
    }
    plot->showPlot();
}

const ToolWindowHook::Registration windows[] = {
    {QStringLiteral("FunctionPlot"), [](QWidget *parent) -> QWidget * { return new FunctionPlot(parent); },
     showFunctionPlot},
};

} // namespace
