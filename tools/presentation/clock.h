#pragma once

#include "widgets/customwidget.h"

class ClockWidget;
class QVBoxLayout;

// The analogue wall clock that floats over the board: a move and a close button above the face.
// Dragging the move button or the face moves the whole clock.
class Clock : public CustomWidget
{
    Q_OBJECT
public:
    explicit Clock(QWidget *parent = nullptr);

    ClockWidget *face() const { return m_face; }
    CustomWidget *topBar() const { return m_topBar; }
    CustomWidget *moveButton() const { return m_move; }
    CustomWidget *closeButton() const { return m_close; }

public slots:
    void showClock();
    void hideClock();
    void updateScale();

private:
    QVBoxLayout *m_layout = nullptr;
    CustomWidget *m_topBar = nullptr;
    CustomWidget *m_move = nullptr;
    CustomWidget *m_close = nullptr;
    ClockWidget *m_face = nullptr;
    double m_scale = 1.0;
};
