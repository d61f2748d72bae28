/*
 * Decides how large a picture is worked on for text recognition and delivers it as RGB32, whether
 * it comes from a file or from memory. Both entry points ask workingSize for the target, then
 * report through Read: an image with an optional note on shrinking or, from fromFile, a refusal
 * text and a null image.
 */
#include "media/ocr/ocrpicture.h"

#include "document/picturebounds.h"

#include <QCoreApplication>
#include <QImageReader>

#include <cmath>

namespace {

QString ocrPictureText(const char *text)
{
    return QCoreApplication::translate("ImageOcrWidget", text);
}

QString smallerNote(const QSize &own, const QSize &read)
{
    return ocrPictureText("The picture of %1 x %2 pixels is read at %3 x %4 pixels for text recognition.")
        .arg(own.width())
        .arg(own.height())
        .arg(read.width())
        .arg(read.height());
}

} // namespace

namespace OcrPicture {

QSize workingSize(const QSize &ownSize)
{
    // An unknown or empty size goes back unchanged, so a header that gives no size is left for the
    // decoder to judge.
    if (!ownSize.isValid() || ownSize.isEmpty())
        return ownSize;
    // Multiplied as double because 50000 x 50000 would overflow an int.
    const double pixels = double(ownSize.width()) * ownSize.height();
    if (pixels <= double(MaxPixels))
        return ownSize;
    // The square root spreads the reduction over both sides: 12000 x 8000 is 96 million pixels,
    // the scale is about 0.816, and the result is 9797 x 6531.
    const double scale = std::sqrt(double(MaxPixels) / pixels);
    QSize size(qMax(1, int(ownSize.width() * scale)), qMax(1, int(ownSize.height() * scale)));
    // A side held at 1 can leave the product too large: 100000000 x 1 scales to about 80000000 x
    // 1, and the loop then trims the width.
    while (qint64(size.width()) * size.height() > MaxPixels)
        size = QSize(qMax(1, size.width() - 1), qMax(1, size.height() - 1));
    return size;
}

Read fromFile(const QString &path)
{
    Read read;
    const QSize own = QImageReader(path).size();
    PictureBounds::Picture picture = PictureBounds::fromFile(path, workingSize(own));
    if (picture.verdict == PictureBounds::Verdict::Refused || picture.image.isNull()) {
        read.refusal = picture.overBounds
                           ? PictureBounds::tooLargeText(path, picture.ownSize)
                           : ocrPictureText("The file %1 is empty, damaged or not a picture.").arg(path);
        return read;
    }
    if (picture.image.size() != picture.ownSize)
        read.note = smallerNote(picture.ownSize, picture.image.size());
    // in place where the decoder gave 32 bits already: never two copies of a large picture
    read.image = std::move(picture.image).convertToFormat(QImage::Format_RGB32, Qt::AvoidDither);
    return read;
}

Read fromImage(const QImage &image)
{
    Read read;
    const QSize size = workingSize(image.size());
    if (size != image.size()) {
        read.note = smallerNote(image.size(), size);
        read.image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32, Qt::AvoidDither);
    } else {
        read.image = image.convertToFormat(QImage::Format_RGB32, Qt::AvoidDither);
    }
    return read;
}

} // namespace OcrPicture
