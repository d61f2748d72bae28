/*
 * Lets the user type a number on a small pad and sends it out as text through numberCreated. The
 * display label is the only store: keys append to it, clearNumber resets it to the bare prefix,
 * and apply cuts the prefix off and checks what remains. The pad closes either through apply,
 * which delivers the number, or through cancel, which also cuts every receiver off the signal.
 * Whoever opens it therefore connects anew and clears the old entry each time.
 */
#include "tools/math/formulanumberwidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSpacerItem>

namespace {
const QString formulanumberwidgetImageFolder = QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/");
// Part of the display's text, so apply skips exactly this many characters; text set on the label
// must begin with it.
const QString Prefix = QStringLiteral("a = ");

// A digit key as data: its grid cell, the digit, from which its name and picture paths are formed,
// and its slot.
struct DigitKey
{
    int row;
    int column;
    const char *digit;
    void (FormulaNumberWidget::*slot)();
};

// Digits take rows 2 to 5 of the first three columns, 7 8 9 at the top. The cells beside the 0 are
// left free for the clear and dot keys.
const DigitKey digitKeys[] = {
    {2, 0, "7", &FormulaNumberWidget::addDigit7}, {2, 1, "8", &FormulaNumberWidget::addDigit8},
    {2, 2, "9", &FormulaNumberWidget::addDigit9}, {3, 0, "4", &FormulaNumberWidget::addDigit4},
    {3, 1, "5", &FormulaNumberWidget::addDigit5}, {3, 2, "6", &FormulaNumberWidget::addDigit6},
    {4, 0, "1", &FormulaNumberWidget::addDigit1}, {4, 1, "2", &FormulaNumberWidget::addDigit2},
    {4, 2, "3", &FormulaNumberWidget::addDigit3}, {5, 1, "0", &FormulaNumberWidget::addDigit0},
};
} // namespace

FormulaNumberWidget::FormulaNumberWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("FormulaNumberWidget"));
    // Makes the pad a frameless window of its own although it has a parent, so move() takes screen
    // coordinates; the parent still owns it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(380, 420);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_layout->setContentsMargins(20, 10, 20, 10);
    m_numberText = new QLabel(this);
    m_numberText->setObjectName(QStringLiteral("numberText"));
    m_numberText->setMinimumHeight(80);
    m_numberText->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_numberText, 0, 0, 1, 5);
    // Row 1 takes up spare height and column 3 spare width, which keeps the digits together and
    // sets the OK and cancel keys apart on the right.
    m_layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    for (const DigitKey &entry : digitKeys) {
        // For the digit 7 this gives the name "digit7Button" and the pictures "7.png" and
        // "7a.png".
        CustomWidget *key =
            makeKey(QStringLiteral("digit%1Button").arg(QLatin1String(entry.digit)), entry.row, entry.column);
        key->setBackgroundImagePaths(
            formulanumberwidgetImageFolder + QLatin1String(entry.digit) + QStringLiteral(".png"),
            formulanumberwidgetImageFolder + QLatin1String(entry.digit) + QStringLiteral("a.png"));
        connect(key, &CustomWidget::clicked, this, entry.slot);
    }
    m_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 3);
    CustomWidget *ok = makeKey(QStringLiteral("applyButton"), 4, 4);
    ok->setIconPaths(formulanumberwidgetImageFolder + QStringLiteral("OK.png"));
    connect(ok, &CustomWidget::clicked, this, &FormulaNumberWidget::apply);
    CustomWidget *clear = makeKey(QStringLiteral("clearButton"), 5, 0);
    clear->setBackgroundImagePaths(formulanumberwidgetImageFolder + QStringLiteral("c.png"),
                                   formulanumberwidgetImageFolder + QStringLiteral("Ca.png"));
    connect(clear, &CustomWidget::clicked, this, &FormulaNumberWidget::clearNumber);
    CustomWidget *dot = makeKey(QStringLiteral("dotButton"), 5, 2);
    dot->setBackgroundImagePaths(formulanumberwidgetImageFolder + QStringLiteral("Decimal.png"),
                                 formulanumberwidgetImageFolder + QStringLiteral("DecimalA.png"));
    connect(dot, &CustomWidget::clicked, this, &FormulaNumberWidget::addDot);
    CustomWidget *cancelKey = makeKey(QStringLiteral("cancelButton"), 5, 4);
    cancelKey->setIconPaths(formulanumberwidgetImageFolder + QStringLiteral("Cancel.png"));
    connect(cancelKey, &CustomWidget::clicked, this, &FormulaNumberWidget::cancel);
    // Puts the prefix in place, so the display is valid for addDigit and apply from the start.
    clearNumber();
}

