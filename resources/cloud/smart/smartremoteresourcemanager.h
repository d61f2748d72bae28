#pragma once

#include "resources/remote/remoteresourcemanager.h"

#include <QPointer>
#include <QVariant>

class SmartWebView;

// SMART's resource search page as a source of the resource bank. The page has no programming
// interface: its HTML is loaded into a hidden web page where its own scripts run, and the
// results (title, icon, download link, total count) are read from what they render. Only files
// the bank can take are kept. No folders, no sign-in.
class SMARTRemoteResourceManager : public RemoteResourceManager
{
    Q_OBJECT
public:
    explicit SMARTRemoteResourceManager(QObject *parent = nullptr);
    ~SMARTRemoteResourceManager() override;

    QString sourceId() const override { return QStringLiteral("smrt"); }
    QString displayName() const override { return tr("SMART"); }

    // The address of a result page: the configured base address, the query percent-encoded, and
    // "#page=N" from the second page on.
    static QString searchPageAddress(const QString &base, const QString &query, int pageNumber);
    // The count in a total text such as "1,234 results": its digits, 0 when it has none.
    static int countFromText(const QString &text);

    // Pages read without an answer before a search is taken as finished.
    static constexpr int MaxRetries = 30;
    static constexpr int RetryIntervalMs = 100;
    // Site pages in a row that bring nothing the bank can take before the search ends there.
    static constexpr int MaxUnproductivePages = 3;
    // The web page is given its HTML whole, which it takes only up to about 2 MB.
    static constexpr qint64 MaxPageBytes = qint64(1536) * 1024;
    // Results taken from one site page; a page lists a few dozen.
    static constexpr int MaxEntriesPerPage = 500;

public slots:
    void setSearchQuery(const QString &query) override;
    void loadDir(const QString &dir = QString(), int pageSize = 4) override;
    void reset() override;
    void cancelSearch() override;
    void signOut() override {}

protected slots:
    void finalizePagedRequest() override;
    void fetchMissingCache() override;

protected:
    void networkManagerMade(QNetworkAccessManager *manager) override;

private slots:
    void getSearchResultCallback(const QVariant &result);

private:
    void requestSearchPage(const QString &query, int pageNumber);
    void initView();
    void releaseView();
    void loadSearchPage();
    void pageLoaded(QNetworkReply *reply);
    void pageFailed();
    // The site has nothing more for this search: what is cached is all of it.
    void endOfResults();
    bool addEntry(const QVariantMap &entry);

    int m_page = 0;
    QPointer<SmartWebView> m_view;
    bool m_requestPending = false;
    QString m_pageAddress;
    QPointer<QNetworkReply> m_pageReply;
    int m_retries = 0;
    int m_unproductivePages = 0;
};
