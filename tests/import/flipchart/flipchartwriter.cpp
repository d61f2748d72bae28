/*
 * Builds flipchart files in memory for tests, from single values up to a whole document. The value
 * functions turn numbers, strings and colours into bytes, ObjectStream strings them together as
 * tagged records, and Container packs named, compressed entries. Builder sits on top: its add and
 * set methods collect streams and entries per page, taking ids from nextId, and build writes an
 * index, a document stream and one nested container per page. Elements refer to their data by id,
 * in a record and in the entry's name, so both have to carry the same number.
 */
#include "flipchartwriter.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

namespace FlipchartWriter {

namespace {

// Byte order and stream version have to be set before the value is written. The fixed version
// keeps the layout the same whichever Qt the tests are built with. A string becomes its length in
// bytes and then UTF-16: "ab" gives 04 00 00 00 61 00 62 00, and a null string is just the length
// 0xFFFFFFFF.
template <typename T> QByteArray encoded(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_5_0);
    stream << value;
    return bytes;
}

// Kinds for which elementStream writes layer, order, position, scale and rotation. Others, such as
// the 29 of setBackground, get fill records only.
bool isLayered(qint16 kind)
{
    return kind == 3 || kind == 7 || kind == 9 || kind == 11;
}

} // namespace

QByteArray int8(qint8 value)
{
    return encoded(value);
}
QByteArray int16(qint16 value)
{
    return encoded(value);
}
QByteArray int32(qint32 value)
{
    return encoded(value);
}
QByteArray int64(qint64 value)
{
    return encoded(value);
}
QByteArray real(double value)
{
    return encoded(value);
}
QByteArray text(const QString &value)
{
    return encoded(value);
}
// Four plain bytes in the order red, green, blue, alpha, not the way QDataStream would write a
// QColor. QColor(1, 2, 3, 4) gives 01 02 03 04.
QByteArray colour(const QColor &value)
{
    QByteArray bytes;
    bytes.append(char(value.red()))
        .append(char(value.green()))
        .append(char(value.blue()))
        .append(char(value.alpha()));
    return bytes;
}

// The signature takes 12 bytes. With a kind, seven more follow, so the first record starts at 19;
// without one a single zero byte follows and it starts at 13.
ObjectStream::ObjectStream(std::optional<qint16> kind)
{
    m_data = QByteArrayLiteral(" Bamboo ") + QByteArray(4, '\0');
    if (kind)
        m_data += QByteArrayLiteral("O") + int16(*kind) + int32(0);
    else
        m_data += QByteArray(1, '\0');
}

// Notes two offsets per record: where the marker starts and, right behind it, where the tag
// starts. For the first record of a stream with a kind these are 19 and 21. Returns the stream
// itself so that calls can be chained.
ObjectStream &ObjectStream::record(const char *marker, quint32 tag, const QByteArray &value)
{
    m_markers.append(m_data.size());
    m_data += marker;
    m_positions.append(m_data.size());
    m_data += int32(qint32(tag)) + value;
    return *this;
}

ObjectStream &ObjectStream::pP(quint32 tag, const QByteArray &value)
{
    return record("pP", tag, value);
}

ObjectStream &ObjectStream::mP(quint32 tag, const QByteArray &value)
{
    return record("mP", tag, value);
}

ObjectStream &ObjectStream::pC(quint32 tag, const QByteArray &value)
{
    return record("pC", tag, value);
}

// The end mark is noted as a marker, so isUnambiguous accepts it, but it has no tag and so adds
// nothing to m_positions.
ObjectStream &ObjectStream::endSection()
{
    m_markers.append(m_data.size());
    m_data += QByteArrayLiteral("ro") + QByteArray(1, '\0');
    return *this;
}

// Notes no offsets. Marker letters inside these bytes therefore count as a chance match in
// isUnambiguous.
ObjectStream &ObjectStream::raw(const QByteArray &bytes)
{
    m_data += bytes;
    return *this;
}

// Tells whether a search for marker letters would find only real markers. A value can contain them
// by chance: int16(0x5070) is written as 70 50, the letters pP. The search starts behind the
// 12-byte signature.
bool ObjectStream::isUnambiguous() const
{
    static const QList<QByteArray> markers = {"pP", "mP", "pC", "ro"};
    for (int i = 12; i + 1 < m_data.size(); ++i) {
        if (markers.contains(m_data.mid(i, 2)) && !m_markers.contains(i))
            return false;
    }
    return true;
}

