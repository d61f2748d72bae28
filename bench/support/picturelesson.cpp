/*
 * Draws each page as a PNG in a scratch folder, places it over a page of a board document and
 * saves the whole in the native format. The first picture that fails ends the work before anything
 * is saved.
 */
#include "bench/support/picturelesson.h"

#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "files/sorvel/sorvelfile.h"

#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QString writeLessonPage(const QTemporaryDir &folder, int index)
{
    const QString path = folder.filePath(QStringLiteral("page-%1.png").arg(index));
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(80, 120, QStringLiteral("Lesson %1: fractions and their parts").arg(index + 1));
    font.setPixelSize(24);
    painter.setFont(font);
    for (int line = 0; line < 30; ++line)
        painter.drawText(80, 220 + line * 40,
                         QStringLiteral("%1. Half of %2 is %3; write it as a fraction and draw it.")
                             .arg(line + 1)
                             .arg(index * 4 + line)
                             .arg((index * 4 + line) / 2.0));
    painter.setPen(QPen(QColor(30, 90, 200), 6));
    painter.setBrush(QColor(250, 220, 120));
    // Qt counts angles in sixteenths of a degree. Index 0 gives a quarter, index 3 the full
    // circle, and index 4 starts over.
    painter.drawPie(QRect(200, 1450, 250, 250), 0, 16 * 90 * (1 + index % 4));
    painter.end();
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

bool PictureLesson::write(const QString &path) const
{
    QTemporaryDir pictures;
    BDocument document(BDocument::Board);
    document.clear();
    for (int p = 0; p < pages; ++p) {
        BPage *page = document.addPage(QString(), QStringLiteral("Default"));
        const QString picture = writeLessonPage(pictures, p);
        // The rectangle equals the picture's pixel size, so one page unit is one pixel.
        if (picture.isEmpty() || !page->addImage(QRectF(0, 0, 1240, 1754), picture, QString())) {
            qWarning() << "PictureLesson: page" << p << "could not be made";
            return false;
        }
    }
    SorvelFile format;
    format.setDocument(&document);
    return format.save(path);
}
