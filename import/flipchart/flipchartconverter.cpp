/*
 * Scans the bytes of a flipchart for entries, uncompresses and stores each one, and feeds those
 * that describe structure to the graph. Control runs from convert through convertBytes to
 * readContainer, which hands each entry to processEntry; dispatch then chooses a reader by the
 * name's suffix and may lead back into readContainer for a nested container. The totals of bytes,
 * records, depth and damage span all nesting levels and are reset by convertBytes. A refusal or a
 * cancellation is kept as state that readContainer tests through stopped(), while damage is only
 * counted and the scan goes on.
 */
#include "import/flipchart/flipchartconverter.h"

#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartentries.h"
#include "import/flipchart/flipchartgraph.h"
#include "import/flipchart/flipchartinflate.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString &processOutputDir()
{
    static QString folder;
    return folder;
}

// Six characters hold the longest suffix, .jpeg, with its closing zero; a longer one needs a
// larger second bound.
const char knownSuffixes[][6] = {".tif",  ".bmp", ".png", ".gif", ".jpg",
                                 ".jpeg", ".xml", ".mp4", ".avi", ".mp3"};

// Tells which entries are stored but not searched for nested entries. The comparison is case
// sensitive: photo.png is passive, photo.PNG is not.
bool isPassiveEntry(const QString &name)
{
    if (name.endsWith(QLatin1String(".thm")) || name == QLatin1String("version"))
        return true;
    for (const char *suffix : knownSuffixes) {
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}

} // namespace

FlipchartConverter::FlipchartConverter(const QString &outputFolder, FlipchartGraph &graph) : m_graph(graph)
{
    QString folder = outputFolder;
    if (folder.isEmpty()) {
        // The directory object is kept as a member because its destructor removes the folder.
        m_temporary = std::make_unique<QTemporaryDir>();
        folder = m_temporary->path();
    }
    processOutputDir() = folder;
    m_rawDir = folder + QStringLiteral("/raw");
    if (QDir().mkpath(m_rawDir))
        qDebug().noquote() << QStringLiteral("Created output dir: ") + m_rawDir;
    else
        qDebug().noquote() << QStringLiteral("Error creating: ") + m_rawDir;
    m_entries = std::make_unique<FlipchartEntries>(m_rawDir);
}

FlipchartConverter::~FlipchartConverter() = default;

QString FlipchartConverter::outputDir()
{
    return processOutputDir();
}

bool FlipchartConverter::convert(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size == 0)
        return false;
    // Tested before readAll, so an oversized file is never loaded into memory.
    if (size > m_limits.fileBytes) {
        refuse(QStringLiteral("the file is larger than %1 bytes").arg(m_limits.fileBytes));
        return false;
    }
    return convertBytes(file.readAll(), fileName);
}

bool FlipchartConverter::convertBytes(const QByteArray &bytes, const QString &containerName)
{
    m_refusal.clear();
    m_cancelled = false;
    m_streamsRead.clear();
    m_inflated = 0;
    // The allowance follows the size of the whole file. With the default limits 10 KiB may grow to
    // the free 64 MiB, 1 MiB to 100 MiB, and 20 MiB would get 2000 MiB but is held to the total of
    // 1024 MiB.
    m_totalLimit = qMin(m_limits.totalBytes, ratioAllowance(bytes.size()));
    m_records = 0;
    m_depth = 0;
    m_damaged = 0;
    if (bytes.isEmpty())
        return false;
    QDataStream stream(bytes);
    FlipchartData::configure(stream);
    qDebug().noquote() << QStringLiteral("File length is:") + QString::number(bytes.size());
    readContainer(stream, containerName);
    if (stopped())
        return false;
    qDebug() << "Done: Processing FLIPCHART";
    // Left until every container has been read, and not reached by a refused or cancelled
    // conversion.
    m_graph.linkDummies();
    return true;
}

// Keeps the first reason only, and records none after a cancellation. The reason must not be
// empty, because stopped() recognises a refusal by its text.
void FlipchartConverter::refuse(const QString &reason)
{
    if (stopped())
        return;
    m_refusal = reason;
    qWarning().noquote() << QStringLiteral("FlipchartConverter: refused: ") + reason;
}

void FlipchartConverter::noteDamage(const QString &entryName, const char *what)
{
    ++m_damaged;
    qWarning().noquote() << QStringLiteral("FlipchartConverter: entry ") +
                                FlipchartData::loggedName(entryName) + QLatin1Char(' ') + QLatin1String(what);
}

qint64 FlipchartConverter::ratioAllowance(qint64 compressed) const
{
    return qMax(m_limits.ratioFreeBytes, compressed * m_limits.ratio);
}

bool FlipchartConverter::goesOn()
{
    // Once the callback has said no it is not asked again, and the answer holds for all nesting
    // levels.
    if (!m_cancelled && m_goOn && !m_goOn())
        m_cancelled = true;
    return !stopped();
}

