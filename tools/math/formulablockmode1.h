#pragma once

#include <QMetaObject>
#include <QWidget>

class CustomWidget;
class FormulaNumberWidget;
class FormulaRecognition;
class FormulaWidget;

// The keypad's function keys: sin to arccot, ln, log with a base, the powers x^u and a^x, and the
// handwriting key. A function key appends its name with the opening bracket; log and a^x first ask
// for their base on the number pad.
class FormulaBlockMode1 : public QWidget
{
    Q_OBJECT
public:
    // The parent is the keypad's widgetMode; the keypad is its parent.
    explicit FormulaBlockMode1(QWidget *parent);

    FormulaNumberWidget *numberPad() const { return m_numberPad; }
    FormulaRecognition *recognition() const { return m_recognition; }
    CustomWidget *key(const QString &name) const;

public slots:
    void addSin();
    void addCos();
    void addTan();
    void addCot();
    void addSec();
    void addCsc();
    void addArcsin();
    void addArccos();
    void addArctan();
    void addArccot();
    void addLn();
    void addXu();
    void addLog();
    void addAx();
    void addReco();
    void addLogString(QString number);
    void addAxString(QString number);
    void setScale(double scale);

private:
    FormulaWidget *keypad() const;
    void append(const QString &text);
    // Opens the number pad over the keypad, its number going to that slot only.
    void askForBase(void (FormulaBlockMode1::*receiver)(QString));
    void dropBinding();

    QList<CustomWidget *> m_keys;
    CustomWidget *m_recoButton = nullptr;
    FormulaNumberWidget *m_numberPad = nullptr;
    FormulaRecognition *m_recognition = nullptr;
    QMetaObject::Connection m_binding;
};
