#pragma once

#include "widgets/customwidget.h"

#include <QRect>
#include <QStringList>

class FormulaBlockMode1;
class FormulaBlockMode2;
class QGridLayout;
class QLabel;

// The keypad on which the teacher composes the formula the function plotter draws: a one-line
// display, a pad of digits, operators, brackets, x and pi, and at the left either the function keys
// or a list of preset functions. Every key appends one piece of text (a lexeme); backspace takes
// the last one away. Confirming emits the formula and hides the keypad.
class FormulaWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit FormulaWidget(QWidget *parent = nullptr);

    QString formula() const { return m_lexemes.join(QString()); }
    QStringList lexemes() const { return m_lexemes; }
    QLabel *display() const { return m_formulaText; }
    FormulaBlockMode1 *functionBlock() const { return m_functionBlock; }
    FormulaBlockMode2 *presetBlock() const { return m_presetBlock; }
    // A key of the form by object name ("digit7Button", "backspace", "modeButton", ...).
    CustomWidget *key(const QString &name) const;

signals:
    void formulaCreated(QString formula);

public slots:
    void addFormulaElement(QString e);
    void applyFormula();
    void removeLastLexem();
    void clearFormula();
    void setMode(bool mode1);
    void toggleMode();
    void initUiState();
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
    void addLeftBracket();
    void addRightBracket();
    void addDot();
    void addPlus();
    void addMinus();
    void addDivide();
    void addMultiply();
    void addX();
    void addPi();
    void textFrameGeometryChanged(QRect geometry);
    void updateScale();

private:
    void buildForm();
    void buildPad(QGridLayout *layout);
    void buildSideColumn(QGridLayout *layout);
    CustomWidget *makeKey(QWidget *parent, const QString &name, int width, int height);
    void refreshDisplay();

    QStringList m_lexemes;
    CustomWidget *m_frame = nullptr;
    QLabel *m_formulaText = nullptr;
    CustomWidget *m_backspace = nullptr;
    CustomWidget *m_widgetMode = nullptr;
    CustomWidget *m_widgetButtons = nullptr;
    CustomWidget *m_modeButton = nullptr;
    CustomWidget *m_applyButton = nullptr;
    CustomWidget *m_cancelButton = nullptr;
    QList<CustomWidget *> m_keys;
    FormulaBlockMode1 *m_functionBlock = nullptr;
    FormulaBlockMode2 *m_presetBlock = nullptr;
};
