#include "document/streamguard.h"

#include <QBrush>
#include <QDataStream>
#include <QPen>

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

// Leaves the stream after the brush when it is sound.
bool brushFits(QDataStream &stream)
{
    const qint64 start = stream.device()->pos();
    quint8 style = 0;
    stream >> style;
    stream.skipRawData(int(ColorBytes));
    if (stream.status() != QDataStream::Ok)
        return false;
    if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
        style == Qt::ConicalGradientPattern) {
        qint32 type = 0, spread = 0, coordinates = 0, interpolation = 0;
        stream >> type >> spread >> coordinates >> interpolation;
        if (!countFits(stream, GradientStopBytes))
            return false;
    }
    // The counts are sound: Qt's own reader now finds where the brush ends (textures included).
    stream.device()->seek(start);
    QBrush brush;
    stream >> brush;
    return stream.status() == QDataStream::Ok;
}

void setStreamVersion(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_6);
}

} // namespace

namespace StreamGuard {

template <> bool fits<QBrush>(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    setStreamVersion(stream);
    return brushFits(stream);
}

template <> bool fits<QPen>(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    setStreamVersion(stream);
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

} // namespace StreamGuard
