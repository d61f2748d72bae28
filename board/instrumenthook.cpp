/*
 * Holds two replaceable makers, one for instrument windows and one for angle objects, and calls
 * them on request; one that is not registered yields null.
 */
#include "board/instrumenthook.h"

#include "board/registeredfactory.h"

namespace InstrumentHook {
namespace {
struct Instruments;
struct Angles;

Factory &instruments()
{
    return registeredFactory<Factory, Instruments>();
}

AngleBuilder &angles()
{
    return registeredFactory<AngleBuilder, Angles>();
}
} // namespace

void setFactory(const Factory &factory)
{
    instruments() = factory;
}

QWidget *create(int mathTool, QWidget *parent)
{
    // Calling an empty std::function would throw, so it is tested first.
    return instruments() ? instruments()(mathTool, parent) : nullptr;
}

void setAngleBuilder(const AngleBuilder &builder)
{
    angles() = builder;
}

BObject *buildAngle(const QList<QLineF> &sceneLines, bool fold)
{
    return angles() ? angles()(sceneLines, fold) : nullptr;
}

} // namespace InstrumentHook
