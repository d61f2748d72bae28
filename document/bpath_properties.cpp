// The path object's property map: writing it and applying it.
#include "document/bpath.h"

#include "app/services/codecs.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/decodedpath.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"

#include <QColorSpace>
#include <QDataStream>
#include <QDebug>
#include <QImage>

#include <algorithm>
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

// Most strokes have no points, magic shape or textured line, and the rectangle of their kind or
// none: their texts are made once.
QString noPointsText()
{
    static const QString text = pointListToString(QList<QPointF>());
    return text;
}

QString storedShapeText(const QPainterPath &shape)
{
    static const QString none = painterPathToString(QPainterPath());
    return shape.elementCount() == 0 ? none : painterPathToString(shape);
}

QString storedRectText(const QRectF &rect)
{
    return writeStreamValueKept(rect, [](const QRectF &a, const QRectF &b) {
        return sameStoredNumber(a.x(), b.x()) && sameStoredNumber(a.y(), b.y()) &&
               sameStoredNumber(a.width(), b.width()) && sameStoredNumber(a.height(), b.height());
    });
}

} // namespace

BProperties BPath::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(Keys::LastWidth, numberValue(_lastWidth), map);
    putProperty(Keys::AnimationDuration, QString::number(rare().animationDuration), map);
    putProperty(Keys::CircleShowCenter, flagValue(rare().circleShowCenter), map);
    putProperty(Keys::CircleShowRadius, flagValue(rare().circleShowRadius), map);
    putProperty(Keys::TriangleShowInscribedCircle, flagValue(rare().triangleShowInscribedCircle), map);
    putProperty(Keys::Opacity, numberValue(_usesCache ? rare().cacheOpacity : opacity()), map);
    putProperty(Keys::ShapeInitRect, storedRectText(rare().shapeInitRect), map);
    putProperty(Keys::Pattern, patternText(), map);
    putProperty(Keys::Points, rare().points.isEmpty() ? noPointsText() : pointListToString(rare().points),
                map);
    putProperty(Keys::Path, storedPathText(), map);
    putProperty(Keys::MagicShape, storedShapeText(rare().magicShape), map);
    putProperty(Keys::TexturedLine, storedShapeText(rare().texturedLine), map);
    if (!rare().penInks.isEmpty())
        putProperty(Keys::PenInks, penInksText(), map);
    if (!rare().decorations.isEmpty())
        putProperty(Keys::EndMarkers, endMarkersText(), map);
    if (objectType() == ToolSelection::T_PEN_CHINESE_BRUSH) {
        putProperty(Keys::EndStrokeWidth, numberValue(rare().endStrokeWidth), map);
        if (rare().endStrokeWidth < 0)
            ownRare().endStrokeWidth = 0;
    }
    putProperty(Keys::AnimationEraserParent, rare().animationEraserParent, map);
    return map;
}

