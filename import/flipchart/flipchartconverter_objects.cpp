// The object streams of a flipchart: where each record lies, the few values the graph needs, and
// the references between objects and to media files.
#include "import/flipchart/flipchartconverter.h"

#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartgraph.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QIODevice>

namespace {

enum FlipchartconverterObjectsTag : qint32 {
    ResourceReference = 0x30002,
    ResourceReference2 = 0x30026,
    ResourceReference3 = 0x30027,
    Flag = 0x10012,
    Layer = 0x20008,
    StackingOrder = 0x60009,
    MediaFile = 0xA0003
};

// The byte remembered from a flag record; negative means no flag came before in the section.
constexpr qint8 NoFlag = qint8(0x9D);
constexpr qint16 MediaKind = 10;

// The pair 'ro' ends a section; the other three each come before a 32-bit tag.
bool isMarker(quint8 previous, quint8 current)
{
    return (previous == 'r' && current == 'o') || (current == 'P' && (previous == 'p' || previous == 'm')) ||
           (previous == 'p' && current == 'C');
}

// The next pair of bytes that makes a marker, the stream left just after it; false at the end of
// the stream. Bytes in memory are searched directly: a page of many objects is mostly values, and
// reading it a byte at a time through the stream is most of its import.
bool nextMarker(QDataStream &stream, quint8 &previous, quint8 &current)
{
    auto *buffer = qobject_cast<QBuffer *>(stream.device());
    if (!buffer) {
        while (!stream.atEnd()) {
            previous = current;
            stream >> current;
            if (isMarker(previous, current))
                return true;
        }
        return false;
    }
    const QByteArray &bytes = buffer->data();
    const qint64 size = bytes.size();
    // Starts from the last byte the caller took, so a marker split across the call is found: with
    // 'x' and 'p' read and 'P' next, the pair is 'pP'. After a record, current is still 'P' or
    // 'C', which begins no marker, so the bytes on either side of a value never pair up.
    quint8 before = current;
    for (qint64 at = buffer->pos(); at < size; ++at) {
        const quint8 byte = quint8(bytes.at(int(at)));
        if (isMarker(before, byte)) {
            previous = before;
            current = byte;
            buffer->seek(at + 1);
            return true;
        }
        before = byte;
    }
    buffer->seek(size);
    return false;
}

} // namespace

// Hands the stream to readObject section by section. Only the first can carry a kind; later ones
// pass -1, for which findOrCreateVertex gives the dummy vertex of the entry name, not the numbered
// one. Each round takes at least one byte, so the loop reaches the end even when readObject
// returns at once.
void FlipchartConverter::readObjectStream(const QString &entryName, QDataStream &stream)
{
    QByteArray header(8, '\0');
    if (stream.readRawData(header.data(), 8) != 8 || header != " Bamboo ") {
        qDebug() << "File parsing error - no Bamboo header was found";
        return;
    }
    stream.skipRawData(4);
    // Asked before the insert, or every stream would count as read before. readObject clears the
    // segments of the first vertex it gets and drops the mark, so later sections of this stream
    // add to theirs.
    m_replacesRecords = m_streamsRead.contains(entryName);
    m_streamsRead.insert(entryName);
    while (!stopped()) {
        quint8 byte = 0;
        stream >> byte;
        // Eight bytes of header, four skipped and this one make 13; an 'O' further on gives no
        // kind.
        if (byte == 'O' && stream.device()->pos() == 13) {
            qint16 kind = 0;
            qint32 unused = 0;
            stream >> kind >> unused;
            readObject(entryName, kind, stream);
        } else if (byte != 'p' && stream.atEnd()) {
            return;
        } else {
            readObject(entryName, -1, stream);
        }
    }
}

