// FormulaWidget: the keypad's form, its twenty pad keys and the side column, and their wiring.
#include "tools/math/formulawidget.h"

#include "tools/math/formulablockmode1.h"
#include "tools/math/formulablockmode2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// File names are appended directly, so the closing slash has to stay.
const QString formulawidgetFormImageFolder = QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/");
const QColor PadColor(38, 41, 47);

// One key of the pad: its grid cell, its object name, the slot that a click calls, and the normal
// and pressed images. The text a key appends is not in the table but in its slot, so a new key
// needs both a row here and a slot without arguments in FormulaWidget.
struct PadKey
{
    int row;
    int column;
    const char *name;
    void (FormulaWidget::*slot)();
    const char *image;
    const char *pressedImage;
};

// The pad of twenty keys, row by row; each appends its text through its slot.
const PadKey padKeys[] = {
    {0, 0, "digit7Button", &FormulaWidget::addDigit7, "7.png", "7a.png"},
    {0, 1, "digit8Button", &FormulaWidget::addDigit8, "8.png", "8a.png"},
    {0, 2, "digit9Button", &FormulaWidget::addDigit9, "9.png", "9a.png"},
    {0, 3, "leftBracketButton", &FormulaWidget::addLeftBracket, "LeftBracket.png", "LeftBracketA.png"},
    {0, 4, "rightBracketButton", &FormulaWidget::addRightBracket, "RightBracket.png", "RightBracketA.png"},
    {1, 0, "digit4Button", &FormulaWidget::addDigit4, "4.png", "4a.png"},
    {1, 1, "digit5Button", &FormulaWidget::addDigit5, "5.png", "5a.png"},
    {1, 2, "digit6Button", &FormulaWidget::addDigit6, "6.png", "6a.png"},
    {1, 3, "xButton", &FormulaWidget::addX, "Multiply.png", "MultiplyA.png"},
    {1, 4, "piButton", &FormulaWidget::addPi, "Pi.png", "PiA.png"},
    {2, 0, "digit1Button", &FormulaWidget::addDigit1, "1.png", "1a.png"},
    {2, 1, "digit2Button", &FormulaWidget::addDigit2, "2.png", "2a.png"},
    {2, 2, "digit3Button", &FormulaWidget::addDigit3, "3.png", "3a.png"},
    {2, 3, "plusButton", &FormulaWidget::addPlus, "add.png", "AddA.png"},
    {2, 4, "multiplyButton", &FormulaWidget::addMultiply, "Star.png", "StarA.png"},
    {3, 0, "clearButton", &FormulaWidget::clearFormula, "c.png", "Ca.png"},
    {3, 1, "digit0Button", &FormulaWidget::addDigit0, "0.png", "0a.png"},
    {3, 2, "dotButton", &FormulaWidget::addDot, "Decimal.png", "DecimalA.png"},
    {3, 3, "minusButton", &FormulaWidget::addMinus, "Dash.png", "DashA.png"},
    {3, 4, "divideButton", &FormulaWidget::addDivide, "Slash.png", "SlashA.png"},
};
} // namespace

// Creates a key at its design size and registers it in m_keys, which is what lets key() find it.
// Names should be unique, as key() returns the first match. The parent owns the key; placing it,
// by a layout or by move(), is left to the caller.
CustomWidget *FormulaWidget::makeKey(QWidget *parent, const QString &name, int width, int height)
{
    auto *key = new CustomWidget(parent);
    key->setObjectName(name);
    key->setFixedWidgetSize(width, height);
    m_keys.append(key);
    return key;
}