void BPath::setProperties(const BProperties &map)
{
    const QPen oldPen = _pen;
    BObject::setProperties(map);
    if (usesCacheByKind() || (objectType() == ToolSelection::T_PEN_DOTTED && _usePenCache))
        _usesCache = true;

    // A map a reader has read ahead is not read again.
    StrokeMapValues own;
    const StrokeMapValues &values = DecodedPath::strokeValues(map, own);

    values.lastWidth.assignTo(_lastWidth);
    assignRare(values.animationDuration, &StrokeRarePart::animationDuration);
    assignRare(values.circleShowCenter, &StrokeRarePart::circleShowCenter);
    assignRare(values.circleShowRadius, &StrokeRarePart::circleShowRadius);
    assignRare(values.triangleShowInscribedCircle, &StrokeRarePart::triangleShowInscribedCircle);
    if (values.opacity.given) {
        if (_usesCache)
            setCacheOpacity(values.opacity.value);
        else
            setOpacity(values.opacity.value);
    }
    assignRare(values.shapeInitRect, &StrokeRarePart::shapeInitRect);
    if (values.pattern.given)
        readPattern(values.pattern.value);
    if (_nibAwaitsMap) {
        _nibAwaitsMap = false;
        if (!values.pattern.given) {
            std::swap(_pen, _nibPen);
            makeKindNib();
            std::swap(_pen, _nibPen);
        }
        _nibPen = QPen();
    }
    if (values.points.given) {
        assignRare(values.points, &StrokeRarePart::points);
        if (!values.points.valid)
            qDebug() << "BPath: damaged point list ignored for" << objectId();
    }
    if (values.magicShape.given) {
        assignRare(values.magicShape, &StrokeRarePart::magicShape);
        if (!values.magicShape.valid)
            qDebug() << "BPath: damaged magic shape ignored for" << objectId();
    }
    if (values.texturedLine.given) {
        assignRare(values.texturedLine, &StrokeRarePart::texturedLine);
        if (!values.texturedLine.valid)
            qDebug() << "BPath: damaged textured line ignored for" << objectId();
    }
    const QPainterPath &newPath = values.path.value;
    // a path of lines read ahead comes as its points alone
    const bool stored = values.flattened.isStored();
    if (values.path.given) {
        if (!values.path.valid)
            qDebug() << "BPath: damaged path ignored for" << objectId();
        else if (newPath.isEmpty() && !stored)
            qDebug() << "BPath: empty path for" << objectId();
    }
    if (values.penInks.given)
        readPenInks(values.penInks.value);
    if (values.endMarkers.given)
        readEndMarkers(values.endMarkers.value);
    assignRare(values.eraserParent, &StrokeRarePart::animationEraserParent);
    assignRare(values.endStrokeWidth, &StrokeRarePart::endStrokeWidth);

    if (_pen != oldPen) {
        geometryChanged();
        if (_usesCache)
            rebuildCache();
    }
    if (stored) {
        setKeptPath(values.flattened);
    } else if (!newPath.isEmpty()) {
        // flattened ahead as setPath would flatten it for a stroke without a path yet
        if (_path.isEmpty() && !values.flattened.isEmpty() && objectCategory() == ToolSelection::T_PEN)
            setKeptPath(values.flattened);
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
        QExplicitlySharedDataPointer<const StrokePattern> pattern;
    };
    static QVector<Decoded> recent;
    for (const Decoded &known : qAsConst(recent)) {
        // a text shared with the known one is that text without reading it
        if (const_cast<QString &>(known.text).data_ptr() == const_cast<QString &>(text).data_ptr() ||
            known.text == text) {
            _pattern = known.pattern;
            return;
        }
    }
    QPixmap pixmap;
    if (!readStreamValue(text, pixmap)) {
        _pattern.reset();
        return;
    }
    auto *made = new StrokePattern;
    made->pixmap = pixmap;
    made->text = text;
    made->textKey = pixmap.cacheKey();
    _pattern = made;
    // a handful of pens in a document; the oldest is forgotten first
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({text, _pattern});
}

QString BPath::patternText() const
{
    if (!_pattern) {
        static const QString none = storedPatternText(QPixmap());
        return none;
    }
    if (_pattern->textKey != _pattern->pixmap.cacheKey()) {
        // a pattern may be shared: the stroke takes one of its own with the text
        auto *made = new StrokePattern;
        made->pixmap = _pattern->pixmap;
        made->text = storedPatternText(made->pixmap);
        made->textKey = made->pixmap.cacheKey();
        _pattern = made;
    }
    return _pattern->text;
}

QString BPath::penInksText() const
{
    QString text;
    for (const InkStyle &ink : rare().penInks) {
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

// The shapes at the ends, start first: each as its key, ";" and its path, joined by "|".
QString BPath::endMarkersText() const
{
    QStringList parts;
    QList<int> keys = rare().decorations.keys();
    std::sort(keys.begin(), keys.end());
    for (int key : qAsConst(keys))
        parts << QString::number(key) + QLatin1Char(';') + painterPathToString(rare().decorations.value(key));
    return parts.join(QLatin1Char('|'));
}

void BPath::readEndMarkers(const QString &text)
{
    if (_rare)
        _rare->decorations.clear();
    for (const QString &part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const int separator = part.indexOf(QLatin1Char(';'));
        bool ok = false;
        const int key = part.leftRef(separator).toInt(&ok);
        // a stroke has a start and an end, nothing else
        if (separator < 0 || !ok || (key != 0 && key != 2)) {
            qDebug() << "BPath: damaged end marker ignored for" << objectId();
            continue;
        }
        const QPainterPath marker = painterPathFromString(part.mid(separator + 1));
        if (!marker.isEmpty())
            insertKeyedPath(key, marker);
    }
    geometryChanged();
}

namespace {

// A stroke made from a map is finished before its map is applied, so its cache is rendered from
// the map's path.
BObject *buildPath(BPage *page, const BProperties &map)
{
    ObjectMapValues own;
    const ObjectMapValues &values = DecodedPath::objectValues(map, own, true);
    const int type = ToolSelection::toolFromName(values.objectType.value);
    if (type <= 0)
        return nullptr;
    // a laser stroke from a map asks the main board to remove it once it has faded
    BPath *path = BPath::forMap(type, values.objectId.value,
                                dynamic_cast<QObject *>(BoardController::mainController()));
    return page->addAndApply(path, map);
}

// An angle map is a composite of its two lines (under "Sub<n>_" keys), not one stroke: the
// composite shapes build it, with the solids.
const ObjectRegistry::Registration bpathPropertiesRegistration({ToolSelection::T_PEN, ToolSelection::T_LINE,
                                                                ToolSelection::T_SHAPE,
                                                                ToolSelection::T_ANNOSCRIPT},
                                                               buildPath);

} // namespace
