/*
 * Builds the keypad's function keys from a table and turns each press into text for the keypad's
 * formula. Plain functions go through append to the FormulaWidget two parents up. Log and a^x take
 * two steps: askForBase binds the shared number pad to one receiver and opens it, and addLogString
 * or addAxString then builds the returned number into the text. Handwriting takes another path,
 * from the recognition object directly to the keypad. That link is made in the constructor, so the
 * parent and its own parent must already be in place when this block is created.
 */
#include "tools/math/formulablockmode1.h"

#include "tools/math/formulanumberwidget.h"
#include "tools/math/formularecognition.h"
#include "tools/math/formulawidget.h"
#include "tools/math/keypadformula.h"
#include "widgets/customwidget.h"

#include <QGridLayout>

namespace {
// One key as data: its grid cell, the object name that key() searches for, its UTF-8 caption and
// the slot its click runs.
struct FunctionKey
{
    int row;
    int column;
    const char *name;
    const char *caption;
    void (FormulaBlockMode1::*slot)();
};

// The entries fill rows 0 to 2 and the first two cells of row 3. The constructor puts the
// handwriting key in the two cells left over, so a new entry must not claim them.
const FunctionKey functionKeys[] = {
    {0, 0, "sinButton", "sin", &FormulaBlockMode1::addSin},
    {0, 1, "cosButton", "cos", &FormulaBlockMode1::addCos},
    {0, 2, "tanButton", "tan", &FormulaBlockMode1::addTan},
    {0, 3, "cotButton", "cot", &FormulaBlockMode1::addCot},
    {1, 0, "secButton", "sec", &FormulaBlockMode1::addSec},
    {1, 1, "cscButton", "csc", &FormulaBlockMode1::addCsc},
    {1, 2, "arcsinButton", "arcsin", &FormulaBlockMode1::addArcsin},
    {1, 3, "arccosButton", "arccos", &FormulaBlockMode1::addArccos},
    {2, 0, "arctanButton", "arctan", &FormulaBlockMode1::addArctan},
    {2, 1, "arccotButton", "arccot", &FormulaBlockMode1::addArccot},
    {2, 2, "logButton", "log", &FormulaBlockMode1::addLog},
    {2, 3, "lnButton", "ln", &FormulaBlockMode1::addLn},
    // The powers x^u and a^x, their exponents raised: plain text, which the key measures.
    {3, 0, "powxuButton", "x\u1D58", &FormulaBlockMode1::addXu},
    {3, 1, "powaxButton", "a\u02E3", &FormulaBlockMode1::addAx},
};

// The 21 pixels are the text size at scale 1, the same base that setScale multiplies.
void styleKey(CustomWidget *key)
{
    key->setBackgroundColors(Qt::white, QColor(154, 225, 255));
    key->setTextPixelSize(21);
}
} // namespace

FormulaBlockMode1::FormulaBlockMode1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormulaBlockMode1"));
    resize(330, 330);
    setStyleSheet(QStringLiteral("border:0; background: rgba(0,0,0,0);"));
    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(10, 10, 10, 10);
    for (const FunctionKey &entry : functionKeys) {
        auto *key = new CustomWidget(this);
        key->setObjectName(QLatin1String(entry.name));
        key->setFixedWidgetSize(70, 70);
        // The raised letters lie outside Latin-1, so captions are read as UTF-8, while the plain
        // ASCII object names can stay Latin-1.
        key->setText(QString::fromUtf8(entry.caption), Qt::AlignCenter);
        styleKey(key);
        connect(key, &CustomWidget::clicked, this, entry.slot);
        layout->addWidget(key, entry.row, entry.column);
        m_keys.append(key);
    }
    m_recoButton = new CustomWidget(this);
    m_recoButton->setObjectName(QStringLiteral("recoButton"));
    m_recoButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_recoButton->setFixedHeight(70);
    m_recoButton->setBackgroundImagePaths(
        QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/Formula.png"), QString(),
        Qt::KeepAspectRatio);
    styleKey(m_recoButton);
    connect(m_recoButton, &CustomWidget::clicked, this, &FormulaBlockMode1::addReco);
    layout->addWidget(m_recoButton, 3, 2, 1, 2);
    // Listed with the function keys so that key() finds it and setScale reaches it.
    m_keys.append(m_recoButton);

    m_numberPad = new FormulaNumberWidget(this);
    m_numberPad->hide();
    // The keypad takes a handwritten formula as one lexeme, as it was written.
    m_recognition = new FormulaRecognition(this);
    // showFormula reads this flag only when it first creates its input, so it has to be set before
    // the handwriting key can be pressed.
    m_recognition->setTextResults(true);
    if (FormulaWidget *pad = keypad())
        connect(m_recognition, &FormulaRecognition::detectedFormula, pad, &FormulaWidget::addFormulaElement);
}

// Null when there is no parent or the grandparent is not a FormulaWidget; callers check for that.
FormulaWidget *FormulaBlockMode1::keypad() const
{
    return parentWidget() ? qobject_cast<FormulaWidget *>(parentWidget()->parentWidget()) : nullptr;
}

