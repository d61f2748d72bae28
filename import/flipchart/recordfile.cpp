/*
 * Gives typed access to the values of a vertex's record, whether its bytes are held in memory or
 * lie on disk. The constructor chooses the device and attaches the stream; the seek methods turn a
 * segment's position into the start of its values; the list readers visit each segment of a tag.
 * When nothing could be opened, seeks return false and the lists come back empty, so callers need
 * no error path of their own. The record folder is shared by the process and has to be set before
 * a record is constructed.
 */
#include "import/flipchart/recordfile.h"

#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartentries.h"

#include <QDebug>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <type_traits>

namespace PrometheanImport {

namespace {

// The getter and the setter both go through this one string, which is created on first use and
// starts as the current directory.
QString &processRecordFolder()
{
    static QString folder = QStringLiteral(".");
    return folder;
}

// Positions 100 and -100 both give 104. The lowest qint64 is treated as 0 and gives 4, since
// negating it would overflow.
qint64 valueStart(qint64 position)
{
    // a negated position marks an "mP" record; the lowest value has no positive counterpart
    return (position < 0 ? (position == std::numeric_limits<qint64>::min() ? 0 : -position) : position) + 4;
}

} // namespace

// The caller has to make sure that offset + 3 lies inside bytes; nothing is checked here.
FlipchartColour FlipchartColour::fromBytes(const QByteArray &bytes, int offset)
{
    FlipchartColour colour;
    colour.red = quint8(bytes.at(offset));
    colour.green = quint8(bytes.at(offset + 1));
    colour.blue = quint8(bytes.at(offset + 2));
    colour.alpha = quint8(bytes.at(offset + 3));
    return colour;
}

FlipchartColour readByteQuad(QDataStream &stream)
{
    FlipchartColour colour;
    if (!stream.device() || !stream.device()->isOpen())
        return FlipchartColour{0, 0, 0, 0};
    stream >> colour.red >> colour.green >> colour.blue >> colour.alpha;
    return colour;
}

QString recordFolder()
{
    return processRecordFolder();
}

void setRecordFolder(const QString &folder)
{
    processRecordFolder() = folder;
}

QString RecordFile::pathOf(const FlipchartVertex &vertex)
{
    return recordFolder() + QLatin1Char('/') + QString::number(vertex.id()) + QLatin1Char('.') +
           vertex.suffix();
}

RecordFile::RecordFile(const FlipchartVertex *vertex) : m_vertex(vertex)
{
    // The stream is configured before the first return, so it follows the flipchart conventions
    // even when no device is attached.
    FlipchartData::configure(m_stream);
    if (!m_vertex)
        return;
    m_path = pathOf(*m_vertex);
    const QString name = QString::number(m_vertex->id()) + QLatin1Char('.') + m_vertex->suffix();
    // Only an entry of the import, or a file it wrote into the record folder, is read.
    const FlipchartEntries *entries = FlipchartEntries::of(recordFolder());
    // A folder without entries and a name that is not held both lead to the file on disk.
    if (const QByteArray *held = entries ? entries->findHeld(name) : nullptr) {
        m_held.setData(*held);
        m_held.open(QIODevice::ReadOnly);
        m_device = &m_held;
    } else if (FlipchartData::isSafeEntryName(name)) {
        m_file.setFileName(m_path);
        if (m_file.open(QIODevice::ReadOnly))
            m_device = &m_file;
    }
    if (!m_device) {
        qDebug().noquote() << QStringLiteral("Cannot access io/ir files: ") +
                                  FlipchartData::loggedName(m_path);
        return;
    }
    m_stream.setDevice(m_device);
}

bool RecordFile::seekValue(qint64 position, qint64 skip)
{
    if (!isOpen())
        return false;
    // QDataStream keeps its first error until it is reset. Without this, one short read would make
    // the status checks of later segments fail as well.
    m_stream.resetStatus();
    // Position 100 with a skip of 2 leads to 106: four bytes to the values, then the skip.
    const qint64 target = valueStart(position) + skip;
    // Past the end of a file the seek holds and the reads give nothing; a buffer refuses it.
    if (m_device == &m_held && target > m_held.size())
        return m_held.seek(m_held.size());
    return m_device->seek(target);
}

QList<qint64> RecordFile::segmentPositions(qint32 tag) const
{
    QList<qint64> positions;
    if (!m_vertex)
        return positions;
    const auto range = m_vertex->segments().equal_range(tag);
    for (auto it = range.first; it != range.second; ++it)
        positions.append(it->second);
    return positions;
}

bool RecordFile::seekSegment(qint32 tag, qint64 skip)
{
    if (!isOpen() || !m_vertex)
        return false;
    const std::optional<qint64> position = m_vertex->firstSegment(tag);
    return position && seekValue(*position, skip);
}

// The values are little-endian and whole, as the stream reads them; read in one go, since a
// page of many objects reads a few values of each a great many times.
template <typename T> static T littleEndianValue(const char *bytes)
{
    // The eight bytes are put in order as an integer, and memcpy then carries the bit pattern into
    // the double without a numeric conversion.
    if constexpr (std::is_floating_point_v<T>) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes);
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        return qFromLittleEndian<T>(bytes);
    }
}

template <typename T> QList<T> RecordFile::readSegmentValues(qint32 tag, int n, qint64 skip)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    // A floating type has to be eight bytes wide, because littleEndianValue reads 64 bits for it.
    static_assert(!std::is_floating_point_v<T> || sizeof(T) == 8);
    QList<T> values;
    if (!isOpen() || !m_vertex || n <= 0)
        return values;
    const auto range = m_vertex->segments().equal_range(tag);
    // Values of all segments run on in one list with no marks between them. With n = 1 the index
    // equals the segment's number, but only while each segment yields its value; one that cannot
    // be reached is passed over and leaves no gap.
    for (auto it = range.first; it != range.second; ++it) {
        if (!seekValue(it->second, skip))
            continue;
        // The request is cut to what the device still has: four qint32 need 16 bytes, and with 10
        // left the division gives two values and drops the last two bytes. Multiplying as qint64
        // keeps a large n from overflowing.
        const qint64 wanted = qMin<qint64>(qint64(n) * qint64(sizeof(T)), m_device->bytesAvailable());
        const QByteArray raw = wanted > 0 ? m_device->read(wanted) : QByteArray();
        const int count = raw.size() / int(sizeof(T));
        values.reserve(values.size() + count);
        for (int i = 0; i < count; ++i)
            values.append(littleEndianValue<T>(raw.constData() + i * int(sizeof(T))));
    }
    return values;
}

QByteArray RecordFile::readSegmentBytes(qint32 tag, int n, qint64 skip)
{
    QByteArray bytes;
    for (quint8 byte : readSegmentValues<quint8>(tag, n, skip))
        bytes.append(char(byte));
    return bytes;
}

QList<qint16> RecordFile::readSegmentShorts(qint32 tag, int n, qint64 skip)
{
    return readSegmentValues<qint16>(tag, n, skip);
}

QList<qint32> RecordFile::readSegmentInts(qint32 tag, int n, qint64 skip)
{
    return readSegmentValues<qint32>(tag, n, skip);
}

QList<double> RecordFile::readSegmentDoubles(qint32 tag, int n, qint64 skip)
{
    return readSegmentValues<double>(tag, n, skip);
}

} // namespace PrometheanImport
