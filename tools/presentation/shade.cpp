#include "tools/presentation/shade.h"

#include "app/settings/settings.h"
#include "document/pageshade.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

CustomWidget *handle(QWidget *parent, const char *icon)
{
    auto *button = new CustomWidget(parent);
    button->setIconPaths(QString::fromLatin1(icon));
    // The shade decides what a press on a handle drags.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

// The page's view of its shade widget, made when the shade is first shown: a document of
// thousands of pages would otherwise hold thousands of widgets, and each new one walks the focus
// chain of the board that holds all the others. The widget is a child of the board, which may be
// destroyed before the pages (window closed while documents still exist), so it is guarded.
class PageShadeWidget : public PageShade
{
public:
    explicit PageShadeWidget(QWidget *parent) : _parent(parent) {}
    ~PageShadeWidget() override { delete _shade.data(); }

    QObject *signalSource() override { return &_signals; }
    // a shade not made yet is where a new one would be
    QRect geometry() const override { return _shade ? _shade->geometry() : _geometry; }
    bool isVisible() const override { return _shade && _shade->isVisible(); }
    void setDesktopMode(bool desktop) override
    {
        _desktop = desktop;
        if (_shade)
            _shade->setDesktopMode(desktop);
    }
    void setShadeGeometry(const QRect &rect) override
    {
        _geometry = rect;
        _geometrySet = true;
        if (_shade)
            _shade->setShadeGeometry(rect);
    }
    void showShade() override
    {
        if (Shade *shade = widget())
            shade->showShade();
    }
    void hide() override
    {
        if (_shade)
            _shade->hide();
    }

private:
    Shade *widget()
    {
        if (_shade || !_parent || _made)
            return _shade;
        _made = true;
        _shade = new Shade(_parent);
        _shade->setDesktopMode(_desktop);
        if (_geometrySet)
            _shade->setShadeGeometry(_geometry);
        QObject::connect(_shade, &Shade::shadeClosed, &_signals, &ShadeSignals::shadeClosed);
        QObject::connect(_shade, &Shade::shadeResized, &_signals, &ShadeSignals::shadeResized);
        return _shade;
    }

    QPointer<QWidget> _parent;
    QPointer<Shade> _shade;
    ShadeSignals _signals;
    QRect _geometry{0, 0, 640, 480}; // as a new shade has it
    bool _geometrySet = false;
    bool _desktop = true;
    bool _made = false;
};

// Pages get a real shade widget once a GUI exists; without one they keep the plain record.
const bool shadeRegistration = [] {
    PageShade::setFactory([](QWidget *parent) -> PageShade * {
        if (!parent)
            return nullptr;
        return new PageShadeWidget(parent);
    });
    return true;
}();

} // namespace

Shade::Shade(QWidget *parent) : CustomWidget(parent)
{
    _cover = new QFrame(this);
    _cover->setFrameShape(QFrame::Box);
    _cover->setFrameShadow(QFrame::Sunken);
    _cover->setLineWidth(2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_cover);

    _up = handle(_cover, ":/icons/icons/classicMenu/upArrow.png");
    _down = handle(_cover, ":/icons/icons/classicMenu/downArrow.png");
    _left = handle(_cover, ":/icons/icons/classicMenu/leftArrow.png");
    _right = handle(_cover, ":/icons/icons/classicMenu/rightArrow.png");
    _close = new CustomWidget(_cover);
    _close->setIconPaths(QStringLiteral(":/icons/icons/classicMenu/Close.png"));
    connect(_close, &CustomWidget::clicked, this, &Shade::hideShade);

    setBackgroundColor(Qt::gray);
    setDesktopMode(true);
    setGeometry(0, 0, 640, 480);
}

void Shade::setDesktopMode(bool desktop)
{
    _desktopMode = desktop;
    if (desktop)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    else
        setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
}

void Shade::setShadeGeometry(const QRect &rect)
{
    setGeometry(rect);
    _cover->setGeometry(QRect(QPoint(0, 0), rect.size()));
    updateButtonsPos(rect.size());
}

