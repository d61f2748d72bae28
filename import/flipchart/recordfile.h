#pragma once

#include "import/flipchart/flipchartvertex.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QList>
#include <QString>

namespace PrometheanImport {

// A colour as a flipchart stores it: red, green, blue, alpha. One never read is opaque white.
struct FlipchartColour
{
    quint8 red = 0xFF;
    quint8 green = 0xFF;
    quint8 blue = 0xFF;
    quint8 alpha = 0xFF;

    QColor toColor() const { return QColor(red, green, blue, alpha); }
    static FlipchartColour fromBytes(const QByteArray &bytes, int offset);
};

// The four bytes in stream order; four zero bytes when the stream has no open device.
FlipchartColour readByteQuad(QDataStream &stream);

// The folder the record files are read from, for the whole process: the raw folder of the import
// under way. Every adaptor sets it, so flipcharts are imported one at a time.
QString recordFolder();
void setRecordFolder(const QString &folder);

// The record file of a vertex (the record folder, its id, "." and its suffix) open for reading
// with the flipchart conventions: the entry the import under way holds in memory, else the file.
// A record's values start at its absolute position + 4.
class RecordFile
{
public:
    // Logs when the file cannot be opened; the caller keeps its defaults.
    explicit RecordFile(const FlipchartVertex *vertex);
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    static QString pathOf(const FlipchartVertex &vertex);

    bool isOpen() const { return m_device && m_device->isOpen(); }
    QString path() const { return m_path; }
    QDataStream &stream() { return m_stream; }

    // To the value start + skip of the tag's first segment; false when the tag is absent or the
    // seek fails. The caller then reads the values in sequence.
    bool seekSegment(qint32 tag, qint64 skip = 0);
    // To the value start + skip of the segment at the position.
    bool seekValue(qint64 position, qint64 skip = 0);
    // The positions of the tag's segments in order.
    QList<qint64> segmentPositions(qint32 tag) const;

    // For every segment of the tag in order, up to n values from value start + skip, all in one
    // list; a segment that ends early gives fewer.
    QByteArray readSegmentBytes(qint32 tag, int n, qint64 skip = 0);
    QList<qint16> readSegmentShorts(qint32 tag, int n, qint64 skip = 0);
    QList<qint32> readSegmentInts(qint32 tag, int n, qint64 skip = 0);
    QList<double> readSegmentDoubles(qint32 tag, int n, qint64 skip = 0);

private:
    template <typename T> QList<T> readSegmentValues(qint32 tag, int n, qint64 skip);

    const FlipchartVertex *m_vertex;
    QString m_path;
    QBuffer m_held;
    QFile m_file;
    QIODevice *m_device = nullptr;
    QDataStream m_stream;
};

} // namespace PrometheanImport
