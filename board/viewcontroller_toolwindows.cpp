// The tool windows the board opens over itself, and the screenshot they hand back.
#include "board/viewcontroller.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/toolwindowhook.h"
#include "document/bimage.h"

#include <QDebug>
#include <QUrl>
#include <QWidget>

// Call it once, after _tools is set: the connections are not unique, so a second call would run
// each slot twice, and one screenshot would become two pictures.
void ViewController::wireToolWindows()
{
    ToolSelection *tools = _tools;
    connect(tools, &ToolSelection::showBlackScreen, this, &ViewController::showBlackScreen);
    connect(tools, &ToolSelection::showShade, this, &ViewController::showShade);
    connect(tools, &ToolSelection::showSpotlight, this, &ViewController::showSpotlight);
    connect(tools, &ToolSelection::showClock, this, &ViewController::showClock);
    connect(tools, &ToolSelection::showScreenWrap, this, &ViewController::showScreenWrap);
    connect(tools, &ToolSelection::showScreenshot, this, &ViewController::showScreenshot);
    connect(tools, &ToolSelection::showCalendar, this, &ViewController::showCalendar);
    connect(tools, &ToolSelection::showTimer, this, &ViewController::showTimer);
    connect(tools, &ToolSelection::showTeachingClock, this, &ViewController::showTeachingClock);
    connect(tools, &ToolSelection::startMandala, this, &ViewController::startMandala);
    connect(tools, &ToolSelection::showKeyboard, this, &ViewController::showKeyboard);
    connect(tools, &ToolSelection::showSTTWidget, this, &ViewController::showSTTWidget);
    connect(tools, &ToolSelection::addScreenshot, this, &ViewController::addScreenshot);
    connect(tools, &ToolSelection::showWebView, this, &ViewController::showWebView);
    connect(tools, &ToolSelection::showFunctionPlot, this, &ViewController::showFunctionPlot);
    connect(tools, &ToolSelection::showMagnifier, this, &ViewController::showMagnifier);
    connect(tools, &ToolSelection::showBoardInBoard, this, &ViewController::showBoardInBoard);
    connect(tools, &ToolSelection::startImageSlice, this, &ViewController::itemImageSlice);
    connect(tools, &ToolSelection::imageSlices, this, &ViewController::onImageSlices);
    connect(tools, &ToolSelection::showAnnoscript, this, &ViewController::showAnnoscript);
    connect(tools, &ToolSelection::showCalculator, this, &ViewController::showCalculator);
    connect(tools, &ToolSelection::coordinateSystem, this, &ViewController::showCoordinateWindow);
    connect(tools, &ToolSelection::formulaRecognition, this, &ViewController::showFormulaRecognition);
    connect(tools, &ToolSelection::showImageOcr, this, &ViewController::itemImageOcr);
    // These two have no slot of their own. Passing this as context ends the connection together
    // with the controller.
    connect(tools, &ToolSelection::showScreenCamera, this,
            [this] { openToolWindow(QStringLiteral("ScreenCamera")); });
    connect(tools, &ToolSelection::showPhysicalShow, this,
            [this] { openToolWindow(QStringLiteral("PhysicalShow")); });
}

// Only looks, never creates: null when the window was not made yet or has been destroyed since, as
// the map holds guarded pointers.
QWidget *ViewController::toolWindow(const QString &name) const
{
    return m_toolWindows.value(name);
}

// Made once, with the main window as parent when the controller has one; closing a window only
// hides it, so the next request shows it with the state it kept.
QWidget *ViewController::makeToolWindow(const QString &name)
{
    // The lookup inserts an empty entry for a new name, and the reference lets create fill it in
    // place. A window destroyed in the meantime reads as null here and is made anew.
    QPointer<QWidget> &window = m_toolWindows[name];
    if (!window) {
        window = ToolWindowHook::create(name, qobject_cast<QWidget *>(parent()));
        if (!window) {
            qDebug() << "ViewController: no tool window" << name;
            // Takes the empty entry out again. The reference window is dead from here on and must
            // not be used.
            m_toolWindows.remove(name);
            return nullptr;
        }
    }
    return window;
}

