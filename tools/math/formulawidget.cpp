/*
 * Collects a formula as a list of text pieces and hands it over once it can be read. Each pad slot
 * appends one piece, and after each append or removal the display is rebuilt from the joined list,
 * so the list is the only source of the text. Confirming converts that text with KeypadFormula:
 * success emits the result and hides the keypad, failure shows a notice and leaves both list and
 * keypad as they were. Sizes follow the settings' scale, partly computed anew from design sizes
 * and partly multiplied by a factor.
 */
#include "tools/math/formulawidget.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "tools/math/formulablockmode1.h"
#include "tools/math/formulablockmode2.h"
#include "tools/math/keypadformula.h"
#include "widgets/widgetscaling.h"

#include <QLabel>

FormulaWidget::FormulaWidget(QWidget *parent) : CustomWidget(parent)
{
    // Must come first: the connections and updateScale() below dereference the widgets it creates.
    buildForm();
    connect(m_frame, &CustomWidget::geometryChanged, this, &FormulaWidget::textFrameGeometryChanged);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &FormulaWidget::updateScale);
    updateScale();
}

// Searches the keys that makeKey() registered, by exact object name. An unknown name gives null,
// so callers have to check the result.
CustomWidget *FormulaWidget::key(const QString &name) const
{
    for (CustomWidget *key : m_keys) {
        if (key->objectName() == name)
            return key;
    }
    return nullptr;
}

// Takes any text unchecked, so the list may hold an unfinished or wrong formula; it is judged only
// in applyFormula().
void FormulaWidget::addFormulaElement(QString e)
{
    m_lexemes.append(e);
    refreshDisplay();
}

// A whole function name with its bracket, or a whole power or logarithm with its base, at once.
void FormulaWidget::removeLastLexem()
{
    if (m_lexemes.isEmpty())
        return;
    m_lexemes.removeLast();
    refreshDisplay();
}

void FormulaWidget::clearFormula()
{
    m_lexemes.clear();
    m_formulaText->setText(QString());
}

// The lexemes stay: the plotter clears them when it opens the keypad again. The formula goes to
// the plot in the plotter's own notation; one that cannot be read keeps the keypad open, with the
// reason, for the teacher to finish it.
void FormulaWidget::applyFormula()
{
    const QString text = formula();
    // With nothing entered no signal goes out and the keypad simply closes, as it does on cancel.
    if (!text.isEmpty()) {
        QString reason;
        const QString plotted = KeypadFormula::toPlotNotation(text, &reason);
        if (plotted.isEmpty()) {
            if (!reason.isEmpty())
                reason[0] = reason.at(0).toUpper();
            Notification::instance()->notify(Notification::Warning, tr("Formula not plotted"),
                                             reason + QLatin1Char('.'));
            return;
        }
        emit formulaCreated(plotted);
    }
    hide();
}

void FormulaWidget::refreshDisplay()
{
    m_formulaText->setText(KeypadFormula::toRichText(formula()));
}

void FormulaWidget::setMode(bool mode1)
{
    m_functionBlock->setVisible(mode1);
    m_presetBlock->setVisible(!mode1);
}

void FormulaWidget::toggleMode()
{
    // isHidden() reads the block's own flag, so this also works while the whole keypad is hidden,
    // when isVisible() would be false for both blocks. The switch is not touched here;
    // initUiState() sets it from the blocks.
    setMode(m_functionBlock->isHidden());
}

// The switch is on while the preset list shows: also right when the keypad is already open.
void FormulaWidget::initUiState()
{
    m_modeButton->setChecked(!m_presetBlock->isHidden());
}

void FormulaWidget::addDigit0()
{
    addFormulaElement(QStringLiteral("0"));
}

void FormulaWidget::addDigit1()
{
    addFormulaElement(QStringLiteral("1"));
}

void FormulaWidget::addDigit2()
{
    addFormulaElement(QStringLiteral("2"));
}

void FormulaWidget::addDigit3()
{
    addFormulaElement(QStringLiteral("3"));
}

void FormulaWidget::addDigit4()
{
    addFormulaElement(QStringLiteral("4"));
}

void FormulaWidget::addDigit5()
{
    addFormulaElement(QStringLiteral("5"));
}

void FormulaWidget::addDigit6()
{
    addFormulaElement(QStringLiteral("6"));
}

void FormulaWidget::addDigit7()
{
    addFormulaElement(QStringLiteral("7"));
}

void FormulaWidget::addDigit8()
{
    addFormulaElement(QStringLiteral("8"));
}

void FormulaWidget::addDigit9()
{
    addFormulaElement(QStringLiteral("9"));
}

void FormulaWidget::addLeftBracket()
{
    addFormulaElement(QStringLiteral("("));
}

void FormulaWidget::addRightBracket()
{
    addFormulaElement(QStringLiteral(")"));
}

void FormulaWidget::addDot()
{
    addFormulaElement(QStringLiteral("."));
}

void FormulaWidget::addPlus()
{
    addFormulaElement(QStringLiteral("+"));
}

void FormulaWidget::addMinus()
{
    addFormulaElement(QStringLiteral("-"));
}

void FormulaWidget::addDivide()
{
    addFormulaElement(QStringLiteral("/"));
}

void FormulaWidget::addMultiply()
{
    addFormulaElement(QStringLiteral("*"));
}

void FormulaWidget::addX()
{
    addFormulaElement(QStringLiteral("x"));
}

// Two letters in one lexeme, so a single backspace removes both.
void FormulaWidget::addPi()
{
    addFormulaElement(QStringLiteral("pi"));
}

// The backspace key sits vertically centred, half its width in from the display's right end.
void FormulaWidget::textFrameGeometryChanged(QRect)
{
    m_formulaText->setMinimumSize(m_frame->size());
    // A display of 940 by 80 with a key of 70 by 70 puts the key at x = 940 - 105 = 835 and y = 5.
    m_backspace->move(int(m_frame->width() - 1.5 * m_backspace->width()),
                      int((m_frame->height() - m_backspace->height()) / 2.0));
}

void FormulaWidget::updateScale()
{
    Settings *settings = Settings::instance();
    const double s = settings->uiScale();
    // These sizes start from the design values each time. At a scale of 1.5 the window is 1500 by
    // 720, the border 7 (7.5 cut off) and the font 54 pixels.
    setFixedSize(int(1000 * s), int(480 * s));
    m_frame->setMinimumHeight(int(80 * s));
    m_formulaText->setStyleSheet(QStringLiteral("border-width: %1px; border-style: solid; border-color: "
                                                "rgb(46,53,61); border-radius: %2px; background: white; "
                                                "font-size: %3px;")
                                     .arg(int(5 * s))
                                     .arg(int(15 * s))
                                     .arg(int(36 * s)));
    // sender() is null in the constructor's direct call, so the freshly built keys get the full
    // scale; on the settings' signal they get scaleRatio() instead.
    const double factor = sender() == settings ? settings->scaleRatio() : s;
    for (QWidget *widget : {static_cast<QWidget *>(m_backspace), static_cast<QWidget *>(m_modeButton),
                            static_cast<QWidget *>(m_applyButton), static_cast<QWidget *>(m_cancelButton),
                            static_cast<QWidget *>(m_widgetButtons), static_cast<QWidget *>(m_widgetMode)})
        scaleWidgetTree(widget, factor);
    // Called by hand after the loop, because the backspace's place depends on its new size and the
    // frame's own geometry need not have changed.
    textFrameGeometryChanged(m_frame->geometry());
    m_functionBlock->setScale(s);
    m_presetBlock->setScale(s);
}
