// Recognition on the board: one stroke of the shape pen turned into a shape (beside the GUI thread
// for a large stroke; the board shows the shape once it is known, so it should take well under one
// 60 Hz frame; bench_lesson BM_ShapeAtPenUp times it on the board), and one five-letter word
// written with a single-stroke font read by the handwriting engine.
#include "bench/support/benchsupport.h"
#include "hersheytext.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "recognition/shapes/generalshapesrecognizer.h"

#include <QPainterPath>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A hand-drawn ellipse in a box of the given size: 120 points with a little noise.
QPainterPath roughEllipse(double width, double height)
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 2.0);
    QPainterPath path;
    for (int i = 0; i <= 120; ++i) {
        const double a = 2 * M_PI * i / 120;
        const QPointF p(200 + width / 2 * std::cos(a) + noise(random),
                        200 + height / 2 * std::sin(a) + noise(random));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

void BM_RecognizeShapeStroke(benchmark::State &state)
{
    const QPainterPath stroke = roughEllipse(double(state.range(0)), double(state.range(0)) * 0.6);
    for (auto _ : state) {
        GeneralShapesRecognizer recognizer;
        benchmark::DoNotOptimize(recognizer.recognize(stroke));
    }
}
// Box widths of 100, 300 and 800 pixels.
BENCHMARK(BM_RecognizeShapeStroke)->Arg(100)->Arg(300)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_RecognizeWord(benchmark::State &state)
{
    const QList<QPainterPath> word = HersheyText::write(QStringLiteral("hello"), QPointF(100, 300), 3.0);
    HandRecognitionText reader;
    QString text;
    QObject::connect(&reader, &HandRecognitionText::recognized, [&text](const QString &t) { text = t; });
    for (auto _ : state)
        reader.recognizePaths(word);
    if (text != QLatin1String("hello"))
        state.SkipWithError("the word was not read back");
}
BENCHMARK(BM_RecognizeWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
