// Feeds arbitrary bytes to the MathML readers: the formula renderer (read, laid out at the base
// size the first byte picks, and painted) and its writing in the formula keypad's notation, as the
// handwritten-formula panel hands a recognised formula to the plotter.
#include "recognition/formula/mathmldocument.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tools/math/formulascript.h"
#include "tools/math/keypadnotation.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_mathml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString mathML = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    MathMLDocument document;
    document.setBaseFontPointSize(1 + data[0] % 72);
    if (document.setContent(mathML)) {
        const QSize size = document.size();
        if (size.width() > MathMLDocument::MaxExtent || size.height() > MathMLDocument::MaxExtent)
            FuzzApplication::fail("a formula larger than the renderer takes was laid out");
        QImage picture(size.boundedTo(QSize(512, 256)).expandedTo(QSize(1, 1)),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        document.paint(&painter, QPoint(0, 0));
    }
    const QString notation = KeypadNotation::fromMathML(mathML);
    if (!notation.isEmpty())
        FormulaScript::refusal(FormulaScript::rewrite(notation));
    return 0;
}
