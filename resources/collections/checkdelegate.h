#pragma once

#include <QHash>
#include <QItemDelegate>
#include <QModelIndexList>
#include <QVariant>

class QAbstractItemView;

// The check box of each result row (drawn in the size column) and the rows checked for placing.
class CheckDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    static constexpr int CheckColumn = 7;

    explicit CheckDelegate(QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // 1 when the row is checked, 0 otherwise.
    int checkState(int row) const { return m_states.value(row, 0).toInt(); }
    // The whole current selection, as the table tells it.
    void handleSelection(const QModelIndexList &selected);

public slots:
    void updateCheckState(const QModelIndex &index);
    void selectAll();
    void clearSelections();

private:
    QAbstractItemView *m_view;
    mutable QHash<int, QVariant> m_states;
};
