#include "document/streamguard.h"

#include "app/services/codecs.h"
#include "document/picturebounds.h"

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QImageReader>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QtEndian>
#include <QtNumeric>

#include <cstring>

namespace {

// A colour in the stream: its model (qint8), then alpha, red, green, blue and pad (quint16 each).
constexpr qint64 ColorBytes = 1 + 5 * 2;
constexpr qint64 GradientStopBytes = 8 + ColorBytes;
constexpr qint64 DashBytes = 8;

bool countFits(QDataStream &stream, qint64 elementBytes)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    return qint64(count) <= stream.device()->bytesAvailable() / elementBytes;
}

// A colour's model byte names one of QColor's models (Invalid to ExtendedRgb); Qt's reader takes
// any byte for the model, and a colour of model 127 makes every later use of it undefined.
bool colorFits(QDataStream &stream)
{
    qint8 model = 0;
    stream >> model;
    stream.skipRawData(int(ColorBytes - 1));
    return stream.status() == QDataStream::Ok && model >= QColor::Invalid && model <= QColor::ExtendedRgb;
}

// A texture's picture is decoded by Qt as the brush is read: its size is read from its header
// first, and a picture beyond the bounds refuses the brush.
bool textureFits(QDataStream &stream)
{
    qint32 present = 0;
    stream >> present;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!present)
        return true;
    const qint64 at = stream.device()->pos();
    QImageReader reader(stream.device());
    const QSize size = reader.size();
    stream.device()->seek(at);
    return size.isValid() && PictureBounds::fits(size);
}

// Leaves the stream after the brush when it is sound.
bool brushFits(QDataStream &stream)
{
    const qint64 start = stream.device()->pos();
    quint8 style = 0;
    stream >> style;
    // Qt takes any byte for the style; one past the last makes every later use of the brush undefined
    if (stream.status() != QDataStream::Ok || style > Qt::TexturePattern || !colorFits(stream))
        return false;
    if (style == Qt::TexturePattern && !textureFits(stream))
        return false;
    if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
        style == Qt::ConicalGradientPattern) {
        qint32 type = 0, spread = 0, coordinates = 0, interpolation = 0;
        stream >> type >> spread >> coordinates >> interpolation;
        // each names one of the values of its kind, as the style does
        if (type < QGradient::LinearGradient || type > QGradient::NoGradient ||
            spread < QGradient::PadSpread || spread > QGradient::RepeatSpread ||
            coordinates < QGradient::LogicalMode || coordinates > QGradient::ObjectMode ||
            interpolation < QGradient::ColorInterpolation ||
            interpolation > QGradient::ComponentInterpolation)
            return false;
        const qint64 at = stream.device()->pos();
        if (!countFits(stream, GradientStopBytes))
            return false;
        stream.device()->seek(at);
        quint32 count = 0;
        stream >> count;
        for (quint32 i = 0; i < count; ++i) {
            double position = 0;
            stream >> position;
            if (!colorFits(stream))
                return false;
        }
    }
    // The counts are sound: Qt's own reader now finds where the brush ends (textures included).
    stream.device()->seek(start);
    QBrush brush;
    stream >> brush;
    return stream.status() == QDataStream::Ok;
}

} // namespace

