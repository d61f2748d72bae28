/*
 * Declares a slider that keeps its range, value and style here and leaves the drawing and dragging
 * to kit widgets. Changing the style, the range, the value or the text mode goes through setValue
 * in the end, which places the thumb and refreshes the label. valueChanged reports user input and
 * steps, while a direct setValue stays silent.
 */
#pragma once

#include "widgets/customwidget.h"

class QLabel;

// The kit's slider: the track is the widget's background, the thumb a child kit widget
// dragged along the track; two styles add a grey fill bar and a value label.
class CustomSliderWidget : public CustomWidget
{
    Q_OBJECT

public:
    enum SliderStyle {
        SS_NORMAL = 0,
        SS_MAGNIFIER = 1,
        SS_EDIT_MENU = 2,
        SS_PAGE_NAVIGATOR = 3,
        SS_NORMAL_WITH_TEXT = 4,
        SS_NORMAL_WITH_TEXT_VERTICAL = 5,
        SS_TRANSPARENCY = 6
    };
    // Registers the names with the meta-object system, so the style property can also be set by
    // name.
    Q_ENUM(SliderStyle)

private:
    Q_PROPERTY(SliderStyle style READ style WRITE setSliderStyle)
    Q_PROPERTY(int step READ getStep WRITE setStep)
    Q_PROPERTY(bool textPercentage READ textPercentage WRITE setPercentageText)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)

public:
    explicit CustomSliderWidget(QWidget *parent = nullptr, SliderStyle style = SS_NORMAL);

    SliderStyle style() const { return m_style; }
    void setSliderStyle(SliderStyle style);
    bool textPercentage() const { return m_textPercentage; }
    void setPercentageText(bool on);
    void setDisplayFactor(bool on, double factor);
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The inline setters store a bound without moving the thumb; it follows at the next setValue.
    // setRange does both.
    void setMinimum(int minimum) { m_minimum = minimum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    QSize buttonSize() const;
    CustomWidget *button() const { return m_button; }
    // Null until a text style has been chosen for the first time, and the same holds for
    // fillBar().
    QLabel *valueLabel() const { return m_valueLabel; }
    CustomWidget *fillBar() const { return m_fillBar; }

public slots:
    void setValue(int value);
    void setRange(int min, int max);
    // A negative step brings back the default of a tenth of the range.
    void setStep(int step) { m_step = step; }
    int getStep() const;
    void stepUp();
    void stepDown();

signals:
    void valueChanged(int value);
    void sliderReleased();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void sliderButtonMoved();
    void sliderWidgetClicked();
    void sliderButtonReleased();

private:
    bool isVertical() const { return m_style == SS_NORMAL_WITH_TEXT_VERTICAL; }
    // Code behind this check uses m_fillBar and m_valueLabel directly, so a new text style must
    // also call ensureTextParts in setSliderStyle.
    bool hasText() const { return m_style == SS_NORMAL_WITH_TEXT || m_style == SS_NORMAL_WITH_TEXT_VERTICAL; }
    void applyButtonGeometry();
    void ensureTextParts();
    void updateTextParts();
    QString valueText() const;
    double travel() const;
    int compute(int pos) const;
    QPixmap pageNavigatorTrack() const;
    QPixmap transparencyTrack() const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 50;
    int m_step = -1;
    CustomWidget *m_button = nullptr;
    CustomWidget *m_fillBar = nullptr;
    QLabel *m_valueLabel = nullptr;
    // The constructor's first setValue reads this before a style has been applied.
    SliderStyle m_style = SS_NORMAL;
    bool m_textPercentage = false;
    bool m_factorMode = false;
    // Multiplies the value for display while m_factorMode is on; m_value itself stays unscaled.
    double m_factor = 1.0;
};
