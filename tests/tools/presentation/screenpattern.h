#pragma once

#include <QImage>
#include <QWidget>

class QScreen;

// A window over the whole screen whose every pixel tells where it is: red is x mod 256, green
// y mod 256, blue (x / 256) * 16 + y / 256. A picture of the screen is checked against it.
class ScreenPattern : public QWidget
{
public:
    explicit ScreenPattern(const QRect &screen);
    // Over the whole of the given screen, which may be another X screen than the first.
    explicit ScreenPattern(QScreen *screen);

    static QRgb at(int x, int y);
    // Shown and painted on the X server.
    bool showAndWait();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_pattern;
};
