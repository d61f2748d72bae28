/*
 * Holds a page picture in two forms, the encoded bytes a map or file gave and a pixmap decoded
 * from them when needed, so the pixmap can be let go while its page is not shown. A still picture
 * is loaded at once or by a reader on the thread pool, and both ways end in completeContent, which
 * settles size, hit area and a waiting scale. Animations run through a movie whose frames replace
 * the pixmap. Taking a new pixmap clears the bytes, so bytes that belong to it must be stored
 * afterwards. The content rectangle keeps the unscaled size, while moving and scaling go into the
 * item's transform.
 */
#include "document/bimage.h"

#include "document/bpage.h"
#include "document/imagereader.h"
#include "document/propertykeys.h"
#include "document/resourceloadingset.h"
#include "document/shownpages.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QThreadPool>

namespace {
// A picture file's bytes are kept for saving up to the size a map holds.
constexpr qint64 MaxKeptFileBytes = qint64(128) << 20;
} // namespace

BImage::BImage(const QString &id) : BObject(id)
{
    initialize();
}

// The movie, the waiting size, the notify flag and the media frame are not copied. A copied
// animation gets a movie of its own, started from the same file.
BImage::BImage(const BImage &other)
    : QObject(other.QObject::parent()), BObject(other), QGraphicsItem(), _contentRect(other._contentRect),
      _pixmap(other._pixmap), _pixmapBytes(other._pixmapBytes), _shownReduced(other._shownReduced),
      _fileSource(other._fileSource), _hasMedia(other._hasMedia), _externalFrame(other._externalFrame),
      _shapePath(other._shapePath), _isMovie(other._isMovie), _loadState(other._loadState)
{
    initialize();
    // Set after initialize(), which has just turned the flag off.
    _threaded = other._threaded;
    setTransform(other.transform());
    if (_isMovie)
        startMovie(_fileSource);
    // The running reader is connected to the source object alone, so without this load the copy
    // would stay empty.
    if (_loadState == 1)
        loadImageNow(_fileSource); // the source's threaded load has not arrived yet
}

BImage::~BImage() = default;

BObject *BImage::clone() const
{
    return new BImage(*this);
}

// Decodes on first use, which is why the pixmap and bytes are mutable. Bytes that turn out to hold
// no picture are cleared, so the next call does not try them again. The result can still be a null
// pixmap.
const QPixmap &BImage::shownPixmap() const
{
    if (_pixmap.isNull() && !_pixmapBytes.isEmpty()) {
        const PictureBounds::Picture picture = PictureBounds::fromData(_pixmapBytes);
        _shownReduced = picture.isShownReduced();
        if (!picture.image.isNull())
            _pixmap = QPixmap::fromImage(picture.image);
        else if (_shownReduced)
            _pixmap = QPixmap::fromImage(PictureBounds::placeholder());
        else
            _pixmapBytes.clear(); // not a picture: the map held none
    }
    return _pixmap;
}

// Bytes and the reduced mark described the previous pixmap. Left in place, they would be saved
// instead of the new picture.
void BImage::takePixmap(const QPixmap &pixmap)
{
    _pixmap = pixmap;
    _pixmapBytes.clear();
    _shownReduced = false;
}

void BImage::keepBytes(const QByteArray &bytes)
{
    _pixmapBytes = bytes;
    // pixmapText checks only the mode for a text made of bytes, so an old text would pass for the
    // new bytes. A text encoded from a pixmap is checked by cache key and can stay.
    if (_pixmapTextMode == TextOfBytes) {
        _pixmapText.clear();
        _pixmapTextMode = -1;
    }
}

// The content rectangle gets the picture's own size, not that of the reduced image: a 20000 x
// 10000 picture shown smaller still fills 20000 x 10000 units. Without original bytes it is not
// marked as reduced, as there is nothing fuller to save.
void BImage::takeReducedPicture(const PictureBounds::Picture &picture, const QByteArray &original)
{
    takePixmap(QPixmap::fromImage(picture.image.isNull() ? PictureBounds::placeholder() : picture.image));
    keepBytes(original);
    _shownReduced = !original.isEmpty();
    if (_contentRect.width() < 0 || _contentRect.height() < 0)
        _contentRect.setSize(picture.ownSize);
    _loadError = picture.why;
    PictureBounds::noteReduced(picture, QStringLiteral("BImage %1").arg(objectId()));
}

