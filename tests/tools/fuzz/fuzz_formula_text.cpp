// Feeds arbitrary bytes to the formula texts the math tools take: a formula typed into the function
// plotter (rewritten, checked, evaluated under the watchdog and sampled across the plot), and the
// same text as the formula panel's corrected line (turned into MathML, laid out and painted, and
// written back in the keypad's notation, which the plotter takes again).
#include "recognition/formula/mathmldocument.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tools/math/functionplotgraphicsview.h"
#include "tools/math/keypadnotation.h"
#include "tools/math/linearformula.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

namespace {

FunctionPlotGraphicsView *fuzzedPlot;

void paintFormula(const QString &mathML)
{
    MathMLDocument document;
    if (!document.setContent(mathML))
        return;
    // Painted into a picture of its own size, as the panel does, but never a large one.
    const QSize size = document.size().boundedTo(QSize(512, 256));
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    document.paint(&painter, QPoint(0, 0));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_formula_text");
    fuzzedPlot = new FunctionPlotGraphicsView;
    fuzzedPlot->resize(320, 240);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    fuzzedPlot->clearPlot();
    fuzzedPlot->createPlot(text);
    const QString mathML = LinearFormula::toMathML(text);
    if (mathML.isEmpty())
        return 0;
    paintFormula(mathML);
    const QString notation = KeypadNotation::fromMathML(mathML);
    if (!notation.isEmpty())
        fuzzedPlot->createPlot(notation);
    fuzzedPlot->clearPlot();
    return 0;
}