// Filler in place of the file's opening bytes; the first entry header follows directly.
Container::Container()
{
    m_data = QByteArray(28, '\x11');
}

Container &Container::header(const QString &name)
{
    m_data += text(name) + text(QString()) + text(QStringLiteral("third")) + text(QString()) +
              QByteArray(4, '\x22');
    return *this;
}

// The size is written as given and not compared with the payload, so a test can announce more or
// fewer bytes than follow.
Container &Container::storedEntry(const QString &name, const QByteArray &payload, qint64 size)
{
    header(name);
    m_data += QByteArray("\x00\x01", 2) + int64(size) + payload;
    return *this;
}

// qCompress puts the uncompressed length in four big-endian bytes before the zlib stream. The
// entry's size covers the whole block, those four bytes included.
Container &Container::entry(const QString &name, const QByteArray &content)
{
    const QByteArray block = qCompress(content);
    return storedEntry(name, block, block.size());
}

Container &Container::raw(const QByteArray &bytes)
{
    m_data += bytes;
    return *this;
}

// Produces the layout of qCompress for size zero bytes without having to hold them in memory, so a
// test can make a small block that unpacks to a huge one. The length prefix has 32 bits and is
// capped at 0xFFFFFFFF for larger sizes.
QByteArray compressedZeros(qint64 size)
{
    QByteArray block = QByteArray(4, '\0');
    qToBigEndian(quint32(qMin<qint64>(size, 0xFFFFFFFF)), block.data());
    z_stream zs = {};
    deflateInit(&zs, Z_BEST_SPEED);
    const QByteArray zeros(1 << 16, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    // Feeds the same 64 KiB of zeros again and again. A size of 100000 is fed as 65536 bytes and
    // then 34464 with Z_FINISH; a size of 0 goes straight to Z_FINISH with no input.
    for (qint64 left = size;;) {
        const qint64 piece = qMin<qint64>(left, zeros.size());
        left -= piece;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = uInt(piece);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int ret = Z_OK;
        // A completely filled output buffer means that deflate may have more to deliver, so it is
        // called again until some room is left.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            ret = deflate(&zs, flush);
            block.append(out.constData(), out.size() - int(zs.avail_out));
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH && ret == Z_STREAM_END)
            break;
    }
    deflateEnd(&zs);
    return block;
}

// A 12-byte start, then five bytes per number. The first number is 101, which build also uses in
// the entry name 101.in; the page numbers follow in page order. Two pages make 12 + 5 + 10 = 27
// bytes.
QByteArray pageIndex(const QList<quint32> &pages)
{
    QByteArray bytes = QByteArrayLiteral("# culm #") + QByteArray(4, '\0');
    bytes += QByteArrayLiteral("N") + int32(101);
    for (quint32 page : pages)
        bytes += QByteArrayLiteral("N") + int32(qint32(page));
    return bytes;
}

// Takes two ids, one for the page and one for its settings stream. The result is the index that
// the other methods expect as page, not the page's number.
int Builder::addPage(double width, double height, bool showGrid)
{
    PageEntries page;
    page.number = nextId();
    m_pages.append(page);
    const int index = m_pages.size() - 1;
    ObjectStream settings(qint16(2));
    settings.pP(0x160006, real(width) + real(height)).pP(0x10011, int8(showGrid ? 1 : 0));
    addStream(index, QString::number(nextId()) + QStringLiteral(".io"), settings);
    return index;
}

// The returned reference points into the page's list, so use it before another stream is added.
ObjectStream &Builder::addStream(int page, const QString &name, const ObjectStream &stream)
{
    m_pages[page].streams.append({name, stream});
    return m_pages[page].streams.last().stream;
}

void Builder::addEntry(int page, const QString &name, const QByteArray &content)
{
    m_pages[page].entries.append({name, content});
}

