#pragma once

#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QWidget>

class ColorPicker;
class CustomWidget;
class FormulaWidget;
class FunctionPlotGraphicsView;
class QHBoxLayout;
class QSlider;

// The function plotter: a tool window over the whole main window whose plot view draws the
// formulas entered on the keypad. A dark tool bar at the bottom holds the arrow (pan), pen,
// marker, eraser, clear, formula, screenshot and close buttons; the slider at the left sets the
// scale; the picker above the bar sets the pen's and the marker's colour and width. The
// screenshot button hands a picture of the plot to the board, which puts it on the page.
class FunctionPlot : public QWidget
{
    Q_OBJECT
public:
    enum Tool { NoTool = -1, ArrowTool = 0, PenTool = 1, MarkerTool = 2, EraserTool = 3 };

    explicit FunctionPlot(QWidget *parent = nullptr);

    // Covers the parent, resets the scale and the plot, and shows the window.
    void showPlot();
    // The pen's (1) or the marker's (2) colour; any other tool gives an invalid colour.
    QColor toolColor(int tool) const;
    void hideColorPicker();

    int currentTool() const { return m_currentTool; }
    double penWidth() const { return m_penWidth; }
    double scale() const { return m_scale; }
    double sliderValue() const { return m_sliderValue; }
    FunctionPlotGraphicsView *view() const { return m_view; }
    ColorPicker *colorPicker() const { return m_picker; }
    FormulaWidget *keypad() const { return m_keypad; }
    QSlider *scaleSlider() const { return m_slider; }
    CustomWidget *toolBar() const { return m_menuBg; }
    // The buttons by object name ("arrowButton" ... "closeButton"); null for another name.
    CustomWidget *button(const QString &name) const;

signals:
    void createImage(QPixmap &image);

public slots:
    void setScale(int scale);
    void createScreenShot();
    void selectArrow();
    void selectPen();
    void selectMarker();
    void selectEraser();
    void clearPlot();
    void createFormula();
    void setPen(int color, qreal penWidth);
    void setViewCursor(int color);
    void setViewCursor(QCursor cursor);
    void setViewCursor(QPixmap cursor);
    void updateUiScale();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    // Tells the teacher why the last formula drew nothing.
    void formulaFailed();

private:
    void buildForm();
    CustomWidget *addButton(const QString &name, const QString &icon);
    void connectForm();
    void selectTool(int tool);
    void placeToolBar();

    FunctionPlotGraphicsView *m_view = nullptr;
    CustomWidget *m_menuBg = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    QList<CustomWidget *> m_buttons;
    QSlider *m_slider = nullptr;
    double m_sliderValue = 80;
    double m_scale = 500.0 / 9.0;
    int m_penColor = 1;
    int m_markerColor = 1;
    double m_penWidth = 4.0;
    ColorPicker *m_picker = nullptr;
    int m_currentTool = ArrowTool;
    QPixmap m_eraserCursor;
    CustomWidget *m_toolButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    FormulaWidget *m_keypad = nullptr;
};
