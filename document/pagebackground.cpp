#include "document/pagebackground.h"

#include "app/services/codecs.h"
#include "document/mappaths.h"
#include "document/picturebounds.h"
#include "document/propertykeys.h"
#include "document/streamguard.h"
#include "document/streamvalue.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// What the stored text of a gradient holds: its kind, its geometry and its stops.
struct StoredGradient
{
    qint32 type = 3;
    int count = 0;
    double values[6] = {};
    QGradientStops stops;

    bool operator==(const StoredGradient &other) const
    {
        return type == other.type && count == other.count &&
               std::equal(values, values + count, other.values) && stops == other.stops;
    }
    // extended colours compare fuzzily, so such stops are written every time
    bool comparable() const
    {
        return std::none_of(stops.cbegin(), stops.cend(), [](const QGradientStop &stop) {
            return stop.second.spec() == QColor::ExtendedRgb;
        });
    }
    QString text() const
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(PropertyStreamVersion);
        stream << type;
        for (int i = 0; i < count; ++i)
            stream << values[i];
        stream << qint32(stops.size());
        for (const QGradientStop &stop : stops)
            stream << double(stop.first) << stop.second;
        return QString::fromLatin1(bytes.toBase64());
    }
};

StoredGradient storedGradient(const QGradient &gradient)
{
    StoredGradient stored;
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const auto &g = static_cast<const QLinearGradient &>(gradient);
        stored = {0, 4, {g.start().x(), g.start().y(), g.finalStop().x(), g.finalStop().y()}, {}};
        break;
    }
    case QGradient::RadialGradient: {
        const auto &g = static_cast<const QRadialGradient &>(gradient);
        stored = {1,
                  6,
                  {g.center().x(), g.center().y(), g.centerRadius(), g.focalPoint().x(), g.focalPoint().y(),
                   g.focalRadius()},
                  {}};
        break;
    }
    case QGradient::ConicalGradient: {
        const auto &g = static_cast<const QConicalGradient &>(gradient);
        stored = {2, 3, {g.center().x(), g.center().y(), g.angle()}, {}};
        break;
    }
    default:
        break;
    }
    stored.stops = gradient.stops();
    return stored;
}

void readGradient(const QString &text, QGradient &gradient)
{
    const QByteArray bytes = base64StringToByteArray(text);
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 type = 3;
    stream >> type;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    switch (type) {
    case 0:
        stream >> a >> b >> c >> d;
        gradient = QLinearGradient(a, b, c, d);
        break;
    case 1:
        stream >> a >> b >> c >> d >> e >> f;
        gradient = QRadialGradient(QPointF(a, b), c, QPointF(d, e), f);
        break;
    case 2:
        stream >> a >> b >> c;
        gradient = QConicalGradient(a, b, c);
        break;
    default:
        break;
    }
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        double position = 0;
        QColor color;
        stream >> position;
        // a stop's colour comes from the file: its model is checked before Qt reads it
        if (!StreamGuard::colorAhead(stream))
            break;
        stream >> color;
        if (stream.status() != QDataStream::Ok)
            break;
        gradient.setColorAt(qBound(0.0, position, 1.0), color);
    }
}

// The embedded PNG of a background, decoded within the picture bounds. One too large stands as a
// placeholder, so that its text is written back as it came.
QPixmap embeddedPixmap(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    if (QImageReader(&buffer).format() != "png") {
        qWarning() << "PageBackground: background image data is not a PNG image";
        return QPixmap();
    }
    const PictureBounds::Picture picture = PictureBounds::fromData(png);
    if (picture.isShownReduced()) {
        PictureBounds::noteReduced(picture, QStringLiteral("PageBackground"));
        const QSize shown = picture.ownSize.scaled(QSize(256, 256), Qt::KeepAspectRatio);
        return QPixmap::fromImage(picture.image.isNull() ? PictureBounds::placeholder(shown) : picture.image);
    }
    if (picture.image.isNull())
        qWarning() << "PageBackground: background image data is not a PNG image";
    return QPixmap::fromImage(picture.image);
}

} // namespace

QDebug operator<<(QDebug debug, BgType type)
{
    static const char *names[] = {"BgType::STRETCHED", "BgType::STRETCHED_FORCED", "BgType::TILED",
                                  "BgType::UNTRANSFORMED", "BgType::CENTER"};
    const int index = int(type);
    QDebugStateSaver saver(debug);
    if (index >= 0 && index < 5)
        debug.noquote() << names[index];
    else
        debug.nospace() << "BgType(" << index << ")";
    return debug;
}

