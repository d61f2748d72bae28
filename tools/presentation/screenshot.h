#pragma once

#include "tools/presentation/screenwidget.h"
#include "widgets/customwidget.h"

#include <QPoint>

// The screenshot tool bar: takes a picture of the whole screen, of a rectangle or of a free-hand
// area through the screen area picker and hands it to the board, which puts it on the page. The
// move button drags the bar; the close button hides it and brings back the desktop menu.
class Screenshot : public CustomWidget
{
    Q_OBJECT
public:
    explicit Screenshot(QWidget *parent = nullptr);

    void showAtDefaultPosition();
    ScreenWidget::ScreenshotType captureType() const { return m_type; }
    // Null before the first capture.
    ScreenWidget *picker() const { return m_picker; }
    CustomWidget *moveButton() const { return m_move; }
    CustomWidget *allScreensButton() const { return m_allScreens; }
    CustomWidget *rectangleButton() const { return m_rectangle; }
    CustomWidget *freeHandButton() const { return m_freeHand; }
    CustomWidget *closeButton() const { return m_close; }

public slots:
    void buttonClicked();
    void prepareToScreenshot();
    void newScreenshot(QPixmap pixmap);
    void updateScale();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CustomWidget *addButton(const QString &normal, const QString &checked, int side);

    ScreenWidget::ScreenshotType m_type = ScreenWidget::ST_NONE;
    CustomWidget *m_move = nullptr;
    CustomWidget *m_allScreens = nullptr;
    CustomWidget *m_rectangle = nullptr;
    CustomWidget *m_freeHand = nullptr;
    CustomWidget *m_close = nullptr;
    ScreenWidget *m_picker = nullptr;
    bool m_moved = false;
    bool m_dragging = false;
    QPoint m_lastPosition;
};
