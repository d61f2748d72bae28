#pragma once

#include "widgets/customwidget.h"

// The two small arrows at the bottom of the desktop classic menu that put it against the left or
// the right screen edge, at half the screen's height.
class PositionWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit PositionWidget(QWidget *parent);

    CustomWidget *leftArrow() const { return m_left; }
    CustomWidget *rightArrow() const { return m_right; }
    void updateScale(double scale);

public slots:
    void buttonLeftClicked();
    void buttonRightClicked();

private:
    CustomWidget *m_left;
    CustomWidget *m_right;
};