void FlipchartConverter::readObject(const QString &entryName, qint16 kind, QDataStream &stream)
{
    if (!spendRecord())
        return;
    quint32 id = 0;
    const FlipchartVertexPtr vertex = m_graph.findOrCreateVertex(entryName, kind, &id);
    if (!vertex) {
        qDebug().noquote() << QStringLiteral("**Failed to locate/create vertex for:") +
                                  FlipchartData::loggedName(entryName);
        return;
    }
    // A vertex first made as the target of a reference has kind 0; its own stream supplies the
    // real one here.
    if (vertex->kind() == 0 && kind > 0)
        vertex->setKind(kind);
    if (m_replacesRecords) {
        vertex->clearSegments();
        m_replacesRecords = false;
    }

    // Links the entry to a resource: 57 gives an edge to "57.ir", and 0 means no reference. The
    // unsigned cast turns -1 into 4294967295, so no name gets a minus sign. Passing the target's
    // kind 0 as known lets it have its numbered vertex.
    auto referTo = [&](qint32 resource) {
        if (resource != 0 && spendRecord())
            m_graph.addEdge(entryName, QString::number(quint32(resource)) + QStringLiteral(".ir"), kind, 0,
                            true, true);
    };

    qint8 remembered = NoFlag;
    quint8 previous = 0;
    quint8 current = 0;
    stream >> previous >> current;
    if (!isMarker(previous, current) && !nextMarker(stream, previous, current))
        return;
    for (;;) {
        if (previous == 'r' && current == 'o')
            return;
        const bool pP = previous == 'p' && current == 'P';
        const bool mP = previous == 'm' && current == 'P';
        const bool pC = previous == 'p' && current == 'C';
        if (pP || mP || pC) {
            if (!spendRecord())
                return;
            const qint64 position = stream.device()->pos();
            qint32 tag = 0;
            stream >> tag;
            // The position is that of the tag, just past the marker. It is never 0, so the sign
            // can set 'mP' apart: a marker at 100 is stored as 102, or as -102 for 'mP'.
            vertex->addSegment(tag, mP ? -position : position);
            if (pP) {
                switch (tag) {
                case ResourceReference:
                case ResourceReference2:
                case ResourceReference3: {
                    qint32 resource = 0;
                    stream >> resource;
                    referTo(resource);
                    break;
                }
                case Flag: {
                    // Read as signed: 0xFF sets the flag but is remembered as -1, so a layer
                    // record after it is ignored.
                    qint8 value = 0;
                    stream >> value;
                    vertex->setFlag(value != 0);
                    remembered = value;
                    break;
                }
                case Layer:
                    // A layer counts only after a flag of 0 or more, and each flag serves one
                    // layer record: flag 1, layer 5, layer 7 leaves 5.
                    if (remembered >= 0) {
                        qint32 layer = 0;
                        stream >> layer;
                        vertex->setLayer(layer);
                    }
                    remembered = NoFlag;
                    break;
                case StackingOrder: {
                    double order = 0;
                    stream >> order;
                    vertex->setOrder(FlipchartData::truncatedInt(order));
                    break;
                }
                case MediaFile:
                    if (entryName.endsWith(QLatin1String(".ir")))
                        readMediaReference(entryName, *vertex, id, kind, stream);
                    break;
                default:
                    break;
                }
            } else if (mP && tag == ResourceReference) {
                qint32 resource = 0;
                stream >> resource;
                referTo(resource);
            }
        }
        if (stream.atEnd() || stopped() || !nextMarker(stream, previous, current))
            return;
    }
}

void FlipchartConverter::readMediaReference(const QString &entryName, FlipchartVertex &vertex,
                                            quint32 reportedId, qint16 kind, QDataStream &stream)
{
    const qint64 afterTag = stream.device()->pos();
    // With the tag ending at 100, the name's byte count lies at 102 to 105 and the probe takes 106
    // and 107, where its first character would be.
    stream.skipRawData(6);
    quint16 probe = 0;
    stream >> probe;
    if (probe == 0x6F70)
        return; // "po": the record names no file
    // Six bytes back from there: the name starts two bytes into the value, as the link reader has it.
    stream.device()->seek(afterTag + 2);
    QString media = FlipchartData::readString(stream);
    if (media.isEmpty())
        return;

    const bool thisPresent = rawFileExists(entryName);
    bool mediaPresent = rawFileExists(media);
    QString suffix;
    // When the named file is absent, the vertex's own number is tried: vertex 57 with "Photo.PNG"
    // looks for "57.png", as the suffix comes back in lower case.
    if (vertex.kind() == MediaKind && !mediaPresent && FlipchartGraph::isMediaFile(media, &suffix)) {
        const QString own = QString::number(vertex.id()) + QLatin1Char('.') + suffix;
        if (rawFileExists(own)) {
            media = own;
            mediaPresent = true;
        }
    }
    if (!spendRecord())
        return;
    // A side that is not present is passed as of unknown kind and so gets a dummy vertex, even if
    // its name is a number.
    m_graph.addEdge(entryName, media, kind, 0, thisPresent, mediaPresent);
    if (FlipchartGraph::isMediaFile(media, &suffix) &&
        rawFileExists(QString::number(reportedId) + QLatin1Char('.') + suffix)) {
        vertex.addMediaSuffix(suffix);
        // The absent file's dummy gets an edge back to this entry, whose number does have a media
        // file.
        if (thisPresent && !mediaPresent && spendRecord())
            m_graph.addEdge(media, entryName, 0, kind, false, true);
    }
}
