#pragma once

#include "widgets/customwidget.h"

class CustomSliderWidget;
class QGridLayout;
class TextWidget;

// The inline slider of a tool pop-up for the line thickness (kind 0) or the transparency
// (kind 1), with a captioned picture button that opens the matching preset dialog.
class CustomToolSizeWidget : public CustomWidget
{
    Q_OBJECT

public:
    CustomToolSizeWidget(QWidget *parent, int kind);

    int kind() const { return m_kind; }
    bool isHorizontal() const { return m_horizontal; }
    CustomSliderWidget *slider() const { return m_slider; }
    CustomWidget *iconButton() const { return m_iconButton; }
    TextWidget *label() const { return m_label; }

    void arrangeHorizontally();
    void arrangeVertically();

public slots:
    void setSliderValue(int value);

signals:
    void sizeValueChanged(int value);
    void showSizeDialogRequest();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitValueText();
    void placeWidgets(bool horizontal);
    QString picture(bool horizontal) const;

    CustomSliderWidget *m_slider;
    CustomWidget *m_iconButton;
    TextWidget *m_label;
    QGridLayout *m_grid;
    int m_kind;
    bool m_horizontal = true;
};
