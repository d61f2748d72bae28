/*
 * Holds two registrations, told apart by tag, and gives null results while they are empty. A
 * stroke passes through the detector to a maker; detectShape runs both halves on its caller's
 * thread.
 */
#include "board/recognitionhook.h"

#include "board/registeredfactory.h"

HandwritingReader::~HandwritingReader() = default;

namespace RecognitionHook {
namespace {
struct Shapes;
struct Readers;
} // namespace

void setShapeDetector(const ShapeDetector &detector)
{
    registeredFactory<ShapeDetector, Shapes>() = detector;
}

ShapeMaker recognizeShape(const QPainterPath &stroke)
{
    const ShapeDetector &detector = registeredFactory<ShapeDetector, Shapes>();
    ShapeMaker maker = detector ? detector(stroke) : ShapeMaker();
    // Calling an empty std::function throws, so a missing or empty maker is replaced by one that
    // returns null.
    if (!maker)
        return [] { return static_cast<BPath *>(nullptr); };
    return maker;
}

BPath *detectShape(const QPainterPath &stroke)
{
    return recognizeShape(stroke)();
}

void setReaderFactory(const ReaderFactory &factory)
{
    registeredFactory<ReaderFactory, Readers>() = factory;
}

HandwritingReader *createReader(QObject *parent)
{
    const ReaderFactory &factory = registeredFactory<ReaderFactory, Readers>();
    return factory ? factory(parent) : nullptr;
}

} // namespace RecognitionHook