// Serves the first request and later ones alike. Null means no window could be made; callers that
// connect to the window have to check for it.
QWidget *ViewController::openToolWindow(const QString &name)
{
    QWidget *window = makeToolWindow(name);
    if (window)
        ToolWindowHook::show(name, window);
    return window;
}

// This opener and its like below pass on nothing but a name. That string is both the key in
// m_toolWindows and what ToolWindowHook is asked for, so one window needs the same spelling
// everywhere, as with "Magnifier" in updateMagniferSize.
void ViewController::showBlackScreen()
{
    openToolWindow(QStringLiteral("BlackScreen"));
}

void ViewController::showShade()
{
    openToolWindow(QStringLiteral("Shade"));
}

void ViewController::showSpotlight()
{
    openToolWindow(QStringLiteral("Spotlight"));
}

void ViewController::showClock()
{
    openToolWindow(QStringLiteral("Clock"));
}

void ViewController::showScreenWrap()
{
    openToolWindow(QStringLiteral("ScreenWrap"));
}

void ViewController::showScreenshot()
{
    openToolWindow(QStringLiteral("Screenshot"));
}

void ViewController::showCalendar()
{
    openToolWindow(QStringLiteral("Calendar"));
}

void ViewController::showMagnifier()
{
    openToolWindow(QStringLiteral("Magnifier"));
}

// Fits the magnifier to the main window. It goes through toolWindow, so a resize never creates
// one, and a hidden magnifier keeps its size.
void ViewController::updateMagniferSize()
{
    QWidget *magnifier = toolWindow(QStringLiteral("Magnifier"));
    auto *window = qobject_cast<QWidget *>(parent());
    if (magnifier && magnifier->isVisible() && window)
        magnifier->resize(window->size());
}

// The notebook panel is made hidden, once: a document's notes or a .notes file may need it
// before the teacher ever opens it.
void ViewController::initBoardInBoard()
{
    makeToolWindow(QStringLiteral("BoardInBoard"));
}

// Shows the panel initBoardInBoard made, or makes it now if that has not happened.
void ViewController::showBoardInBoard()
{
    openToolWindow(QStringLiteral("BoardInBoard"));
}

void ViewController::showTimer()
{
    openToolWindow(QStringLiteral("Timer"));
}

void ViewController::showTeachingClock()
{
    const QString name = QStringLiteral("TeachingClock");
    // Read before the window is opened, since afterwards there is one in either case. Connecting
    // only a newly made window keeps a second opening from reading each text aloud twice; one made
    // again after its destruction is connected again.
    const bool made = toolWindow(name);
    QWidget *window = openToolWindow(name);
    // The window is known only as a QWidget, so signal and slot are matched by their text at run
    // time: a changed name still compiles and shows up only as a warning in the log.
    if (window && !made)
        connect(window, SIGNAL(readAloundRequest(QString)), this, SLOT(readAloud(QString)));
}

void ViewController::showKeyboard()
{
    openToolWindow(QStringLiteral("Keyboard"));
}

// Puts the picture at the top-left corner and leaves it as the only selected object. Both
// ToolSelection and the browser windows deliver their images here; a null image changes nothing.
void ViewController::addScreenshot(QImage image)
{
    if (image.isNull())
        return;
    auto *picture = new BImage;
    picture->setPixmap(QPointF(0, 0), QPixmap::fromImage(image));
    Selection *frame = selection();
    frame->removeSelectedItems();
    if (!_page) {
        // addObjectToPage logs it; nothing would own the picture.
        addObjectToPage(picture, false);
        delete picture;
        return;
    }
    addObjectToPage(picture, false);
    // Selected only once it is on the page, and after the former selection was cleared above.
    frame->addObject(picture);
    // Gives the keyboard focus back to the main window, which the tool window may have held.
    if (auto *window = qobject_cast<QWidget *>(parent()))
        window->setFocus(Qt::OtherFocusReason);
}

