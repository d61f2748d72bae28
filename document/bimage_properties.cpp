// The image's property map, the encoding of its pictures and its rebuilding from maps.
#include "document/bimage.h"

#include "document/bpage.h"
#include "document/mappaths.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QMovie>

namespace {

const ObjectRegistry::Registration imageKinds({ToolSelection::T_IMAGE, ToolSelection::T_VIDEO_GIF},
                                              [](BPage *page, const BProperties &map) {
                                                  auto *image = new BImage(map.value(Keys::ObjectId));
                                                  page->addObject(image);
                                                  image->setProperties(map);
                                                  return static_cast<BObject *>(image);
                                              });

QImage pictureFromText(const QString &text)
{
    return PictureBounds::fromData(QByteArray::fromBase64(text.toLatin1())).image;
}

// The largest encoded picture a map holds: its element must stay readable (the reader holds an
// element's text several times over) and base64 text of it must fit a string.
constexpr qint64 MaxPictureBytes = qint64(128) << 20;

QString pictureText(const QByteArray &encoded)
{
    if (encoded.size() > MaxPictureBytes) {
        qWarning() << "BImage: a picture of" << encoded.size()
                   << "encoded bytes is too large for a map, left out";
        return QString();
    }
    return QString::fromLatin1(encoded.toBase64());
}

} // namespace

QByteArray BImage::encodeImage(const QImage &image, int mode)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool alpha = image.hasAlphaChannel();
    QImageWriter writer(&buffer, alpha ? "PNG" : "JPEG");
    // Qt scales a PNG's compression from 0..100 to zlib's 0..9: 1 would store the picture
    // raw (a 9000 x 8000 picture past 280 MB), 11 is zlib's fastest level that compresses.
    constexpr int FastestPngCompression = 11;
    writer.setCompression(alpha ? FastestPngCompression : 9);
    if (mode == 0)
        writer.setQuality(40);
    else if (mode == 1)
        writer.setQuality(80);
    // A media frame in RGB16 holds its channels in the other order.
    const QImage written = image.format() == QImage::Format_RGB16 ? image.rgbSwapped() : image;
    if (!writer.write(written)) {
        qDebug() << "Failed to write image" << writer.errorString();
        return QByteArray();
    }
    return bytes;
}

QByteArray BImage::encodePixmap(const QPixmap &pixmap, int mode)
{
    return encodeImage(pixmap.toImage(), mode);
}

QString BImage::pixmapText(int mode)
{
    if (!_pixmapBytes.isEmpty()) {
        // the picture's own bytes, as a map or a file gave them: a save neither decodes nor
        // encodes it again (a picture shown reduced goes back as it came, never as shown)
        if (_pixmapTextMode != TextOfBytes) {
            _pixmapText = pictureText(_pixmapBytes);
            _pixmapTextMode = TextOfBytes;
        }
        return _pixmapText;
    }
    if (_pixmapTextMode != mode || _pixmapTextKey != _pixmap.cacheKey()) {
        _pixmapText = pictureText(encodePixmap(_pixmap, mode));
        _pixmapTextKey = _pixmap.cacheKey();
        _pixmapTextMode = mode;
    }
    return _pixmapText;
}

BProperties BImage::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(Keys::FileSource, _fileSource, map);
    putProperty(Keys::HasVlcMedia, flagValue(_hasMedia), map);
    putProperty(Keys::IsMovie, flagValue(_isMovie), map);
    putProperty(Keys::ContentRect, writeStreamValue(_contentRect), map);
    putProperty(Keys::ShapePath, writeStreamValue(_shapePath), map);
    if (mode != 1 && hasPicture()) {
        putProperty(Keys::Pixmap, pixmapText(mode), map);
        // the text of a picture not shown is the map's alone: a lesson of many pictures keeps
        // their bytes, not their texts as well
        if (!_pixmapBytes.isEmpty() && !onShownPage())
            forgetPictureText();
    }
    if (mode != 1 && !_image.isNull())
        putProperty(Keys::Image, pictureText(encodeImage(_image, mode)), map);
    return map;
}

void BImage::setProperties(const BProperties &map)
{
    BObject::setProperties(map);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (key == Keys::FileSource) {
            _fileSource = value;
        } else if (key == Keys::HasVlcMedia) {
            _hasMedia = value.toInt() != 0;
        } else if (key == Keys::IsMovie) {
            _isMovie = value.toInt() != 0;
        } else if (key == Keys::ContentRect) {
            QRectF rect;
            if (readStreamValue(value, rect)) {
                prepareGeometryChange();
                _contentRect = rect;
            }
        } else if (key == Keys::ShapePath) {
            QPainterPath path;
            _shapePath = QPainterPath();
            if (readStreamValue(value, path))
                _shapePath = path;
        } else if (key == Keys::Pixmap) {
            // decoded when it is first shown; a picture too large to show whole is told of now
            _pixmap = QPixmap();
            keepBytes(QByteArray::fromBase64(value.toLatin1()));
            _shownReduced = false;
            notePictureBounds();
        } else if (key == Keys::Image) {
            if (!_liveFrame)
                _image = pictureFromText(value);
        }
    }
    if (_isMovie)
        applyMovieState();
    update();
}

void BImage::applyMovieState()
{
    ensureMovie();
    // Only files this map may name: a peer's path would open a file of ours.
    if (!QFileInfo(_fileSource).isFile() || !MapPaths::mayOpen(_fileSource)) {
        if (!_fileSource.isEmpty() && MapPaths::currentPolicy() != PathPolicy::AnyPath)
            qDebug() << "BImage: animation" << _fileSource
                     << "not opened for this map; its still picture is shown";
        return;
    }
    if (_movie->fileName() != _fileSource)
        startMovie(_fileSource);
}
