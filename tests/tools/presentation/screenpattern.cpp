/*
 * Builds a picture whose colours encode their own position, shows it over a screen and waits until
 * a screenshot returns the expected colour. The picture is filled once in the constructor and
 * painted unscaled, so it fits the geometry given there.
 */
#include "screenpattern.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

ScreenPattern::ScreenPattern(const QRect &screen) : m_pattern(screen.size(), QImage::Format_RGB32)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    for (int y = 0; y < m_pattern.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_pattern.scanLine(y));
        for (int x = 0; x < m_pattern.width(); ++x)
            line[x] = at(x, y);
    }
    setGeometry(screen);
}

ScreenPattern::ScreenPattern(QScreen *screen) : ScreenPattern(screen->geometry())
{
    // The native window has to exist first: windowHandle() is null before that.
    create();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
}

QRgb ScreenPattern::at(int x, int y)
{
    return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
}

bool ScreenPattern::showAndWait()
{
    show();
    if (!QTest::qWaitForWindowExposed(this))
        return false;
    // The server shows the pattern once its pixels come back from a picture of the screen.
    QScreen *screen = windowHandle()->screen();
    const double ratio = screen->devicePixelRatio();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        // Qt on X takes the rectangle from the screen's own top-left corner.
        const QImage shot = screen->grabWindow(0, 0, 0, width(), height()).toImage();
        // The screenshot is in device pixels: at a ratio of 2 the probe reads (600, 400). Point
        // (300, 200) encodes as red 44, green 200, blue 16.
        if (shot.pixel(int(300 * ratio), int(200 * ratio)) == at(300, 200))
            return true;
        QTest::qWait(50);
    }
    return false;
}

void ScreenPattern::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_pattern);
}
