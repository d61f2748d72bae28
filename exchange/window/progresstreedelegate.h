#pragma once

#include <QStyledItemDelegate>

// Paints the progress column of the file-exchange queues: a progress bar of the row's bytes done
// of its total, with the cell's text (the speed) over it.
class ProgressTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The bar's range and position for byte counts of any size: counts past what a progress bar
    // holds are shown in proportion.
    static QPair<int, int> barValues(qint64 done, qint64 total);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
