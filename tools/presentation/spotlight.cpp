/*
 * Covers the current screen with a dark overlay and cuts a round or square hole in it. The state
 * is m_spot, m_circle and m_opacity; updateMask() derives the overlay's mask, the grey ring and
 * the button positions from them, so it must run after a change to the spot or its shape. Mouse
 * presses pass through overlay and ring to the Spotlight itself, which decides from the ring's
 * geometry whether a drag resizes or moves the spot. showSpotlight() puts all three back to their
 * starting values each time.
 */
#include "tools/presentation/spotlight.h"

#include "app/settings/settings.h"
#include "tools/presentation/screengrab.h"
#include "widgets/customsliderwidget.h"

#include <QHBoxLayout>
#include <QLineF>
#include <QMouseEvent>
#include <QShortcut>

namespace {
const QString spotlightIconFolder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/");

CustomWidget *iconButton(QWidget *parent, const QString &icon)
{
    auto *button = new CustomWidget(parent);
    button->setIconPaths(spotlightIconFolder + icon);
    return button;
}

int wholeDistance(const QPoint &a, const QPoint &b)
{
    return int(QLineF(a, b).length());
}
} // namespace

Spotlight::Spotlight(QWidget *parent) : CustomWidget(parent)
{
    setCloseOnCtrlW(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Made before the buttons and the bar, so these siblings stack above the dark area.
    m_overlay = new CustomWidget(this);
    m_overlay->setGeometry(Settings::instance()->currentScreenGeometry());
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child of the overlay, so the overlay's mask cuts the spot out of the ring as well.
    m_ring = new CustomWidget(m_overlay);
    m_ring->setBackgroundColor(Qt::gray);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_close = iconButton(this, QStringLiteral("Spotlight/Close.png"));
    m_shape = iconButton(this, QStringLiteral("Spotlight/Rectangle.png"));
    m_settings = iconButton(this, QStringLiteral("Spotlight/Settings.png"));
    buildDarknessBar();

    const QSize screen = screenSize();
    const int a = int(screen.height() * 0.3);
    // A square of 30% of the screen height in the middle: on 1920 by 1080 it is 324 wide with its
    // corner at (798, 378).
    m_spot = QRect(int(screen.width() * 0.5 - a * 0.5), int(screen.height() * 0.5 - a * 0.5), a, a);
    // Needs the spot and all child widgets in place, since it sizes the buttons and then calls
    // updateMask().
    updateScale();

    connect(m_close, &CustomWidget::clicked, this, &QWidget::close);
    connect(m_shape, &CustomWidget::clicked, this, &Spotlight::typeClicked);
    connect(m_settings, &CustomWidget::clicked, this, &Spotlight::settingsClicked);
    connect(m_ring, &CustomWidget::clicked, this, &Spotlight::borderRelased);
    connect(m_slider, &CustomSliderWidget::valueChanged, this, &Spotlight::sliderMoved);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Spotlight::updateScale);
}

void Spotlight::buildDarknessBar()
{
    m_bar = new CustomWidget(this);
    m_bar->setFixedWidgetSize(300, 44);
    m_bar->setBackgroundImagePaths(spotlightIconFolder + QStringLiteral("Magnifier/MagnifierOptionBar.png"),
                                   QString());
    m_bar->setAutoHide(true);
    auto *layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(15, 7, 15, 7);
    layout->setSpacing(5);
    CustomWidget *lighter = iconButton(m_bar, QStringLiteral("Magnifier/MagnifierOut.png"));
    lighter->setObjectName(QStringLiteral("lighter"));
    lighter->setFixedWidgetSize(30, 30);
    m_slider = new CustomSliderWidget(m_bar, CustomSliderWidget::SS_MAGNIFIER);
    // The value is used directly as the overlay's alpha, so the lightest setting still leaves a
    // trace of dark.
    m_slider->setRange(1, 255);
    m_slider->setValue(255);
    CustomWidget *darker = iconButton(m_bar, QStringLiteral("Magnifier/MagnifierIn.png"));
    darker->setObjectName(QStringLiteral("darker"));
    darker->setFixedWidgetSize(30, 30);
    layout->addWidget(lighter);
    layout->addWidget(m_slider);
    layout->addWidget(darker);
    connect(darker, &CustomWidget::clicked, m_slider, &CustomSliderWidget::stepUp);
    connect(lighter, &CustomWidget::clicked, m_slider, &CustomSliderWidget::stepDown);
    m_bar->hide();
}

QSize Spotlight::screenSize() const
{
    return Settings::instance()->currentScreenGeometry().size();
}

void Spotlight::showSpotlight()
{
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const int w = screen.width();
    const int h = screen.height();
    ScreenGrab::putOn(this, Settings::instance()->currentScreen());
    setGeometry(screen);
    m_opacity = 255;
    const int a = int(h * 0.3);
    m_spot = QRect(int(w * 0.5 - a * 0.5), int(h * 0.5 - a * 0.5), a, a);
    m_slider->setValue(255);
    if (!m_circle) {
        m_circle = true;
        m_shape->setIconPaths(spotlightIconFolder + QStringLiteral("Spotlight/Rectangle.png"));
    }
    updateMask();
    // The overlay is a child, so its rectangle starts at (0, 0) wherever the screen lies on the
    // desktop.
    m_overlay->setGeometry(0, 0, w, h);
    show();
}

