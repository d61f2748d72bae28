#pragma once

#include <QModelIndexList>
#include <QTableView>

// The result table of a collection search: tells every selection change with all rows selected now.
class SqlTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void updateSelected(const QModelIndexList &selected);

protected slots:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};
