#include "objects/chart/chartdata.h"

#include <QDataStream>
#include <QIODevice>
#include <QtGlobal>

#include <cmath>

namespace {

// The least bytes one element takes in the stream: a string's length word, a double, a colour's
// spec byte and five words.
constexpr qint64 StringBytes = 4;
constexpr qint64 DoubleBytes = 8;
constexpr qint64 ColorBytes = 11;

// The count of a list that follows, or false (and the stream marked corrupt) when the remaining
// data cannot hold that many elements or a chart would never have so many.
bool readCount(QDataStream &stream, qint64 elementBytes, quint32 &count)
{
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    const QIODevice *device = stream.device();
    if (!device || count > quint32(ChartData::MaxEntries) ||
        qint64(count) * elementBytes > device->bytesAvailable()) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// A colour as the stream holds it: a spec byte and five words. The stream's own reader takes any
// spec byte as it comes, so the byte is looked at first; one no colour has marks the stream corrupt.
struct StoredColor
{
    QColor color;
};

QDataStream &operator>>(QDataStream &stream, StoredColor &stored)
{
    char bytes[ColorBytes];
    if (stream.readRawData(bytes, int(ColorBytes)) != int(ColorBytes)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return stream;
    }
    const int spec = qint8(bytes[0]);
    if (spec < QColor::Invalid || spec > QColor::ExtendedRgb) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QDataStream colorStream(QByteArray::fromRawData(bytes, int(ColorBytes)));
    colorStream.setVersion(stream.version());
    colorStream.setByteOrder(stream.byteOrder());
    colorStream >> stored.color;
    return stream;
}

template <typename List, typename T> void append(List &list, const T &value)
{
    list.append(value);
}
void append(QVector<QColor> &list, const StoredColor &value)
{
    list.append(value.color);
}

template <typename T, typename List> bool readList(QDataStream &stream, qint64 elementBytes, List &list)
{
    quint32 count = 0;
    if (!readCount(stream, elementBytes, count))
        return false;
    list.clear();
    list.reserve(int(count));
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        T value;
        stream >> value;
        if (stream.status() == QDataStream::Ok)
            append(list, value);
    }
    return stream.status() == QDataStream::Ok;
}

} // namespace

int ChartData::clampValues()
{
    int clamped = 0;
    for (double &value : values) {
        const double bounded = std::isnan(value) ? 0.0 : qBound(-MaxMagnitude, value, MaxMagnitude);
        if (bounded != value) {
            value = bounded;
            ++clamped;
        }
    }
    return clamped;
}

QDataStream &operator<<(QDataStream &stream, const ChartData &data)
{
    stream << data.color << data.transparency << data.title;
    stream << quint32(data.labels.size());
    for (const QString &label : data.labels)
        stream << label;
    stream << qint32(data.chartType);
    stream << quint32(data.values.size());
    for (double value : data.values)
        stream << value;
    stream << quint32(data.colors.size());
    for (const QColor &color : data.colors)
        stream << color;
    stream << data.pieChartBorder << data.flatPieChart;
    // Written behind the older form, so that readers of it still find everything they know.
    stream << quint32(data.axisTitles.size());
    for (const QString &title : data.axisTitles)
        stream << title;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ChartData &data)
{
    StoredColor color;
    stream >> color;
    data.color = color.color;
    stream >> data.transparency >> data.title;
    if (!readList<QString>(stream, StringBytes, data.labels))
        return stream;
    qint32 type = 0;
    stream >> type;
    data.chartType = type;
    if (!readList<double>(stream, DoubleBytes, data.values))
        return stream;
    if (!readList<StoredColor>(stream, ColorBytes, data.colors))
        return stream;
    stream >> data.pieChartBorder >> data.flatPieChart;
    // A value stored without the axis titles ends here.
    if (stream.status() == QDataStream::Ok && stream.device() && !stream.device()->atEnd())
        readList<QString>(stream, StringBytes, data.axisTitles);
    return stream;
}
