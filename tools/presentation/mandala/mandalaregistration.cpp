// The board makes its mandala canvas and the canvas's settings window through these.
#include "board/mandalahook.h"
#include "tools/presentation/mandala/mandala.h"
#include "tools/presentation/mandala/mandalasettingswidget.h"

namespace {

const MandalaHook::Registration mandalaregistrationRegistration{
    []() -> MandalaCanvas * { return new Mandala; },
    [](MandalaCanvas *canvas, QWidget *parent) -> QWidget * {
        auto *settings = new MandalaSettingsWidget(parent);
        settings->setMandala(dynamic_cast<Mandala *>(canvas));
        return settings;
    }};

} // namespace
