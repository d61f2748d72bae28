/*
 * Draws a transfer's progress beneath its cell text: paint takes the row's two byte counts from
 * the index, barValues fits them into int, and the style draws the bar before the base delegate,
 * which would otherwise be painted over.
 */
#include "exchange/window/progresstreedelegate.h"

#include "exchange/window/queuerow.h"

#include <QApplication>
#include <QStyleOptionProgressBar>

#include <limits>

QPair<int, int> ProgressTreeDelegate::barValues(qint64 done, qint64 total)
{
    // Range 0 to 0 would make the style draw a busy indicator, so an unknown total becomes an
    // empty bar of range 1.
    if (total <= 0)
        return {1, 0};
    done = qBound<qint64>(0, done, total);
    if (total <= std::numeric_limits<int>::max())
        return {int(total), int(done)};
    // A file of 2 GiB and more is shown in ten-thousandths.
    constexpr int Steps = 10000;
    // 3 GiB of 4 GiB gives 7500 of 10000.
    return {Steps, int(double(done) / double(total) * Steps)};
}

void ProgressTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QPair<int, int> values =
        barValues(index.data(QueueRow::DoneRole).toLongLong(), index.data(QueueRow::TotalRole).toLongLong());
    QStyleOptionProgressBar bar;
    bar.rect = option.rect;
    bar.minimum = 0;
    bar.maximum = values.first;
    bar.progress = values.second;
    bar.textVisible = false;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, nullptr);
    QStyledItemDelegate::paint(painter, option, index);
}
