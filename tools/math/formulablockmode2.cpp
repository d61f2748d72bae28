/*
 * Shows a scrolling column of buttons built from a table, each of which appends one complete
 * function of x to the keypad's formula. A click runs the slot named in the table, which passes
 * its text through append to the FormulaWidget two parents up. The constructor sets up the scroll
 * area and its content; setScale then sizes both, since the area does not resize the content
 * itself.
 */
#include "tools/math/formulablockmode2.h"

#include "tools/math/formulawidget.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A button as data: its caption, still untranslated, and the slot its click runs.
struct Preset
{
    const char *caption;
    void (FormulaBlockMode2::*slot)();
};

// The order here is the order on screen. The macro only marks a caption for translation; tr in the
// constructor looks it up, under the class name given as context. The "y = " belongs to the
// caption alone and is not appended to the formula.
const Preset presets[] = {
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = sin(x)"), &FormulaBlockMode2::addSin},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = cos(x)"), &FormulaBlockMode2::addCos},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = tan(x)"), &FormulaBlockMode2::addTan},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = cot(x)"), &FormulaBlockMode2::addCot},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = sec(x)"), &FormulaBlockMode2::addSec},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = csc(x)"), &FormulaBlockMode2::addCsc},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = arcsin(x)"), &FormulaBlockMode2::addArcsin},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = arccos(x)"), &FormulaBlockMode2::addArccos},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = arctan(x)"), &FormulaBlockMode2::addArctan},
    {QT_TRANSLATE_NOOP("FormulaBlockMode2", "y = arccot(x)"), &FormulaBlockMode2::addArccot},
};

const char *const ButtonSheet = "border: 1px; border-color: rgb(77, 80, 90); color: white; font-size: 16pt;\n"
                                "background-color: rgb(38, 41, 47);\n";
const char *const ScrollBarSheet =
    "QScrollBar:vertical { background: rgb(2, 180, 254); }"
    "QScrollBar::handle:vertical { background: rgb(236,240,241); border: 1.5px solid rgb(38, 41, 47); }";
} // namespace

FormulaBlockMode2::FormulaBlockMode2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormulaBlockMode2"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own size, which is why setScale has to set its width and height
    // explicitly.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(ScrollBarSheet));
    layout->addWidget(m_scrollArea);

    m_content = new QWidget();
    auto *grid = new QGridLayout(m_content);
    grid->setSpacing(5);
    grid->setContentsMargins(10, 10, 10, 10);
    int row = 0;
    for (const Preset &preset : presets) {
        auto *button = new QToolButton(m_content);
        button->setText(tr(preset.caption));
        button->setStyleSheet(QLatin1String(ButtonSheet));
        button->setMinimumSize(242, 62);
        connect(button, &QToolButton::clicked, this, preset.slot);
        grid->addWidget(button, row++, 0);
        m_buttons.append(button);
    }
    // Hands the content, created without a parent, over to the scroll area, which deletes it from
    // then on. The layout is already filled at this point, as QScrollArea expects.
    m_scrollArea->setWidget(m_content);
}

// Looked up at each press; null when the grandparent is not a FormulaWidget, and append then does
// nothing.
FormulaWidget *FormulaBlockMode2::keypad() const
{
    return parentWidget() ? qobject_cast<FormulaWidget *>(parentWidget()->parentWidget()) : nullptr;
}

void FormulaBlockMode2::append(const QString &text)
{
    if (FormulaWidget *pad = keypad())
        pad->addFormulaElement(text);
}

// Unlike the function keys of the other block, these slots write the argument and the closing
// bracket too.
void FormulaBlockMode2::addSin()
{
    append(QStringLiteral("sin(x)"));
}

void FormulaBlockMode2::addCos()
{
    append(QStringLiteral("cos(x)"));
}

void FormulaBlockMode2::addTan()
{
    append(QStringLiteral("tan(x)"));
}

void FormulaBlockMode2::addCot()
{
    append(QStringLiteral("cot(x)"));
}

void FormulaBlockMode2::addSec()
{
    append(QStringLiteral("sec(x)"));
}

void FormulaBlockMode2::addCsc()
{
    append(QStringLiteral("csc(x)"));
}

void FormulaBlockMode2::addArcsin()
{
    append(QStringLiteral("arcsin(x)"));
}

void FormulaBlockMode2::addArccos()
{
    append(QStringLiteral("arccos(x)"));
}

void FormulaBlockMode2::addArctan()
{
    append(QStringLiteral("arctan(x)"));
}

void FormulaBlockMode2::addArccot()
{
    append(QStringLiteral("arccot(x)"));
}

void FormulaBlockMode2::setScale(double scale)
{
    setFixedWidth(int(330 * scale));
    m_content->setFixedWidth(int(330 * scale));
    // Ten buttons, plus 65 for the nine gaps of 5 and the two margins of 10, which do not scale.
    // At scale 1.5 that is 10 * 93 + 65 = 995. A change in the number of presets must be carried
    // over here.
    m_content->setMinimumHeight(int(10 * int(62 * scale) + 65));
    QFont font = this->font();
    font.setPixelSize(int(25 * scale));
    for (QToolButton *button : qAsConst(m_buttons)) {
        button->setMinimumSize(int(262 * scale), int(62 * scale));
        button->setFont(font);
    }
    // Applies the new minimum sizes at once, since the scroll area leaves the content's size
    // alone.
    m_content->adjustSize();
}
