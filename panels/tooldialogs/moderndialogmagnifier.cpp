#include "panels/tooldialogs/moderndialogmagnifier.h"

ModernDialogMagnifier::ModernDialogMagnifier(QWidget *parent, bool docked) : CustomToolDialog(parent, docked)
{
    CustomWidget *zoomOut = addAction(QStringLiteral("zoom_out"), tr("Zoom Out"));
    CustomWidget *zoomIn = addAction(QStringLiteral("zoom_in"), tr("Zoom In"));
    connect(zoomOut, &CustomWidget::clicked, this, &CustomToolDialog::zoomOutRequest);
    connect(zoomIn, &CustomWidget::clicked, this, &CustomToolDialog::zoomInRequest);
}
