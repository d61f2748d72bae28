/*
 * Creates the handwriting panel when it is first shown, then handles what is inserted from it
 * according to the mode. With image mode off the text is emitted untouched. With it on, a document
 * kept between formulas parses the text and paints it into an image, after which the panel is
 * hidden and cleared.
 */
#include "tools/math/mathformulainputwin.h"

#include "app/settings/settings.h"
#include "recognition/formula/mathmldocument.h"
#include "tools/math/mathinputpanel.h"

#include <QDebug>
#include <QPainter>

namespace {
// The panel's box on the screen: this wide, centred.
constexpr int BoxSide = 800;
} // namespace

MathFormulaInputWin::MathFormulaInputWin(QObject *parent) : QObject(parent) {}

MathFormulaInputWin::~MathFormulaInputWin()
{
    // The panel is made without a parent, so it must be deleted here; the QPointer is null if it
    // has already gone.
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

QRect MathFormulaInputWin::panelBox(const QRect &screen)
{
    // On a 1920 by 1080 screen at 0,0 the side is 800 and the corner 560,140; on 1280 by 720 the
    // side shrinks to 720.
    const int side = qMin(BoxSide, qMin(screen.width(), screen.height()));
    return QRect(int(screen.left() + screen.width() * 0.5 - side / 2.0),
                 int(screen.top() + screen.height() * 0.5 - side / 2.0), side, side);
}

// On the screen that shows the main window.
void MathFormulaInputWin::show()
{
    if (!m_control)
        initControl();
    const QRect box = panelBox(Settings::instance()->currentScreenGeometry());
    m_control->setPreviewHeight(int(box.height() * 0.25));
    m_control->setPosition(box);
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
    QString mathML = text;
    // Drops the namespace prefix from the element names, so m:mi is parsed as mi.
    mathML.remove(QStringLiteral("m:"));
    if (!m_document) {
        m_document = std::make_unique<MathMLDocument>();
        m_document->setBaseFontPointSize(m_pointSize);
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document->setContent(mathML, &message, &line, &column)) {
        qWarning().noquote()
            << QStringLiteral("Parse error: line %1, col %2: %3").arg(line).arg(column).arg(message);
        if (m_control)
            m_control->showMessage(tr("This formula cannot be drawn: %1.").arg(message));
        return;
    }
    QImage image(m_document->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    // An empty document size gives a null image, which a QPainter cannot paint on.
    if (!image.isNull()) {
        QPainter painter(&image);
        m_document->paint(&painter, QPoint(0, 0));
    }
    emit detectedImges(QList<QImage>{image});
    hide();
    if (m_control)
        m_control->clearAll();
}
