/*
 * Enlarges a copy of each row's style option by the scale factor and leaves the painting and
 * measuring to QStyledItemDelegate.
 */
#include "resources/bank/treeitemdelegate.h"

TreeItemDelegate::TreeItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QStyleOptionViewItem TreeItemDelegate::scaled(const QStyleOptionViewItem &option) const
{
    QStyleOptionViewItem copy(option);
    // A font set in pixels reports a point size of -1 and is left alone. The product is cut to
    // whole points: 9 at a scale of 1.5 gives 13.5 and so 13.
    if (copy.font.pointSizeF() > 0)
        copy.font.setPointSize(int(copy.font.pointSizeF() * m_scale));
    copy.decorationSize = copy.decorationSize * m_scale;
    return copy;
}

void TreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, scaled(option), index);
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem copy = scaled(option);
    copy.rect.setWidth(qRound(copy.rect.width() * m_scale));
    copy.rect.setHeight(qRound(copy.rect.height() * m_scale));
    return QStyledItemDelegate::sizeHint(copy, index);
}
