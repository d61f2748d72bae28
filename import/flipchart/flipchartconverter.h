#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class FlipchartEntries;
class FlipchartGraph;
class FlipchartVertex;
class QByteArray;
class QDataStream;
class QTemporaryDir;

// Reads the container format of a flipchart: walks the entries of the file and of the page
// containers nested in it, uncompresses each one (the records
// into memory, the rest into the raw folder) and reads the entries that
// describe structure (the page index, the object streams, nested containers) into the graph. It
// scans rather than parses: what it does not interpret it passes over, and it goes on after
// damaged entries.
class FlipchartConverter
{
public:
    // What one import may cost; a file that goes beyond any of them is refused.
    struct Limits
    {
        qint64 fileBytes = qint64(1) << 30;
        qint64 entryBytes = qint64(256) << 20; // one uncompressed entry
        qint64 totalBytes = qint64(1) << 30;   // every uncompressed entry together
        int depth = 8;                         // containers inside containers
        // The memory the records of one import may take: the vertices, edges and record positions
        // of the graph at RecordCost bytes each, and the record entries held. A lesson of 100,000
        // one-shape pages (3.2 million records) stays well within it.
        qint64 recordMemory = qint64(1) << 30;
        // An entry, and the entries of a file together, uncompress this much freely, and beyond
        // it to at most ratio times their compressed size: pictures and media hardly shrink, the
        // records a few dozen times; a few kilobytes that claim gigabytes are a bomb.
        qint64 ratioFreeBytes = qint64(64) << 20;
        qint64 ratio = 100;
    };

    // What one vertex, edge or record position of the graph takes in memory, about.
    static constexpr qint64 RecordCost = 96;

    // An empty output folder makes a temporary one, removed with the converter.
    FlipchartConverter(const QString &outputFolder, FlipchartGraph &graph);
    ~FlipchartConverter();
    FlipchartConverter(const FlipchartConverter &) = delete;
    FlipchartConverter &operator=(const FlipchartConverter &) = delete;

    // The output folder of the converter made last, for the whole process.
    static QString outputDir();
    QString rawDir() const { return m_rawDir; }
    // The entries read so far: the records in memory, the rest as files of the raw folder.
    const FlipchartEntries &entries() const { return *m_entries; }

    void setLimits(const Limits &limits) { m_limits = limits; }
    // Asked before each entry; false ends the conversion there, as a failure (it was cancelled).
    void setGoOn(const std::function<bool()> &goOn) { m_goOn = goOn; }
    const Limits &limits() const { return m_limits; }
    // Why the last conversion refused the file; empty when it did not.
    QString refusal() const { return m_refusal; }
    // How many entries of the last conversion were damaged (cut short, not uncompressible, a name
    // or an index header that could not be read): the file was not read completely.
    int damagedEntries() const { return m_damaged; }

    // False when the file cannot be opened, is empty or was refused.
    bool convert(const QString &fileName);
    // The reading of convert on bytes already in memory, named as the file they came from.
    bool convertBytes(const QByteArray &bytes, const QString &containerName);

    void readContainer(QDataStream &stream, const QString &containerName);
    bool processEntry(const QString &entryName, QDataStream &stream, qint64 payloadSize);
    bool writeRawFile(const QByteArray &data, const QString &entryName);
    void readPageIndex(const QString &entryName, QDataStream &stream);
    void readOtherIndex(const QString &entryName, QDataStream &stream);
    void readObjectStream(const QString &entryName, QDataStream &stream);
    void readObject(const QString &entryName, qint16 kind, QDataStream &stream);

private:
    QString readEntryHeader(QDataStream &stream);
    // The "# culm #" header of an index entry; false, logged, when it is not there.
    bool readIndexHeader(const QString &entryName, QDataStream &stream);
    // Scans to the next 'N' record; false at the end.
    static bool nextIndexRecord(QDataStream &stream);
    void linkToContainer(const QString &containerName, const QString &entryName);
    void dispatch(const QString &entryName, const QByteArray &data);
    void readNested(const QByteArray &data, const QString &containerName);
    void readMediaReference(const QString &entryName, FlipchartVertex &vertex, quint32 reportedId,
                            qint16 kind, QDataStream &stream);
    bool rawFileExists(const QString &name) const;
    void refuse(const QString &reason);
    void noteDamage(const QString &entryName, const char *what);
    bool stopped() const { return !m_refusal.isEmpty() || m_cancelled; }
    bool goesOn();
    // Counts one record, vertex or edge against the memory bound; false once it is passed.
    bool spendRecord();
    bool withinRecordMemory();
    // What compressed bytes may uncompress to by the ratio.
    qint64 ratioAllowance(qint64 compressed) const;

    FlipchartGraph &m_graph;
    QString m_rawDir;
    std::unique_ptr<QTemporaryDir> m_temporary;
    std::unique_ptr<FlipchartEntries> m_entries;
    Limits m_limits;
    std::function<bool()> m_goOn;
    bool m_cancelled = false;
    QString m_refusal;
    qint64 m_inflated = 0;
    qint64 m_totalLimit = 0; // of the file being read
    // The object streams read so far. A stream of a name read before has just replaced the entry of
    // that name: the records of the earlier one are dropped, for their positions were in it. (A
    // flipchart whose pages all hold one object's records would otherwise give every page all the
    // records of all of them.)
    QSet<QString> m_streamsRead;
    bool m_replacesRecords = false;
    qint64 m_records = 0;
    int m_depth = 0;
    int m_damaged = 0;
};
