/*
 * Plays a remote source from a list: a fetch that is not cancelled appends the next records to the
 * cache, tells the total if asked to, and then starts the base's icon download.
 */
#include "testsource.h"

TestSource::TestSource(const QString &id, QObject *parent) : RemoteResourceManager(parent), m_id(id) {}

void TestSource::loadDir(const QString &dir, int pageSize)
{
    Q_UNUSED(dir)
    Q_UNUSED(pageSize)
}

void TestSource::fetchMissingCache()
{
    if (isCancelled())
        return;
    ++fetches;
    const int have = cache().size();
    // With 12 records and a chunk of 5, three fetches append 5, 5 and 2; a fourth appends nothing.
    for (int i = have; i < remote.size() && i < have + chunk; ++i)
        appendToCache(remote.at(i));
    if (tellsTotal)
        setSearchResultsCount(remote.size());
    downloadIcons();
}

void TestSource::cancelDownload(const QString &url)
{
    cancelled.append(url);
    RemoteResourceManager::cancelDownload(url);
}
