#pragma once

#include "document/bproperties.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QVector>

#include <functional>

class QGraphicsObject;
class QWidget;

// One path of a finished mandala drawing (every copy of its strokes) and its colour group.
struct MandalaPath
{
    QPainterPath path;
    int colourGroup = 0;
};

// The mandala drawing canvas as the board runs it: a scene item over the whole view, of the
// presentation tools above the board. Its item() carries the signals showSettings() and
// finished().
class MandalaCanvas
{
public:
    virtual ~MandalaCanvas();
    virtual QGraphicsObject *item() = 0;
    // The drawing area in view coordinates; the drawing made so far is dropped.
    virtual void setArea(const QRectF &rect) = 0;
    // False: remembers the current tool and selects the mandala tool; true: the tool comes back.
    virtual void selectMandalaTool(bool restore) = 0;
    // False: a tool change ends the run; true: it no longer does.
    virtual void trackToolChanges(bool disconnect) = 0;
    virtual void clear() = 0;
    virtual bool hasStrokes() const = 0;
    virtual QVector<MandalaPath> results() const = 0;
    virtual QColor pathColor(int colourGroup) const = 0;
    // The page objects the board hid for the run (not owned).
    virtual BObjectList &hiddenObjects() = 0;
};

namespace MandalaHook {

using Factory = std::function<MandalaCanvas *()>;
// The settings window of the canvas, over the parent; it has a slot reparent(QWidget*).
using SettingsFactory = std::function<QWidget *(MandalaCanvas *canvas, QWidget *parent)>;

void setFactory(const Factory &factory);
void setSettingsFactory(const SettingsFactory &factory);
// Each null when nothing is registered.
MandalaCanvas *create();
QWidget *createSettings(MandalaCanvas *canvas, QWidget *parent);

struct Registration
{
    Registration(const Factory &factory, const SettingsFactory &settings)
    {
        setFactory(factory);
        setSettingsFactory(settings);
    }
};

} // namespace MandalaHook