void ViewController::showWebView(QString url)
{
    // Not kept like the other tool windows: every request is a window of its own, deleted when
    // it closes.
    const QString name = QStringLiteral("WebView");
    QWidget *window = ToolWindowHook::create(name, qobject_cast<QWidget *>(parent()));
    if (!window) {
        qDebug() << "ViewController: no web browser is registered";
        return;
    }
    // No check for an earlier connection is needed as in showTeachingClock, because this window is
    // new on each call.
    connect(window, SIGNAL(webScreen(QImage)), this, SLOT(addScreenshot(QImage)));
    connect(window, SIGNAL(addWebPageObjectLink(QString)), this, SLOT(addWebPageObjectLink(QString)));
    ToolWindowHook::show(name, window);
    // Called by name, as openUrl is not part of QWidget; the argument has to stay a QUrl to match.
    // An empty url skips the call.
    if (!url.isEmpty())
        QMetaObject::invokeMethod(window, "openUrl", Q_ARG(QUrl, QUrl(url, QUrl::TolerantMode)));
}

// The link picture's top-left at the viewport's centre; the "i" sends a click on it back to the
// browser instead of the desktop.
void ViewController::addWebPageObjectLink(QString url)
{
    auto *object = new BImage;
    const QRect viewport = _view ? _view->viewport()->rect() : QRect();
    // Whole-number division: a viewport of 1280 by 720 has right 1279 and bottom 719, which gives
    // (639, 359). Without a view the empty QRect has right and bottom -1, and the result is (0,
    // 0).
    const QPointF at((viewport.left() + viewport.right()) / 2, (viewport.top() + viewport.bottom()) / 2);
    object->setPixmap(at, QPixmap(QStringLiteral(":/icons/icons/Hyperlink/WebPageLink_item.png")));
    // fromUserInput also accepts an address typed without its scheme and completes it before it is
    // stored.
    object->setHyperlink(QStringLiteral("i") + QUrl::fromUserInput(url).toString());
    addObjectToPage(object, false);
    if (!_page)
        // addObjectToPage logged it; nothing would own the link.
        delete object;
}

// Connects only a newly made window, as showTeachingClock does, so that one plot does not arrive
// as several pictures.
void ViewController::showFunctionPlot()
{
    const QString name = QStringLiteral("FunctionPlot");
    const bool made = toolWindow(name);
    QWidget *window = openToolWindow(name);
    // The pixmap comes as a reference, which needs a direct call: window and controller have to
    // live in the same thread.
    if (window && !made)
        connect(window, SIGNAL(createImage(QPixmap &)), this, SLOT(createImage(QPixmap &)));
}

void ViewController::createImage(QPixmap &image)
{
    // The width is checked because the ratio below divides by it, the view because the position is
    // worked out from its size.
    if (image.isNull() || image.width() <= 0 || !_view) {
        qDebug() << "item null";
        return;
    }
    const double ratio = double(image.height()) / image.width();
    auto *picture = new BImage;
    // Top-left of a picture 300 wide, centred in the view. An image of 600 by 400 has ratio 2/3
    // and becomes 300 by 200; in a view of 1280 by 720 it starts at (490, 260), so its middle is
    // (640, 360).
    picture->setPixmap(QPointF(_view->width() * 0.5 - 150, _view->height() * 0.5 - ratio * 150), image);
    // Scaled before it is added, so that the change addObjectToPage reports already has the final
    // size.
    picture->scaleToRect(QSizeF(300, 300 * ratio));
    addObjectToPage(picture, false);
    if (!_page)
        // addObjectToPage logged it; nothing would own the picture.
        delete picture;
}