// Qt leaves a default gradient's spread and modes unset, and copying the background copies
// them: give them their documented defaults, so every copy is well defined.
static QGradient noGradient()
{
    QGradient gradient;
    gradient.setSpread(QGradient::PadSpread);
    gradient.setCoordinateMode(QGradient::LogicalMode);
    gradient.setInterpolationMode(QGradient::ColorInterpolation);
    return gradient;
}

PageBackground::PageBackground() : gradient(noGradient()) {}

// Every page of a document has the same background, and an undo step of page changes writes
// every page's map: the last colour and gradient written are kept with their text.
QString PageBackground::colorToString(const QColor &color)
{
    static thread_local QColor last;
    static thread_local QString text;
    // extended colours compare fuzzily: they are written every time
    if (color.spec() != QColor::ExtendedRgb && !text.isNull() && last.spec() == color.spec() && last == color)
        return text;
    last = color;
    text = writeStreamValue(color);
    return text;
}

QString PageBackground::gradientToString(const QGradient &gradient)
{
    static thread_local StoredGradient last;
    static thread_local QString text;
    const StoredGradient stored = storedGradient(gradient);
    if (stored.comparable() && !text.isNull() && stored == last)
        return text;
    last = stored;
    text = stored.text();
    return text;
}

BProperties PageBackground::toProperties() const
{
    static const QString colorKey = Keys::BackgroundColor, gradientKey = Keys::BackgroundGradient,
                         pixmapKey = Keys::BackgroundPixmap, pathKey = Keys::BackgroundPixmapPath,
                         stretchedKey = Keys::BackgroundStretched;
    BProperties map;
    map.insert(colorKey, colorToString(color));
    map.insert(gradientKey, gradientToString(gradient));
    map.insert(pixmapKey, pixmapText());
    map.insert(pathKey, pixmapPath);
    map.insert(stretchedKey, QString::number(placement));
    return map;
}

QString PageBackground::pixmapText() const
{
    if (pixmap.cacheKey() == _pixmapTextKey)
        return _pixmapText;
    QByteArray png;
    if (!pixmap.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "PNG");
    }
    _pixmapText = QString::fromLatin1(png.toBase64());
    _pixmapTextKey = pixmap.cacheKey();
    return _pixmapText;
}

void PageBackground::fromProperties(const BProperties &map, PathPolicy policy, const QString &mediaFolder)
{
    // A fixed order: the embedded image first, so that a path read after it can only add to it.
    auto it = map.constFind(Keys::BackgroundColor);
    if (it != map.constEnd()) {
        // a colour that cannot be read is no colour, as an empty value always was
        QColor value;
        if (!readStreamValue(it.value(), value) && !it.value().isEmpty())
            qWarning() << "PageBackground: background colour is not readable";
        color = value;
    }
    it = map.constFind(Keys::BackgroundGradient);
    if (it != map.constEnd())
        readGradient(it.value(), gradient);

    bool embedded = false;
    it = map.constFind(Keys::BackgroundPixmap);
    if (it != map.constEnd()) {
        QPixmap value;
        if (!it.value().isEmpty())
            value = embeddedPixmap(base64StringToByteArray(it.value()));
        pixmap = value;
        pixmapPath.clear();
        embedded = !pixmap.isNull();
        if (embedded) {
            // written back as it came
            _pixmapText = it.value();
            _pixmapTextKey = pixmap.cacheKey();
        }
    }
    it = map.constFind(Keys::BackgroundPixmapPath);
    if (it != map.constEnd()) {
        pixmapPath = it.value();
        if (!pixmapPath.isEmpty() && !loadPixmapPath(pixmapPath, policy, mediaFolder) && !embedded)
            pixmap = QPixmap(); // an image embedded in the same map stays
    }
    it = map.constFind(Keys::BackgroundStretched);
    if (it != map.constEnd())
        placement = qint16(it.value().toInt());
}

bool PageBackground::loadPixmapPath(const QString &path, PathPolicy policy, const QString &mediaFolder)
{
    if (policy == PathPolicy::NoPaths)
        return false; // a received map names files of the sender's machine, never ours
    if (policy == PathPolicy::MediaFolder && !MapPaths::insideFolder(path, mediaFolder)) {
        qWarning() << "PageBackground: background image path outside the document folder ignored:" << path;
        return false;
    }
    const QPixmap value = PictureBounds::pixmapFromFile(path);
    if (value.isNull()) {
        qWarning() << "PageBackground: unable to load background image" << path;
        return false;
    }
    pixmap = value;
    return true;
}

QString PageBackground::toBase64() const
{
    return writeStreamValue(toProperties());
}

void PageBackground::fromBase64(const QString &text)
{
    const QByteArray bytes = base64StringToByteArray(text);
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    BProperties map;
    stream >> map;
    if (stream.status() != QDataStream::Ok) {
        qWarning() << "PageBackground: stored background is not readable";
        return;
    }
    fromProperties(map);
}