void BImage::notePictureBounds()
{
    const PictureBounds::Picture picture = PictureBounds::judge(_pixmapBytes);
    if (!picture.ownSize.isValid()) {
        // not a picture that can be read: the map held none, and none is written back
        keepBytes(QByteArray());
        return;
    }
    if (!picture.isShownReduced())
        return;
    _loadError = picture.why;
    PictureBounds::noteReduced(picture, QStringLiteral("BImage %1").arg(objectId()));
}

// A pixmap without bytes is the only copy of its picture, so it is kept even when the page is not
// shown.
void BImage::dropPictures()
{
    if (_pixmapBytes.isEmpty())
        return;
    _pixmap = QPixmap();
    forgetPictureText();
}

bool BImage::onShownPage() const
{
    const auto *page = qobject_cast<const BPage *>(scene());
    return page && ShownPages::isKept(page);
}

void BImage::forgetPictureText()
{
    _knownProperties.remove(Keys::Pixmap);
    dropMapTexts();
}

void BImage::dropMapTexts()
{
    // a text of the picture's bytes is made again at once; an encoded one is kept
    if (_pixmapTextMode == TextOfBytes) {
        _pixmapText.clear();
        // Differs from TextOfBytes (-2), so the next pixmapText call builds the text again.
        _pixmapTextMode = -1;
    }
}

void BImage::addedToPage()
{
    // read or imported onto a page that is not shown: decoded again when it is
    const auto *page = qobject_cast<const BPage *>(scene());
    if (page && !ShownPages::isKept(page))
        dropPictures();
}

// Called by both constructors, so it resets the threaded flag on a copy too.
void BImage::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_IMAGE);
    _threaded = false;
}

bool BImage::fail(const QString &message)
{
    _loadError = message;
    qWarning().noquote() << "BImage:" << message;
    return false;
}

// The size of -1 marks the rectangle as not yet sized, and completeContent fills it from the
// picture. The notify flag is read only in setImageData, so a load done at once emits no signals.
bool BImage::loadImage(const QPointF &position, const QString &path, bool notify)
{
    _notify = notify;
    _contentRect = QRectF(position, QSizeF(-1, -1));
    moveTo(position);
    return loadImageThreaded(path);
}

// With threading on, true means only that the load has started; its outcome arrives in
// setImageData. A missing file leaves the previous source path in place.
bool BImage::loadImageThreaded(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        qWarning("BImage: file doesn't exists: %s", path.toLocal8Bit().constData());
        _loadError = QObject::tr("The picture file %1 does not exist.").arg(path);
        return false;
    }
    _fileSource = path;
    if (!_threaded)
        return loadImageNow(_fileSource);

    qDebug() << "Threaded image loading";
    auto *reader = new ImageReader(_fileSource, QSize(-1, -1));
    connect(reader, &ImageReader::image, this, &BImage::setImageData);
    // State and announcement come before the start, so a quick result finds both in place.
    _loadState = 1;
    ResourceLoadingSet::instance()->resourceLoadingStarted(_fileSource);
    QThreadPool::globalInstance()->start(reader);
    return true;
}

bool BImage::loadImageNow(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        qWarning("BImage: file doesn't exists: %s", path.toLocal8Bit().constData());
        _loadError = QObject::tr("The picture file %1 does not exist.").arg(path);
        return false;
    }
    qDebug() << "Non-threaded image loading";
    _loadState = 0;
    _loadError.clear();

    // The path's ending alone picks the SVG renderer; the content is not looked at.
    const bool svg = path.endsWith(QLatin1String("svg"), Qt::CaseInsensitive);
    QByteArray bytes;
    PictureBounds::Picture picture;
    if (svg) {
        picture = PictureBounds::renderSvgFile(path);
    } else {
        QFile file(path);
        // A file over 134217728 bytes, or one that cannot be opened, leaves the bytes empty. A 200
        // MB PNG is therefore decoded straight from the file and encoded again when saved.
        if (file.open(QIODevice::ReadOnly) && file.size() <= MaxKeptFileBytes)
            bytes = file.readAll();
        picture = bytes.isEmpty() ? PictureBounds::fromFile(path) : PictureBounds::fromData(bytes);
    }
    if (svg && picture.image.isNull()) {
        qDebug() << "BImage: error loaded SVG is invalid" << path;
        // An image without content would be an invisible object on the page.
        return fail(picture.why);
    }
    // Tested before the null check below, because a picture too large to decode may come without
    // an image and is then shown as a placeholder.
    if (picture.isShownReduced() && !svg) {
        // too large to show whole: the object keeps its place and the file's bytes
        takeReducedPicture(picture, bytes);
        completeContent();
        return true;
    }
    // A reduced SVG is only reported. It keeps no bytes and goes on as an ordinary picture.
    if (picture.isShownReduced())
        PictureBounds::noteReduced(picture, path);
    if (picture.image.isNull())
        return fail(QObject::tr("The file %1 is empty, damaged or not a picture.").arg(path));
    takePixmap(QPixmap::fromImage(picture.image));
    // A PNG or JPEG is what a map holds: its bytes are saved as they are, and the decoded picture
    // can go while its page is not shown. Other kinds are encoded when saved.
    if (picture.format == "png" || picture.format == "jpeg" || picture.format == "jpg")
        keepBytes(bytes);
    completeContent();
    return true;
}

