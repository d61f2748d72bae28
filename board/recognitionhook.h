#pragma once

#include "document/bobject.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <functional>

class BPath;
class QObject;

// The recognisers live in a higher folder than the board; they register here how the board
// reaches them, so the controllers turn strokes into shapes and handwriting into text without
// including them.

// The handwriting reader the controllers hold: it answers every request, before the call
// returns, with one recognized(QString) signal of its object (empty when nothing was read).
class HandwritingReader
{
public:
    virtual ~HandwritingReader();
    // The QObject that carries the recognized(QString) signal; the reader's parent owns it.
    virtual QObject *object() = 0;
    virtual void recognizeObjects(const BObjectList &objects) = 0;
    virtual void recognizePaths(const QList<QPainterPath> &paths) = 0;
    // Where the strokes last given to recognizeObjects began, in scene coordinates.
    virtual QPointF position() const = 0;
    virtual bool hasError() const = 0;
    virtual QString lastError() const = 0;
};

namespace RecognitionHook {

// The shape a finished free-shape stroke (curves flattened) becomes, in two halves: the detector
// works out on any thread which shape it is, and the maker it returns builds that shape on the
// GUI thread, a new object on no page owned by the caller (null when no shape fits).
using ShapeMaker = std::function<BPath *()>;
using ShapeDetector = std::function<ShapeMaker(const QPainterPath &stroke)>;
using ReaderFactory = std::function<HandwritingReader *(QObject *parent)>;

void setShapeDetector(const ShapeDetector &detector);
// Any thread: the maker of the stroke's shape, which makes none when no recogniser is registered.
ShapeMaker recognizeShape(const QPainterPath &stroke);
// Both halves at once on the GUI thread; null when no recogniser is registered.
BPath *detectShape(const QPainterPath &stroke);
void setReaderFactory(const ReaderFactory &factory);
// A new reader owned by the parent, or null when none is registered.
HandwritingReader *createReader(QObject *parent);

struct Registration
{
    Registration(const ShapeDetector &detector, const ReaderFactory &factory)
    {
        setShapeDetector(detector);
        setReaderFactory(factory);
    }
};

} // namespace RecognitionHook
