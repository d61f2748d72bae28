// How the board reaches the recognisers: the shape-recognition pen and the handwriting reader.
#include "board/recognitionhook.h"
#include "document/bpath.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "recognition/shapes/generalshapesrecognizer.h"

namespace {

// Recognised on any thread; the shape is made where the maker is called.
RecognitionHook::ShapeMaker shapeOfStroke(const QPainterPath &stroke)
{
    GeneralShapesRecognizer recognizer;
    const int found = recognizer.recognize(stroke);
    const QRectF box = recognizer.boundingBox();
    return [found, box] { return GeneralShapesRecognizer::shapeInBox(found, box); };
}

const RecognitionHook::Registration recognitionhooksRegistration(shapeOfStroke,
                                                                 [](QObject *parent) -> HandwritingReader * {
                                                                     return new HandRecognitionText(parent);
                                                                 });

} // namespace
