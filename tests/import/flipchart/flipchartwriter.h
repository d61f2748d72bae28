#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QString>

#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

// Writes flipcharts for the tests, byte by byte as the format is described: the container with its
// entries (name, three more texts, four bytes, the marker 0x00 0x01, a 64-bit payload size and a
// qCompress block), the page index, and object streams of tagged records.
namespace FlipchartWriter {

// Values in the flipchart's stream conventions: little-endian, a text as a 32-bit byte count and
// UTF-16, a float as a double.
QByteArray int8(qint8 value);
QByteArray int16(qint16 value);
QByteArray int32(qint32 value);
QByteArray int64(qint64 value);
QByteArray real(double value);
QByteArray text(const QString &value);
QByteArray colour(const QColor &value); // red, green, blue, alpha

class ObjectStream
{
public:
    // With a kind, byte 12 is 'O', then the kind and a 32-bit value; without, a filler byte that the
    // reader's section loop consumes.
    explicit ObjectStream(std::optional<qint16> kind);

    ObjectStream &pP(quint32 tag, const QByteArray &value = QByteArray());
    ObjectStream &mP(quint32 tag, const QByteArray &value = QByteArray());
    ObjectStream &pC(quint32 tag, const QByteArray &value = QByteArray());
    // "ro", then the byte the section loop consumes before the next section.
    ObjectStream &endSection();
    ObjectStream &raw(const QByteArray &bytes);

    QByteArray data() const { return m_data; }
    // Where each record's tag was written, in order.
    QList<qint64> positions() const { return m_positions; }
    // True when no two-byte marker ("pP", "mP", "pC", "ro") stands anywhere but where one was
    // written: the fixture then means exactly what the test says.
    bool isUnambiguous() const;

private:
    ObjectStream &record(const char *marker, quint32 tag, const QByteArray &value);

    QByteArray m_data;
    QList<qint64> m_positions;
    QList<qint64> m_markers;
};

class Container
{
public:
    Container();
    // A compressed entry.
    Container &entry(const QString &name, const QByteArray &content);
    // An entry whose payload and size field are given as they stand.
    Container &storedEntry(const QString &name, const QByteArray &payload, qint64 size);
    // Entry header bytes: the four texts and the four bytes before the marker scan.
    Container &header(const QString &name);
    Container &raw(const QByteArray &bytes);
    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

// A qCompress block of that many zero bytes, made without holding them.
QByteArray compressedZeros(qint64 size);

// "# culm #", four bytes, the record of the index itself, then one per page number.
QByteArray pageIndex(const QList<quint32> &pages);

// The element properties every page object shares, as the items read them.
struct Placement
{
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double naturalWidth = 0;
    double naturalHeight = 0;
    double rotation = 0;
    double order = 0;
    std::optional<qint32> layer;
};

struct Fill
{
    qint32 style = 0; // 0 none, 25 gradient, else a Qt brush style
    QColor colour = Qt::white;
    QColor colour2 = Qt::white;
    qint32 gradientDirection = 0;
};

struct Line
{
    QColor colour = Qt::black;
    quint8 width = 1;
    std::optional<qint16> style;
    std::optional<qint16> cap;
    std::optional<qint16> join;
    qint32 startCode = 0;
    qint32 endCode = 0;
    bool keepUnrotated = false;
};

struct TextSegment
{
    QString text;
    double x = 0;
    double y = 0;
    QRectF rect;
};

struct GridSpec
{
    bool onTop = false;
    double size = 10;
    qint32 pattern = 3;
    qint32 angleMode = 0;
    double offsetX = 0;
    double offsetY = 0;
    double factorX = 1;
    double factorY = 1;
    double customAngle = 0;
    bool verticalLines = true;
    bool horizontalLines = true;
    QColor colour = Qt::gray;
};

// A whole flipchart: the document vertex 100 with its resource table, the page index 101, and one
// page container per page holding its objects and their data. Ids are handed out from 200 up.
class Builder
{
public:
    int addPage(double width, double height, bool showGrid = false);
    // Page objects; each returns the element's id.
    quint32 addShape(int page, qint16 kind, const Placement &place, const QList<QPointF> &points,
                     const Line &line, const Fill &fill = Fill(), int pointFormat = 1);
    quint32 addText(int page, const Placement &place, const QString &html,
                    const QList<TextSegment> &segments);
    // A picture entry named "<data id>.<suffix>" and its resource, found by its own number.
    quint32 addImage(int page, const Placement &place, const QByteArray &picture, const QString &suffix,
                     std::optional<qint32> placementMode = std::nullopt);
    // A picture named by the document's resource table instead.
    quint32 addNamedImage(int page, const Placement &place, const QString &entryName,
                          const QByteArray &picture);
    void setBackground(int page, const Fill &fill, quint32 imageElement = 0);
    void setGrid(int page, const GridSpec &grid);
    // An action aimed at the element: kind 23 with an action code, 24 or 28 with an effect code.
    quint32 addAction(int page, qint16 kind, quint32 target, qint32 actionCode, qint32 effectCode);
    // A media link of the element: a web address or an attached file of the type.
    quint32 addMediaLink(int page, quint32 target, const QString &resource, const QString &mediaType,
                         const QByteArray &attachment = QByteArray());
    // Records added to the element's stream as they are, after its own.
    void addRecords(quint32 element, const std::function<void(ObjectStream &)> &records);
    // An entry of its own in the page's container, before its object streams.
    void addEntry(int page, const QString &name, const QByteArray &content);

    quint32 pageNumber(int page) const { return m_pages.at(page).number; }
    // The object stream written for an element, null for an id that is none.
    const ObjectStream *streamOf(quint32 element) const;
    QByteArray build() const;
    // Every object stream with its entry name, in the order written.
    QList<QPair<QString, QByteArray>> streams() const;
    // The streams in which a marker stands where none was written; empty for a sound fixture.
    QStringList ambiguousStreams() const;

private:
    struct Entry
    {
        QString name;
        QByteArray content;
    };
    struct Stream
    {
        QString name;
        ObjectStream stream;
    };
    struct PageEntries
    {
        quint32 number = 0;
        QList<Entry> entries; // media first: the resources test for them
        QList<Stream> streams;
    };
    quint32 nextId() { return m_nextId++; }
    ObjectStream elementStream(qint16 kind, const Placement &place, quint32 data, const Fill &fill) const;
    ObjectStream &addStream(int page, const QString &name, const ObjectStream &stream);
    ObjectStream documentStream() const;

    quint32 m_nextId = 200;
    QList<PageEntries> m_pages;
    QList<QPair<quint32, QString>> m_resources;
    QMap<quint32, QPair<int, int>> m_elementStreams; // element id -> page, stream
};

} // namespace FlipchartWriter
