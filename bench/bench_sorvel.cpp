// Saving and opening a native document of 100 pages with 500 strokes each, and the package part of
// it alone. bench/zipfile_compare.py writes and reads the same entries with Python's zipfile:
//   build/bench/bench_sorvel --benchmark_repetitions=5 --benchmark_out=<json>
//   python3 bench/zipfile_compare.py <kept file> <json>      (the medians are compared)
// The document is kept as $SORVEL_BENCH_KEEP (default: sorvel-bench.sorvel in the temp folder).
#include "bench/support/benchsupport.h"
#include "bench/support/strokedocument.h"
#include "document/bdocument.h"
#include "document/objectidclaims.h"
#include "files/sorvel/sorvelfile.h"
#include "files/sorvel/sorvelpagesreader.h"
#include "files/zip/bzipentryreader.h"
#include "files/zip/zipfile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 100;
constexpr int StrokesPerPage = 500;

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

BDocument *sampleDocument()
{
    static BDocument *document = StrokeDocument{Pages, StrokesPerPage}.make();
    return document;
}

QString keptFile()
{
    const QByteArray named = qgetenv("SORVEL_BENCH_KEEP");
    return named.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorvel-bench.sorvel"))
                           : QString::fromLocal8Bit(named);
}

void BM_SaveDocument(benchmark::State &state)
{
    const QString password = state.range(0) ? QStringLiteral("bench-password") : QString();
    SorvelFile format;
    format.setDocument(sampleDocument());
    const QString path = scratch()->filePath(QStringLiteral("save.sorvel"));
    for (auto _ : state) {
        if (!format.save(path, password))
            state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    if (!password.isEmpty())
        return;
    QFile::remove(keptFile());
    QFile::copy(path, keptFile());
}
BENCHMARK(BM_SaveDocument)->Arg(0)->Arg(1)->ArgName("password")->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State &state)
{
    const QString password = state.range(0) ? QStringLiteral("bench-password") : QString();
    const QString path = scratch()->filePath(QStringLiteral("open.sorvel"));
    {
        SorvelFile writer;
        writer.setDocument(sampleDocument());
        writer.save(path, password);
    }
    SorvelFile format;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new BDocument(BDocument::Board);
        format.setDocument(document);
        state.ResumeTiming();
        format.load(path, password);
        state.PauseTiming();
        if (document->pageCount() != Pages)
            state.SkipWithError("document did not read back");
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Arg(0)->Arg(1)->ArgName("password")->Unit(benchmark::kMillisecond);

// The floor under an open: the package's pages.xml inflated and read once by the XML reader,
// no page or object built. An open is measured against it in the same run.
// The sample document saved once, for the benchmarks that read its package themselves.
QString savedSample()
{
    static const QString path = [] {
        const QString saved = scratch()->filePath(QStringLiteral("floor.sorvel"));
        SorvelFile writer;
        writer.setDocument(sampleDocument());
        writer.save(saved);
        return saved;
    }();
    return path;
}

// A saved document's package, open for reading (past the file's header).
struct Package
{
    explicit Package(const QString &path) : file(path)
    {
        file.open(QIODevice::ReadOnly);
        file.seek(12);
        zip.startReading(&file);
    }
    ~Package() { zip.stopReading(); }

    QFile file;
    ZipFile zip;
};

void BM_OpenFloor(benchmark::State &state)
{
    const QString path = savedSample();
    qint64 elements = 0;
    for (auto _ : state) {
        const QByteArray xml = Package(path).zip.entryData(QStringLiteral("pages.xml"));
        QXmlStreamReader reader(xml);
        elements = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        }
        if (reader.hasError())
            state.SkipWithError("pages.xml did not read");
    }
    state.counters["elements"] = double(elements);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

// The reader alone: pages.xml inflated, cut and read in pieces, its maps made and paths decoded,
// with no page or object built. An open can be no faster.
void BM_ReadPages(benchmark::State &state)
{
    const QString path = savedSample();
    qint64 items = 0;
    for (auto _ : state) {
        Package package(path);
        std::unique_ptr<BZipEntryReader> entry = package.zip.openEntry(QStringLiteral("pages.xml"));
        ObjectIdClaims ids;
        SorvelPagesReader reader(entry.get(), &ids, {[](BProperties &, bool) {}, []() { return QString(); }});
        QVector<SorvelPagesItem> batch;
        items = 0;
        while (reader.next(batch))
            items += batch.size();
        if (!reader.errorString().isEmpty())
            state.SkipWithError("pages.xml did not read");
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ReadPages)->Unit(benchmark::kMillisecond);

QByteArray packageOf(const QByteArray &xml)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&buffer);
    zip.addDataEntry(QStringLiteral("pages.xml"), xml);
    zip.stopWriting();
    return archive;
}

// The package alone: pages.xml of the same document into a zip and back, as zipfile_compare.py does.
void BM_PackageOnly(benchmark::State &state)
{
    static const QByteArray xml = Package(savedSample()).zip.entryData(QStringLiteral("pages.xml"));
    const bool reading = state.range(0);
    QByteArray archive = packageOf(xml);
    for (auto _ : state) {
        if (reading) {
            QBuffer buffer(&archive);
            buffer.open(QIODevice::ReadOnly);
            ZipFile zip;
            zip.startReading(&buffer);
            if (zip.entryData(QStringLiteral("pages.xml")).size() != xml.size())
                state.SkipWithError("entry did not read back");
            zip.stopReading();
        } else {
            benchmark::DoNotOptimize(packageOf(xml));
        }
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
    state.counters["xml_bytes"] = double(xml.size());
}
BENCHMARK(BM_PackageOnly)->Arg(0)->Arg(1)->ArgName("read")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Settings and the program's temporary files stay in the scratch folder.
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