// The order matters: the hit area is built from the size, and scaling needs a size to divide by. A
// size that is not negative and an existing hit area are kept. For a 400 x 300 picture with 200 x
// 150 waiting, the rectangle stays 400 x 300 and the transform gets a scale of 0.5. The waiting
// size is then cleared so that a later load does not scale again.
void BImage::completeContent()
{
    if (_contentRect.width() < 0 || _contentRect.height() < 0)
        _contentRect.setSize(_pixmap.size());
    if (_shapePath.isEmpty())
        _shapePath.addRect(0, 0, _contentRect.width(), _contentRect.height());
    if (_pendingSize.width() > 0 && _pendingSize.height() > 0) {
        scaleToRect(_pendingSize);
        _pendingSize = QSizeF(-1, -1);
    }
}

// One movie serves the object's whole life and is deleted with it as its child. Another file is
// set on the same movie.
void BImage::ensureMovie()
{
    if (_movie)
        return;
    _movie = new QMovie(this);
    _movie->setCacheMode(QMovie::CacheAll);
    connect(_movie, &QMovie::updated, this, &BImage::updateMovie);
}

bool BImage::startMovie(const QString &path)
{
    ensureMovie();
    if (_movie->state() != QMovie::NotRunning)
        _movie->stop();
    // The frames are decoded at the size the header states: an animation beyond the picture
    // bounds is not played. Every frame played is kept, so a long one of large frames keeps none.
    QImageReader reader(path);
    const QSize size = reader.size();
    const PictureBounds::Limits bounds = PictureBounds::limits();
    if (!PictureBounds::fits(size, bounds)) {
        qWarning() << "BImage: the animation" << path << "of" << size << "is not played: beyond"
                   << bounds.maxSide << "pixels a side or" << bounds.maxPixels << "pixels";
        _movie->setFileName(QString());
        return false;
    }
    // A count of zero or less is taken as one frame. The 64-bit type keeps the product from
    // overflowing: 100 frames of 800 x 600 count as 48000000 pixels against the limit.
    const qint64 frames = qMax(1, reader.imageCount());
    _movie->setCacheMode(frames * size.width() * size.height() <= bounds.maxPixels ? QMovie::CacheAll
                                                                                   : QMovie::CacheNone);
    _movie->setFileName(path);
    _movie->setSpeed(100);
    _movie->start();
    return true;
}

bool BImage::loadMovie(const QPointF &position, const QString &path)
{
    _fileSource = path;
    if (!QFileInfo(path).isFile()) {
        qDebug() << "File dont exists";
        _loadError = QObject::tr("The picture file %1 does not exist.").arg(path);
        return false;
    }
    if (!startMovie(path)) {
        // shown as a picture: a placeholder that keeps the file's bytes
        _contentRect = QRectF(position, QSizeF(-1, -1));
        moveTo(position);
        return loadImageNow(path);
    }
    setObjectType(ToolSelection::T_VIDEO_GIF);
    _isMovie = true;
    if (!_movie->isValid() || _movie->currentPixmap().isNull())
        return fail(QObject::tr("The animation %1 is empty, damaged or not a picture.").arg(path));
    takePixmap(_movie->currentPixmap());
    _contentRect = QRectF(position, QSizeF(_movie->frameRect().size()));
    if (_shapePath.isEmpty())
        _shapePath.addRect(0, 0, _contentRect.width(), _contentRect.height());
    moveTo(position);
    _loadError.clear();
    return true;
}

