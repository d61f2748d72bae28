/*
 * Paints a table cell as a centred picture, over the selection highlight when the row is selected.
 * paint reads the path and type from other columns of the same row, pictureFor turns them into a
 * file to show, and pictureAtHeight supplies its pixmap. Decoded pictures are shared through the
 * application-wide QPixmapCache, so repainting a row need not read its file again.
 */
#include "resources/collections/icondelegate.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

namespace {
// A collection's picture is read at the row's height, never at its own size: a table of
// photographs must not decode each one whole for a 34 pixel icon.
QPixmap pictureAtHeight(const QString &file, int height)
{
    // The height is part of the key, so the same file at another row height gets its own entry.
    const QString key = QStringLiteral("collectionRow:%1:%2").arg(height).arg(file);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImageReader reader(file);
    const QSize size = reader.size();
    // For a cell 40 high the target is 34, so a 4000 x 3000 photograph is read at 45 x 34. A
    // reader that can't tell the size leaves the picture to be read whole, and paint scales it.
    if (size.isValid() && size.height() > 0 && size.width() > 0)
        reader.setScaledSize(
            size.scaled(qMax(1, size.width() * height / size.height()), height, Qt::KeepAspectRatio));
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
} // namespace

QString IconDelegate::pictureFor(const QString &path, const QString &type)
{
    // This test comes first, so a missing file shows the failed picture whatever its type.
    if (!QFileInfo::exists(path))
        return QStringLiteral(":/icons/icons/Settings/Failed.png");
    if (type == QLatin1String("Text"))
        return QStringLiteral(":/icons/icons/fileFormats/text.png");
    if (type == QLatin1String("Audio"))
        return QStringLiteral(":/icons/icons/fileFormats/mp3.png");
    if (type == QLatin1String("Video"))
        return QStringLiteral(":/icons/icons/fileFormats/mp4.png");
    if (type == QLatin1String("Image"))
        return path;
    return QString();
}

void IconDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // The base delegate draws nothing, so the highlight has to be painted here, before the
    // picture.
    if (option.state & QStyle::State_Selected) {
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    const QString path = index.sibling(index.row(), PathColumn).data().toString();
    const QString type = index.sibling(index.row(), TypeColumn).data().toString();
    const QString file = pictureFor(path, type);
    if (file.isEmpty())
        return;
    const QRect cell = option.rect;
    const int targetHeight = int(cell.height() * 0.85);
    const QPixmap picture = pictureAtHeight(file, qMax(1, targetHeight));
    // A picture of no height cannot be fitted to the row.
    if (picture.isNull() || picture.height() <= 0 || targetHeight <= 0)
        return;
    // A picture already read at the target height gets a factor near 1. An icon of 200 x 100 in a
    // cell 40 high gets 0.34 and is drawn 68 x 34.
    const float factor = float(cell.height() * 0.85) / float(picture.height());
    const int targetWidth = int(picture.width() * factor);
    const QPixmap scaled =
        picture.scaled(targetWidth, targetHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int left = qRound((cell.left() + cell.right()) / 2.0) - targetWidth / 2;
    const int top = cell.top() + (cell.height() - targetHeight) / 2;
    painter->drawPixmap(left, top, scaled);
}

QSize IconDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(50, 25);
}
