/*
 * Declares the actions in show and hide pairs that share one numbering. A show action derives from
 * PositionAction, which keeps the point and its attributes and leaves run() to the subclass; a
 * hide action needs no point and derives from Action directly. Each constructor passes its own
 * PageActionType to the base, so class and number cannot drift apart. The same numbers key the
 * factories, so a new kind needs a number, a class and a factory entry.
 */
#pragma once

#include "document/eventcontrol.h"

#include <QPoint>

// Page actions that show or hide one of the geometry tools when a page is entered or left.
// Each kind has a fixed type number, the number stored files carry.
class PositionAction : public Action
{
public:
    PositionAction(int type, int x, int y) : Action(type), _x(x), _y(y) {}
    QPoint position() const { return QPoint(_x, _y); }
    void writeAttributes(QXmlStreamWriter &writer) const override;
    void readAttributes(QXmlStreamReader &reader) override;

private:
    // Overwritten by readAttributes(), so a position given to the constructor lasts only until
    // attributes are read.
    int _x = 0;
    int _y = 0;
};

// The values are spelled out because renumbering would make a stored action load as another kind.
// A show kind is even and its hide kind is the next number, as with 8 and 9 for the compass.
enum PageActionType {
    ShowRulerType = 0,
    HideRulerType = 1,
    ShowProtractorType = 2,
    HideProtractorType = 3,
    ShowGeoProtractorType = 4,
    HideGeoProtractorType = 5,
    ShowProtractorToggleableType = 6,
    HideProtractorToggleableType = 7,
    ShowCompassType = 8,
    HideCompassType = 9,
    ShowTriangleType = 10,
    HideTriangleType = 11
};

class ShowRulerTool : public PositionAction
{
public:
    // The defaults let a factory build the action without arguments, before its attributes are
    // read.
    ShowRulerTool(int x = 0, int y = 0) : PositionAction(ShowRulerType, x, y) {}
    void run() override;
};

class HideRulerTool : public Action
{
public:
    HideRulerTool() : Action(HideRulerType) {}
    void run() override;
};

class ShowProtractorTool : public PositionAction
{
public:
    ShowProtractorTool(int x = 0, int y = 0) : PositionAction(ShowProtractorType, x, y) {}
    void run() override;
};

class HideProtractorTool : public Action
{
public:
    HideProtractorTool() : Action(HideProtractorType) {}
    void run() override;
};

class ShowGeoProtractorTool : public PositionAction
{
public:
    ShowGeoProtractorTool(int x = 0, int y = 0) : PositionAction(ShowGeoProtractorType, x, y) {}
    void run() override;
};

class HideGeoProtractorTool : public Action
{
public:
    HideGeoProtractorTool() : Action(HideGeoProtractorType) {}
    void run() override;
};

class ShowProtractorToggleableTool : public PositionAction
{
public:
    ShowProtractorToggleableTool(int x = 0, int y = 0) : PositionAction(ShowProtractorToggleableType, x, y) {}
    void run() override;
};

class HideProtractorToggleableTool : public Action
{
public:
    HideProtractorToggleableTool() : Action(HideProtractorToggleableType) {}
    void run() override;
};

class ShowCompassTool : public PositionAction
{
public:
    ShowCompassTool(int x = 0, int y = 0) : PositionAction(ShowCompassType, x, y) {}
    void run() override;
};

class HideCompassTool : public Action
{
public:
    HideCompassTool() : Action(HideCompassType) {}
    void run() override;
};

class ShowTriangleTool : public PositionAction
{
public:
    ShowTriangleTool(int x = 0, int y = 0) : PositionAction(ShowTriangleType, x, y) {}
    void run() override;
};

class HideTriangleTool : public Action
{
public:
    HideTriangleTool() : Action(HideTriangleType) {}
    void run() override;
};
