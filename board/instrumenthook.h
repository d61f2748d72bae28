#pragma once

#include <QLineF>
#include <QList>

#include <functional>

class BObject;
class QWidget;

// The geometry instruments are windows of the tools, a higher folder than the board; they register
// how they are made here, so the controller opens them without including them. An instrument offers
// the invokable showAt(QPoint) and, by kind, the signal createLine(QLineF), the signals
// createArc(QRectF,double,double) and createPie(QRectF,double,double), or createAngle(QList<QLineF>);
// they are connected by name.
namespace InstrumentHook {

// A new instrument of a ToolSelection::MathTools kind over the parent (which may be null); null
// for a kind that is not an instrument.
using Factory = std::function<QWidget *(int mathTool, QWidget *parent)>;
// The angle object of two lines in scene coordinates, not yet on a page; with fold, an angle above
// 180 degrees is labelled as its value minus 360. Null when it cannot be made.
using AngleBuilder = std::function<BObject *(const QList<QLineF> &sceneLines, bool fold)>;

void setFactory(const Factory &factory);
// Null when no instrument is registered.
QWidget *create(int mathTool, QWidget *parent);
void setAngleBuilder(const AngleBuilder &builder);
// Null when no angle kind is registered.
BObject *buildAngle(const QList<QLineF> &sceneLines, bool fold);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
    explicit Registration(const AngleBuilder &builder) { setAngleBuilder(builder); }
};

} // namespace InstrumentHook
