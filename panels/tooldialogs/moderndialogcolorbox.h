#pragma once

#include "widgets/customwidget.h"

class ColorPaleteWidget;

// The floating colour box beside a menu button: a palette whose pick is reported at once.
class ModernDialogColorBox : public CustomWidget
{
    Q_OBJECT

public:
    ModernDialogColorBox(int position, QWidget *parent);

    void setCurrentColor(const QColor &color);
    QColor currentColor() const;
    void setMenuPosition(int position) { m_position = position; }
    int menuPosition() const { return m_position; }
    void setScale(double scale);
    ColorPaleteWidget *palette() const { return m_palette; }

public slots:
    void onModernMenuPositionChanged();

signals:
    void colorChanged(QColor color);

private:
    ColorPaleteWidget *m_palette;
    int m_position;
    double m_scale = 1.0;
};
