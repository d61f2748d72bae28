// The math tools the board opens over itself, each made once and shown on every request.
#include "board/formulahook.h"
#include "board/toolwindowhook.h"
#include "tools/math/calculator.h"
#include "tools/math/coordinatesettingswidget.h"
#include "tools/math/formularecognition.h"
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

void showWindow(QWidget *window)
{
    window->show();
    window->raise();
}

// A dialog window starts over the middle of the main window.
template <class Window> QWidget *centred(QWidget *parent)
{
    auto *window = new Window(parent);
    if (parent)
        window->move(parent->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
    return window;
}

// The calculator starts to the right of the middle, where the text it copies to the page lands.
QWidget *calculator(QWidget *parent)
{
    auto *window = new Calculator(parent);
    if (parent) {
        const QRect area = parent->rect();
        window->move(qMax(0, area.right() - window->width() - area.width() / 10),
                     qMax(0, area.center().y() - window->height() / 2));
    }
    return window;
}

const ToolWindowHook::Registration windows[] = {
    {QStringLiteral("FunctionPlot"), [](QWidget *parent) -> QWidget * { return new FunctionPlot(parent); },
     showFunctionPlot},
    {QStringLiteral("Calculator"), calculator, showWindow},
    {QStringLiteral("CoordinateSettingsWidget"), centred<CoordinateSettingsWidget>, showWindow},
};

const FormulaHook::Registration formulas([](QObject *parent) -> QObject * {
    return new FormulaRecognition(parent);
});

} // namespace
