/*
 * Decides at what size a picture may be decoded, and decodes it within bounds on side length and
 * pixel count. The size is read before any pixels, so an oversized picture is scaled down or
 * refused without being decoded whole. Data and files go through read(), SVG files named by path
 * through renderSvgFile(), and both answer with a Picture holding image, verdict and reason.
 * Pictures shown reduced are logged and counted for the whole program.
 */
#include "document/picturebounds.h"

#include "app/settings/settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <atomic>
#include <cmath>

namespace {

// Atomic, so that pictures noted on several threads at once are all counted.
std::atomic<int> reduced{0};

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

bool isSvg(const QByteArray &format)
{
    return format == "svg" || format == "svgz";
}

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureBounds", text);
}

// The largest size with the aspect of size inside the bounds (at least one pixel a side).
QSize fitted(const QSize &size, const PictureBounds::Limits &bounds)
{
    // The side bound comes first, then the pixel bound on what is left. With 8000 a side and 20
    // million pixels, 10000 x 5000 gets the scale 0.8, which still means 32 million pixels;
    // multiplied by the root of 20/32 it is about 0.632, giving 6324 x 3162.
    double scale = qMin(1.0, double(bounds.maxSide) / qMax(size.width(), size.height()));
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (pixels > double(bounds.maxPixels))
        scale *= std::sqrt(double(bounds.maxPixels) / pixels);
    QSize made(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
    // Rounding, or raising a thin side to one pixel, can leave the size over a bound; a pixel is
    // taken off each side until it fits.
    while (!PictureBounds::fits(made, bounds))
        made = QSize(qMax(1, made.width() - 1), qMax(1, made.height() - 1));
    return made;
}

// The size asked for, aspect kept, never larger than the picture itself.
QSize shrunkTo(const QSize &own, const QSize &wanted)
{
    if (!wanted.isValid() || wanted.isEmpty())
        return own;
    // Own size 800 x 600 with 400 x 400 wanted gives 400 x 300; with 2000 x 2000 wanted the result
    // would be larger, so the own size stays.
    const QSize scaled = own.scaled(wanted, Qt::KeepAspectRatio);
    return scaled.width() < own.width() ? scaled : own;
}

} // namespace

