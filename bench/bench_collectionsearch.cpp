// A search of a collection database of 10,000 items, from the typed text to the first rows in the
// result table, as the collection search window runs it: it has to answer within one frame
// (16.7 ms at 60 Hz). The database is built once from the collection's script.
#include "app/settings/settings.h"
#include "resources/collections/collectionquery.h"
#include "resources/collections/sqlcollectionwidget.h"
#include "support/benchsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQueryModel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ItemCount = 10000;

QString writeCollection()
{
    const QString folder = Settings::instance()->resourcePath() + QStringLiteral("Collections/Bench");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString table = CollectionQuery::quotedIdentifier(CollectionQuery::tableForFolder(folder));
    const QStringList subjects{"animal,pet", "plant,garden", "maths,number", "space,planet",
                               "sea,water,fish"};
    QString script =
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Id INTEGER PRIMARY KEY, MediaType TEXT, "
                       "Title TEXT, Creator TEXT, Subject TEXT, Path TEXT, FileName TEXT, Size TEXT);\n")
            .arg(table);
    for (int i = 0; i < ItemCount; ++i)
        script +=
            QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (%2, 'Image', 'Picture %2', 'Maker %3', '%4', "
                           "'%5/item%2.png', 'item%2.png', '256,256');\n")
                .arg(table)
                .arg(i)
                .arg(i % 37)
                .arg(subjects.at(i % subjects.size()), folder);
    QFile file(folder + QStringLiteral("/collection.sql"));
    file.open(QIODevice::WriteOnly);
    file.write(script.toUtf8());
    return folder;
}

SqlCollectionWidget &window()
{
    static std::unique_ptr<SqlCollectionWidget> built = [] {
        auto opened = std::make_unique<SqlCollectionWidget>(QStringLiteral("SorvelCollection.db"),
                                                            writeCollection(), QString(), false);
        if (!opened->isConnected())
            qFatal("bench_collectionsearch: the collection database could not be built");
        return opened;
    }();
    return *built;
}

// args: which field is searched (0 title, 1 creator, 2 three subject keywords, 3 the same keywords
// with every matching row fetched, as placing them all does); the rows the table holds afterwards
// are reported as a counter (the table fetches 256 at a time as it is scrolled).
void BM_CollectionSearch10000(benchmark::State &state)
{
    SqlCollectionWidget &search = window();
    const int field = int(state.range(0));
    for (auto _ : state) {
        if (field == 0)
            search.runSearch(QStringLiteral("Picture 12"), QString(), QString(), {0, 5, 6}, 1, 40);
        else if (field == 1)
            search.runSearch(QString(), QStringLiteral("Maker 3"), QString(), {0, 5, 6}, 1, 40);
        else
            search.runSearch(QString(), QString(), QStringLiteral("sea, garden ,planet"), {0, 5, 6}, 1, 40);
        if (field == 3) {
            while (search.resultModel()->canFetchMore())
                search.resultModel()->fetchMore();
        }
        benchmark::DoNotOptimize(search.resultModel()->rowCount());
    }
    state.counters["rows"] = search.resultModel()->rowCount();
}
BENCHMARK(BM_CollectionSearch10000)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
