#include "document/imagereader.h"

#include "document/picturebounds.h"

#include <QDebug>

ImageReader::ImageReader(const QString &path, const QSize &size) : _path(path), _size(size)
{
    // The pool must not delete it: the receiver still reads path() when the image arrives.
    setAutoDelete(false);
}

ImageReader::~ImageReader() = default;

void ImageReader::run()
{
    if (_path.isEmpty()) {
        qDebug() << "ImageReader error: path is empty.";
        emit error(tr("Empty image path."));
        return;
    }
    const QImage result =
        _path.endsWith(QLatin1String("svg"), Qt::CaseInsensitive) ? readSvg() : readRaster();
    // Also after an error, so that a receiver listening only here learns that the load ended.
    emit image(result);
}

QImage ImageReader::readSvg()
{
    const PictureBounds::Picture picture = PictureBounds::renderSvgFile(_path, _size);
    PictureBounds::noteReduced(picture, _path);
    // a renderer that cannot read the file gives no size at all
    if (picture.image.isNull() && !picture.ownSize.isValid()) {
        qDebug() << "ImageReader: error loaded SVG is invalid" << _path;
        emit error(tr("ImageReader: error loaded SVG is invalid %1").arg(_path));
    } else if (picture.image.isNull()) {
        qDebug() << "ImageReader: error loading SVG, img is null" << picture.image.isNull();
        emit error(tr("ImageReader: error loading SVG: %1, img is nul").arg(_path));
    }
    return picture.image;
}

QImage ImageReader::readRaster()
{
    // decoded within the bounds, smaller already where the decoder can do that
    const PictureBounds::Picture picture = PictureBounds::fromFile(_path, _size);
    PictureBounds::noteReduced(picture, _path);
    if (picture.image.isNull()) {
        // Written before the image is sent: the receiver reads it when the image arrives.
        if (picture.overBounds)
            _failure = PictureBounds::tooLargeText(_path, picture.ownSize);
        emit error(tr("ImageReader: error reading image file %1").arg(picture.why));
        return QImage();
    }
    if (_size.width() < 1 || _size.height() < 1)
        return picture.image;
    QSize target = picture.image.size().scaled(_size, Qt::KeepAspectRatio);
    if (!PictureBounds::fits(target))
        target = picture.image.size(); // asked larger than any picture may be
    return picture.image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