namespace PictureBounds {

Limits limits()
{
    Limits bounds;
    const Settings *settings = Settings::instance();
    // A setting of zero or less leaves the built-in bound in place.
    if (settings->maxPictureSide() > 0)
        bounds.maxSide = settings->maxPictureSide();
    if (settings->maxPictureMegapixels() > 0)
        bounds.maxPixels = qint64(settings->maxPictureMegapixels()) * 1000000;
    return bounds;
}

bool fits(const QSize &size, const Limits &bounds)
{
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
    return size.isValid() && size.width() <= bounds.maxSide && size.height() <= bounds.maxSide &&
           qint64(size.width()) * size.height() <= bounds.maxPixels;
}

// Returns the size to decode at: the own size when it fits, a smaller one when the format can
// scale while decoding, and an invalid size when the picture must not be decoded. Callers test
// isValid() to tell a refusal.
QSize decodeSize(const QSize &ownSize, const QByteArray &format, const Limits &bounds)
{
    if (!ownSize.isValid() || ownSize.isEmpty())
        return QSize();
    if (fits(ownSize, bounds))
        return ownSize;
    if (isSvg(format))
        return fitted(ownSize, bounds);
    if (isJpeg(format)) {
        // the decoder scales by 1/2, 1/4 and 1/8 as it decodes; other factors need the whole
        for (int denominator = 2; denominator <= 8; denominator *= 2) {
            // Sides are rounded up, so 10001 halves to 5001. With bounds of 8000 a side and 20
            // million pixels, 10000 x 8000 is accepted at one half, 5000 x 4000, exactly at the
            // pixel bound.
            const QSize reduced((ownSize.width() + denominator - 1) / denominator,
                                (ownSize.height() + denominator - 1) / denominator);
            if (fits(reduced, bounds))
                return reduced;
        }
    }
    // Reached by other formats over the bounds, and by a JPEG too large even at one eighth.
    return QSize();
}

QString refusedText(const QSize &ownSize)
{
    const Limits bounds = limits();
    return tr("A picture of %1 x %2 pixels is larger than the program shows (%3 pixels a side, %4 "
              "megapixels): it is kept in the document and shown as a placeholder.")
        .arg(ownSize.width())
        .arg(ownSize.height())
        .arg(bounds.maxSide)
        .arg(bounds.maxPixels / 1000000);
}

QString tooLargeText(const QString &path, const QSize &ownSize, const Limits &bounds)
{
    return tr("The picture %1 is too large: %2 x %3 pixels, more than %4 pixels a side or %5 megapixels.")
        .arg(path)
        .arg(ownSize.width())
        .arg(ownSize.height())
        .arg(bounds.maxSide)
        .arg(bounds.maxPixels / 1000000);
}

QString scaledText(const QSize &ownSize, const QSize &shown)
{
    return tr("A picture of %1 x %2 pixels is shown at %3 x %4 pixels; it is kept whole in the document.")
        .arg(ownSize.width())
        .arg(ownSize.height())
        .arg(shown.width())
        .arg(shown.height());
}

// Tells what the bounds mean for a picture without decoding it, so image stays null. A picture
// whose size cannot be read comes back with its verdict untouched: only read() refuses it.
Picture judge(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Picture picture;
    picture.ownSize = reader.size();
    picture.format = reader.format();
    if (!picture.ownSize.isValid() || fits(picture.ownSize))
        return picture;
    picture.overBounds = true;
    const QSize decoded = decodeSize(picture.ownSize, reader.format());
    picture.verdict = decoded.isValid() ? Verdict::Scaled : Verdict::Refused;
    picture.why = decoded.isValid() ? scaledText(picture.ownSize, decoded) : refusedText(picture.ownSize);
    return picture;
}

// Decodes from a device that is already open, in this order: learn the size, apply the bounds,
// apply the wanted size, decode. Each failure returns a Refused picture with its reason and no
// image.
Picture read(QIODevice *device, const QSize &wanted)
{
    QImageReader reader(device);
    Picture picture;
    picture.ownSize = reader.size();
    const QByteArray format = reader.format();
    picture.format = format;
    if (!picture.ownSize.isValid()) {
        // Every decoder the program reads with tells the size first; no size, no decoding.
        picture.verdict = Verdict::Refused;
        // canRead() tells a known format that gives no size from data no decoder recognises.
        picture.why = reader.canRead()
                          ? tr("The size of the picture cannot be read.")
                          : tr("The data is damaged or is not a picture: %1").arg(reader.errorString());
        return picture;
    }
    const QSize bounded = decodeSize(picture.ownSize, format);
    if (!bounded.isValid()) {
        picture.verdict = Verdict::Refused;
        picture.overBounds = true;
        picture.why = refusedText(picture.ownSize);
        return picture;
    }
    // Only a reduction forced by the bounds counts as Scaled; shrinking to the wanted size below
    // leaves the verdict alone.
    if (bounded != picture.ownSize) {
        picture.verdict = Verdict::Scaled;
        picture.overBounds = true;
        picture.why = scaledText(picture.ownSize, bounded);
    }
    // A decoder that scales as it decodes is asked for the smaller size itself; the others decode
    // the picture whole (within the bounds) and it is scaled afterwards.
    const bool scalesWhileDecoding = isJpeg(format) || isSvg(format);
    // Starts from the bounded size, so wanted can only reduce it further: a JPEG bounded to 5000 x
    // 4000 with 400 x 400 wanted is decoded at 400 x 320.
    const QSize target = shrunkTo(bounded, wanted);
    // Must be set before read(), which is when the decoder uses it.
    if (target != picture.ownSize && scalesWhileDecoding)
        reader.setScaledSize(target);
    picture.image = reader.read();
    if (picture.image.isNull()) {
        picture.verdict = Verdict::Refused;
        // Failed decoding is now the reason, not the size, so the mark set above is taken back.
        picture.overBounds = false;
        picture.why = tr("The data is damaged or is not a picture: %1").arg(reader.errorString());
        return picture;
    }
    // Formats that cannot scale while decoding arrive here at their own size.
    if (picture.image.size() != target)
        picture.image = picture.image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

Picture fromData(const QByteArray &bytes, const QSize &wanted)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, wanted);
}

