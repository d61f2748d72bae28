#include "tools/math/formularecognition.h"

#include "tools/math/keypadnotation.h"
#include "tools/math/mathformulainput.h"
#include "tools/math/mathformulainputwin.h"
#include "tools/math/mathinputpanel.h"

#include <QDebug>

FormulaRecognition::FormulaRecognition(QObject *parent) : QObject(parent) {}

void FormulaRecognition::showFormula()
{
    if (!m_input) {
        m_input = new MathFormulaInput(this);
        connect(m_input, &MathFormulaInput::detectedImges, this, &FormulaRecognition::detectedImges);
        // The keypad takes text: the panel's MathML is written in its notation here.
        if (m_textResults)
            connect(m_input, &MathFormulaInput::detectedFormula, this, &FormulaRecognition::formulaInserted);
        m_input->setImageMode(!m_textResults);
    }
    m_input->show();
}

// A formula the keypad cannot take leaves the panel open with the reason, for the teacher to
// correct it.
void FormulaRecognition::formulaInserted(const QString &mathML)
{
    QString error;
    const QString formula = KeypadNotation::fromMathML(mathML, &error);
    MathInputPanel *panel = m_input->window()->control();
    if (formula.isEmpty()) {
        qDebug() << "FormulaRecognition: the formula is not taken:" << error;
        if (panel)
            panel->showMessage(tr("This formula cannot be plotted: %1.").arg(error));
        return;
    }
    // The keypad's line shows the formula as the teacher wrote it; the right-hand side of "y = …".
    QString written = panel ? panel->formulaText() : QString();
    written = written.mid(written.lastIndexOf(QLatin1Char('=')) + 1);
    written.remove(QLatin1Char(' '));
    emit detectedFormula(written.isEmpty() ? formula : written);
    m_input->hide();
}
