#pragma once

#include "widgets/customwidget.h"

class QLabel;

// One numeral of the timer on its dark face, with an arrow above and below it that step it in
// settings mode. A step past its maximum or below zero wraps and says so (timeChanged), so the
// timer can carry into the next numeral.
class NumberWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit NumberWidget(QWidget *parent = nullptr);

    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }
    int shownValue() const { return m_shownValue; }
    // Shows the value without a signal, as the timer's reset does.
    void setShownValue(int value);

    QLabel *label() const { return m_label; }
    CustomWidget *upButton() const { return m_upButton; }
    CustomWidget *downButton() const { return m_downButton; }
    CustomWidget *face() const { return m_face; }

public slots:
    void timeUp();
    void timeDown();

signals:
    void timeChanged();
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    CustomWidget *m_upButton = nullptr;
    CustomWidget *m_downButton = nullptr;
    CustomWidget *m_face = nullptr;
    // Nine until the owner says otherwise: a plain decimal digit.
    int m_maxValue = 9;
    int m_shownValue = 0;
};
