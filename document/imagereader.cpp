#include "document/imagereader.h"

#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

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
    QSvgRenderer renderer(_path);
    if (!renderer.isValid()) {
        qDebug() << "ImageReader: error loaded SVG is invalid" << _path;
        emit error(tr("ImageReader: error loaded SVG is invalid %1").arg(_path));
        return QImage();
    }
    QSize size = _size;
    if (size.width() < 1 || size.height() < 1) {
        const QSize own = renderer.defaultSize();
        size = own.width() >= 0 && own.height() >= 0 ? own : renderer.viewBoxF().size().toSize();
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        qDebug() << "ImageReader: error loading SVG, img is null" << picture.isNull();
        emit error(tr("ImageReader: error loading SVG: %1, img is nul").arg(_path));
        return picture;
    }
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QImage ImageReader::readRaster()
{
    QImageReader reader(_path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        emit error(tr("ImageReader: error reading image file %1").arg(reader.errorString()));
        return picture;
    }
    if (_size.width() > 0 && _size.height() > 0)
        picture = picture.scaled(_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}
