// Feeds arbitrary bytes to a clip-art collection as the files of its folder: the first byte picks
// whether the rest is its SQL script (run on a fresh database, as the collection window runs it) or
// its SQLite database; the window then searches it by title, creator and keywords and reads every
// row it finds, as its table shows them.
#include "app/settings/settings.h"
#include "resources/collections/sqlcollectionwidget.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QDir>
#include <QFile>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

QString collectionFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_collection_files");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    // A relative name in a statement names a file here, never in the folder the fuzzer started in.
    QDir::setCurrent(scratch.path());
    collectionFolder = Settings::instance()->resourcePath() + QStringLiteral("Collections/Animals");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QDir(collectionFolder).removeRecursively();
    QDir().mkpath(collectionFolder);
    const bool script = data[0] % 2 == 0;
    QFile file(collectionFolder +
               (script ? QStringLiteral("/collection.sql") : QStringLiteral("/SorvelCollection.db")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
    file.close();
    auto window = std::make_unique<SqlCollectionWidget>(QStringLiteral("SorvelCollection.db"),
                                                        collectionFolder, QStringLiteral("cat"), false);
    if (!window->isConnected() && script)
        return 0;
    for (const QStringList &search :
         {QStringList{QStringLiteral("cat"), QString(), QString()},
          QStringList{QString(), QStringLiteral("x' OR 1=1 --"), QString()},
          QStringList{QString(), QString(), QStringLiteral("sea, river ,,lake")}}) {
        window->runSearch(search.at(0), search.at(1), search.at(2), {0, 5, 6}, 1, 40);
        QSqlQueryModel *model = window->resultModel();
        for (int row = 0; model && row < qMin(model->rowCount(), 64); ++row) {
            for (int column = 0; column < qMin(model->columnCount(), 16); ++column)
                model->data(model->index(row, column));
        }
    }
    return 0;
}
