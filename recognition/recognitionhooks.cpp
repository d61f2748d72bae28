// How the board reaches the recognisers: the shape-recognition pen and the handwriting reader.
#include "board/recognitionhook.h"
#include "document/bpath.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "recognition/shapes/generalshapesrecognizer.h"

namespace {

BPath *shapeOfStroke(const QPainterPath &stroke)
{
    GeneralShapesRecognizer recognizer;
    return recognizer.createShape(recognizer.recognize(stroke));
}

const RecognitionHook::Registration recognitionhooksRegistration(shapeOfStroke,
                                                                 [](QObject *parent) -> HandwritingReader * {
                                                                     return new HandRecognitionText(parent);
                                                                 });

} // namespace
