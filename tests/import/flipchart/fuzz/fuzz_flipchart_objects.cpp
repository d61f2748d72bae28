// Feeds arbitrary bytes to the object-stream reader: the header, its sections, record markers,
// the values the graph takes and the references to resources and media files. The first byte picks
// the entry's name; the raw folder holds a picture and a resource under the numbers it may name.
#include "fuzzstart.h"
#include "import/flipchart/flipchartconverter.h"
#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartgraph.h"
#include "lessonfixture.h"
#include "objectstreamnames.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Every object stream of the lesson, behind the byte that names its entry.
void writeSeeds(const QString &folder)
{
    const Lesson lesson;
    int n = 0;
    for (const auto &stream : lesson.builder.streams()) {
        const char pick = stream.first.endsWith(QLatin1String(".ir")) ? 0 : 1;
        QFile file(folder + QStringLiteral("/seed-%1").arg(n++));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1, pick) + stream.second);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStart::initialise(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir scratch;
    static FlipchartGraph unused;
    static FlipchartConverter setup(scratch.path(), unused);
    static const bool files = [] {
        for (const char *name : {"57.jpg", "57.ir", "12.png", "photo.ir"}) {
            QFile file(setup.rawDir() + QLatin1Char('/') + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
        }
        return true;
    }();
    Q_UNUSED(files)

    const QString name = QLatin1String(ObjectStreamNames::names[data[0] % ObjectStreamNames::count]);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    FlipchartGraph graph;
    FlipchartConverter converter(scratch.path(), graph);
    FlipchartConverter::Limits limits;
    limits.recordMemory = 200000 * FlipchartConverter::RecordCost;
    converter.setLimits(limits);
    QDataStream stream(bytes);
    FlipchartData::configure(stream);
    converter.readObjectStream(name, stream);
    graph.linkDummies();
    QList<quint32> pages;
    graph.pages(pages);
    return 0;
}
