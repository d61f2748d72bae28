#pragma once

#include "widgets/customwidget.h"

#include <QList>
#include <QPoint>
#include <QRect>

class QParallelAnimationGroup;
class QPropertyAnimation;

// The menu of desktop mode in the modern style: a Move button from which a row of tool buttons
// fans out up, down, left or right, chosen from where the menu stands. Dragging Move moves the
// menu; two docks at the screen's left and right edges bring it there. The buttons pick the pen,
// the highlighter, the eraser or no tool, clear the page, open the screenshot tool, show the
// one-touch palette and go back to the main window.
class DesktopModernMenu : public CustomWidget
{
    Q_OBJECT

public:
    enum Button { Move, OneTouch, Highlighter, Select, Pen, Eraser, PageEraser, ScreenGrab, Home, Quit };
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    explicit DesktopModernMenu(QWidget *parent);
    ~DesktopModernMenu() override;

    // Null for Quit when the program did not start in desktop mode.
    CustomWidget *button(Button which) const;
    int buttonCount() const { return m_buttons.size(); }
    int buttonSize() const { return m_buttonSize; }
    int spacing() const { return m_spacing; }
    QPoint movePosition() const { return m_movePosition; }
    int direction() const { return m_direction; }
    bool isExpanded() const { return m_expanded; }
    bool isFanRunning() const;
    CustomWidget *leftDock() const { return m_leftDock; }
    CustomWidget *rightDock() const { return m_rightDock; }
    QPropertyAnimation *moveAnimation() const { return m_moveAnimation; }

signals:
    void closeApplication();
    void hideApplicationRequest();

public slots:
    void showMenu();
    void hideMenu();

private slots:
    void moveMenuRequest(QPoint delta);
    void moveMenuFinished();
    void groupAnimationFinished();
    void moveButtonClicked();
    void backToAppMode();
    void screenshotButtonClicked();
    void selectButtonClicked();
    void penButtonClicked();
    void highlighterButtonClicked();
    void eraserButtonClicked();
    void oneTouchButtonClicked();
    void onCurrentToolChanged();
    void updateDocksVisibility(bool visible);
    void moveToSideDock();
    void sideDockMoveRequest(QPoint point);
    void moveToDockAnimationFinished();
    void updateScale();

private:
    struct Entry
    {
        CustomWidget *widget = nullptr;
        int distance = 0;
    };

    void createButtons(bool withQuit);
    CustomWidget *createDock(const QString &picture);
    void computeGeometry();
    void moveToStartCorner();
    void chooseFittingDirection();
    void placeDocks();
    void configureFan(bool opening);
    void closeFan();
    void applyDirectionRule();
    void toggleTool(CustomWidget *button, int tool, int width, const QColor &color);
    QRect moveRect() const;

    QList<Entry> m_buttons;
    CustomWidget *m_leftDock = nullptr;
    CustomWidget *m_rightDock = nullptr;
    int m_buttonSize = 70;
    int m_spacing = 5;
    QPoint m_movePosition;
    QRect m_available;
    int m_direction = Right;
    bool m_opening = false;
    bool m_expanded = false;
    bool m_backToApp = false;
    bool m_leftDockPending = false;
    bool m_rightDockPending = false;
    bool m_reshowPending = false;
    QParallelAnimationGroup *m_fan = nullptr;
    QPropertyAnimation *m_moveAnimation = nullptr;
};
