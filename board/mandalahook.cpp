/*
 * Stores the makers of the drawing canvas and of its settings window and calls them on request,
 * giving null for one that is not set.
 */
#include "board/mandalahook.h"

#include "board/registeredfactory.h"

MandalaCanvas::~MandalaCanvas() = default;

namespace MandalaHook {
namespace {
struct Canvas;
struct Settings;
} // namespace

void setFactory(const Factory &factory)
{
    registeredFactory<Factory, Canvas>() = factory;
}

void setSettingsFactory(const SettingsFactory &factory)
{
    registeredFactory<SettingsFactory, Settings>() = factory;
}

MandalaCanvas *create()
{
    const Factory &factory = registeredFactory<Factory, Canvas>();
    return factory ? factory() : nullptr;
}

QWidget *createSettings(MandalaCanvas *canvas, QWidget *parent)
{
    const SettingsFactory &factory = registeredFactory<SettingsFactory, Settings>();
    // A null canvas also gives null, so the factory can count on having one.
    return factory && canvas ? factory(canvas, parent) : nullptr;
}

} // namespace MandalaHook
