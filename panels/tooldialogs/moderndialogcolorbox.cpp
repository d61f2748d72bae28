/*
 * Wraps a colour grid in a bubble whose margins, size and background orientation follow the menu
 * position. Colours pass straight through to the inner picker, and its clicks come back out as
 * this box's own signal. The picker has to be scaled before the bubble is laid out, because the
 * bubble's size is computed from the picker's.
 */
#include "panels/tooldialogs/moderndialogcolorbox.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/moderndialogcolor.h"

#include <QHBoxLayout>

ModernDialogColorBox::ModernDialogColorBox(int menuPosition, QWidget *parent)
    : CustomWidget(parent), m_menuPosition(menuPosition)
{
    hide();
    setFixedSize(412, 380);
    setBackgroundImagePaths(QStringLiteral(":/icons/icons/modernMenu/Tools/ColorDialog.png"), QString());
    setAnimationType(OPACITY);
    m_layout = new QHBoxLayout(this);
    m_picker = new ModernDialogColor(this);
    m_picker->setAutoHide(false);
    m_picker->setAnimated(false);
    m_picker->show();
    m_layout->addWidget(m_picker);
    // Needs the picker and the layout to exist already; for menu positions 0 to 3 it replaces the
    // fixed size set above.
    setScale(Settings::instance()->uiScale());
    connect(m_picker, &ModernDialogColor::colorChanged, this, &ModernDialogColorBox::colorChanged);
    // The picker is shown long before the box is, so its ring is placed again once the box has
    // finished appearing.
    connect(this, &CustomWidget::showAnimationEnded, m_picker, &ModernDialogColor::updateSelection);
    connect(this, &CustomWidget::focusOut, this, &ModernDialogColorBox::onFocusOut);
}

void ModernDialogColorBox::setCurrentColor(QColor color)
{
    m_picker->setCurrentColor(color);
}

QColor ModernDialogColorBox::currentColor() const
{
    return m_picker->currentColor();
}

// a: the margin on the side of the bubble's point, b: the other margins. The side boxes of
// the menu's own re-layout keep one more b across, as they always have.
void ModernDialogColorBox::layOutBubble(int a, int b, bool extraSide)
{
    const int w = m_picker->width();
    const int h = m_picker->height();
    switch (m_menuPosition) {
    case 0:
    case 1: {
        const bool top = m_menuPosition == 1;
        m_layout->setContentsMargins(b, top ? a : b, b, top ? b : a);
        setBackgroundFlipY(top);
        setBackgroundRotation(0);
        setFixedSize(w + 2 * b, h + a + b);
        break;
    }
    case 2:
    case 3: {
        const bool left = m_menuPosition == 2;
        m_layout->setContentsMargins(left ? a : b, b, left ? b : a, b);
        setBackgroundFlipY(false);
        setBackgroundRotation(left ? 90 : -90);
        // With a = 30, b = 10 and a 400 x 340 picker the box is 440 x 360, or 460 x 360 with
        // extraSide; the margins are the same in both cases.
        setFixedSize(w + a + (extraSide ? 3 * b : b), h + 2 * b);
        break;
    }
    // Any other position leaves the margins, size and background as they were.
    default:
        return;
    }
    update();
}

void ModernDialogColorBox::setScale(double factor)
{
    m_picker->setScale(factor);
    layOutBubble(int(30 * factor), int(10 * factor), false);
}

void ModernDialogColorBox::onModernMenuPositionChanged()
{
    const double s = Settings::instance()->uiScale();
    layOutBubble(int(30 * s), int(10 * s), true);
}

void ModernDialogColorBox::onFocusOut(QPoint point)
{
    // The point is compared in global coordinates. Focus lost to something inside the box, such as
    // a swatch, is taken back; a point outside closes the box.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(point))
        setFocus();
    else
        hideWidget();
}
