/*
 * Lays out twelve fixed cells once and from then on only changes their texts, sizes and selection.
 * A press on a cell comes to itemClicked, which moves the selection and sends the choice on as a
 * number.
 */
#include "tools/presentation/calendar/calendarlist.h"

#include "tools/presentation/calendar/daywidget.h"

#include <QGridLayout>

CalendarList::CalendarList(QWidget *parent) : CustomWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    for (int index = 0; index < 12; ++index) {
        auto *cell = new DayWidget(this);
        cell->setFixedWidgetSize(50, 40);
        cell->setTextFactor(0.4);
        // Index 6, for instance, goes to row 1, column 2.
        m_grid->addWidget(cell, index / 4, index % 4, Qt::AlignCenter);
        connect(cell, &DayWidget::pressed, this, &CalendarList::itemClicked);
        m_cells.append(cell);
    }
}

void CalendarList::setItems(const QStringList &texts)
{
    if (texts.size() != 12)
        return;
    m_texts = texts;
    for (int index = 0; index < 12; ++index) {
        m_cells.at(index)->setText(texts.at(index));
        m_cells.at(index)->setTextFactor(0.4 * m_scale);
        m_cells.at(index)->update();
    }
}

int CalendarList::selectedIndex() const
{
    // No cell in the list is null, so an empty selection is not found and gives -1.
    return m_cells.indexOf(m_selected);
}

// An index out of range is a way to clear the selection, since the old one is dropped before the
// check.
void CalendarList::selectItem(int i)
{
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = nullptr;
    if (i < 0 || i >= m_cells.size())
        return;
    m_selected = m_cells.at(i);
    m_selected->setSelected(true);
}

// A year is its own value; a month name is its place in the list, counted from 1.
void CalendarList::itemClicked(const QString &text, int)
{
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = nullptr;
    // The signal carries only text, so the cell is found again by its place among the items.
    const int index = m_texts.indexOf(text);
    if (index >= 0) {
        m_selected = m_cells.at(index);
        m_selected->setSelected(true);
    }
    bool number = false;
    // 2024 is sent as it is, while the third month's name isn't a number and becomes 2 + 1 = 3.
    // Text not in the list gives 0, which Calendar's range checks turn away.
    int value = text.toInt(&number);
    if (!number)
        value = index + 1;
    emit clickedValue(value);
}

void CalendarList::setScale(double scale)
{
    // Kept for setItems, which works the text size out from it.
    m_scale = scale;
    m_grid->setContentsMargins(int(60 * scale), int(10 * scale), int(60 * scale), int(50 * scale));
    for (DayWidget *cell : qAsConst(m_cells))
        cell->setFixedWidgetSize(int(50 * scale), int(40 * scale));
}
