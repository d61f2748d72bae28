/*
 * Forwards to two independent registrations, one for dialogs and one for coordinate systems, each
 * replaced whole by its setter and answered with null while it is empty.
 */
#include "board/richobjecthook.h"

#include "board/registeredfactory.h"

namespace RichObjectHook {
namespace {
// The tags are only declared: they serve as template arguments, which need no complete type.
struct DialogsTag;
struct CoordinatesTag;

DialogsFactory &dialogs()
{
    return registeredFactory<DialogsFactory, DialogsTag>();
}

CoordinateBuilder &coordinates()
{
    return registeredFactory<CoordinateBuilder, CoordinatesTag>();
}
} // namespace

void setDialogsFactory(const DialogsFactory &factory)
{
    dialogs() = factory;
}

Dialogs *createDialogs(ViewControllerBase *controller, QWidget *parent)
{
    return dialogs() ? dialogs()(controller, parent) : nullptr;
}

void setCoordinateBuilder(const CoordinateBuilder &builder)
{
    coordinates() = builder;
}

BObject *buildCoordinateSystem(bool threeD, const QRectF &sceneArea, double xInterval, double yInterval,
                               double zInterval, double viewScale)
{
    return coordinates() ? coordinates()(threeD, sceneArea, xInterval, yInterval, zInterval, viewScale)
                         : nullptr;
}

} // namespace RichObjectHook
