#pragma once

#include "import/flipchart/flipchartconverter.h"
#include "import/flipchart/flipchartgraph.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One run of the container reader over bytes, into a raw folder of its own.
struct Conversion
{
    explicit Conversion(const FlipchartConverter::Limits &limits = FlipchartConverter::Limits());

    bool run(const QByteArray &bytes, const QString &containerName = QStringLiteral("lesson.flipchart"));
    // A flipchart of these entries, in order; the raw folder becomes the record folder.
    bool runEntries(const QList<QPair<QString, QByteArray>> &entries);
    QString outputFolder() const { return folder.filePath(QStringLiteral("out")); }
    QString rawPath(const QString &entry) const { return converter->rawDir() + QLatin1Char('/') + entry; }
    // An entry the reader kept, in memory or as a file of the raw folder.
    QByteArray rawFile(const QString &entry) const;
    // The names of every entry kept, in name order.
    QStringList rawEntries() const;
    // What the raw folder holds as files.
    QStringList filesOnDisk() const;
    // The ids the vertex has an edge to, empty when none.
    QList<quint32> children(quint32 id) const;

    QTemporaryDir folder;
    FlipchartGraph graph;
    std::unique_ptr<FlipchartConverter> converter;
};
