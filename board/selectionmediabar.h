#pragma once

#include <QPointF>

#include <functional>

class BObject;
class QWidget;
class ViewControllerBase;

// The bar that accompanies one selected media object, under the selection frame. The media kind
// provides it; the board only places, attaches and detaches it.
class SelectionMediaBar
{
public:
    virtual ~SelectionMediaBar() = default;
    // Attaches the object (a media object, or null to detach) and shows the bar at the point of
    // the view, or hides it.
    virtual void attach(BObject *object) = 0;
    virtual void moveToPoint(const QPointF &point) = 0;
    virtual QWidget *widget() = 0;

    // One bar per board view; made on first need, owned by the view.
    using Maker = std::function<SelectionMediaBar *(QWidget *view, ViewControllerBase *controller)>;
    static void registerMaker(const Maker &maker);
    static SelectionMediaBar *make(QWidget *view, ViewControllerBase *controller);
};
