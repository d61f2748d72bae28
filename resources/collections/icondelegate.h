#pragma once

#include <QAbstractItemDelegate>

// Draws the media type of a result row as an icon, or a picture item as the picture itself.
class IconDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    static constexpr int TypeColumn = 1;
    static constexpr int PathColumn = 5;

    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The picture of a row: the type's icon, the file itself for an image, the failed picture
    // when no file is at the path; empty for a type of no picture.
    static QString pictureFor(const QString &path, const QString &type);
};
