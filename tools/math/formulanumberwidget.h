#pragma once

#include "widgets/customwidget.h"

class QGridLayout;
class QLabel;

// The small number pad that opens over the keypad for the base of a logarithm or a power. The
// number lives in its display, after the prefix "a = "; it is delivered exactly as typed.
class FormulaNumberWidget : public CustomWidget
{
    Q_OBJECT
public:
    // The parent is the function block.
    explicit FormulaNumberWidget(QWidget *parent);

    QLabel *display() const { return m_numberText; }
    CustomWidget *key(const QString &name) const;

signals:
    void numberCreated(QString number);

public slots:
    void clearNumber();
    void addDigit(QString e);
    void apply();
    void cancel();
    void addDigit0();
    void addDigit1();
    void addDigit2();
    void addDigit3();
    void addDigit4();
    void addDigit5();
    void addDigit6();
    void addDigit7();
    void addDigit8();
    void addDigit9();
    void addDot();
    void setScale(double scale);

private:
    CustomWidget *makeKey(const QString &name, int row, int column);

    QGridLayout *m_layout = nullptr;
    QLabel *m_numberText = nullptr;
    QList<CustomWidget *> m_keys;
};
