// The presentation tools the board opens over itself, each made once and shown on every request.
#include "app/platform/webengine.h"
#include "app/services/messagebox.h"
#include "board/toolwindowhook.h"
#include "board/viewcontroller.h"
#include "tools/presentation/blackscreen.h"
#include "tools/presentation/browser/webviewwidget.h"
#include "tools/presentation/calendar/calendar.h"
#include "tools/presentation/clock.h"
#include "tools/presentation/clocks/teachingclock.h"
#include "tools/presentation/magnifier/magnifier.h"
#include "tools/presentation/screenshot.h"
#include "tools/presentation/screenwrap.h"
#include "tools/presentation/shade.h"
#include "tools/presentation/spotlight.h"
#include "tools/presentation/timer/timer.h"

namespace {

// A browser, or none with the user told why when the web engine cannot start here.
QWidget *makeBrowser(QWidget *parent)
{
    if (!Platform::webEngineCanStart()) {
        showMessageBox(QMessageBox::Warning, QObject::tr("Web Browser"),
                       QObject::tr("The web browser does not run for the root user. Start Lumora Teacher "
                                   "as another user, or set QTWEBENGINE_DISABLE_SANDBOX=1."));
        return nullptr;
    }
    return new WebViewWidget(parent);
}

template <class Window> ToolWindowHook::Factory make()
{
    return [](QWidget *parent) -> QWidget * { return new Window(parent); };
}

template <class Window> ToolWindowHook::Show call(void (Window::*show)())
{
    return [show](QWidget *window) {
        if (auto *tool = qobject_cast<Window *>(window))
            (tool->*show)();
    };
}

const ToolWindowHook::Registration windows[] = {
    {QStringLiteral("BlackScreen"), make<BlackScreen>(), call(&BlackScreen::showSettings)},
    // The board's own shade, besides the pages' ones; its tile shows and closes it.
    {QStringLiteral("Shade"), make<Shade>(), call(&Shade::toggleToolShade)},
    {QStringLiteral("Spotlight"), make<Spotlight>(), call(&Spotlight::showSpotlight)},
    {QStringLiteral("Clock"), make<Clock>(), call(&Clock::showClock)},
    {QStringLiteral("ScreenWrap"), make<ScreenWrap>(), call(&ScreenWrap::showScreenWrap)},
    {QStringLiteral("Screenshot"), make<Screenshot>(), call(&Screenshot::showAtDefaultPosition)},
    {QStringLiteral("Calendar"), make<Calendar>(), call(&Calendar::showCalendar)},
    // The lens magnifies the board view, set anew before each showing.
    {QStringLiteral("Magnifier"), make<Magnifier>(),
     [](QWidget *window) {
         if (auto *magnifier = qobject_cast<Magnifier *>(window)) {
             magnifier->setSourceView(ViewController::instance()->view());
             magnifier->showMagnifier();
         }
     }},
    {QStringLiteral("Timer"), make<Timer>(), call(&Timer::showTimer)},
    // Not lowered, and it takes the focus.
    {QStringLiteral("TeachingClock"), make<TeachingClock>(),
     [](QWidget *window) {
         if (auto *clock = qobject_cast<TeachingClock *>(window))
             clock->showWidget(false, true);
     }},
    // A new browser on every request (ViewController::showWebView), shown as it is made.
    {QStringLiteral("WebView"), makeBrowser, [](QWidget *window) { window->show(); }},
};

} // namespace
