/*
 * Passes calls straight to the window object and forwards its two signals unchanged.
 */
#include "tools/math/mathformulainput.h"

#include "tools/math/mathformulainputwin.h"

// The window is a child of this object and is deleted with it, so m_window stays valid for the
// facade's whole life.
MathFormulaInput::MathFormulaInput(QObject *parent) : QObject(parent), m_window(new MathFormulaInputWin(this))
{
    connect(m_window, &MathFormulaInputWin::detectedImges, this, &MathFormulaInput::detectedImges);
    connect(m_window, &MathFormulaInputWin::detectedFormula, this, &MathFormulaInput::detectedFormula);
}

void MathFormulaInput::setImageMode(bool on)
{
    m_window->setImageMode(on);
}

void MathFormulaInput::setParameter(int pointSize)
{
    m_window->setParameter(pointSize);
}

void MathFormulaInput::show()
{
    m_window->show();
}

void MathFormulaInput::hide()
{
    m_window->hide();
}