// Searches by object name, "sinButton" or "recoButton" for example; an unknown name gives null.
CustomWidget *FormulaBlockMode1::key(const QString &name) const
{
    for (CustomWidget *key : m_keys) {
        if (key->objectName() == name)
            return key;
    }
    return nullptr;
}

// The way to the keypad for every key here except handwriting. Without a keypad the text is
// dropped.
void FormulaBlockMode1::append(const QString &text)
{
    if (FormulaWidget *pad = keypad())
        pad->addFormulaElement(text);
}

// Like the other plain functions, leaves the bracket open for the argument that is entered next.
void FormulaBlockMode1::addSin()
{
    append(QStringLiteral("sin("));
}

void FormulaBlockMode1::addCos()
{
    append(QStringLiteral("cos("));
}

void FormulaBlockMode1::addTan()
{
    append(QStringLiteral("tan("));
}

void FormulaBlockMode1::addCot()
{
    append(QStringLiteral("cot("));
}

void FormulaBlockMode1::addSec()
{
    append(QStringLiteral("sec("));
}

void FormulaBlockMode1::addCsc()
{
    append(QStringLiteral("csc("));
}

void FormulaBlockMode1::addArcsin()
{
    append(QStringLiteral("arcsin("));
}

void FormulaBlockMode1::addArccos()
{
    append(QStringLiteral("arccos("));
}

void FormulaBlockMode1::addArctan()
{
    append(QStringLiteral("arctan("));
}

void FormulaBlockMode1::addArccot()
{
    append(QStringLiteral("arccot("));
}

void FormulaBlockMode1::addLn()
{
    append(QStringLiteral("ln("));
}

// x to a power: raises the x or the bracket just written, or writes x raised; the exponent
// follows from the pad.
void FormulaBlockMode1::addXu()
{
    const FormulaWidget *pad = keypad();
    // After "2*x" only "^" is added, giving "2*x^"; after "2*" there is nothing to raise, so "x^"
    // is added, which also gives "2*x^".
    const bool raise = pad && KeypadFormula::endsWithRaisable(pad->formula());
    append(raise ? QStringLiteral("^") : QStringLiteral("x^"));
}

// Appends nothing yet: the text is written when the number pad delivers a base, so cancelling the
// pad leaves the formula as it was.
void FormulaBlockMode1::addLog()
{
    askForBase(&FormulaBlockMode1::addLogString);
}

void FormulaBlockMode1::addAx()
{
    askForBase(&FormulaBlockMode1::addAxString);
}

void FormulaBlockMode1::addReco()
{
    m_recognition->showFormula();
}

void FormulaBlockMode1::askForBase(void (FormulaBlockMode1::*receiver)(QString))
{
    FormulaWidget *pad = keypad();
    if (pad) {
        // The number pad is a window of its own, so it is placed in screen coordinates, centred on
        // the keypad. With the keypad at x = 100 and 800 wide, a pad 380 wide goes to 100 + 400 -
        // 190 = 310.
        const QPoint topLeft = pad->mapToGlobal(QPoint(0, 0));
        m_numberPad->move(int(topLeft.x() + pad->width() / 2.0 - m_numberPad->width() / 2.0),
                          int(topLeft.y() + pad->height() / 2.0 - m_numberPad->height() / 2.0));
    }
    // The number goes only to the function whose key opened the pad.
    dropBinding();
    m_binding = connect(m_numberPad, &FormulaNumberWidget::numberCreated, this, receiver);
    // The same pad serves both keys, so digits left from an earlier opening are wiped before it
    // shows.
    m_numberPad->clearNumber();
    m_numberPad->show();
    m_numberPad->raise();
}

// Harmless when nothing is bound. Resetting the handle leaves no stale connection to be tested at
// the next opening.
void FormulaBlockMode1::dropBinding()
{
    if (m_binding)
        disconnect(m_binding);
    m_binding = QMetaObject::Connection();
}

// The base as a subscript: log_2( reads as the logarithm to base 2.
void FormulaBlockMode1::addLogString(QString number)
{
    // One opening of the pad yields one number; the next press of log or a^x binds afresh.
    dropBinding();
    append(QStringLiteral("log_") + number + QLatin1Char('('));
}

// a to a power; after a number a times sign keeps the two numbers apart.
void FormulaBlockMode1::addAxString(QString number)
{
    dropBinding();
    const FormulaWidget *pad = keypad();
    // With "3" in the formula and 2 as the base, "*2^" makes "3*2^"; without the sign it would
    // read "32^".
    const bool apart = pad && KeypadFormula::endsWithNumber(pad->formula());
    append((apart ? QStringLiteral("*") : QString()) + number + QLatin1Char('^'));
}

// Sizes are computed from the values at scale 1, not from the current ones, so repeated calls do
// not add up. Fractions are cut off: at 1.5 a key is 105 pixels wide and its text 31, from 31.5.
void FormulaBlockMode1::setScale(double scale)
{
    resize(int(330 * scale), int(330 * scale));
    const int side = int(70 * scale);
    for (CustomWidget *key : qAsConst(m_keys)) {
        // Only the height is set here, because this key takes its width from the two columns it
        // spans.
        if (key == m_recoButton)
            key->setFixedHeight(side);
        else
            key->setFixedWidgetSize(side, side);
        key->setTextPixelSize(int(21 * scale));
    }
    m_numberPad->setScale(scale);
}
