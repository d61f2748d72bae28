/*
 * Fills the preset list with six opacities, using the alpha as each row's value and the percentage
 * only as its label. The base class handles clicks, checking and scaling, and calls back here for
 * the swatches.
 */
#include "panels/tooldialogs/moderndialogtransparency.h"

ModernDialogTransparency::ModernDialogTransparency(int menuPosition, QWidget *parent)
    : PresetListDialog(menuPosition, 100, 255, parent)
{
    // The alpha is percent * 0.01 * 255, so 20 gives 51 and 100 gives 255, which is also the start
    // value passed to the base.
    for (int percent : {0, 20, 40, 60, 80, 100})
        addRow(int(percent * 0.01 * 255), QStringLiteral("%1%").arg(percent));
    finishRows();
}

CustomWidget *ModernDialogTransparency::makePicture(int value, CustomWidget *row)
{
    auto *swatch = new CustomWidget(row);
    swatch->setBackgroundColor(QColor(0, 0, 0, value));
    swatch->setCircleShape(true);
    swatch->setBorder(true, Qt::gray, 2);
    swatch->setFixedSize(30, 30);
    return swatch;
}

void ModernDialogTransparency::sizePicture(CustomWidget *picture, int rowWidth, int rowHeight)
{
    // Uses the height for both sides, so the circle stays round at every scale.
    picture->setFixedSize(rowHeight, rowHeight);
}
