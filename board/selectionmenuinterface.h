#pragma once

#include "document/bproperties.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// What the board needs of the floating menu beside the selection frame. The menu lives in a
// higher folder than the board; it registers how it is made (SelectionMenuHook), so the
// controller can create it and the frame can drive it without including it. The menu's signals
// are connected by name (ViewController::setSelectionMenu).
class SelectionMenuInterface
{
public:
    virtual ~SelectionMenuInterface();

    virtual QWidget *menuWidget() = 0;
    virtual void updateForSelection(const BObjectList &objects) = 0;
    virtual void moveTo(const QPoint &point) = 0;
    virtual void setCurrentWidth(int width) = 0;
    virtual void setCurrentPenColor(const QColor &color) = 0;
    virtual void setCurrentFillColor(const QColor &color) = 0;
    virtual void setAnchorPoint(const QPoint &point) = 0;
    virtual void showSelectionMenu() = 0;
    virtual void hideSelectionMenu() = 0;
    virtual void reparent(QWidget *parent) = 0;

    // Placement queries of the frame.
    virtual bool isEditMenuVisible() const = 0;
    virtual QRect editMenuRect() const = 0;
    virtual int editMenuWidth() const = 0;
    virtual int openPopupWidth() const = 0;
    virtual bool isUnderCursor() const = 0;

    // Written by the frame each time it places the menu.
    virtual void setPopupsOnLeft(bool onLeft) = 0;
    virtual void setInsets(int top, int bottom) = 0;
};

namespace SelectionMenuHook {

using Factory = std::function<SelectionMenuInterface *(QWidget *parent)>;

void setFactory(const Factory &factory);
// A new menu with that parent, or null when none is registered.
SelectionMenuInterface *create(QWidget *parent);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace SelectionMenuHook
