#pragma once

#include "panels/tooldialogs/presetlistdialog.h"

// The preset opacities under the transparency slider: 0 % to 100 %, each row a black swatch
// of that alpha. The value reported is the alpha (0 to 255).
class ModernDialogTransparency : public PresetListDialog
{
    Q_OBJECT

public:
    ModernDialogTransparency(int menuPosition, QWidget *parent);

public slots:
    void setCurrentValue(int transparency) { selectValue(transparency); }

signals:
    void transparencyChanged(int transparency);

protected:
    CustomWidget *makePicture(int value, CustomWidget *row) override;
    void sizePicture(CustomWidget *picture, int rowWidth, int rowHeight) override;
    void emitValue(int value) override { emit transparencyChanged(value); }
};
