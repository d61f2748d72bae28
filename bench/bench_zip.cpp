// Writing and reading a package of many stroke-like entries, as a document with a hundred
// pages of ink would hold; compare with: python3 -m timeit over zipfile on the same data.
#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QPointF>
#include <QRandomGenerator>
#include <QVector>

#include <benchmark/benchmark.h>

namespace {

// Together 50,000,000 bytes of entry data a pass, the figure both benchmarks report as processed.
constexpr int EntryCount = 100;
constexpr int EntrySize = 500000;

// Property-map text of strokes: base64 of point lists from a random walk, as the maps store them.
QByteArray strokeLikeEntry(int seed)
{
    // Seeded with the entry's number: entries differ from each other, yet each run packs the same
    // bytes and its times can be compared.
    QRandomGenerator generator{quint32(seed)};
    QByteArray text("<page pageId=\"page.");
    text += QByteArray::number(seed) + "\">\n";
    double x = 400, y = 300;
    while (text.size() < EntrySize) {
        QByteArray binary;
        QDataStream stream(&binary, QIODevice::WriteOnly);
        // A fixed stream version keeps the encoding of the points independent of the Qt version in
        // use.
        stream.setVersion(QDataStream::Qt_5_6);
        QVector<QPointF> points;
        for (int i = 0; i < 200; ++i) {
            // Each step lies between -3.5 and just under 3.5, so neighbouring points stay close,
            // as in a drawn line.
            x += generator.bounded(7.0) - 3.5;
            y += generator.bounded(7.0) - 3.5;
            points.append(QPointF(x, y));
        }
        // A count of 4 bytes and 200 points of 16 make 3204 bytes, or 4272 characters of base64;
        // about 116 strokes fill an entry.
        stream << points;
        text += "<BObject objectType=\"257\" penWidth=\"4\" penColor=\"#1e5aa0\" path=\"" +
                binary.toBase64() + "\"/>\n";
    }
    // The last stroke overshoots and is cut, so the text is not complete XML, but its size is
    // exact, which the read check relies on.
    text.truncate(EntrySize);
    return text;
}

const QVector<QByteArray> &entries()
{
    static const QVector<QByteArray> data = [] {
        QVector<QByteArray> list;
        for (int i = 0; i < EntryCount; ++i)
            list.append(strokeLikeEntry(i));
        return list;
    }();
    return data;
}

QByteArray writeArchive()
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    const QVector<QByteArray> &data = entries();
    for (int i = 0; i < data.size(); ++i)
        writer.addDataEntry(QStringLiteral("page%1.xml").arg(i), data.at(i));
    // Closed before the archive is returned, since a zip's directory stands at its end.
    writer.close();
    return archive;
}

void BM_WriteManyEntries(benchmark::State &state)
{
    // Builds the shared data before the timed loop; otherwise the first pass would pay for it.
    entries();
    qint64 archiveSize = 0;
    for (auto _ : state) {
        const QByteArray archive = writeArchive();
        archiveSize = archive.size();
        benchmark::DoNotOptimize(archive.constData());
    }
    state.SetBytesProcessed(state.iterations() * qint64(EntryCount) * EntrySize);
    state.counters["archive_bytes"] = double(archiveSize);
}
BENCHMARK(BM_WriteManyEntries)->Unit(benchmark::kMillisecond);

// The archive is written once, untimed. Each pass opens a new reader, so opening counts towards
// the time.
void BM_ReadManyEntries(benchmark::State &state)
{
    QByteArray archive = writeArchive();
    for (auto _ : state) {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadOnly);
        BZipReader reader(&buffer);
        qint64 total = 0;
        for (int i = 0; i < EntryCount; ++i)
            total += reader.entryData(QStringLiteral("page%1.xml").arg(i)).size();
        if (total != qint64(EntryCount) * EntrySize)
            state.SkipWithError("entries did not read back whole");
    }
    state.SetBytesProcessed(state.iterations() * qint64(EntryCount) * EntrySize);
}
BENCHMARK(BM_ReadManyEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