bool FlipchartConverter::spendRecord()
{
    ++m_records;
    return withinRecordMemory();
}

bool FlipchartConverter::withinRecordMemory()
{
    // Weighs the records by an average cost and adds the bytes held by the entries. With the
    // default limit and no bytes held, about 11.18 million records fit (1073741824 / 96).
    if (m_records * RecordCost + m_entries->heldBytes() > m_limits.recordMemory)
        refuse(QStringLiteral("its records take more than %1 bytes of memory").arg(m_limits.recordMemory));
    return !stopped();
}

QString FlipchartConverter::readEntryHeader(QDataStream &stream)
{
    const QString name = FlipchartData::readString(stream);
    // Three more strings follow the name; they are read only to move the stream past them.
    for (int i = 0; i < 3; ++i)
        FlipchartData::readString(stream);
    if (stream.status() == QDataStream::ReadPastEnd)
        noteDamage(name, "is cut off in its header");
    return name;
}

void FlipchartConverter::linkToContainer(const QString &containerName, const QString &entryName)
{
    // Only an .io entry directly inside an .fpg container gets an edge, such as 7.io in 205.fpg.
    // The record is charged last in the condition, so other entries cost nothing and an edge
    // beyond the bound is not added.
    if (containerName.endsWith(QLatin1String(".fpg")) && entryName.endsWith(QLatin1String(".io")) &&
        spendRecord())
        m_graph.addEdge(containerName, entryName, 0, 0, true, true);
}

void FlipchartConverter::readContainer(QDataStream &stream, const QString &containerName)
{
    // The file itself is depth 0, so with a limit of 8 eight nested levels are read and the ninth
    // is refused.
    if (m_depth > m_limits.depth) {
        refuse(QStringLiteral("its containers are nested more than %1 deep").arg(m_limits.depth));
        return;
    }
    stream.skipRawData(28);
    QString name = readEntryHeader(stream);
    linkToContainer(containerName, name);
    stream.skipRawData(4);
    // Looks byte by byte for the pair 00 01, which is followed by a 64-bit length and the payload.
    // The name of an entry is read ahead of its marker, so name belongs to the next payload found.
    while (!stream.atEnd() && !stopped()) {
        quint8 byte = 0;
        stream >> byte;
        if (byte != 0x00)
            continue;
        stream >> byte;
        if (byte != 0x01) {
            stream.skipRawData(1);
            continue;
        }
        qint64 size = 0;
        stream >> size;
        // A length below 16 is taken for a chance match and the scan goes on with the same name.
        // The cast makes a negative length a huge one, which passes here and is cut to its low 32
        // bits in processEntry.
        if (quint64(size) < 16) {
            qDebug() << "Size too small - search again";
            stream.skipRawData(4);
            continue;
        }
        if (!goesOn())
            break;
        // The result can be ignored: a refusal shows in stopped(), and an entry that could not be
        // stored does not keep the next ones from being read.
        processEntry(name, stream, size);
        if (!stream.atEnd() && !stopped()) {
            name = readEntryHeader(stream);
            stream.skipRawData(4);
            linkToContainer(containerName, name);
        }
    }
}

bool FlipchartConverter::processEntry(const QString &entryName, QDataStream &stream, qint64 payloadSize)
{
    // The low 32 bits as a signed count; the stream may end first.
    const qint32 count = qint32(quint32(quint64(payloadSize) & 0xFFFFFFFFu));
    QByteArray payload;
    if (count > 0) {
        const qint64 available = stream.device()->bytesAvailable();
        // Bounded by what the stream still holds, so a claimed length of 2 GiB in a stream with 1
        // KiB left allocates only 1 KiB.
        payload.resize(int(qMin<qint64>(count, available)));
        // A failed read returns -1, which must not become a size.
        payload.resize(qMax(0, stream.readRawData(payload.data(), payload.size())));
    }
    if (payload.size() < count)
        noteDamage(entryName, "is cut off");
    else if (count <= 0)
        noteDamage(entryName, "has no length that can be read");

    QByteArray data;
    const qint64 entryLimit = qMin(m_limits.entryBytes, ratioAllowance(payload.size()));
    // The tighter of the entry's own limit and what is left of the file's total. A payload of 2
    // MiB may grow to 200 MiB, but with 900 of 1024 MiB already used the budget is 124 MiB.
    const qint64 budget = qMin(entryLimit, m_totalLimit - m_inflated);
    const FlipchartData::InflateResult inflated = FlipchartData::inflateBlock(payload, budget, &data);
    if (inflated == FlipchartData::InflateResult::TooLarge) {
        // A budget below the entry's limit means that the total ran out, so the refusal names the
        // total and not this entry.
        if (budget < entryLimit)
            refuse(QStringLiteral("its entries uncompress to more than %1 bytes").arg(m_totalLimit));
        else
            refuse(QStringLiteral("entry %1 uncompresses to more than %2 bytes")
                       .arg(FlipchartData::loggedName(entryName))
                       .arg(entryLimit));
        return false;
    }
    m_inflated += data.size();
    // Only a payload that arrived whole is noted here; a short one or one without a length was
    // counted above and would count twice.
    if (inflated == FlipchartData::InflateResult::Invalid && payload.size() == count && count > 0)
        noteDamage(entryName, "cannot be uncompressed");

    // The memory bound is tested after the store, which can raise the bytes held, and before the
    // entry's records are read. Data from a damaged entry comes this way too.
    if (!writeRawFile(data, entryName) || !withinRecordMemory())
        return false;
    dispatch(entryName, data);
    return true;
}

