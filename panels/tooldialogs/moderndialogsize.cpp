#include "panels/tooldialogs/moderndialogsize.h"

ModernDialogSize::ModernDialogSize(int menuPosition, QWidget *parent)
    : PresetListDialog(menuPosition, 120, 10, parent)
{
    for (int value : {2, 3, 5, 7, 10, 15, 20})
        addRow(value, QStringLiteral("%1pt").arg(value));
    finishRows();
}

CustomWidget *ModernDialogSize::makePicture(int value, CustomWidget *row)
{
    auto *bar = new CustomWidget(row);
    bar->setBackgroundColor(Qt::black);
    bar->setRoundedCorners(true, value, false);
    bar->setFixedSize(int(row->width() / 2), 30);
    return bar;
}

// The bar keeps its thickness in unscaled pixels: it shows the width the pen will draw.
void ModernDialogSize::sizePicture(CustomWidget *picture, int rowWidth, int rowHeight)
{
    picture->setFixedSize(int(rowWidth * 0.5), rowHeight);
}
