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

BPath *detectShape(const QPainterPath &stroke)
{
    const ShapeDetector &detector = registeredFactory<ShapeDetector, Shapes>();
    return detector ? detector(stroke) : nullptr;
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
