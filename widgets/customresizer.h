#pragma once

#include "widgets/customwidget.h"

#include <QPoint>

// A corner handle that resizes the window it sits on when dragged, keeping an optional
// width-to-height ratio and never going below a minimum size.
class CustomResizer : public CustomWidget
{
    Q_OBJECT

public:
    // parent: the window to be resized.
    explicit CustomResizer(QWidget *parent = nullptr);

    void setRatio(int width, int height);
    // x is the least width, y the least height.
    void setMinimumParentSize(const QPoint &size);

public slots:
    void updateResizerPos();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onResizeRequest(QPoint delta);

private:
    int m_minimumWidth = 10;
    int m_minimumHeight = 10;
    double m_ratio = 0;
};
