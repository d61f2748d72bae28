// The instruments the board's controller opens for the math tools.
#include "board/instrumenthook.h"
#include "document/toolselection.h"
#include "tools/geometry/compass.h"
#include "tools/geometry/geoprotractor.h"
#include "tools/geometry/protractortoggleable.h"
#include "tools/geometry/ruler.h"
#include "tools/geometry/triangle.h"

namespace {

// Builds a new widget on each call, with the given parent. A tool value that has no case here
// gives nullptr, so a caller must be ready for no instrument.
QWidget *makeInstrument(int mathTool, QWidget *parent)
{
    switch (mathTool) {
    case ToolSelection::MMT_RULER:
        return new Ruler(parent);
    case ToolSelection::MMT_SETQUARD_45:
        return new Triangle(45.0, parent);
    case ToolSelection::MMT_SETQUARD_30:
        return new Triangle(30.0, parent);
    case ToolSelection::MMT_COMPASSES:
        return new Compass(parent);
    case ToolSelection::MMT_PROTRACTOR:
        return new Protractor(parent);
    case ToolSelection::MMT_GEOPROTRACTOR:
        return new GeoProtractor(parent);
    case ToolSelection::MMT_PROTRACTOR_TOGGLEABLE:
        return new ProtractorToggleable(parent);
    default:
        return nullptr;
    }
}

// A constant at namespace scope: its constructor runs during static initialisation and receives
// the factory, so no explicit call is needed to hand it over.
const InstrumentHook::Registration instruments{InstrumentHook::Factory(makeInstrument)};

} // namespace