// Needs m_layout to exist already. Each key is also listed in m_keys, through which key() finds it
// and setScale resizes it.
CustomWidget *FormulaNumberWidget::makeKey(const QString &name, int row, int column)
{
    auto *key = new CustomWidget(this);
    key->setObjectName(name);
    key->setFixedWidgetSize(70, 70);
    m_layout->addWidget(key, row, column);
    m_keys.append(key);
    return key;
}

// Searches by object name, "applyButton" for example; null for a name that no key has.
CustomWidget *FormulaNumberWidget::key(const QString &name) const
{
    for (CustomWidget *key : m_keys) {
        if (key->objectName() == name)
            return key;
    }
    return nullptr;
}

void FormulaNumberWidget::clearNumber()
{
    m_numberText->setText(Prefix);
}

// Appends without checking, so a second dot is accepted here and only apply turns the entry down.
void FormulaNumberWidget::addDigit(QString e)
{
    m_numberText->setText(m_numberText->text() + e);
}

// Refused without a word and left open: an empty entry, a lone dot, two dots.
void FormulaNumberWidget::apply()
{
    const QString number = m_numberText->text().mid(Prefix.size());
    bool ok = false;
    // The C locale reads the dot as the decimal sign whatever the system's language. Only the
    // success flag is used: "2.50" goes out as typed, not as 2.5.
    QLocale::c().toDouble(number, &ok);
    if (!ok)
        return;
    emit numberCreated(number);
    hide();
}

// The number the pad was opened for is no longer wanted.
void FormulaNumberWidget::cancel()
{
    // Removes all receivers of numberCreated, not just the latest, so a connection meant to last
    // beyond one opening would be lost here.
    disconnect(this, &FormulaNumberWidget::numberCreated, nullptr, nullptr);
    hide();
}

// One slot for each digit lets the table bind a key directly to its function.
void FormulaNumberWidget::addDigit0()
{
    addDigit(QStringLiteral("0"));
}

void FormulaNumberWidget::addDigit1()
{
    addDigit(QStringLiteral("1"));
}

void FormulaNumberWidget::addDigit2()
{
    addDigit(QStringLiteral("2"));
}

void FormulaNumberWidget::addDigit3()
{
    addDigit(QStringLiteral("3"));
}

void FormulaNumberWidget::addDigit4()
{
    addDigit(QStringLiteral("4"));
}

void FormulaNumberWidget::addDigit5()
{
    addDigit(QStringLiteral("5"));
}

void FormulaNumberWidget::addDigit6()
{
    addDigit(QStringLiteral("6"));
}

void FormulaNumberWidget::addDigit7()
{
    addDigit(QStringLiteral("7"));
}

void FormulaNumberWidget::addDigit8()
{
    addDigit(QStringLiteral("8"));
}

void FormulaNumberWidget::addDigit9()
{
    addDigit(QStringLiteral("9"));
}

void FormulaNumberWidget::addDot()
{
    addDigit(QStringLiteral("."));
}

// Works from the sizes at scale 1, so repeated calls do not add up; fractions are cut off.
void FormulaNumberWidget::setScale(double scale)
{
    resize(int(380 * scale), int(420 * scale));
    m_layout->setContentsMargins(int(20 * scale), int(10 * scale), int(20 * scale), int(10 * scale));
    // The constructor gives the display no style sheet; its white background and font size are set
    // here, 39 pixels at scale 1.5.
    m_numberText->setStyleSheet(
        QStringLiteral("border: 0;\nbackground: white;\nfont-size: %1px").arg(int(26 * scale)));
    const int side = int(70 * scale);
    for (CustomWidget *key : qAsConst(m_keys))
        key->setFixedWidgetSize(side, side);
}
