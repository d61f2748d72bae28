/*
 * Finds the screen named by the settings and sizes or moves widgets to suit it. fitWidget() gets
 * its rectangle from configuredScreenRect() and keeps it for later calls; screen() and
 * screenNames() query Qt afresh each time. If no particular screen is configured, widgets stay as
 * they are.
 */
#include "app/settings/screendetection.h"

#include "app/settings/settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace {
ScreenDetection *s_detection = nullptr;
} // namespace

ScreenDetection *ScreenDetection::instance(QObject *parent)
{
    // The parent counts only in the call that creates the object; later calls ignore it.
    if (!s_detection)
        s_detection = new ScreenDetection(parent);
    return s_detection;
}

void ScreenDetection::destroyInstance()
{
    delete s_detection;
    s_detection = nullptr;
}

ScreenDetection::ScreenDetection(QObject *parent) : QObject(parent) {}

QRect ScreenDetection::configuredScreenRect(bool fill) const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int index = Settings::instance()->defaultScreen();
    // The first screen, or a single one, is left to the window system.
    if (screens.size() > 1 && index > 0 && index < screens.size())
        return fill ? screens.at(index)->geometry() : screens.at(index)->availableGeometry();
    // The null rectangle also covers an index out of range, such as 2 with two screens.
    // fitWidget() then leaves the widget alone and looks again next time.
    return QRect();
}

void ScreenDetection::fitWidget(QWidget *widget, bool center, bool fill)
{
    if (!widget)
        return;
    if (m_rect.isNull())
        m_rect = configuredScreenRect(fill);
    if (!m_rect.isValid())
        return;

    // The shrinking comes before the centring, which works from the new size. resize() excludes
    // the window frame, so the title bar's height is taken off: a 1400x900 widget on a 1280x720
    // area with a 30 pixel bar becomes 1280x690.
    if (!fill && (m_rect.width() < widget->width() || m_rect.height() < widget->height())) {
        QStyleOptionTitleBar option;
        option.initFrom(widget);
        option.titleBarFlags = Qt::Window;
        const int titleBar = widget->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, widget);
        widget->resize(qMin(m_rect.width(), widget->width()),
                       qMin(m_rect.height(), widget->height()) - titleBar);
    }
    if (center) {
        // QRect::right() is left + width - 1, hence the - 1 for the widget too. For a screen from
        // 1920 to 3839 and a widget 800 wide, x is 2879 - 399 = 2480.
        const int x = (m_rect.left() + m_rect.right()) / 2 - (widget->width() - 1) / 2;
        const int y = (m_rect.top() + m_rect.bottom()) / 2 - (widget->height() - 1) / 2;
        widget->move(x, y);
    }
    // Filling sets position and size together and so overrides any centring above.
    if (fill)
        widget->setGeometry(m_rect);
    else if (!center)
        widget->move(m_rect.topLeft());
}

QScreen *ScreenDetection::screen(int index) const
{
    // Here, unlike in configuredScreenRect(), index 0 does yield the first screen; an index out of
    // range gives null.
    if (index == -1)
        index = Settings::instance()->defaultScreen();
    const QList<QScreen *> screens = QGuiApplication::screens();
    return index >= 0 && index < screens.size() ? screens.at(index) : nullptr;
}

QStringList ScreenDetection::screenNames() const
{
    // The monitor's model stands in for the display device description.
    QStringList names;
    for (QScreen *screen : QGuiApplication::screens()) {
        // With both parts empty only the space is left, and trimming it lets the test below skip
        // the screen.
        const QString model = (screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
        if (!model.isEmpty())
            names.append(model);
    }
    // The window system's screen names serve only when no screen reports a maker or model.
    if (names.isEmpty()) {
        for (QScreen *screen : QGuiApplication::screens())
            names.append(screen->name());
    }
    return names;
}
