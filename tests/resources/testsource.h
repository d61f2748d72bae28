#pragma once

#include "resources/remote/remoteresourcemanager.h"

// A remote source for tests: its results come from a list, a few per fetch, and it downloads
// through the base's engine from wherever the addresses point (a loopback server).
class TestSource : public RemoteResourceManager
{
    Q_OBJECT
public:
    explicit TestSource(const QString &id = QStringLiteral("test"), QObject *parent = nullptr);

    QString sourceId() const override { return m_id; }
    QString displayName() const override { return QStringLiteral("Test source"); }
    void loadDir(const QString &dir = QString(), int pageSize = 4) override;

    // What the remote end holds for the query; fetches take chunk records at a time.
    RemoteResourcesVector remote;
    int chunk = 5;
    bool tellsTotal = true;
    int fetches = 0;
    QStringList cancelled;

    void addToCache(const RemoteResource &resource) { appendToCache(resource); }
    void setTotal(int total) { setSearchResultsCount(total); }
    void reportProgress(const QString &url, qint64 read, qint64 total) { progressUpdated(url, read, total); }

public slots:
    void cancelDownload(const QString &url) override;

protected slots:
    void fetchMissingCache() override;

private:
    QString m_id;
};