// Writes the records that elements have in common. For layered kinds several tags appear more than
// once with unused values, so a reader that picks the wrong occurrence gets a visibly wrong
// result. Other kinds get each fill tag once.
ObjectStream Builder::elementStream(qint16 kind, const Placement &place, quint32 data, const Fill &fill) const
{
    ObjectStream stream(kind);
    const QColor unused(1, 2, 3, 4);
    if (isLayered(kind)) {
        // The layer shares tag 0x20008 with the fill style and so has to come before it, because
        // the last one counts as the style.
        if (place.layer)
            stream.pP(0x10012, int8(0)).pP(0x20008, int32(*place.layer));
        stream.pP(0x60009, real(place.order));
        // The values that count: the last fill style, the third direction, the second colours
        // and position.
        stream.pP(0x20008, int32(fill.style));
        stream.pP(0x2000e, int32(0)).pP(0x2000e, int32(0)).pP(0x2000e, int32(fill.gradientDirection));
        stream.pP(0x430009, colour(unused)).pP(0x430009, colour(fill.colour));
        stream.pP(0x43000d, colour(unused)).pP(0x43000d, colour(fill.colour2));
        stream.pP(0x1a0002, real(0) + real(0)).pP(0x1a0002, real(place.x) + real(place.y));
        stream.pP(0x1a0004, real(place.scaleX) + real(place.scaleY));
        stream.pP(0x7f0007,
                  int16(0) + QByteArray(16, '\0') + real(place.naturalWidth) + real(place.naturalHeight));
        stream.pP(0x60003, real(place.rotation));
    } else {
        stream.pP(0x20008, int32(fill.style));
        stream.pP(0x2000e, int32(fill.gradientDirection));
        stream.pP(0x430009, colour(fill.colour));
        stream.pP(0x43000d, colour(fill.colour2));
    }
    // An id of 0 means that the element has no data stream, as for a background.
    if (data != 0)
        stream.pP(0x30002, int32(qint32(data)));
    return stream;
}

// Writes two streams: the element with its placement and line, and the outline with its points.
// The element's record 0x30002 holds the id that names the outline, so with ids 7 and 8 the
// entries are 7.io and 8.ir.
quint32 Builder::addShape(int page, qint16 kind, const Placement &place, const QList<QPointF> &points,
                          const Line &line, const Fill &fill, int pointFormat)
{
    const quint32 element = nextId();
    const quint32 data = nextId();
    ObjectStream stream = elementStream(kind, place, data, fill);
    // The width counts in the second record only. It is a single signed byte, so 127 is the
    // largest value it can carry.
    stream.pP(0x30003, int8(0)).pP(0x30003, int8(qint8(line.width)));
    // An unset option leaves its records out altogether, so a test can tell a missing value from a
    // zero.
    if (line.style)
        stream.pP(0x20004, int16(0)).pP(0x20004, int16(0)).pP(0x20004, int16(*line.style));
    if (line.cap)
        stream.pP(0x20005, int16(*line.cap));
    if (line.join)
        stream.pP(0x20006, int16(*line.join));
    stream.pP(0x10036, int8(line.keepUnrotated ? 1 : 0));
    stream.pP(0x430007, colour(QColor(1, 2, 3, 4))).pP(0x430007, colour(line.colour));
    stream.pP(0x2003d, int32(line.startCode)).pP(0x2003e, int32(line.endCode));
    // Must come before addStream: the current number of streams is the index that the new one will
    // get.
    m_elementStreams.insert(element, {page, m_pages.at(page).streams.size()});
    addStream(page, QString::number(element) + QStringLiteral(".io"), stream);

    // Format 2 has one more number in front of the point count. Each point takes 16 bytes, so
    // three points make 14 + 48 = 62 bytes in format 2 and 58 in the others.
    QByteArray value = int16(qint16(pointFormat));
    if (pointFormat == 2)
        value += int32(0) + int32(points.size()) + int32(0);
    else
        value += int32(points.size()) + int32(0);
    for (const QPointF &point : points)
        value += real(point.x()) + real(point.y());
    ObjectStream outline(qint16(0));
    outline.pP(0x7f0004, value);
    addStream(page, QString::number(data) + QStringLiteral(".ir"), outline);
    return element;
}

