#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the bank's folder tree at the scale factor: fonts in whole points, the
// folder icons and the row size scaled.
class TreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TreeItemDelegate(QObject *parent = nullptr);

    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QStyleOptionViewItem scaled(const QStyleOptionViewItem &option) const;

    double m_scale = 1.0;
};
