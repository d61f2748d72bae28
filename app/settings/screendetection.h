#pragma once

#include <QObject>
#include <QRect>
#include <QStringList>

class QScreen;
class QWidget;

// Places the splash and the main window on the screen that the settings name
// (defaultScreen), hands out that screen and lists the monitor names.
class ScreenDetection : public QObject
{
    Q_OBJECT

public:
    static ScreenDetection *instance(QObject *parent = nullptr);
    // For tests: the next instance() starts afresh, as a new run would.
    static void destroyInstance();

    void fitWidget(QWidget *widget, bool center, bool fill);
    QScreen *screen(int index = -1) const;
    QStringList screenNames() const;

private:
    explicit ScreenDetection(QObject *parent);
    QRect configuredScreenRect(bool fill) const;

    QRect m_rect; // cached by the first placing that finds a screen
};
