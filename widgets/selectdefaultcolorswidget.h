#pragma once

#include "widgets/customwidget.h"

namespace Ui {
class SelectDefaultColorsWidget;
}

// The modal "Colour Settings" dialog: a colour from the palette and its transparency,
// emitted on Apply.
class SelectDefaultColorsWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit SelectDefaultColorsWidget(QWidget *parent = nullptr);
    ~SelectDefaultColorsWidget() override;

    void setColor(const QColor &color);
    QColor currentColor() const { return m_currentColor; }
    int transparency() const { return m_transparency; }

public slots:
    void apply();
    void colorChanged(QColor color);
    void transparencyChanged(int value);
    void updateScale();

signals:
    void selectedColor(QColor color);

private:
    void updatePreview();

    Ui::SelectDefaultColorsWidget *ui;
    QColor m_currentColor;
    int m_transparency = 255;
};
