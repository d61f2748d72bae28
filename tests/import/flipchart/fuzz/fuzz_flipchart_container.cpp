// Feeds arbitrary bytes to the flipchart container reader as a whole file: the marker scan, every
// entry's inflating and raw file, the page index, object streams and nested containers, then the
// graph's passes and dumps.
#include "fuzzstart.h"
#include "import/flipchart/flipchartconverter.h"
#include "import/flipchart/flipchartgraph.h"
#include "lessonfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// The lesson of the import tests and a few of its parts, as seeds.
void writeSeeds(const QString &folder)
{
    const Lesson lesson;
    auto seed = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + QStringLiteral("/seed-") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    seed(QStringLiteral("lesson.flipchart"), lesson.builder.build());
    FlipchartWriter::Container streams;
    for (const auto &stream : lesson.builder.streams())
        streams.entry(stream.first, stream.second);
    seed(QStringLiteral("streams.flipchart"), streams.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStart::initialise(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir scratch;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    FlipchartGraph graph;
    FlipchartConverter converter(scratch.filePath(QStringLiteral("out")), graph);
    FlipchartConverter::Limits limits;
    limits.entryBytes = 8 << 20;
    limits.totalBytes = 32 << 20;
    limits.recordMemory = 200000 * FlipchartConverter::RecordCost;
    converter.setLimits(limits);
    converter.convertBytes(bytes, QStringLiteral("fuzz.flipchart"));
    QList<quint32> pages;
    graph.pages(pages);
    graph.writeDot(scratch.filePath(QStringLiteral("out/graph.dot")));
    graph.writeSegments(scratch.filePath(QStringLiteral("out/graph.dot.segments")));
    QDir(scratch.filePath(QStringLiteral("out"))).removeRecursively();
    return 0;
}
