/*
 * Turns page actions into signals on the shared ToolSelection instance, which carry the request to
 * show or hide a ruler, protractor, compass or triangle. The table at the end pairs each type
 * number with a factory. An object made there starts at (0, 0), readAttributes() then fills in its
 * stored coordinates, and run() sends them with the signal. Hide kinds have no position, so only
 * show kinds write and read x and y.
 */
#include "objects/pageactions.h"

#include "document/toolselection.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

void PositionAction::writeAttributes(QXmlStreamWriter &writer) const
{
    writer.writeAttribute(QStringLiteral("x"), QString::number(_x));
    writer.writeAttribute(QStringLiteral("y"), QString::number(_y));
}

void PositionAction::readAttributes(QXmlStreamReader &reader)
{
    // A missing or malformed coordinate reads as 0; (0, 0) centres the tool.
    _x = reader.attributes().value(QLatin1String("x")).toInt();
    // Each coordinate falls back by itself, and toInt() takes whole numbers only: x="12.5" with
    // y="40" gives (0, 40).
    _y = reader.attributes().value(QLatin1String("y")).toInt();
}

void ShowRulerTool::run()
{
    emit ToolSelection::instance()->showRuler(position());
}
void HideRulerTool::run()
{
    emit ToolSelection::instance()->hideRuler();
}
void ShowProtractorTool::run()
{
    emit ToolSelection::instance()->showProtractor(position());
}
void HideProtractorTool::run()
{
    emit ToolSelection::instance()->hideProtractor();
}
void ShowGeoProtractorTool::run()
{
    emit ToolSelection::instance()->showGeoProtractor(position());
}
void HideGeoProtractorTool::run()
{
    emit ToolSelection::instance()->hideGeoProtractor();
}
void ShowProtractorToggleableTool::run()
{
    emit ToolSelection::instance()->showProtractorToggleable(position());
}
void HideProtractorToggleableTool::run()
{
    emit ToolSelection::instance()->hideProtractorToggleable();
}
void ShowCompassTool::run()
{
    emit ToolSelection::instance()->showCompass(position());
}
void HideCompassTool::run()
{
    emit ToolSelection::instance()->hideCompass();
}
void ShowTriangleTool::run()
{
    emit ToolSelection::instance()->showTriangleSquare(position());
}
void HideTriangleTool::run()
{
    emit ToolSelection::instance()->hideTriangleSquare();
}

namespace {
// Kind must be constructible without arguments. Every call of the factory makes a new object and
// keeps no pointer to it.
template <typename Kind> Action::Registration registered(int type)
{
    return Action::Registration(type, [] { return new Kind(); });
}

// Nothing here reads the array: constructing its entries during static initialisation is what
// registers the kinds.
const Action::Registration kinds[] = {
    registered<ShowRulerTool>(ShowRulerType),
    registered<HideRulerTool>(HideRulerType),
    registered<ShowProtractorTool>(ShowProtractorType),
    registered<HideProtractorTool>(HideProtractorType),
    registered<ShowGeoProtractorTool>(ShowGeoProtractorType),
    registered<HideGeoProtractorTool>(HideGeoProtractorType),
    registered<ShowProtractorToggleableTool>(ShowProtractorToggleableType),
    registered<HideProtractorToggleableTool>(HideProtractorToggleableType),
    registered<ShowCompassTool>(ShowCompassType),
    registered<HideCompassTool>(HideCompassType),
    registered<ShowTriangleTool>(ShowTriangleType),
    registered<HideTriangleTool>(HideTriangleType),
};
} // namespace
