#pragma once

#include "panels/tooldialogs/presetlistdialog.h"

// The preset line widths under the thickness slider: 2 to 20 pt, each row a black bar of that
// thickness.
class ModernDialogSize : public PresetListDialog
{
    Q_OBJECT

public:
    ModernDialogSize(int menuPosition, QWidget *parent);

public slots:
    void setCurrentSize(int size) { selectValue(size); }

signals:
    void sizeChanged(int size);

protected:
    CustomWidget *makePicture(int value, CustomWidget *row) override;
    void sizePicture(CustomWidget *picture, int rowWidth, int rowHeight) override;
    void emitValue(int value) override { emit sizeChanged(value); }
};