// Only the corner is carried over; loadMovie takes the size from the movie's frames.
bool BImage::loadMovieKeepRect(const QString &path)
{
    return loadMovie(_contentRect.topLeft(), path);
}

// A null image goes the same way as a good one, so the loading set and the listeners also hear of
// a load that failed.
void BImage::setImageData(const QImage &image)
{
    // Must come before completeContent changes the size, or the scene would keep an outdated index
    // of the item.
    prepareGeometryChange();
    takePixmap(QPixmap::fromImage(image));
    completeContent();
    update();
    _loadState = 2;
    // Null when the slot is called directly; the fallback message and the branches below allow for
    // that.
    auto *reader = qobject_cast<ImageReader *>(sender());
    if (image.isNull() && reader && !reader->failure().isEmpty())
        _loadError = reader->failure();
    else if (image.isNull())
        _loadError = QObject::tr("The file %1 is empty, damaged or not a picture.").arg(_fileSource);
    else
        _loadError.clear();

    if (reader) {
        if (reader->path() != _fileSource) {
            qDebug() << "Error: different file paths for image reader and objects"
                     << "\n\timage reader:" << reader->path() << "\n\tobject:" << _fileSource << objectId();
            // The loading set was told of the start under the reader's path, so the finish must be
            // reported under the same one.
            _fileSource = reader->path();
        }
        // Deferred because the reader is the sender of the signal being handled.
        reader->deleteLater();
    } else {
        qDebug() << "Image reader ptr is null, sender not an ImageReader:" << sender();
    }
    ResourceLoadingSet::instance()->resourceLoadingFinished(_fileSource);

    if (_notify) {
        // A listener may take the image off its page and delete it.
        const QPointer<BImage> self(this);
        emit requestRectUpdate();
        if (!self)
            return;
        emit imageThreadedLoaded();
        if (!self)
            return;
        // Each listener hears of the load once.
        disconnect(this, &BImage::requestRectUpdate, nullptr, nullptr);
        disconnect(this, &BImage::imageThreadedLoaded, nullptr, nullptr);
    }
}

// Runs for each frame played. The content rectangle stays as it is and paint fits the frame into
// it, so a repaint is enough.
void BImage::updateMovie()
{
    if (!_movie)
        return;
    takePixmap(_movie->currentPixmap());
    update();
}

// Replaces the hit area as well, where completeContent would keep an existing one.
void BImage::setPixmap(const QPointF &position, const QPixmap &pixmap)
{
    prepareGeometryChange();
    takePixmap(pixmap);
    const qreal ratio = pixmap.devicePixelRatio();
    _contentRect = QRectF(position, QSizeF(pixmap.width() * ratio, pixmap.height() * ratio));
    _shapePath = QPainterPath();
    _shapePath.addRect(0, 0, _contentRect.width(), _contentRect.height());
    moveTo(position);
}

// The transform and the hit area stay as they were. Painting and bounds use only the rectangle's
// size, so its corner does not move the picture.
void BImage::replaceContent(const QPixmap &pixmap, const QRectF &contentRect)
{
    prepareGeometryChange();
    takePixmap(pixmap);
    _contentRect = contentRect;
    update();
}

void BImage::scaleToRect(const QSizeF &size)
{
    // Nothing has been loaded to scale yet, so the size is taken as the content size and the
    // transform is left alone.
    if (_contentRect.width() < 0 || _contentRect.height() < 0) {
        _contentRect.setSize(size);
        return;
    }
    qreal sx = 1.0;
    qreal sy = 1.0;
    if (_contentRect.width() > 0 && _contentRect.height() > 0) {
        sx = size.width() / _contentRect.width();
        sy = size.height() / _contentRect.height();
    } else {
        qDebug() << "BImage warning: content size is not valid! Scale set to 1.0";
    }
    qDebug() << "Debug: resizing to: " << size << _contentRect << "scale:" << sx << sy
             << "rect size:" << _contentRect.size();
    const QTransform current = transform();
    const qreal dx = current.dx();
    const qreal dy = current.dy();
    // Scales about the point where the item's origin lies, so that corner stays put. With dx 100,
    // width 400 and a target of 200, sx is 0.5 and the right edge goes from 500 to 300. The
    // content rectangle is unchanged, so a second call with the same size would halve it again.
    const QTransform about = QTransform::fromTranslate(-dx, -dy) * QTransform::fromScale(sx, sy) *
                             QTransform::fromTranslate(dx, dy);
    setTransform(current * about);
}

