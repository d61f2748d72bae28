#pragma once

#include "document/bobject.h"
#include "document/picturebounds.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

class QMovie;

// A picture on a page: a raster file, an SVG rendered once, an animated image played by a movie,
// or a pixmap the program hands over. Also the base of the media objects, which paint their
// frames through the image field.
class BImage : public QObject, public BObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // QObject and QGraphicsItem have parents of their own; the page object's parent is meant.
    using BObject::parentObject;

    explicit BImage(const QString &id = QString());
    BImage(const BImage &other);
    ~BImage() override;

    BObject *clone() const override;
    // A picture read from a map or a PNG or JPEG file is kept as its encoded bytes and decoded
    // when shown; a page not shown keeps no decoded picture.
    void dropPictures() override;
    void dropMapTexts() override;
    void addedToPage() override;
    BProperties properties(int mode = 0) override;
    QRectF boundingRect() const override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Loading. Each returns false, with a log line, when the file is missing or is not a picture.
    bool loadImage(const QPointF &position, const QString &path, bool notify);
    bool loadImageThreaded(const QString &path);
    bool loadImageNow(const QString &path);
    bool loadMovie(const QPointF &position, const QString &path);
    bool loadMovieKeepRect(const QString &path);
    void setThreaded(bool threaded) { _threaded = threaded; }
    void setPendingSize(const QSizeF &size) { _pendingSize = size; }
    int loadState() const { return _loadState; }
    // Why the last load failed, in words for the user; empty after a load that worked.
    QString loadError() const { return _loadError; }

    // Geometry and content
    void setPixmap(const QPointF &position, const QPixmap &pixmap);
    void scaleToRect(const QSizeF &size);
    void moveTo(const QPointF &position);
    void setShapePath(const QPainterPath &path) { _shapePath = path; }
    void setSourcePath(const QString &path);
    QString fileSource() const { return _fileSource; }
    bool isMovie() const { return _isMovie; }
    QMovie *movie() const { return _movie; }
    QRectF contentRect() const { return _contentRect; }
    QRectF imageBounds() const;
    QPixmap pixmap() const { return shownPixmap(); }
    QImage toImage() const;
    bool hasMedia() const { return _hasMedia; }
    // The encoded picture as a map or a file gave it (empty when it was made in memory): what the
    // formats write, without decoding it.
    QByteArray pictureBytes() const { return _pixmapBytes; }
    // Whether the picture is held decoded now (a page not shown holds none).
    bool holdsDecodedPicture() const { return !_pixmap.isNull(); }
    // Writes the picture as a file named base plus its suffix: its own PNG or JPEG bytes, else
    // the picture encoded as PNG. The path written, empty when nothing could be.
    QString writePictureFile(const QString &base) const;

    static QByteArray encodeImage(const QImage &image, int mode);
    static QByteArray encodePixmap(const QPixmap &pixmap, int mode);

signals:
    void requestRectUpdate();
    void imageThreadedLoaded();

public slots:
    void updateMovie();
    void setImageData(const QImage &image);

protected:
    // The media objects set these; the image itself never does.
    void setHasMedia(bool value) { _hasMedia = value; }
    void setLiveFrame(bool value) { _liveFrame = value; }
    void setExternalFrame(bool value) { _externalFrame = value; }
    void setFramePointers(QImage *external, QImage *decodeTarget)
    {
        _externalFrameImage = external;
        _decodeTarget = decodeTarget;
    }
    void setFrame(const QImage &image) { _image = image; }
    // A picture made by the object itself (the bucket fill), shown in the given rectangle.
    void replaceContent(const QPixmap &pixmap, const QRectF &contentRect);
    const QImage &frame() const { return _image; }

private:
    void ensureMovie();
    // False, playing nothing, for an animation beyond the picture bounds.
    bool startMovie(const QString &path);
    // Content size, hit area and a waiting size once a picture has arrived.
    void completeContent();
    void applyMovieState();
    bool fail(const QString &message);
    // The map text of the picture: its own bytes when it has them, else the pixmap encoded again
    // only when the pixmap or the mode changed.
    QString pixmapText(int mode);
    // A picture decoded or held encoded.
    bool hasPicture() const { return !_pixmap.isNull() || !_pixmapBytes.isEmpty(); }
    // The encoded picture the shown one comes from; the map text made of other bytes goes.
    void keepBytes(const QByteArray &bytes);
    bool onShownPage() const;
    // A picture held as bytes on a page not shown keeps no text of them, not even as the value
    // last reported: the next map makes it again.
    void forgetPictureText();
    // The picture, decoded from the bytes of its map when it has not been yet.
    const QPixmap &shownPixmap() const;
    // A picture from anywhere but a map; its bytes, if any, no longer belong to it.
    void takePixmap(const QPixmap &pixmap);
    // A picture too large to show whole: shown reduced (or as a placeholder) in a content
    // rectangle of its own size, the original bytes kept for saving.
    void takeReducedPicture(const PictureBounds::Picture &picture, const QByteArray &original);
    // Tells of the map's picture when it will not be shown whole (its header is read, no more).
    void notePictureBounds();

    QMovie *_movie = nullptr;
    QRectF _contentRect{0, 0, 0, 0};
    mutable QPixmap _pixmap;
    mutable QByteArray _pixmapBytes; // the encoded picture of the map _pixmap comes from, if any
    // _pixmap shows the picture of _pixmapBytes reduced or as a placeholder: the bytes are saved
    mutable bool _shownReduced = false;
    QImage _image;
    QString _fileSource;
    bool _hasMedia = false;
    bool _liveFrame = false;
    bool _externalFrame = false;
    QImage *_externalFrameImage = nullptr;
    QImage *_decodeTarget = nullptr;
    QPainterPath _shapePath;
    bool _isMovie = false;
    bool _notify = false;
    QSizeF _pendingSize{-1, -1};
    int _loadState = 0; // 0 loaded here, 1 a threaded load runs, 2 threaded data has arrived
    bool _threaded = false;
    QString _loadError;
    // Every recorded change reports the map; encoding a picture takes milliseconds.
    static constexpr int TextOfBytes = -2; // _pixmapTextMode of a text made of _pixmapBytes
    QString _pixmapText;
    qint64 _pixmapTextKey = 0;
    int _pixmapTextMode = -1;
};
