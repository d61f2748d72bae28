#pragma once

#include <QObject>
#include <QPoint>

class QAbstractScrollArea;
class QWidget;

// Scrolls a scroll area's content up and down by a press-and-drag of the mouse or a pen, as a
// finger's flick does: anywhere on the content, also on a button or a check box, which then
// takes no click. Controls that drag themselves (a slider's knob, a text field) keep their drag.
// Presses and clicks reach the controls unchanged until the pen has moved a few millimetres.
class PressDragScroller : public QObject
{
    Q_OBJECT

public:
    // Watches the area's viewport and everything in it, now and as it is added.
    explicit PressDragScroller(QAbstractScrollArea *area);

    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    static bool dragsItself(const QWidget *widget, const QWidget *viewport);

    QAbstractScrollArea *m_area;
    QPoint m_pressAt;
    ulong m_pressTime = 0;
    int m_startValue = 0;
    bool m_pressSeen = false;
    bool m_active = false;
    bool m_dragging = false;
    bool m_releasing = false;
};
