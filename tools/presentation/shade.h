#pragma once

#include "widgets/customwidget.h"

#include <QPoint>

class QFrame;

// What a page's shade tells its page, whether its widget has been made yet or not.
class ShadeSignals : public QObject
{
    Q_OBJECT
signals:
    void shadeClosed();
    void shadeResized();
};

// The grey blind a page shows over part of the board: four arrow handles drag its edges, a press
// elsewhere moves it, the close button takes it away.
class Shade : public CustomWidget
{
    Q_OBJECT
public:
    explicit Shade(QWidget *parent = nullptr);

    void setDesktopMode(bool desktop);
    bool isDesktopMode() const { return _desktopMode; }
    void setShadeGeometry(const QRect &rect);
    // Shows the board's own shade, or closes it when it shows already.
    void toggleToolShade();

signals:
    void shadeClosed();
    void shadeResized();

public slots:
    void updateButtonsPos();
    void updateButtonsPos(const QSize &size);
    void showShade();
    void hideShade();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Top, Bottom, Left, Right, Move };

    QFrame *_cover = nullptr;
    CustomWidget *_up = nullptr;
    CustomWidget *_down = nullptr;
    CustomWidget *_left = nullptr;
    CustomWidget *_right = nullptr;
    CustomWidget *_close = nullptr;
    bool _desktopMode = true;
    Drag _drag = Drag::None;
    QPoint _lastPosition;
};
