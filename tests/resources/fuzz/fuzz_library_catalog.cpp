// Feeds arbitrary bytes to the clip-art library update's readers: the first byte picks whether the
// rest is the catalog the library server answers (its archive's version, address, release date,
// top folder and comments, with the checks that keep them to plain names) or the archive it names
// (its entries checked before anything is extracted).
#include "files/zip/bzipreader.h"
#include "resources/library/librarycatalog.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QTemporaryDir *catalogScratch;

void readCatalog(const QString &xml)
{
    const LibraryCatalog catalog = LibraryCatalog::parse(xml);
    if (LibraryCatalog::isValidVersion(catalog.version)) {
        if (catalog.version.contains(QLatin1Char('/')) || catalog.version.size() > 64)
            FuzzApplication::fail("a version taken names more than a file:", catalog.version);
        LibraryCatalog::isNewerVersion(catalog.version, QStringLiteral("1.2.3"));
        LibraryCatalog::isNewerVersion(QStringLiteral("1.2.3"), catalog.version);
    }
    if (LibraryCatalog::isValidTopFolder(catalog.topFolder) && !catalog.topFolder.isEmpty()) {
        const QString folder = QDir::cleanPath(catalogScratch->path() + QLatin1Char('/') + catalog.topFolder);
        if (QFileInfo(folder).absolutePath() != QDir(catalogScratch->path()).absolutePath())
            FuzzApplication::fail("a top folder taken leaves the bank:", catalog.topFolder);
    }
}

// An archive the check lets through names only entries inside the folder it goes to.
void checkArchive(const QByteArray &bytes)
{
    const QString path = catalogScratch->filePath(QStringLiteral("library.zip"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();
    if (!LibraryCatalog::refusedEntries(path).isEmpty())
        return;
    BZipReader reader(path, QIODevice::ReadOnly);
    for (const BZipEntryInfo &entry : reader.entryList()) {
        const QString work = catalogScratch->path() + QStringLiteral("/work");
        const QString inside = QDir::cleanPath(work + QLatin1Char('/') + entry.filePath);
        if (entry.isLink || (inside != work && !inside.startsWith(work + QLatin1Char('/'))))
            FuzzApplication::fail("an archive taken has an entry that leaves its folder:", entry.filePath);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_library_catalog");
    catalogScratch = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    if (data[0] % 2 == 0)
        readCatalog(QString::fromUtf8(rest));
    else
        checkArchive(rest);
    return 0;
}
