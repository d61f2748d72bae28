/*
 * Keeps an integer as the text of a line edit: value() parses that text at each call, and no
 * member holds a copy. The range and the step are stored beside it and start as 0 to 99 in steps
 * of 1.
 */
#pragma once

#include "widgets/customlineedit.h"

class CustomWidget;

// A line edit for integers with up and down buttons; users read value() when they need it.
class CustomSpinBox : public CustomLineEdit
{
    Q_OBJECT

public:
    explicit CustomSpinBox(QWidget *parent = nullptr);

    // Empty or non-numeric text gives 0, even when minimum() is above 0.
    int value() const { return text().toInt(); }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    CustomWidget *upButton() const { return m_upButton; }
    CustomWidget *downButton() const { return m_downButton; }

public slots:
    void setValue(int value);
    void setRange(int min, int max);
    void setStep(int step) { m_step = step; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void valueUp();
    void valueDown();
    void textEdited(const QString &text);
    void buttonMouseEnter();
    void buttonMouseLeave();

private:
    void writeClamped(int value);

    CustomWidget *m_upButton;
    CustomWidget *m_downButton;
    int m_minimum = 0;
    int m_maximum = 99;
    int m_step = 1;
};