void FlipchartConverter::dispatch(const QString &entryName, const QByteArray &data)
{
    QDataStream stream(data);
    FlipchartData::configure(stream);
    if (entryName.endsWith(QLatin1String(".ir")) || entryName.endsWith(QLatin1String(".io"))) {
        // This one entry is only logged; its objects are not read into the graph.
        if (entryName == QLatin1String("10.io"))
            qDebug() << "100.io/10.io TRUE: Adding page and shape.....";
        else
            readObjectStream(entryName, stream);
    } else if (entryName.endsWith(QLatin1String(".in"))) {
        if (entryName == QLatin1String("101.in"))
            readPageIndex(entryName, stream);
        else
            readOtherIndex(entryName, stream);
    } else if (entryName.endsWith(QLatin1String(".fpg"))) {
        qDebug().noquote() << QStringLiteral("FPG file detected [") + FlipchartData::loggedName(entryName) +
                                  QLatin1Char(']');
        readNested(data, entryName);
    } else if (!isPassiveEntry(entryName) && data.size() > 32) {
        readNested(data, QString());
    }
}

void FlipchartConverter::readNested(const QByteArray &data, const QString &containerName)
{
    QDataStream stream(data);
    FlipchartData::configure(stream);
    // Raised around the call only, so containers side by side share a depth and just real nesting
    // counts towards the limit.
    ++m_depth;
    readContainer(stream, containerName);
    --m_depth;
}

bool FlipchartConverter::writeRawFile(const QByteArray &data, const QString &entryName)
{
    return m_entries->store(entryName, data);
}

bool FlipchartConverter::rawFileExists(const QString &name) const
{
    return m_entries->contains(name);
}

bool FlipchartConverter::readIndexHeader(const QString &entryName, QDataStream &stream)
{
    qDebug().noquote() << QStringLiteral("Reading IN file:") + FlipchartData::loggedName(entryName);
    QByteArray header(8, '\0');
    if (stream.readRawData(header.data(), 8) != 8 || header != "# culm #") {
        qDebug() << "File parsing error - no # culm # header was found";
        // Counted directly, not through noteDamage, as the line above has logged it already.
        ++m_damaged;
        return false;
    }
    qDebug() << "IN Header looks correct";
    stream.skipRawData(4);
    return true;
}

// Leaves the stream just behind the 'N', at the first field of the record; bytes between records
// are passed over.
bool FlipchartConverter::nextIndexRecord(QDataStream &stream)
{
    while (!stream.atEnd()) {
        quint8 byte = 0;
        stream >> byte;
        if (byte == 'N')
            return true;
    }
    return false;
}

void FlipchartConverter::readPageIndex(const QString &entryName, QDataStream &stream)
{
    if (!readIndexHeader(entryName, stream))
        return;
    bool first = true;
    qint32 position = 0;
    // The scan is tested first, so reaching the end charges no record.
    while (nextIndexRecord(stream) && spendRecord()) {
        quint32 number = 0;
        stream >> number;
        if (first) {
            // The first record stands for the index itself.
            first = false;
            if (const FlipchartVertexPtr index = m_graph.findOrCreateVertex(QStringLiteral("101.in"), 0))
                index->setOrder(0);
            continue;
        }
        // A record holds a page number, and the page's container is named after it. After the
        // index's own record, 205 and 318 give 205.fpg order 1 and 318.fpg order 2.
        const FlipchartVertexPtr page =
            m_graph.findOrCreateVertex(QString::number(number) + QStringLiteral(".fpg"), 0);
        m_graph.addEdgeById(FlipchartGraph::PageIndexId, number);
        // Counts even when no vertex came back, so the pages after it keep their places.
        ++position;
        if (page)
            page->setOrder(position);
    }
}

void FlipchartConverter::readOtherIndex(const QString &entryName, QDataStream &stream)
{
    if (!readIndexHeader(entryName, stream))
        return;
    // Nothing here reaches the graph. The ten bytes of fields are still read, so that an 'N' among
    // them is not taken for the start of a record.
    while (nextIndexRecord(stream)) {
        qint32 first = 0;
        qint16 second = 0;
        qint32 third = 0;
        stream >> first >> second >> third;
    }
}