quint32 Builder::addText(int page, const Placement &place, const QString &html,
                         const QList<TextSegment> &segments)
{
    const quint32 element = nextId();
    const quint32 data = nextId();
    m_elementStreams.insert(element, {page, m_pages.at(page).streams.size()});
    addStream(page, QString::number(element) + QStringLiteral(".io"), elementStream(11, place, data, Fill()));
    ObjectStream content(qint16(0));
    // Three records per segment, always in this order: text, rectangle, position.
    for (const TextSegment &segment : segments) {
        content.pP(0xa0006, int16(0) + text(segment.text));
        content.pP(0x7f0002, int16(0) + real(segment.rect.x()) + real(segment.rect.y()) +
                                 real(segment.rect.width()) + real(segment.rect.height()));
        content.pP(0x1a0003, real(segment.x) + real(segment.y));
    }
    // Only a null string leaves the record out; an empty one that is not null is still written.
    if (!html.isNull())
        content.pP(0xa0005, int16(0) + text(html));
    addStream(page, QString::number(data) + QStringLiteral(".ir"), content);
    return element;
}

quint32 Builder::addImage(int page, const Placement &place, const QByteArray &picture, const QString &suffix,
                          std::optional<qint32> placementMode)
{
    const quint32 element = nextId();
    const quint32 data = nextId();
    ObjectStream stream = elementStream(9, place, data, Fill());
    if (placementMode)
        stream.pP(0x2002a, int32(*placementMode));
    m_elementStreams.insert(element, {page, m_pages.at(page).streams.size()});
    addStream(page, QString::number(element) + QStringLiteral(".io"), stream);
    addEntry(page, QString::number(data) + QLatin1Char('.') + suffix, picture);
    ObjectStream resource(qint16(10));
    resource.pP(0xA0003, int16(0) + text(QStringLiteral("C:\\pictures\\lesson.") + suffix.toUpper()));
    addStream(page, QString::number(data) + QStringLiteral(".ir"), resource);
    return element;
}

// The entry's name is free here and does not contain the data id. The table in documentStream
// connects the two instead. With a null picture the table still names the entry, but the page does
// not hold it.
quint32 Builder::addNamedImage(int page, const Placement &place, const QString &entryName,
                               const QByteArray &picture)
{
    const quint32 element = nextId();
    const quint32 data = nextId();
    m_elementStreams.insert(element, {page, m_pages.at(page).streams.size()});
    addStream(page, QString::number(element) + QStringLiteral(".io"), elementStream(9, place, data, Fill()));
    if (!picture.isNull())
        addEntry(page, entryName, picture);
    addStream(page, QString::number(data) + QStringLiteral(".ir"), ObjectStream(qint16(0)));
    m_resources.append({data, entryName});
    return element;
}

// imageElement is written as given and not checked against the elements of the page.
void Builder::setBackground(int page, const Fill &fill, quint32 imageElement)
{
    ObjectStream stream = elementStream(29, Placement(), 0, fill);
    stream.pP(0x7f0004, int16(0) + int32(0) + int32(qint32(imageElement)));
    addStream(page, QString::number(nextId()) + QStringLiteral(".io"), stream);
}

// The grid is split over two streams with ids of their own: kind 13 holds position and size, kind
// 14 the look of the lines.
void Builder::setGrid(int page, const GridSpec &grid)
{
    ObjectStream lines(qint16(13));
    lines.pP(0x10011, int8(grid.onTop ? 1 : 0)).pP(0x6000e, real(grid.size));
    addStream(page, QString::number(nextId()) + QStringLiteral(".io"), lines);
    ObjectStream design(qint16(14));
    design.pP(0x20002, int32(grid.pattern)).pP(0x20003, int32(grid.angleMode));
    design.pP(0x1000b, int8(grid.verticalLines ? 1 : 0)).pP(0x1000c, int8(grid.horizontalLines ? 1 : 0));
    design.pP(0x1a0006, real(grid.offsetX) + real(grid.offsetY));
    design.pP(0x60007, real(grid.factorX))
        .pP(0x60008, real(grid.factorY))
        .pP(0x6000a, real(grid.customAngle));
    design.pP(0x430004, colour(grid.colour));
    addStream(page, QString::number(nextId()) + QStringLiteral(".io"), design);
}

quint32 Builder::addAction(int page, qint16 kind, quint32 target, qint32 actionCode, qint32 effectCode)
{
    const quint32 id = nextId();
    ObjectStream stream(kind);
    stream.pP(0x7f0002, int16(0) + int32(0) + int32(qint32(target)) + int16(0));
    // The effect comes before the action here, the reverse of the parameter order.
    stream.pP(0x20003, int32(effectCode)).pP(0x20004, int32(actionCode));
    addStream(page, QString::number(id) + QStringLiteral(".io"), stream);
    return id;
}

