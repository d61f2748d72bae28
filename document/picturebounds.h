#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QImageReader;
class QPixmap;

// Pictures from files, maps and the clipboard are decoded only within a bound of size: the size
// is read from the picture's header first. A picture of 23,000 pixels square fits in a few
// kilobytes and decodes to two gigabytes. A larger one is decoded smaller when its decoder can
// do so without the whole picture in memory (JPEG by powers of two, SVG at any size), or is
// refused: its object keeps the encoded bytes and shows a placeholder.
namespace PictureBounds {

struct Limits
{
    int maxSide = 16384;
    qint64 maxPixels = 256000000; // 256 megapixels
};
// The settings' bounds ("maxPictureSide", "maxPictureMegapixels"); unusable values give these.
Limits limits();
bool fits(const QSize &size, const Limits &bounds = limits());

enum class Verdict { Whole, Scaled, Refused };

struct Picture
{
    QImage image;
    Verdict verdict = Verdict::Whole;
    QSize ownSize;     // as the header says; invalid when the header cannot be read
    QByteArray format; // the decoder's name of it ("png", "jpeg"...), empty when not known
    // Why the picture is not shown whole, or why it could not be decoded; empty when it was.
    QString why;
    // The bounds, not damage, made it Scaled or Refused.
    bool overBounds = false;
    bool isShownReduced() const { return overBounds; }
};

// The size a picture of this header size is decoded at: its own within the bounds, a power-of-two
// reduction for a JPEG, any fitting size for an SVG; an invalid size when it is refused.
QSize decodeSize(const QSize &ownSize, const QByteArray &format, const Limits &bounds = limits());
// Only reads the header: the picture decoding the bytes would give, without its image. A damaged
// picture is judged whole: only decoding finds out.
Picture judge(const QByteArray &bytes);

// wanted: the size the caller asks for (scaled to fit, aspect kept), invalid for the picture's own.
Picture read(QIODevice *device, const QSize &wanted = QSize());
Picture fromData(const QByteArray &bytes, const QSize &wanted = QSize());
Picture fromFile(const QString &path, const QSize &wanted = QSize());
// An SVG file rendered at wanted, or at its own size; both within the bounds.
Picture renderSvgFile(const QString &path, const QSize &wanted = QSize());
// The pixmap of a file, null when it is no picture or is refused (logged with its reason).
QPixmap pixmapFromFile(const QString &path);

// What stands in for a refused picture: a grey pane with a frame and a cross, shown in the
// object's own rectangle.
QImage placeholder(const QSize &size = QSize(96, 72));
QString refusedText(const QSize &ownSize);
// Why a picture beyond the bounds is not read at all, where no placeholder stands for it.
QString tooLargeText(const QString &path, const QSize &ownSize, const Limits &bounds = limits());
QString scaledText(const QSize &ownSize, const QSize &shown);

// Counts and logs a picture that is not shown whole. Readers compare the count before and after
// a load to tell the user; it is kept for any thread.
void noteReduced(const Picture &picture, const QString &where);
int reducedCount();

} // namespace PictureBounds
