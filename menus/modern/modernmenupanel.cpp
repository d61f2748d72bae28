/*
 * Keeps a list of buttons and a one-line grid in step, and sizes the buttons by the menu strip
 * instead of by the panel. A button's index in m_buttons is also its column or row, which
 * moveGridItems() relies on. Set the position before arranging, because updateButtons() reads
 * m_position to choose between width and height.
 */
#include "menus/modern/modernmenupanel.h"

#include "app/settings/settings.h"
#include "menus/modern/modernmenubutton.h"
#include "widgets/widgetscaling.h"

#include <QGridLayout>
#include <QLayout>

#include <algorithm>

ModernMenuPanel::ModernMenuPanel(ModernMenuPos position, QWidget *parent)
    : CustomWidget(parent), m_position(position)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(5);
}

int ModernMenuPanel::menuHeight() const
{
    return parentWidget() ? parentWidget()->height() : height();
}

ModernMenuButton *ModernMenuPanel::addButton(const char *objectName, const QString &iconKey,
                                             const QString &caption)
{
    auto *button = new ModernMenuButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setIconAndText(menuHeight(), iconKey, caption);
    // The list's size before the append is the next free column: the third button goes to column
    // 2.
    m_grid->addWidget(button, 0, m_buttons.size());
    m_buttons.append(button);
    return button;
}

// A grid keeps its column count after its items moved into rows, so the edge tells.
bool ModernMenuPanel::isHorizontal() const
{
    return isHorizontalMenuPos(m_position);
}

void ModernMenuPanel::moveGridItems(bool toRow)
{
    // Cell (0, 0) belongs to both layouts, so the first button stays. A repeated call finds the
    // source cells empty and moves nothing.
    for (int i = 1; i < m_buttons.size(); ++i) {
        QLayoutItem *item = toRow ? m_grid->itemAtPosition(i, 0) : m_grid->itemAtPosition(0, i);
        if (!item || !item->widget())
            continue;
        // Read before removeWidget(), which deletes the layout item.
        QWidget *widget = item->widget();
        m_grid->removeWidget(widget);
        if (toRow)
            m_grid->addWidget(widget, 0, i);
        else
            m_grid->addWidget(widget, i, 0);
    }
}

void ModernMenuPanel::arrangeHorizontally()
{
    moveGridItems(true);
    updateButtons();
}

void ModernMenuPanel::arrangeVertically()
{
    moveGridItems(false);
    updateButtons();
}

int menuStripThickness(const QWidget *panel, ModernMenuPos position)
{
    const bool vertical = !isHorizontalMenuPos(position);
    const QWidget *menu = panel->parentWidget();
    if (!menu || !menu->layout())
        return vertical ? panel->width() : panel->height();
    // A menu 100 high with margins of 5 above and below gives 90; the lower bound of 1 covers
    // margins that use up the whole menu.
    const QMargins m = menu->layout()->contentsMargins();
    const int inner = vertical ? menu->width() - m.left() - m.right() : menu->height() - m.top() - m.bottom();
    return std::max(1, inner);
}

// The panel's own size follows its buttons, so they are sized by the strip it fills.
void ModernMenuPanel::updateButtons()
{
    const bool vertical = !isHorizontalMenuPos(m_position);
    const int thickness = menuStripThickness(this, m_position);
    for (ModernMenuButton *button : qAsConst(m_buttons)) {
        if (vertical)
            button->setSizeByWidth(thickness);
        else
            button->setSizeByHeight(thickness);
    }
}

void ModernMenuPanel::updateScale()
{
    scaleWidgetTree(this, Settings::instance()->scaleRatio());
    // Scaling may change the button sizes, so they are fitted to the strip again afterwards.
    updateButtons();
}

void ModernMenuPanel::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    updateButtons();
}
