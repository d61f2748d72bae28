#pragma once

#include <QRectF>

#include <functional>

class BObject;
class QWidget;
class ViewControllerBase;

// Tables, charts and coordinate systems are kinds of the objects folder, above the board; their
// dialogs and builders register here, so the main board opens and makes them without including them.
namespace RichObjectHook {

// The table and chart dialogs of one board controller, each made at its first use and kept.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The table dialog; its choice reaches the controller's createTable.
    virtual void showTableDialog() = 0;
    virtual void hideTableDialog() = 0;
    // The chart dialog for a new chart (null) or for the chart given; applying it makes or
    // changes the chart on the controller's page.
    virtual void showChartDialog(BObject *chart) = 0;
};

// Dialogs for the controller, whose windows open over the parent (which may be null); the
// dialogs object is the controller's child.
using DialogsFactory = std::function<Dialogs *(ViewControllerBase *controller, QWidget *parent)>;
// A 2D or 3D coordinate system over an area of the scene, with the axes' intervals, drawn for the
// view scale; not yet on a page.
using CoordinateBuilder = std::function<BObject *(bool threeD, const QRectF &sceneArea, double xInterval,
                                                  double yInterval, double zInterval, double viewScale)>;

void setDialogsFactory(const DialogsFactory &factory);
// Null when no dialogs are registered.
Dialogs *createDialogs(ViewControllerBase *controller, QWidget *parent);
void setCoordinateBuilder(const CoordinateBuilder &builder);
// Null when no coordinate system kind is registered.
BObject *buildCoordinateSystem(bool threeD, const QRectF &sceneArea, double xInterval, double yInterval,
                               double zInterval, double viewScale);

struct Registration
{
    explicit Registration(const DialogsFactory &factory) { setDialogsFactory(factory); }
    explicit Registration(const CoordinateBuilder &builder) { setCoordinateBuilder(builder); }
};

} // namespace RichObjectHook
