#pragma once

#include <QPoint>
#include <QString>

class Action;

// The classroom tools a SMART page places, by the element that names them. SMART stores a
// tool's centre; the page action keeps the tool's corner, the offset away.
namespace SmartTools {

struct Tool
{
    const char *element;
    int showType; // the page action that shows the tool on entry
    QPoint offset;
};

// The tool of a page-action type, or null when SMART files have no element for it.
const Tool *forActionType(int type);
// The tool of an element name, or null.
const Tool *forElement(const QString &element);
// The actions that show the tool at a corner on page entry and hide it on exit.
Action *showAction(const Tool &tool, const QPoint &corner);
Action *hideAction(const Tool &tool);

} // namespace SmartTools
