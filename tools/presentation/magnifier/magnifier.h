#pragma once

#include "widgets/customwidget.h"

class CustomSliderWidget;
class GraphicsView;
class MagnifierBorder;
class MagnifierInfoDialog;

// A round lens over the board showing the current page enlarged and live. While it is open an
// almost transparent overlay covers the whole window, so the board and the menus underneath
// cannot be used; a press on it says so. Closing the magnifier unlocks the window.
class Magnifier : public CustomWidget
{
    Q_OBJECT
public:
    explicit Magnifier(QWidget *parent = nullptr);

    // The board view whose page and transform the lens shows.
    void setSourceView(GraphicsView *view);

    MagnifierBorder *border() const { return m_border; }
    CustomWidget *closeButton() const { return m_closeButton; }
    CustomWidget *optionsButton() const { return m_optionsButton; }
    CustomWidget *optionBar() const { return m_optionBar; }
    CustomSliderWidget *zoomSlider() const { return m_zoomSlider; }
    CustomWidget *zoomInButton() const { return m_zoomInButton; }
    CustomWidget *zoomOutButton() const { return m_zoomOutButton; }
    MagnifierInfoDialog *infoDialog() const { return m_infoDialog; }
    double appliedScale() const { return m_appliedScale; }

public slots:
    // Covers the parent, centres and sizes the lens anew and shows the board's current page.
    void showMagnifier();
    void updateScale();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void updateButtonsPos();
    void settingsClicked();

private:
    CustomWidget *makeRoundButton(const QString &icon);

    MagnifierBorder *m_border = nullptr;
    CustomWidget *m_closeButton = nullptr;
    CustomWidget *m_optionsButton = nullptr;
    CustomWidget *m_optionBar = nullptr;
    CustomSliderWidget *m_zoomSlider = nullptr;
    CustomWidget *m_zoomInButton = nullptr;
    CustomWidget *m_zoomOutButton = nullptr;
    MagnifierInfoDialog *m_infoDialog = nullptr;
    double m_appliedScale = 1.0;
};