quint32 Builder::addMediaLink(int page, quint32 target, const QString &resource, const QString &mediaType,
                              const QByteArray &attachment)
{
    const quint32 id = nextId();
    const quint32 data = nextId();
    ObjectStream link(qint16(26));
    link.pP(0x7f0004, int16(0) + int32(0) + int32(qint32(target)) + int16(0));
    link.pP(0x30002, int32(qint32(data)));
    addStream(page, QString::number(id) + QStringLiteral(".io"), link);
    // The file is named by the data id and whatever follows the last dot of resource: id 7 and
    // movie.avi give 7.avi. Without a dot the whole name serves as the suffix.
    if (!attachment.isNull())
        addEntry(page, QString::number(data) + QLatin1Char('.') + resource.split(QLatin1Char('.')).last(),
                 attachment);
    ObjectStream content(qint16(0));
    content.pP(0xa0003, int16(0) + text(resource)).pP(0xa0004, int16(0) + text(mediaType));
    addStream(page, QString::number(data) + QStringLiteral(".ir"), content);
    return id;
}

// Appends records to an element that is already stored, behind those it has. It works for ids from
// addShape, addText, addImage and addNamedImage; for other ids the function is not called.
void Builder::addRecords(quint32 element, const std::function<void(ObjectStream &)> &records)
{
    const QPair<int, int> at = m_elementStreams.value(element, {-1, -1});
    if (at.first >= 0)
        records(m_pages[at.first].streams[at.second].stream);
}

// Returns null for an unknown id. The pointer leads into the page's list, so use it before more
// streams are added.
const ObjectStream *Builder::streamOf(quint32 element) const
{
    const QPair<int, int> at = m_elementStreams.value(element, {-1, -1});
    return at.first < 0 ? nullptr : &m_pages.at(at.first).streams.at(at.second).stream;
}

// Made afresh on each call from the images added so far. Without named images the table is left
// out rather than written with a count of 0.
ObjectStream Builder::documentStream() const
{
    ObjectStream document(qint16(1));
    if (m_resources.isEmpty())
        return document;
    QByteArray table = int16(0) + int32(m_resources.size());
    for (const auto &resource : m_resources)
        table += int32(qint32(resource.first)) + int16(0) + text(QStringLiteral("unused")) + int16(0) +
                 text(resource.second) + int16(0) + text(QString()) + int32(0);
    document.pP(0x7f0006, table);
    return document;
}

// Changes nothing in the builder, so it can be called again after more additions. The index uses
// the same numbers as the .fpg entries, and within a page the entries come before the streams,
// whatever order they were added in.
QByteArray Builder::build() const
{
    QList<quint32> numbers;
    for (const PageEntries &page : m_pages)
        numbers.append(page.number);
    Container file;
    file.entry(QStringLiteral("101.in"), pageIndex(numbers));
    file.entry(QStringLiteral("100.io"), documentStream().data());
    for (const PageEntries &page : m_pages) {
        Container container;
        for (const Entry &entry : page.entries)
            container.entry(entry.name, entry.content);
        for (const Stream &stream : page.streams)
            container.entry(stream.name, stream.stream.data());
        file.entry(QString::number(page.number) + QStringLiteral(".fpg"), container.data());
    }
    return file.data();
}

// The uncompressed object streams with their names, the document first. Pictures, attachments and
// the page index are not object streams and are left out.
QList<QPair<QString, QByteArray>> Builder::streams() const
{
    QList<QPair<QString, QByteArray>> all{{QStringLiteral("100.io"), documentStream().data()}};
    for (const PageEntries &page : m_pages) {
        for (const Stream &stream : page.streams)
            all.append({stream.name, stream.stream.data()});
    }
    return all;
}

// Names the streams in which some value happens to contain marker letters, so a test can make sure
// that its input has none.
QStringList Builder::ambiguousStreams() const
{
    QStringList names;
    if (!documentStream().isUnambiguous())
        names.append(QStringLiteral("100.io"));
    for (const PageEntries &page : m_pages) {
        for (const Stream &stream : page.streams) {
            if (!stream.stream.isUnambiguous())
                names.append(stream.name);
        }
    }
    return names;
}

} // namespace FlipchartWriter
