// The path object's property map: writing it and applying it.
#include "document/bpath.h"

#include "app/codecs.h"
#include "board/toolselection.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/decodedpath.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"

#include <QColorSpace>
#include <QDataStream>
#include <QDebug>
#include <QImage>

#include <cstring>
#include <utility>

namespace {

// Whether two pictures give the same stored text: everything the picture stream writes is alike.
bool sameStoredImage(const QImage &a, const QImage &b)
{
    return a.format() == b.format() && a.size() == b.size() && a.bytesPerLine() == b.bytesPerLine() &&
           a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY() &&
           a.offset() == b.offset() && a.colorTable() == b.colorTable() && a.colorSpace() == b.colorSpace() &&
           a.textKeys() == b.textKeys() && a.text() == b.text() &&
           std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// Each stroke of a pen draws its own nib, alike for strokes of one colour and width: the picture
// stream of a nib is made once, not once per stroke.
QString storedPatternText(const QPixmap &pattern)
{
    struct Written
    {
        QImage image;
        QString text;
    };
    static QVector<Written> recent;
    if (pattern.isNull())
        return writeStreamValue(pattern);
    const QImage image = pattern.toImage();
    for (const Written &known : qAsConst(recent)) {
        if (sameStoredImage(known.image, image))
            return known.text;
    }
    const QString text = writeStreamValue(pattern);
    // a handful of pens in a document; the oldest is forgotten first
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({image, text});
    return text;
}

bool readPoints(const QString &text, QList<QPointF> &points)
{
    points.clear();
    QByteArray bytes;
    if (!decodeStreamText(text, bytes))
        return false;
    if (bytes.isEmpty())
        return true;
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 16 > bytes.size() - 4)
        return false;
    points = pointListFromString(text);
    return true;
}

} // namespace

BProperties BPath::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(Keys::LastWidth, numberValue(_lastWidth), map);
    putProperty(Keys::AnimationDuration, QString::number(_animationDuration), map);
    putProperty(Keys::CircleShowCenter, flagValue(_circleShowCenter), map);
    putProperty(Keys::CircleShowRadius, flagValue(_circleShowRadius), map);
    putProperty(Keys::TriangleShowInscribedCircle, flagValue(_triangleShowInscribedCircle), map);
    putProperty(Keys::Opacity, numberValue(_usesCache ? _cacheOpacity : opacity()), map);
    putProperty(Keys::ShapeInitRect, writeStreamValue(_shapeInitRect), map);
    putProperty(Keys::Pattern, patternText(), map);
    putProperty(Keys::Points, pointListToString(_points), map);
    putProperty(Keys::Path, painterPathToString(_path), map);
    putProperty(Keys::MagicShape, painterPathToString(_magicShape), map);
    putProperty(Keys::TexturedLine, painterPathToString(_texturedLine), map);
    if (!_penInks.isEmpty())
        putProperty(Keys::PenInks, penInksText(), map);
    if (objectType() == ToolSelection::T_PEN_CHINESE_BRUSH) {
        putProperty(Keys::EndStrokeWidth, numberValue(_endStrokeWidth), map);
        if (_endStrokeWidth < 0)
            _endStrokeWidth = 0;
    }
    putProperty(Keys::AnimationEraserParent, _animationEraserParent, map);
    return map;
}

void BPath::setProperties(const BProperties &map)
{
    const QPen oldPen = _pen;
    BObject::setProperties(map);
    if (usesCacheByKind() || (objectType() == ToolSelection::T_PEN_DOTTED && _usePenCache))
        _usesCache = true;

    // the keys as strings once, not converted again for every lookup of every stroke
    static const QString lastWidth = Keys::LastWidth, animationDuration = Keys::AnimationDuration,
                         circleShowCenter = Keys::CircleShowCenter, circleShowRadius = Keys::CircleShowRadius,
                         inscribedCircle = Keys::TriangleShowInscribedCircle, opacityKey = Keys::Opacity,
                         shapeInitRect = Keys::ShapeInitRect, patternKey = Keys::Pattern,
                         pointsKey = Keys::Points, magicShape = Keys::MagicShape,
                         texturedLine = Keys::TexturedLine, pathKey = Keys::Path, penInks = Keys::PenInks,
                         eraserParent = Keys::AnimationEraserParent, endStrokeWidth = Keys::EndStrokeWidth;
    auto value = [&map](const QString &key, QString &text) {
        const auto it = map.constFind(key);
        if (it == map.constEnd())
            return false;
        text = it.value();
        return true;
    };
    QString text;
    if (value(lastWidth, text))
        _lastWidth = text.toFloat();
    if (value(animationDuration, text))
        _animationDuration = text.toInt();
    if (value(circleShowCenter, text))
        _circleShowCenter = text.toInt() != 0;
    if (value(circleShowRadius, text))
        _circleShowRadius = text.toInt() != 0;
    if (value(inscribedCircle, text))
        _triangleShowInscribedCircle = text.toInt() != 0;
    if (value(opacityKey, text)) {
        if (_usesCache)
            _cacheOpacity = text.toDouble();
        else
            setOpacity(text.toDouble());
    }
    if (value(shapeInitRect, text) && !readStreamValue(text, _shapeInitRect))
        _shapeInitRect = QRectF();
    const bool patternGiven = value(patternKey, text);
    if (patternGiven)
        readPattern(text);
    if (_nibAwaitsMap) {
        _nibAwaitsMap = false;
        if (!patternGiven) {
            std::swap(_pen, _nibPen);
            makeKindNib();
            std::swap(_pen, _nibPen);
        }
        _nibPen = QPen();
    }
    if (value(pointsKey, text) && !readPoints(text, _points))
        qDebug() << "BPath: damaged point list ignored for" << objectId();
    if (value(magicShape, text) && !readStoredPath(text, _magicShape))
        qDebug() << "BPath: damaged magic shape ignored for" << objectId();
    if (value(texturedLine, text) && !readStoredPath(text, _texturedLine))
        qDebug() << "BPath: damaged textured line ignored for" << objectId();
    QPainterPath newPath;
    const DecodedPath *ahead = nullptr;
    if (value(pathKey, text)) {
        ahead = DecodedPath::aheadFor(text);
        const bool read = ahead ? ahead->valid : readStoredPath(text, newPath);
        if (ahead)
            newPath = ahead->path;
        if (!read)
            qDebug() << "BPath: damaged path ignored for" << objectId();
        else if (newPath.isEmpty())
            qDebug() << "BPath: empty path for" << objectId();
    }
    if (value(penInks, text))
        readPenInks(text);
    if (value(eraserParent, text))
        _animationEraserParent = text;
    if (value(endStrokeWidth, text))
        _endStrokeWidth = text.toDouble();

    if (_pen != oldPen) {
        geometryChanged();
        if (_usesCache)
            rebuildCache();
    }
    if (!newPath.isEmpty()) {
        // flattened ahead as setPath would flatten it for a stroke without a path yet
        if (ahead && _path.isEmpty() && !ahead->flattened.isEmpty() &&
            objectCategory() == ToolSelection::T_PEN)
            setPath(ahead->flattened, false);
        else
            setPath(newPath, true);
    }
    update();
    if (objectType() == ToolSelection::T_PEN_LASER)
        startLaserFade(false);
}