// The old offset is taken off again, so the position is a place and not a step: without scale or
// rotation, an item at 10 moved to 30 ends at 10 + 30 - 10 = 30.
void BImage::moveTo(const QPointF &position)
{
    const QTransform current = transform();
    QTransform moved = current;
    moved.translate(position.x(), position.y());
    moved.translate(-current.dx(), -current.dy());
    setTransform(moved);
}

// Changes the path only; the picture already held stays and nothing is loaded.
void BImage::setSourcePath(const QString &path)
{
    _fileSource = path;
    qDebug() << "+++ BImage setSourcePath _fileSource for:" << objectId() << _fileSource;
}

// In the item's own coordinates, without the pen margin that boundingRect adds.
QRectF BImage::imageBounds() const
{
    return QRectF(QPointF(0, 0), _contentRect.size());
}

QImage BImage::toImage() const
{
    if (_hasMedia && !_isMovie)
        return _image.format() == QImage::Format_RGB16 ? _image.rgbSwapped() : _image;
    // decoded for the caller only: a picture let go stays let go
    const bool decoded = !_pixmap.isNull();
    const QImage image = shownPixmap().toImage();
    // Releases only what this call decoded, and only when bytes remain to decode it from again.
    if (!decoded && !_pixmapBytes.isEmpty())
        _pixmap = QPixmap();
    return image;
}

// The kind is read from the bytes themselves, not from the source path's suffix. A file already at
// the resulting path is overwritten. A reduced picture with PNG or JPEG bytes is written whole, as
// its bytes are used and not the shown pixmap.
QString BImage::writePictureFile(const QString &base) const
{
    QByteArray format;
    if (!_pixmapBytes.isEmpty()) {
        QBuffer buffer;
        buffer.setData(_pixmapBytes);
        buffer.open(QIODevice::ReadOnly);
        format = QImageReader::imageFormat(&buffer);
    }
    if (format == "png" || format == "jpeg") {
        const QString path = base + (format == "png" ? QStringLiteral(".png") : QStringLiteral(".jpg"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(_pixmapBytes) == _pixmapBytes.size())
            return path;
        qWarning() << "BImage: the picture of" << objectId() << "could not be written to" << path;
        return QString();
    }
    const QString path = base + QStringLiteral(".png");
    const QImage shown = toImage();
    if (shown.isNull() || !shown.save(path, "PNG"))
        return QString();
    return path;
}

// The pen width is added on each side: width 2 around 100 x 50 gives (-2, -2, 104, 54).
QRectF BImage::boundingRect() const
{
    const qreal w = _pen.width();
    return QRectF(-w, -w, _contentRect.width() + 2 * w, _contentRect.height() + 2 * w);
}

// Without a hit area of its own, the object is hit anywhere in its bounding rectangle.
QPainterPath BImage::shape() const
{
    if (!_shapePath.isEmpty())
        return _shapePath;
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void BImage::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (option && option->exposedRect.width() > 0 && option->exposedRect.height() > 0)
        painter->setClipRect(option->exposedRect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::HighQualityAntialiasing);
    const QRect target = QRectF(QPointF(0, 0), _contentRect.size()).toRect();
    // Tested before the media flag, so an animation is drawn from its pixmap even when both are
    // set.
    if (_isMovie) {
        painter->drawPixmap(target, shownPixmap());
    } else if (_hasMedia) {
        // The external frame needs both its flag and its pointer, else the object's own frame is
        // drawn. The pointer is read at each such paint, so the image must outlive its use here.
        const QImage &frame = _externalFrame && _externalFrameImage ? *_externalFrameImage : _image;
        if (frame.format() == QImage::Format_RGB16)
            painter->drawImage(target, frame.rgbSwapped());
        else
            painter->drawImage(target, frame);
    } else {
        // The first paint after a map was read, or after the picture was dropped, decodes it here.
        painter->drawPixmap(target, shownPixmap());
    }
}