Picture fromFile(const QString &path, const QSize &wanted)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Picture picture;
        picture.verdict = Verdict::Refused;
        picture.why = tr("The file %1 cannot be read: %2").arg(path, file.errorString());
        return picture;
    }
    return read(&file, wanted);
}

// Draws an SVG file into an image. Unlike read(), it may enlarge: a wanted size above the
// drawing's own is used as long as it fits the bounds.
Picture renderSvgFile(const QString &path, const QSize &wanted)
{
    Picture picture;
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        picture.verdict = Verdict::Refused;
        picture.why = tr("The drawing %1 is damaged or is not an SVG file.").arg(path);
        return picture;
    }
    const QSize own = renderer.defaultSize();
    // Without a usable default size, the view box gives the own size.
    picture.ownSize = own.width() >= 0 && own.height() >= 0 ? own : renderer.viewBoxF().size().toSize();
    // a drawing is drawn at any size: the size asked for exactly, as the image loader always has
    QSize size = wanted.isValid() && !wanted.isEmpty() ? wanted : picture.ownSize;
    if (size.isEmpty()) {
        picture.verdict = Verdict::Refused;
        picture.why = tr("The drawing %1 has no size.").arg(path);
        return picture;
    }
    if (!fits(size, limits())) {
        size = fitted(size, limits());
        picture.verdict = Verdict::Scaled;
        picture.overBounds = true;
        picture.why = tr("A drawing of %1 x %2 pixels is shown at %3 x %4 pixels.")
                          .arg(picture.ownSize.width())
                          .arg(picture.ownSize.height())
                          .arg(size.width())
                          .arg(size.height());
    }
    picture.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage is null when its memory cannot be allocated; painting on it would fail.
    if (picture.image.isNull()) {
        picture.verdict = Verdict::Refused;
        picture.why = tr("The drawing %1 has no size.").arg(path);
        return picture;
    }
    // A new QImage holds uninitialised pixels, which would show wherever the drawing paints
    // nothing.
    picture.image.fill(Qt::transparent);
    QPainter painter(&picture.image);
    renderer.render(&painter);
    return picture;
}

QPixmap pixmapFromFile(const QString &path)
{
    // The file name alone decides: other names go through the image reader, whatever they contain.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const Picture picture = svg ? renderSvgFile(path) : fromFile(path);
    if (picture.isShownReduced())
        noteReduced(picture, path);
    if (picture.verdict == Verdict::Refused)
        return QPixmap();
    return QPixmap::fromImage(picture.image);
}

QImage placeholder(const QSize &size)
{
    // An invalid or empty size would make a null image, so 96 x 72 stands in.
    QImage image(size.isValid() && !size.isEmpty() ? size : QSize(96, 72),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(226, 226, 226));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    // The pen is 2 wide and reaches 1 to each side of its line; moved in by 1, the frame is not
    // cut at the edges.
    const QRectF frame = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.bottomLeft(), frame.topRight());
    return image;
}

void noteReduced(const Picture &picture, const QString &where)
{
    // Pictures not shown reduced are passed over, so the count holds even when a caller has not
    // checked.
    if (!picture.isShownReduced())
        return;
    ++reduced;
    qWarning().noquote() << "PictureBounds:" << where << picture.why;
}

// The total since the program started; nothing here sets it back.
int reducedCount()
{
    return reduced.load();
}

} // namespace PictureBounds
