#pragma once

#include "widgets/customwidget.h"

#include <QPair>
#include <QPointer>

#include <functional>
#include <utility>

// A tab on the window edge that pulls a side panel out like a drawer (session tools, resource
// bank, classroom panel), or switches to desktop mode with a click. A drag moves the panel with
// the handle and opens or closes it by the last direction; a click slides it in or out.
class PullOutWidget : public CustomWidget
{
    Q_OBJECT

public:
    enum Kind { SessionTools = 0, ResourceBank = 1, DesktopMode = 2, ClassroomPanel = 3 };

    explicit PullOutWidget(QWidget *parent);

    void setType(int kind, int modernMenuHeight, int submenuHeight, QWidget *panel);
    void setControlledWidget(QWidget *panel);
    void releaseControlledWidget();
    // A panel built on first use: the first press without a panel runs the builder, which hands
    // the new panel to setControlledWidget; the press then goes on as with a panel from the start.
    void setPanelBuilder(std::function<void()> builder) { m_panelBuilder = std::move(builder); }
    void lock();
    void unlock();
    void rescale(int modernMenuHeight, int submenuHeight);

    int kind() const { return m_kind; }
    // Where a pop-up of that parent opens instead of the rectangle wanted, so that it covers no
    // tab shown on the window's edge: moved off the tab's edge, kept in the parent if it can.
    static QRect clearOfTabs(const QWidget *parent, QRect wanted);
    // The columns of that parent, left and right, between the tabs that the band crosses.
    static QPair<int, int> tabFreeSpan(const QWidget *parent, const QRect &band);
    QWidget *controlledWidget() const { return m_controlledWidget; }
    double placeFraction() const { return m_placeFraction; }
    bool isLocked() const { return m_locked; }
    bool isMirrored() const { return m_mirrored; }

public slots:
    void updatePos(int modernMenuHeight, int submenuHeight);
    void updatePosMenuOnLeft();
    void updatePosMenuOnRight();
    void updatePosMenuOnTop(int modernMenuHeight);
    void updatePosMenuOnBottom(int modernMenuHeight);
    void updateControlledWidgetPos(int mainMenuHeight = -1);
    void onGeomteryChanged(QRect rect);
    void onVisibleChanged(bool visible);
    void onPressed();
    void onReleased();
    void onControlledWidgetFocusOut(QPoint point);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    CustomWidget *panel() const;
    void connectPanel();
    void takeOverAutoHide();
    void connectGestures(bool on);
    void tellPanelAboutHandle(bool attached = true);
    bool bankPromptOpen() const;
    bool menuOnLeft() const;
    void setMirrored(bool mirrored);
    int parentWidth() const;
    int parentHeight() const;
    int menuThickness() const;
    void placeVertically(int available, int offset, bool centreByOwnHeight);
    int edgeX() const;
    void openPanel(bool afterDrag);
    void closePanel(bool afterDrag);

    int m_kind = SessionTools;
    QPointer<QWidget> m_controlledWidget;
    std::function<void()> m_panelBuilder;
    QPoint m_lastCursor;
    QRect m_hiddenRect;
    int m_recentDx = 0;
    int m_handleSlots = 4;
    double m_placeFraction = 0.6;
    bool m_locked = false;
    bool m_moved = false;
    bool m_mirrored = false;
};
