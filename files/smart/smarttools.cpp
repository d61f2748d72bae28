/*
 * Ties SMART tool elements to the actions that show them and to the offset between the two
 * positions. The lookups by action type or element name return a pointer into the constant table,
 * or null when nothing matches; the entry found then selects the show or hide action to build.
 */
#include "files/smart/smarttools.h"

#include "objects/pageactions.h"

namespace SmartTools {
namespace {

const Tool tools[] = {
    {"ruler", ShowRulerType, QPoint(350, 350)},
    {"protractor", ShowProtractorType, QPoint(200, 200)},
    {"geodreieck", ShowTriangleType, QPoint(200, 200)},
    {"compass", ShowCompassType, QPoint(320, 240)},
};

} // namespace

const Tool *forActionType(int type)
{
    for (const Tool &tool : tools) {
        if (tool.showType == type)
            return &tool;
    }
    return nullptr;
}

const Tool *forElement(const QString &element)
{
    for (const Tool &tool : tools) {
        if (element == QLatin1String(tool.element))
            return &tool;
    }
    return nullptr;
}

// The caller takes over the new action. The compass is the default branch, so another tool added
// to the table needs a case here and in hideAction.
Action *showAction(const Tool &tool, const QPoint &corner)
{
    switch (tool.showType) {
    case ShowRulerType:
        return new ShowRulerTool(corner.x(), corner.y());
    case ShowProtractorType:
        return new ShowProtractorTool(corner.x(), corner.y());
    case ShowTriangleType:
        return new ShowTriangleTool(corner.x(), corner.y());
    default:
        return new ShowCompassTool(corner.x(), corner.y());
    }
}

Action *hideAction(const Tool &tool)
{
    switch (tool.showType) {
    case ShowRulerType:
        return new HideRulerTool;
    case ShowProtractorType:
        return new HideProtractorTool;
    case ShowTriangleType:
        return new HideTriangleTool;
    default:
        return new HideCompassTool;
    }
}

} // namespace SmartTools
