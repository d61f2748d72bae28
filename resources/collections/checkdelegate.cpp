/*
 * Keeps a checked state per row and paints it as a box in one column. The states are keyed by row
 * number, not by content, so clearSelections() is needed when the rows come to mean something
 * else. Selection changes and direct toggles write the same table that paint() reads.
 */
#include "resources/collections/checkdelegate.h"

#include <QAbstractItemView>
#include <QPainter>

CheckDelegate::CheckDelegate(QAbstractItemView *view) : QItemDelegate(view), m_view(view) {}

void CheckDelegate::handleSelection(const QModelIndexList &selected)
{
    // An index in the check column toggles its row; an index in another column checks the row,
    // even if it was checked already.
    for (const QModelIndex &index : selected) {
        if (index.column() == CheckColumn) {
            updateCheckState(index);
            continue;
        }
        m_states.insert(index.row(), 1);
        m_view->update(index);
        emit sizeHintChanged(index);
    }
}

void CheckDelegate::updateCheckState(const QModelIndex &index)
{
    const int row = index.row();
    // A row without an entry counts as unchecked, so its first toggle checks it.
    m_states.insert(row, m_states.value(row, 0).toInt() > 0 ? 0 : 1);
    m_view->update(index);
    emit sizeHintChanged(index);
}

void CheckDelegate::selectAll()
{
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        m_states.insert(row, 1);
    m_view->viewport()->update();
}

void CheckDelegate::clearSelections()
{
    m_states.clear();
    m_view->clearSelection();
    if (m_view->model() && m_view->model()->rowCount() > 0)
        emit sizeHintChanged(m_view->model()->index(0, 0));
}

void CheckDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    if (index.column() != CheckColumn)
        return;
    // A cell at (100, 50) gets its 16-pixel box at (105, 55), which fits the height of 25 from
    // sizeHint().
    const QRect box(option.rect.left() + 5, option.rect.top() + 5, 16, 16);
    auto it = m_states.find(index.row());
    // Painting may add the missing entry, which is why m_states is mutable.
    if (it == m_states.end())
        it = m_states.insert(index.row(), 0);
    painter->save();
    drawCheck(painter, option, box, it->toInt() > 0 ? Qt::Checked : Qt::Unchecked);
    painter->restore();
}

QSize CheckDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(50, 25);
}
