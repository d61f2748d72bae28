/*
 * Builds a grid of round colour swatches from a colour map and keeps a selector ring over one of
 * them. A click glides the ring to the clicked swatch and emits its colour, while
 * setCurrentColor() looks a colour up in the rows and places the ring at once, without a signal.
 * Both depend on laid-out swatch geometry, so the ring is placed again when the show animation
 * ends and after setScale() changes the sizes.
 */
#include "panels/tooldialogs/moderndialogcolor.h"

#include "panels/tooldialogs/toolcolors.h"

#include <QGridLayout>
#include <QPropertyAnimation>

ModernDialogColor::ModernDialogColor(QWidget *parent, const QString &colorMapPath) : CustomWidget(parent)
{
    hide();
    setFixedSize(400, 340);
    setBackgroundColor(QColor(0, 0, 0, 1));
    setAutoHide(true);
    setAnimationType(OPACITY);

    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(6);
    m_colorRows = ToolColors::colorRows(colorMapPath);
    for (int i = 0; i < m_colorRows.size(); ++i) {
        for (int j = 0; j < m_colorRows.at(i).size(); ++j) {
            auto *swatch = new CustomWidget(this);
            swatch->setBackgroundColor(m_colorRows.at(i).at(j));
            swatch->setFixedSize(50, 50);
            swatch->setCircleShape(true);
            // Row i and column j of the colour rows become the grid cell; setCurrentColor() relies
            // on this to find the swatch again.
            m_layout->addWidget(swatch, i, j, Qt::AlignCenter);
            connect(swatch, &CustomWidget::clicked, this, &ModernDialogColor::colorClicked);
            m_swatches.append(swatch);
        }
    }
    // Made after the swatches, so it floats above them; it is not in the grid.
    m_selector = new CustomWidget(this);
    m_selector->setBackgroundImagePaths(QStringLiteral(":/icons/icons/modernMenu/Tools/ColorSelector.png"),
                                        QString());
    m_selector->setFixedSize(50, 50);
    // The ring lies over the chosen swatch, so mouse events have to pass through it to reach the
    // swatch.
    m_selector->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectorAnimation = new QPropertyAnimation(m_selector, "geometry", this);
    m_selectorAnimation->setDuration(300);
    m_selectorAnimation->setEasingCurve(QEasingCurve::OutBack);
    connect(this, &CustomWidget::showAnimationEnded, this, &ModernDialogColor::updateSelection);
}

void ModernDialogColor::colorClicked()
{
    auto *swatch = qobject_cast<CustomWidget *>(sender());
    if (!swatch)
        return;
    m_selectorAnimation->stop();
    m_selectorAnimation->setStartValue(m_selector->geometry());
    m_selectorAnimation->setEndValue(swatch->geometry());
    m_selectorAnimation->start();
    emit colorChanged(swatch->backgroundColor());
}

void ModernDialogColor::setCurrentColor(QColor color)
{
    // QColor compares alpha as well: a half-transparent red (255, 0, 0, 128) is made opaque so
    // that it can match an opaque red swatch.
    color.setAlpha(255);
    m_currentColor = color;
    for (int i = 0; i < m_colorRows.size(); ++i) {
        for (int j = 0; j < m_colorRows.at(i).size(); ++j) {
            if (m_colorRows.at(i).at(j) != color)
                continue;
            if (QLayoutItem *item = m_layout->itemAtPosition(i, j)) {
                // Runs a pending layout first; otherwise the ring could be placed by outdated
                // swatch geometry.
                m_layout->activate();
                m_selectorAnimation->stop();
                m_selector->setGeometry(item->widget()->geometry());
            }
            return;
        }
    }
}

void ModernDialogColor::updateSelection()
{
    if (m_currentColor.isValid())
        setCurrentColor(m_currentColor);
}

void ModernDialogColor::setScale(double factor)
{
    m_scale = factor;
    setFixedSize(int(400 * factor), int(340 * factor));
    // Truncated, not rounded: a factor of 0.75 gives a 300 x 255 grid with swatches of 37, from
    // 37.5.
    const int side = int(50 * factor);
    m_selector->setFixedSize(side, side);
    for (CustomWidget *swatch : qAsConst(m_swatches))
        swatch->setFixedSize(side, side);
    // New sizes move the cells, so the ring has to be placed again.
    if (m_currentColor.isValid())
        setCurrentColor(m_currentColor);
}
