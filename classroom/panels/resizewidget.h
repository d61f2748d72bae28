#pragma once

#include "widgets/customwidget.h"

#include <QPointer>
#include <QSize>

// A grip in a frameless window's corner: dragging it resizes the target window, never below
// the minimum size, and writes every size it sets into the caller's size record.
class ResizeWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit ResizeWidget(QWidget *parent = nullptr);

    // The size record is owned by the caller and may be null.
    void setTarget(QWidget *target, QSize *sizeRecord);
    QWidget *target() const { return m_target; }

protected:
    // The kit's click, long-press and drag handling does not apply to the grip.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_resizing = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_minimumWidth = 10;
    int m_minimumHeight = 10;
    QPointer<QWidget> m_target;
    QSize *m_sizeRecord = nullptr;
};
