#pragma once

#include "widgets/customwidget.h"

#include <QColor>
#include <QList>

// The seven colours of the function plotter, shared by its window, the picker and the plot
// view; colour indexes everywhere in the plotter are indexes into this table.
namespace PlotColors {
constexpr int Count = 7;
// An invalid colour for an index outside the table.
QColor at(int index);
} // namespace PlotColors

// The colour and size picker that opens above the plotter's tool bar for the pen and the marker:
// a row of seven colour discs and a row of eight widths. A click picks one and says so at once.
class ColorPicker : public CustomWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    void setColorIndex(int index) { m_colorIndex = index; }
    // Stores both and moves the highlight borders to them; a width not in the list highlights
    // no size.
    void setSelection(int colorIndex, double width);
    int colorIndex() const { return m_colorIndex; }
    double penWidth() const { return m_width; }
    QList<int> sizes() const { return m_sizes; }
    CustomWidget *colorButton(int index) const;
    CustomWidget *sizeButton(int index) const;
    // The buttons that carry the highlight border; null when none does.
    CustomWidget *highlightedColor() const { return m_selectedColor; }
    CustomWidget *highlightedSize() const { return m_selectedSize; }

signals:
    void penChanged(int colorIndex, qreal width);

private slots:
    void colorClicked();
    void sizeClicked();
    void updateScale();

private:
    void buildForm();
    void highlightColor(CustomWidget *button);
    void highlightSize(CustomWidget *button);

    QList<int> m_sizes{1, 2, 4, 8, 10, 12, 16, 20};
    int m_colorIndex = 1;
    double m_width = 4.0;
    QWidget *m_colorRow = nullptr;
    QWidget *m_sizeRow = nullptr;
    QList<CustomWidget *> m_colorButtons;
    QList<CustomWidget *> m_sizeButtons;
    CustomWidget *m_selectedColor = nullptr;
    CustomWidget *m_selectedSize = nullptr;
};