namespace StreamGuard {

template <> bool fits<QColor>(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    return colorFits(stream);
}

bool colorAhead(QDataStream &stream)
{
    QIODevice *device = stream.device();
    const QByteArray next = device ? device->peek(int(ColorBytes)) : QByteArray();
    return next.size() == ColorBytes && qint8(next.at(0)) >= QColor::Invalid &&
           qint8(next.at(0)) <= QColor::ExtendedRgb;
}

template <> bool fits<QBrush>(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    return brushFits(stream);
}

template <> bool fits<QPen>(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    // style, cosmetic flag and width come before the brush
    quint16 style = 0;
    bool cosmetic = false;
    double width = 0;
    stream >> style >> cosmetic >> width;
    if (stream.status() != QDataStream::Ok || !brushFits(stream))
        return false;
    double miterLimit = 0;
    stream >> miterLimit;
    return stream.status() == QDataStream::Ok && countFits(stream, DashBytes);
}

namespace {

const uchar *elementAt(const uchar *data, qint32 index)
{
    return data + 4 + qint64(index) * StoredElementBytes;
}

QPointF pointAt(const uchar *element)
{
    double xy[2];
    for (int i = 0; i < 2; ++i) {
        const quint64 bits = qFromBigEndian<quint64>(element + 4 + 8 * i);
        std::memcpy(&xy[i], &bits, sizeof xy[i]);
    }
    return {xy[0], xy[1]};
}

} // namespace

template <> bool fits<QPainterPath>(const QByteArray &bytes)
{
    return pathFits(bytes, nullptr);
}

// Walked in the bytes themselves, not through a stream: a document holds tens of thousands of
// paths, each read once.
bool pathFits(const QByteArray &bytes, bool *storedFlat)
{
    if (storedFlat)
        *storedFlat = false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 4)
        return false;
    const qint32 count = qFromBigEndian<qint32>(data);
    if (count < 0)
        return false;
    // an empty path is its count alone: the reader stops there
    if (count == 0)
        return true;
    // each element is a type and two doubles; then the curve start and the fill rule follow
    if (qint64(count) * StoredElementBytes + 8 > size - 4)
        return false;
    // flat as stored: flattening it gives these very elements, curve start and fill rule back
    bool flat = true;
    int pendingCurveData = 0;
    int lastMove = 0;
    QPointF previous;
    for (qint32 i = 0; i < count; ++i) {
        const uchar *at = elementAt(data, i);
        const qint32 type = qFromBigEndian<qint32>(at);
        if (type < QPainterPath::MoveToElement || type > QPainterPath::CurveToDataElement)
            return false;
        if (i == 0 && type != QPainterPath::MoveToElement)
            return false;
        if (pendingCurveData > 0) {
            if (type != QPainterPath::CurveToDataElement)
                return false;
            --pendingCurveData;
        } else if (type == QPainterPath::CurveToDataElement) {
            return false;
        } else if (type == QPainterPath::CurveToElement) {
            pendingCurveData = 2;
        }
        if (!storedFlat || !flat)
            continue;
        const QPointF point = pointAt(at);
        if (type == QPainterPath::MoveToElement) {
            // a move after a move takes its place; a line to the point before is left out
            flat = i == 0 || lastMove != i - 1;
            lastMove = i;
        } else {
            flat = type == QPainterPath::LineToElement && point != previous;
        }
        flat = flat && qIsFinite(point.x()) && qIsFinite(point.y());
        previous = point;
    }
    if (pendingCurveData != 0)
        return false;
    if (storedFlat) {
        const uchar *tail = elementAt(data, count);
        *storedFlat = flat && qFromBigEndian<qint32>(tail) == lastMove && size == tail + 8 - data;
    }
    return true;
}

QPainterPath storedFlatPath(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qint32 count = qFromBigEndian<qint32>(data);
    QPainterPath path;
    path.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        const uchar *at = elementAt(data, i);
        if (qFromBigEndian<qint32>(at) == QPainterPath::MoveToElement)
            path.moveTo(pointAt(at));
        else
            path.lineTo(pointAt(at));
    }
    path.setFillRule(Qt::FillRule(qFromBigEndian<qint32>(elementAt(data, count) + 4)));
    return path;
}

qint32 storedElementType(const QByteArray &bytes, qint32 index)
{
    return qFromBigEndian<qint32>(elementAt(reinterpret_cast<const uchar *>(bytes.constData()), index));
}

QPointF storedElementPoint(const QByteArray &bytes, qint32 index)
{
    return pointAt(elementAt(reinterpret_cast<const uchar *>(bytes.constData()), index));
}

} // namespace StreamGuard