void Shade::updateButtonsPos()
{
    updateButtonsPos(_cover->size());
}

void Shade::updateButtonsPos(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    _up->setGeometry(int(w * 0.5) - 30, 10, 50, 50);
    _down->setGeometry(int(w * 0.5) - 30, h - 60, 50, 50);
    _left->setGeometry(10, int(h * 0.5) - 30, 50, 50);
    _right->setGeometry(w - 60, int(h * 0.5) - 30, 50, 50);
    _close->setGeometry(w - 40, h - 40, 30, 30);
}

void Shade::showShade()
{
    if (_desktopMode) {
        setGeometry(Settings::instance()->currentScreenGeometry());
    } else {
        // Within the board area (the board view fills its parent), where it was put: a page's
        // shade read from a file or left by a page turn comes back in its place.
        QSize size = _cover->size();
        if (parentWidget())
            size = size.boundedTo(parentWidget()->rect().size());
        setGeometry(QRect(pos(), size));
    }
    updateButtonsPos(size());
    showWidget(false, true);
}

void Shade::hideShade()
{
    close();
    emit shadeClosed();
}

// The board's own shade: a second request takes it away. Over the board it lies inside the main
// window, so that the panels and tool windows opened after it come above it; over the desktop it
// covers the screen above every window.
void Shade::toggleToolShade()
{
    if (isVisible()) {
        hideShade();
        return;
    }
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    const bool overBoard = window && window->isVisible() && !Settings::instance()->isDesktopMode();
    setDesktopMode(!overBoard);
    if (overBoard) {
        setGeometry(window->rect());
        updateButtonsPos(size());
        showWidget(false, true);
        return;
    }
    showShade();
}

void Shade::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hideShade();
        return;
    }
    CustomWidget::keyPressEvent(event);
}

void Shade::mousePressEvent(QMouseEvent *event)
{
    _lastPosition = event->globalPos();
    const QPoint position = _cover->mapFrom(this, event->pos());
    if (_up->geometry().contains(position))
        _drag = Drag::Top;
    else if (_down->geometry().contains(position))
        _drag = Drag::Bottom;
    else if (_left->geometry().contains(position))
        _drag = Drag::Left;
    else if (_right->geometry().contains(position))
        _drag = Drag::Right;
    else
        _drag = Drag::Move;
}

void Shade::mouseMoveEvent(QMouseEvent *event)
{
    if (_drag == Drag::None)
        return;
    const QPoint delta = event->globalPos() - _lastPosition;
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const QRect now = geometry();
    int left = now.x();
    int top = now.y();
    int right = now.x() + now.width() - 1;
    int bottom = now.y() + now.height() - 1;
    // Dragged edges keep the shade at least 100 pixels across; the opposite edge gives way.
    switch (_drag) {
    case Drag::Top:
        top = qMax(now.y() + delta.y(), 0);
        if (bottom - top < 99)
            bottom = top + 99;
        break;
    case Drag::Bottom:
        bottom = now.y() + now.height() - 1 + delta.y();
        if (bottom >= screen.bottom())
            bottom = screen.bottom() - 1;
        if (bottom - top < 99)
            bottom = top + 99;
        break;
    case Drag::Left:
        left = qMax(now.x() + delta.x(), screen.left());
        if (right - left < 99)
            right = left + 99;
        break;
    case Drag::Right:
        right = now.x() + now.width() - 1 + delta.x();
        if (right >= screen.right())
            right = screen.right() - 1;
        if (right - left < 99)
            right = left + 99;
        break;
    case Drag::Move:
        left = qMax(0, now.x() + delta.x());
        top = qMax(0, now.y() + delta.y());
        right = left + now.width() - 1;
        bottom = top + now.height() - 1;
        break;
    case Drag::None:
        break;
    }
    setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
    _lastPosition = event->globalPos();
    updateButtonsPos();
    emit shadeResized();
}

void Shade::mouseReleaseEvent(QMouseEvent *)
{
    _drag = Drag::None;
}
