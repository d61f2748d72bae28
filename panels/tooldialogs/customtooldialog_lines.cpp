// CustomToolDialog: the items of a docked strip in one line, or folded into more lines where the
// strip is too short to hold them all (a family of shapes on a 1024-pixel screen): every item
// shows whole, none lies on another.
#include "panels/tooldialogs/customtooldialog.h"

#include "app/settings/settings.h"

#include <QGridLayout>

#include <algorithm>

namespace {

bool isColumnMenuEdge(int edge)
{
    return edge == 2 || edge == 3;
}

} // namespace

QList<QWidget *> CustomToolDialog::shownLineItems() const
{
    QList<QWidget *> items;
    for (QWidget *item : m_lineItems) {
        if (item != m_leadingSpacer && item != m_trailingSpacer && !item->isHidden())
            items.append(item);
    }
    return items;
}

// A folded strip is a grid of cells a button long; a slider takes the cells its length needs.
int CustomToolDialog::lineUnit() const
{
    const double s = Settings::instance()->uiScale();
    return isColumnMenuEdge(m_menuPosition) ? int(50 * s) : int(73 * s);
}

int CustomToolDialog::unitsOf(QWidget *item) const
{
    const int unit = std::max(1, lineUnit());
    const int length = isColumnMenuEdge(m_menuPosition) ? item->height() : item->width();
    return std::max(1, (length + unit - 1) / unit);
}

int CustomToolDialog::linesFor(int length) const
{
    const QMargins margins = m_layout->contentsMargins();
    const bool column = isColumnMenuEdge(m_menuPosition);
    const int room = length - (column ? margins.top() + margins.bottom() : margins.left() + margins.right());
    int needed = 0;
    for (QWidget *item : shownLineItems())
        needed += column ? item->height() : item->width();
    if (needed <= room)
        return 1;
    const int perLine = std::max(1, room / std::max(1, lineUnit()));
    int lines = 1;
    int used = 0;
    for (QWidget *item : shownLineItems()) {
        const int units = std::min(perLine, unitsOf(item));
        if (used + units > perLine) {
            ++lines;
            used = 0;
        }
        used += units;
    }
    return lines;
}

int CustomToolDialog::dockedThickness(int length) const
{
    const double s = Settings::instance()->uiScale();
    const bool column = isColumnMenuEdge(m_menuPosition);
    const int first = column ? int(83 * s) : int(60 * s);
    const int more = column ? int(73 * s) : int(50 * s);
    return first + (linesFor(length) - 1) * more;
}

// The items folded for the strip's present length.
void CustomToolDialog::placeLines()
{
    const bool column = isColumnMenuEdge(m_menuPosition);
    const int length = column ? height() : width();
    const QMargins margins = m_layout->contentsMargins();
    const int room = length - (column ? margins.top() + margins.bottom() : margins.left() + margins.right());
    placeItems(linesFor(length), std::max(1, room / std::max(1, lineUnit())));
}

// In folded lines every hidden item waits in one cell: items shown later (another family of
// tools) take their own cells here, at once, not only when the menu hands the strip again; the
// menu then gives the strip the thickness their lines need. A hidden pop-up is laid out when it
// is handed its strip on showing.
void CustomToolDialog::shownItemsChanged()
{
    if (!isVisible())
        return;
    if (m_docked) {
        placeLines();
        m_layout->activate();
    }
    emit dockedSizeChangeRequest();
}

// One line: the items in their order between the two spacers. More lines: the spacers along the
// two ends, the items filling the lines cell by cell.
void CustomToolDialog::placeItems(int lines, int unitsPerLine)
{
    const bool column = isColumnMenuEdge(m_menuPosition);
    for (QWidget *item : m_lineItems)
        m_layout->removeWidget(item);
    if (lines <= 1) {
        for (int i = 0; i < m_lineItems.size(); ++i) {
            QWidget *item = m_lineItems.at(i);
            const Qt::Alignment align = i == 0   ? Qt::Alignment()
                                        : column ? Qt::AlignHCenter
                                                 : Qt::AlignVCenter;
            if (column)
                m_layout->addWidget(item, i, 0, align);
            else
                m_layout->addWidget(item, 0, i, align);
        }
        return;
    }
    const auto add = [&](QWidget *item, int line, int at, int span) {
        if (column)
            m_layout->addWidget(item, at, line, span, 1, Qt::AlignCenter);
        else
            m_layout->addWidget(item, line, at, 1, span, Qt::AlignCenter);
    };
    int line = 0;
    int used = 0;
    for (QWidget *item : m_lineItems) {
        if (item == m_leadingSpacer || item == m_trailingSpacer)
            continue;
        if (item->isHidden()) {
            add(item, 0, 1, 1);
            continue;
        }
        const int units = std::min(unitsPerLine, unitsOf(item));
        if (used + units > unitsPerLine) {
            ++line;
            used = 0;
        }
        add(item, line, 1 + used, units);
        used += units;
    }
    if (column) {
        m_layout->addWidget(m_leadingSpacer, 0, 0, 1, lines);
        m_layout->addWidget(m_trailingSpacer, 1 + unitsPerLine, 0, 1, lines);
    } else {
        m_layout->addWidget(m_leadingSpacer, 0, 0, lines, 1);
        m_layout->addWidget(m_trailingSpacer, 0, 1 + unitsPerLine, lines, 1);
    }
}