// Builds everything at scale 1; the constructor's updateScale() then brings it to the current
// scale. Row 0 of the grid is the display across all five columns; row 1 holds the block panel, a
// spacer, the pad, a spacer and the side column.
void FormulaWidget::buildForm()
{
    setObjectName(QStringLiteral("FormulaWidget"));
    // Qt::Tool makes this a window of its own although it has a parent, so its position is given
    // in screen coordinates.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, PadColor, 2);
    setFixedSize(1000, 480);

    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_2"));
    // Side margins of 30 leave 940 of the 1000 pixels, the width the label is given below.
    layout->setContentsMargins(30, 0, 30, 0);

    m_frame = new CustomWidget(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setMaximumHeight(80);
    m_formulaText = new QLabel(m_frame);
    m_formulaText->setObjectName(QStringLiteral("formulaText"));
    m_formulaText->setGeometry(0, 0, 940, 80);
    m_formulaText->setMinimumHeight(80);
    m_formulaText->setMaximumHeight(80);
    m_formulaText->setFont(QFont(QStringLiteral("Source Sans Pro"), 24));
    // Set explicitly because refreshDisplay() passes markup; the label then does not have to guess
    // the format from the text.
    m_formulaText->setTextFormat(Qt::RichText);
    m_backspace = makeKey(m_frame, QStringLiteral("backspace"), 70, 70);
    // Only a first position; textFrameGeometryChanged() moves the key whenever the frame's
    // geometry changes.
    m_backspace->move(850, 5);
    m_backspace->setBackgroundImagePaths(formulawidgetFormImageFolder + QStringLiteral("Backspace.png"),
                                         formulawidgetFormImageFolder + QStringLiteral("BackspaceA.png"));
    connect(m_backspace, &CustomWidget::clicked, this, &FormulaWidget::removeLastLexem);
    layout->addWidget(m_frame, 0, 0, 1, 5);

    m_widgetMode = new CustomWidget(this);
    m_widgetMode->setObjectName(QStringLiteral("widgetMode"));
    m_widgetMode->setFixedSize(330, 330);
    m_widgetMode->setBackgroundColor(PadColor);
    auto *modeLayout = new QHBoxLayout(m_widgetMode);
    modeLayout->setSpacing(0);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    // Both blocks share one layout. A hidden widget takes no room in it, so whichever block is
    // shown gets the whole panel.
    m_functionBlock = new FormulaBlockMode1(m_widgetMode);
    m_presetBlock = new FormulaBlockMode2(m_widgetMode);
    modeLayout->addWidget(m_functionBlock);
    modeLayout->addWidget(m_presetBlock);
    // Starts with the function keys. The explicit hide also sets the flag that initUiState() reads
    // through isHidden().
    m_presetBlock->hide();
    layout->addWidget(m_widgetMode, 1, 0);
    // The two expanding spacers share the width left over: the panel, the pad and the 80-pixel
    // side column take 830 of 940, and the grid's own spacing comes off the remaining 110.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);

    m_widgetButtons = new CustomWidget(this);
    m_widgetButtons->setObjectName(QStringLiteral("widgetButtons"));
    // Four rows of 70, three gaps of 10 and two margins of 10 make exactly 330 in height; five
    // columns need 410 of the 420 in width. Another row would not fit without a larger pad.
    m_widgetButtons->setFixedSize(420, 330);
    m_widgetButtons->setBackgroundColor(PadColor);
    auto *pad = new QGridLayout(m_widgetButtons);
    pad->setObjectName(QStringLiteral("gridLayout"));
    pad->setSpacing(10);
    pad->setContentsMargins(10, 10, 10, 10);
    buildPad(pad);
    layout->addWidget(m_widgetButtons, 1, 2);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    buildSideColumn(layout);
}

// Turns each table row into a key whose click is connected straight to the slot pointer of that
// row. The keys are made children of m_widgetButtons, so that widget must exist before this is
// called.
void FormulaWidget::buildPad(QGridLayout *layout)
{
    for (const PadKey &entry : padKeys) {
        CustomWidget *key = makeKey(m_widgetButtons, QLatin1String(entry.name), 70, 70);
        key->setBackgroundImagePaths(formulawidgetFormImageFolder + QLatin1String(entry.image),
                                     formulawidgetFormImageFolder + QLatin1String(entry.pressedImage));
        connect(key, &CustomWidget::clicked, this, entry.slot);
        layout->addWidget(key, entry.row, entry.column);
    }
}

void FormulaWidget::buildSideColumn(QGridLayout *layout)
{
    // Has no parent until addLayout() at the end hands it to the grid. The expanding spacer at the
    // top pushes the three keys to the bottom.
    auto *column = new QVBoxLayout();
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_modeButton = makeKey(this, QStringLiteral("modeButton"), 80, 40);
    // Checkable, so that the key can show which block is open; initUiState() sets this state when
    // the plotter opens the keypad.
    m_modeButton->setCheckable(true);
    m_modeButton->setBackgroundImagePaths(formulawidgetFormImageFolder + QStringLiteral("ToggleOff.png"),
                                          formulawidgetFormImageFolder + QStringLiteral("ToggleOn.png"));
    // toggleMode() decides from the blocks' visibility, not from this key's checked state.
    connect(m_modeButton, &CustomWidget::clicked, this, &FormulaWidget::toggleMode);
    m_applyButton = makeKey(this, QStringLiteral("applyButton"), 60, 60);
    m_applyButton->setIconPaths(formulawidgetFormImageFolder + QStringLiteral("OK.png"));
    connect(m_applyButton, &CustomWidget::clicked, this, &FormulaWidget::applyFormula);
    m_cancelButton = makeKey(this, QStringLiteral("cancelButton"), 60, 60);
    m_cancelButton->setIconPaths(formulawidgetFormImageFolder + QStringLiteral("Cancel.png"));
    // Cancelling only hides the keypad: nothing is emitted and the lexemes stay until the plotter
    // calls clearFormula() at the next opening.
    connect(m_cancelButton, &CustomWidget::clicked, this, &QWidget::hide);
    column->addWidget(m_modeButton);
    column->addWidget(m_applyButton);
    column->addWidget(m_cancelButton);
    layout->addLayout(column, 1, 4);
}
