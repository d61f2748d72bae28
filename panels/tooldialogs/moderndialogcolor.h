/*
 * Offers a swatch grid that takes its colour through a slot and reports picks through a signal.
 */
#pragma once

#include "widgets/customwidget.h"

class QGridLayout;
class QPropertyAnimation;

// A grid of round colour swatches with a selector ring that glides onto the chosen swatch.
class ModernDialogColor : public CustomWidget
{
    Q_OBJECT

public:
    explicit ModernDialogColor(QWidget *parent, const QString &colorMapPath = QString());

    void setScale(double factor);
    double scale() const { return m_scale; }
    QColor currentColor() const { return m_currentColor; }
    CustomWidget *selector() const { return m_selector; }
    QList<CustomWidget *> swatches() const { return m_swatches; }
    const QList<QList<QColor>> &colorRows() const { return m_colorRows; }

public slots:
    void setCurrentColor(QColor color);
    void updateSelection();

signals:
    // Emitted for swatch clicks only, so setting the colour from code causes no echo.
    void colorChanged(QColor color);

private slots:
    void colorClicked();

private:
    double m_scale = 1.0;
    QGridLayout *m_layout;
    CustomWidget *m_selector;
    // Same shape as the grid: the outer index is the row, the inner one the column.
    QList<QList<QColor>> m_colorRows;
    QList<CustomWidget *> m_swatches;
    QPropertyAnimation *m_selectorAnimation;
    // Invalid until setCurrentColor() gets a valid colour; held with alpha 255.
    QColor m_currentColor;
};
