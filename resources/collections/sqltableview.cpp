/*
 * Lets the base view react first, then emits the full current selection, or an empty list without
 * a selection model.
 */
#include "resources/collections/sqltableview.h"

#include <QItemSelectionModel>

void SqlTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    emit updateSelected(selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList());
}
