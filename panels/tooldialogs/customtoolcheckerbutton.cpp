/*
 * Lays out round buttons in a single row or column and lets one of them be checked at a time, like
 * radio buttons. The map from button to family serves both directions: a click is turned into the
 * family sent with changeTypeRequest, and a family is turned back into its button. Buttons are
 * added first and an arrange call follows, since that call moves them into line and computes the
 * bar's size from their number.
 */
#include "panels/tooldialogs/customtoolcheckerbutton.h"

#include <QGridLayout>

CustomToolCheckerButton::CustomToolCheckerButton(QWidget *parent) : CustomWidget(parent)
{
    setBackgroundColor(Qt::white);
    setRoundedCorners(true, -1, false);
    m_grid = new QGridLayout(this);
    // Provisional margins: sizeBar() replaces them once the bar is arranged.
    const int margin = int(height() * 0.05);
    m_grid->setContentsMargins(margin, margin, margin, margin);
}

CustomWidget *CustomToolCheckerButton::addButton(ToolSelection::Tools family, const QString &iconKey)
{
    auto *button = new CustomWidget(this);
    button->setBackgroundColors(QColor(13, 18, 19), QColor(2, 180, 254));
    button->setCircleShape(true);
    button->setIconPaths(iconKey, QString());
    // There are no spacers in this grid, so the item count is the next free cell along the bar.
    const int n = m_grid->count();
    if (m_horizontal)
        m_grid->addWidget(button, 0, n);
    else
        m_grid->addWidget(button, n, 0);
    m_typeButtons.insert(button, family);
    connect(button, &CustomWidget::clicked, this, &CustomToolCheckerButton::buttonClicked);
    return button;
}

CustomWidget *CustomToolCheckerButton::buttonOf(ToolSelection::Tools family) const
{
    return qobject_cast<CustomWidget *>(m_typeButtons.key(family, nullptr));
}

void CustomToolCheckerButton::setCheckedType(ToolSelection::Tools family)
{
    // A family without a button leaves the whole bar unchecked. No changeTypeRequest is emitted
    // here, unlike in buttonClicked().
    for (auto it = m_typeButtons.cbegin(); it != m_typeButtons.cend(); ++it)
        static_cast<CustomWidget *>(it.key())->setChecked(it.value() == family);
}

ToolSelection::Tools CustomToolCheckerButton::checkedType() const
{
    for (auto it = m_typeButtons.cbegin(); it != m_typeButtons.cend(); ++it) {
        if (static_cast<CustomWidget *>(it.key())->isChecked())
            return it.value();
    }
    return ToolSelection::T_NONE;
}

void CustomToolCheckerButton::buttonClicked()
{
    QWidget *clicked = qobject_cast<QWidget *>(sender());
    // The check marks are settled before the signal goes out, so a receiver that asks
    // checkedType() gets the new family. A click on the checked button emits the signal again.
    for (auto it = m_typeButtons.cbegin(); it != m_typeButtons.cend(); ++it)
        static_cast<CustomWidget *>(it.key())->setChecked(it.key() == clicked);
    emit changeTypeRequest(m_typeButtons.value(clicked, ToolSelection::T_NONE));
}

void CustomToolCheckerButton::moveItems(bool toRow)
{
    for (int i = 1;; ++i) {
        QLayoutItem *item = toRow ? m_grid->itemAtPosition(i, 0) : m_grid->itemAtPosition(0, i);
        if (!item)
            break;
        // The widget is fetched first because removeWidget() deletes the layout item that holds
        // it.
        QWidget *widget = item->widget();
        m_grid->removeWidget(widget);
        if (toRow)
            m_grid->addWidget(widget, 0, i);
        else
            m_grid->addWidget(widget, i, 0);
    }
}

// Row: 60 design pixels thick, column: 50; both at 80 % of that.
void CustomToolCheckerButton::sizeBar(bool horizontal, double scale)
{
    const int n = m_typeButtons.size();
    const int t = int(scale * (horizontal ? 60 : 50) * 0.8);
    const int b = int(t * 0.8);
    const int s = int(t * 0.1);
    // The length is the buttons, the gaps between them and an end margin of 0.2 t on both sides. A
    // row of three at scale 1 has t = 48, b = 38 and s = 4, so 114 + 8 + 19.2 gives 141. The
    // formula needs at least one button, which both arrange methods check.
    const int length = int(n * b + (n - 1) * s + t * 0.4);
    const int end = int(t * 0.2);
    if (horizontal) {
        setFixedSize(length, t);
        m_grid->setContentsMargins(end, s, end, s);
    } else {
        setFixedSize(t, length);
        m_grid->setContentsMargins(s, end, s, end);
    }
    m_grid->setSpacing(s);
    for (QWidget *button : m_typeButtons.keys())
        button->setFixedSize(b, b);
    setRoundedCorners(true, t, !horizontal);
    for (QWidget *button : m_typeButtons.keys())
        button->raise();
}

void CustomToolCheckerButton::arrangeHorizontally(double scale)
{
    // The direction is recorded even for an empty bar, so that addButton() places later buttons
    // along the right line.
    m_horizontal = true;
    if (m_typeButtons.isEmpty())
        return;
    moveItems(true);
    sizeBar(true, scale);
}

void CustomToolCheckerButton::arrangeVertically(double scale)
{
    m_horizontal = false;
    if (m_typeButtons.isEmpty())
        return;
    moveItems(false);
    sizeBar(false, scale);
}
