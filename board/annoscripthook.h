#pragma once

#include "document/bproperties.h"

#include <QPainterPath>

#include <functional>

class BObject;
class BText;
class QObject;

// The chart recognisers (pie, bar, line and flow charts, mind maps drawn by hand) live in a higher
// folder than the board; their process-wide service registers here, so the main board hands it
// the strokes of the chart tools without including it.
namespace AnnoscriptHook {

class Service
{
public:
    virtual ~Service() = default;

    // The QObject that carries the signals recognitionFinished(BObjectList, BObjectList),
    // processAuxilaryObjects(BObjectList, BObjectList) and descriptionTimerTimeout().
    virtual QObject *object() = 0;
    // The recogniser of the chart tool becomes current; called for every stroke the tool starts.
    virtual void setTool(int tool) = 0;
    // A finished stroke and its flattened path in scene coordinates. True: the recogniser keeps the
    // stroke on the page; false: the caller deletes it.
    virtual bool processStroke(BObject *stroke, const QPainterPath &path) = 0;
    // The same for a stroke drawn in text-entry mode; the stroke stays where the recogniser leaves it.
    virtual bool processTextStroke(BObject *stroke, const QPainterPath &path) = 0;
    // The note of a flow-chart shape, made at the first request; null without a flow-chart recogniser.
    virtual BText *flowChartShapeNote(BObject *shape) = 0;
    // The pause after the last description stroke of a pie ended: its label is read now.
    virtual void finishPieDescription() = 0;
};

using Instance = std::function<Service *()>;

void setInstance(const Instance &instance);
// Null when no chart recognition is registered.
Service *instance();

struct Registration
{
    explicit Registration(const Instance &get) { setInstance(get); }
};

} // namespace AnnoscriptHook
