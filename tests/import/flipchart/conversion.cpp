/*
 * Runs a FlipchartConverter on bytes in memory and gives tests access to what it kept, whether as
 * raw entries, files on disk or edges of the graph.
 */
#include "conversion.h"

#include "flipchartwriter.h"
#include "import/flipchart/flipchartentries.h"
#include "import/flipchart/recordfile.h"
#include "isolatedfolders.h"

#include <QDir>

// The converter is handed folder and graph, which are declared before it, so they exist when it is
// built and outlive it.
Conversion::Conversion(const FlipchartConverter::Limits &limits)
    : converter(std::make_unique<FlipchartConverter>(folder.filePath(QStringLiteral("out")), graph))
{
    converter->setLimits(limits);
}

bool Conversion::run(const QByteArray &bytes, const QString &containerName)
{
    return converter->convertBytes(bytes, containerName);
}

bool Conversion::runEntries(const QList<QPair<QString, QByteArray>> &entries)
{
    FlipchartWriter::Container file;
    for (const auto &entry : entries)
        file.entry(entry.first, entry.second);
    // The record folder is set before the conversion runs.
    PrometheanImport::setRecordFolder(converter->rawDir());
    return run(file.data());
}

QByteArray Conversion::rawFile(const QString &entry) const
{
    const FlipchartEntries &entries = converter->entries();
    // Held entries are in memory; for others the file in the raw folder is read.
    return entries.isHeld(entry) ? entries.held(entry) : readFile(rawPath(entry));
}

QStringList Conversion::rawEntries() const
{
    return converter->entries().names();
}

QStringList Conversion::filesOnDisk() const
{
    return QDir(converter->rawDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QList<quint32> Conversion::children(quint32 id) const
{
    QList<quint32> ids;
    // The pointer is null for a vertex without children. The set yields the ids in ascending
    // order.
    if (const std::set<quint32> *out = graph.children(id)) {
        for (quint32 child : *out)
            ids.append(child);
    }
    return ids;
}
