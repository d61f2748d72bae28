#pragma once

#include "widgets/customwidget.h"

class CustomCheckBox;
class CustomDialogHeader;
class CustomLineEdit;
class QLabel;

// Asks for a 2D or a 3D coordinate system and the scale interval of each axis; a valid choice
// goes out as coordSystem(type, x, y, z): type 0 a 2D system (z is then 0), type 1 a 3D one. The
// dialog keeps no values of its own: the checked box and the texts of the fields are the choice.
class CoordinateSettingsWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit CoordinateSettingsWidget(QWidget *parent = nullptr);

    CustomCheckBox *box2D() const { return m_2D; }
    CustomCheckBox *box3D() const { return m_3D; }
    CustomLineEdit *field(int axis) const { return m_fields[axis]; }
    QLabel *label(int axis) const { return m_labels[axis]; }
    CustomWidget *applyButton() const { return m_apply; }
    CustomWidget *closeButton() const { return m_close; }
    CustomDialogHeader *header() const { return m_header; }

signals:
    void coordSystem(int type, int scalex, int scaley, int scalez);

public slots:
    void updateScale();
    void rbToggled();
    void addCoordSystem();

private:
    void buildForm();
    // The field read as a base-10 integer; 0, which no valid interval is, for any other text.
    int interval(int axis) const;

    CustomDialogHeader *m_header = nullptr;
    CustomWidget *m_background = nullptr;
    CustomCheckBox *m_2D = nullptr;
    CustomCheckBox *m_3D = nullptr;
    QLabel *m_labels[3] = {};
    CustomLineEdit *m_fields[3] = {};
    CustomWidget *m_apply = nullptr;
    CustomWidget *m_close = nullptr;
};
