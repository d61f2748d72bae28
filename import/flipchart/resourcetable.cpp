/*
 * Fills the table of file names in one pass over the document's record. Two segments feed the same
 * hash, and lookups afterwards no longer touch the file.
 */
#include "import/flipchart/resourcetable.h"

#include "import/flipchart/recordfile.h"

namespace PrometheanImport {

ResourceTable::ResourceTable(const FlipchartVertexPtr &document)
{
    RecordFile file(document.data());
    QDataStream &stream = file.stream();
    // The order decides between duplicates: an id found in the first segment keeps that name when
    // the second repeats it.
    for (qint32 tag : {0x7f0006, 0x7f000b}) {
        if (!file.seekSegment(tag))
            continue;
        qint16 unusedShort = 0;
        quint32 count = 0;
        stream >> unusedShort >> count;
        // A count beyond what the file holds ends with the file.
        for (quint32 i = 0; i < count && !stream.atEnd(); ++i) {
            quint32 id = 0;
            QString unused;
            QString name;
            qint32 unusedInt = 0;
            stream >> id;
            // Two bytes stand before each of the three texts. Unused fields are read as well,
            // because only then does the stream stand at the next entry.
            stream.skipRawData(2);
            stream >> unused;
            stream.skipRawData(2);
            stream >> name;
            stream.skipRawData(2);
            stream >> unused >> unusedInt;
            // An entry cut short is dropped and ends this segment only; the next seek resets the
            // stream's status.
            if (stream.status() != QDataStream::Ok)
                break;
            if (!m_names.contains(id))
                m_names.insert(id, name);
        }
    }
}

} // namespace PrometheanImport
