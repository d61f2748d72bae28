#include "tools/math/mathformulainputwin.h"

#include "app/settings/settings.h"
#include "tools/math/mathinputpanel.h"

#include <QDebug>

namespace {
// The panel's box on the screen: this wide, centred.
constexpr int BoxSide = 800;
} // namespace

MathFormulaInputWin::MathFormulaInputWin(QObject *parent) : QObject(parent) {}

MathFormulaInputWin::~MathFormulaInputWin()
{
    delete m_control;
}

MathInputPanel *MathFormulaInputWin::control() const
{
    return m_control.data();
}

void MathFormulaInputWin::initControl()
{
    auto *panel = new MathInputPanel();
    m_control = panel;
    panel->enableExtendedButtons(true);
    panel->setCaptionText(tr("Math formula recognition"));
    panel->setOwnerWindow(Settings::instance()->mainWidget());
    connect(panel, &MathInputPanel::inserted, this, &MathFormulaInputWin::onFormulaInserted);
    connect(panel, &MathInputPanel::closed, this, &MathFormulaInputWin::hide);
}

// Centred on the screen that shows the main window, the screen's own top and left included.
void MathFormulaInputWin::show()
{
    if (!m_control)
        initControl();
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const int side = qMin(BoxSide, qMin(screen.width(), screen.height()));
    const QRect box(int(screen.left() + screen.width() * 0.5 - side / 2.0),
                    int(screen.top() + screen.height() * 0.5 - side / 2.0), side, side);
    m_control->setPosition(box);
    m_control->setPreviewHeight(int(side * 0.25));
    m_control->show();
    m_control->raise();
    m_control->activateWindow();
}

void MathFormulaInputWin::hide()
{
    if (m_control)
        m_control->hide();
}

void MathFormulaInputWin::onFormulaInserted(const QString &text)
{
    if (!m_imageMode) {
        emit detectedFormula(text);
        return;
    }
    // Formula pictures need a MathML renderer, which the program does not have yet.
    qWarning() << "MathFormulaInputWin: no MathML renderer; the formula is not made a picture";
}