void Spotlight::updateMask()
{
    const QSize screen = screenSize();
    const QRegion whole(0, 0, screen.width(), screen.height());
    m_overlay->setBackgroundColor(QColor(0, 0, 0, m_opacity));
    // At scale 1 a spot 324 wide gets a ring of 324 + 2 * 20 = 364, cut to a disc of radius 182.
    const int band = int(20 * m_scale);
    const QRect ring = m_spot.adjusted(-band, -band, band, band);
    m_ring->setGeometry(ring);
    if (m_circle) {
        // A square ring cut to a disc; the hole in the overlay leaves a grey band around the spot.
        m_ring->setRoundMask(ring.height() / 2);
        m_overlay->setMask(whole - QRegion(m_spot, QRegion::Ellipse));
    } else {
        // Without this the square ring would keep the disc cut of the round shape.
        m_ring->clearMask();
        m_overlay->setMask(whole - QRegion(m_spot));
    }
    placeButtons(ring);
    update();
}

// The column stands right of the ring, or left of it when the close button would pass the screen's
// right edge. Each button is placed from the one above, so the order of the moves matters. With
// the ring's top at 358, bottom at 721 and scale 1, the middle is 539 and the 40 pixel buttons
// start at y = 499, 548 and 597.
void Spotlight::placeButtons(const QRect &ring)
{
    const int gap = int(15 * m_scale);
    int x = ring.right() + gap;
    if (x + m_close->width() > screenSize().width())
        x = ring.left() - m_close->width() - gap;
    const int middle = (ring.top() + ring.bottom()) / 2;
    const int step = int(10 * m_scale);
    m_close->move(x, middle - int(40 * m_scale));
    m_shape->move(m_close->x(), m_close->geometry().bottom() + step);
    m_settings->move(m_shape->x(), m_shape->geometry().bottom() + step);
}

void Spotlight::borderRelased()
{
    m_pressed = false;
}

void Spotlight::typeClicked()
{
    m_circle = !m_circle;
    // The icon shows the shape the next click gives, not the present one.
    m_shape->setIconPaths(spotlightIconFolder + (m_circle ? QStringLiteral("Spotlight/Rectangle.png")
                                                          : QStringLiteral("Spotlight/Circle.png")));
    updateMask();
}

void Spotlight::settingsClicked()
{
    if (m_bar->isVisible()) {
        m_bar->hide();
        return;
    }
    const QRect settings = m_settings->geometry();
    m_bar->move(settings.right() + int(10 * m_scale), settings.top() - 2);
    m_bar->showWidget(false, true);
}

// Measures to the centre stored by the last press, cut to whole pixels.
int Spotlight::getLengthToMid(const QPoint &p) const
{
    return wholeDistance(p, m_centre);
}

void Spotlight::sliderMoved(int value)
{
    m_opacity = value;
    m_overlay->setBackgroundColor(QColor(0, 0, 0, value));
}

void Spotlight::updateScale()
{
    m_scale = Settings::instance()->uiScale();
    const int side = int(40 * m_scale);
    // Sizes come before updateMask(), because placeButtons() reads them.
    for (CustomWidget *button : {m_close, m_shape, m_settings})
        button->setFixedWidgetSize(side, side);
    updateMask();
}

void Spotlight::mousePressEvent(QMouseEvent *event)
{
    if (m_bar->isVisible()) {
        // Compared in global coordinates; a press on the bar starts no drag and leaves it open.
        if (QRect(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size()).contains(event->globalPos()))
            return;
        m_bar->hide();
    }
    m_pressed = true;
    m_centre = QPoint(int(m_spot.left() + m_spot.width() * 0.5), int(m_spot.top() + m_spot.height() * 0.5));
    const QRect ring = m_ring->geometry();
    // The grey band counts as inside, so taking hold of the ring resizes the spot.
    const bool inside =
        m_circle ? getLengthToMid(event->pos()) <= ring.width() / 2 : ring.contains(event->pos());
    m_moveMode = !inside;
    if (m_moveMode)
        m_lastPosition = event->pos();
}

void Spotlight::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QSize screen = screenSize();
    if (!m_moveMode) {
        // The pointer's distance from the fixed centre becomes half the spot's side, at most half
        // the shorter screen side. With the centre at 960 and d = 100 the spot spans 860 to 1059,
        // which is 200 pixels. At d = 0 the spot is empty, but the ring keeps its band and can be
        // pulled open again.
        const int d = qMin(getLengthToMid(event->pos()), int(qMin(screen.width(), screen.height()) * 0.5));
        m_spot = QRect(QPoint(m_centre.x() - d, m_centre.y() - d),
                       QPoint(m_centre.x() + d - 1, m_centre.y() + d - 1));
    } else {
        // A step that would break a limit is dropped whole, for its own axis only, so the spot can
        // still slide along an edge. On a 1920 wide screen a ring with its left at 1900 ignores dx
        // = 30, since 1930 is past 1919.
        int dx = event->pos().x() - m_lastPosition.x();
        int dy = event->pos().y() - m_lastPosition.y();
        const QRect ring = m_ring->geometry();
        // The ring keeps a part on the screen across, the button column stays on it up and down.
        if (ring.left() + dx > screen.width() - 1 || ring.right() + dx < 0)
            dx = 0;
        const QRect close = m_close->geometry();
        if (close.bottom() + dy > screen.height() - 1 || close.top() + dy < 0)
            dy = 0;
        m_spot.translate(dx, dy);
        m_lastPosition = event->pos();
    }
    updateMask();
}

void Spotlight::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}