// Strokes of one pen share one pattern, stored once per stroke: it is decoded once and shared.
void BPath::readPattern(const QString &text)
{
    struct Decoded
    {
        QString text;
        QPixmap pixmap;
    };
    static QVector<Decoded> recent;
    for (const Decoded &known : qAsConst(recent)) {
        if (known.text == text) {
            _pattern = known.pixmap;
            _patternText = known.text;
            _patternTextKey = _pattern.cacheKey();
            return;
        }
    }
    if (!readStreamValue(text, _pattern)) {
        _pattern = QPixmap();
        return;
    }
    _patternText = text;
    _patternTextKey = _pattern.cacheKey();
    // a handful of pens in a document; the oldest is forgotten first
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({text, _pattern});
}

QString BPath::patternText() const
{
    if (_pattern.cacheKey() != _patternTextKey) {
        _patternText = storedPatternText(_pattern);
        _patternTextKey = _pattern.cacheKey();
    }
    return _patternText;
}

QString BPath::penInksText() const
{
    QString text;
    for (const InkStyle &ink : _penInks) {
        const QString data = ink.isImageInk() ? writeStreamValue(ink.pixmap()) : writeStreamValue(ink.pen());
        text += (ink.isImageInk() ? QStringLiteral("PIX") : QStringLiteral("PEN")) +
                QString::number(data.size()) + QLatin1Char(';') + data;
    }
    return text;
}

void BPath::readPenInks(const QString &text)
{
    int at = 0;
    while (at < text.size()) {
        const QString kind = text.mid(at, 3);
        const int separator = text.indexOf(QLatin1Char(';'), at + 3);
        if (kind.size() < 3 || separator < 0) {
            qDebug() << "BPath: pen inks end without a length, rest ignored for" << objectId();
            return;
        }
        bool ok = false;
        const int length = text.midRef(at + 3, separator - at - 3).toInt(&ok);
        if (!ok || length < 0 || separator + 1 + length > text.size()) {
            qDebug() << "BPath: pen ink of a bad length, rest ignored for" << objectId();
            return;
        }
        const QString data = text.mid(separator + 1, length);
        at = separator + 1 + length;
        if (kind == QLatin1String("PIX")) {
            QPixmap pixmap;
            if (readStreamValue(data, pixmap))
                addPenInk(InkStyle(pixmap));
        } else if (kind == QLatin1String("PEN")) {
            QPen pen;
            if (readStreamValue(data, pen))
                addPenInk(InkStyle(pen));
        }
    }
}

namespace {

// A stroke made from a map is finished before its map is applied, so its cache is rendered from
// the map's path.
BObject *buildPath(BPage *page, const BProperties &map)
{
    const int type = ToolSelection::toolFromName(map.value(Keys::ObjectType));
    if (type <= 0)
        return nullptr;
    // a laser stroke from a map asks the main board to remove it once it has faded
    BPath *path = BPath::forMap(type, map.value(Keys::ObjectId),
                                dynamic_cast<QObject *>(BoardController::mainController()));
    return page->addAndApply(path, map);
}

// An angle map is a composite of its two lines (under "Sub<n>_" keys), not one stroke: it stays a
// stored map until the composite shapes are built.
const ObjectRegistry::Registration registration({ToolSelection::T_PEN, ToolSelection::T_LINE,
                                                 ToolSelection::T_SHAPE, ToolSelection::T_ANNOSCRIPT},
                                                buildPath);

} // namespace
