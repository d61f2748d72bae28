/*
 * Searches by fetching the site's HTML itself, handing it to a hidden SmartWebView and turning
 * what the view reports into cached resources. One site page runs through requestSearchPage(),
 * initView(), loadSearchPage(), pageLoaded() and getSearchResultCallback(), which ends in
 * downloadIcons(); finalizePagedRequest() starts the next round while the cache is too short. The
 * steps are asynchronous, so m_requestPending, m_pageReply and m_view mark what is current, and
 * late answers are checked against them before they count.
 */
#include "resources/cloud/smart/smartremoteresourcemanager.h"

#include "app/platform/webengine.h"
#include "app/settings/settings.h"
#include "resources/cloud/cloudnames.h"
#include "resources/cloud/cloudnetwork.h"
#include "resources/cloud/smart/smartwebview.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int PageTimeoutMs = 30000;
constexpr int MaxRedirects = 5;
// A title longer than this is no title of a lesson.
constexpr int MaxTitleLength = 300;

// An address of the page, resolved against the page's own; only web addresses are taken.
QUrl webAddress(const QString &text, const QUrl &page)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    // A relative address such as "/files/a.zip" takes scheme and host from the page; "javascript:"
    // or "file:" addresses fail the test below and come back as an empty address.
    const QUrl address = page.resolved(QUrl(trimmed, QUrl::TolerantMode));
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return address;
}
} // namespace

// The view is deleted at once on quitting, not with deleteLater(), because the event loop is about
// to stop. m_view then reads as null, so the destructor finds nothing left to release.
SMARTRemoteResourceManager::SMARTRemoteResourceManager(QObject *parent) : RemoteResourceManager(parent)
{
    m_requiresSignIn = false;
    // The web engine ends with the application: a page still open then is closed first.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { delete m_view.data(); });
}

void SMARTRemoteResourceManager::networkManagerMade(QNetworkAccessManager *manager)
{
    CloudNetwork::prepare(manager);
}

SMARTRemoteResourceManager::~SMARTRemoteResourceManager()
{
    releaseView();
}

QString SMARTRemoteResourceManager::searchPageAddress(const QString &base, const QString &query,
                                                      int pageNumber)
{
    const QString address = base + QString::fromUtf8(QUrl::toPercentEncoding(query));
    if (pageNumber > 1)
        return QStringLiteral("%1#page=%2").arg(address).arg(pageNumber);
    return address;
}

// Every non-digit is dropped and the rest read as one number, so "1,234 results" gives 1234. The
// text must therefore hold a single number. Without digits, or beyond the range of int, the
// conversion fails and 0 is returned.
int SMARTRemoteResourceManager::countFromText(const QString &text)
{
    static const QRegularExpression nonDigits(QStringLiteral("\\D"));
    QString digits = text;
    digits.remove(nonDigits);
    bool ok = false;
    const int count = digits.toInt(&ok);
    return ok ? count : 0;
}

void SMARTRemoteResourceManager::setSearchQuery(const QString &query)
{
    RemoteResourceManager::setSearchQuery(query);
}

void SMARTRemoteResourceManager::loadDir(const QString &dir, int pageSize)
{
    Q_UNUSED(dir)
    Q_UNUSED(pageSize)
}

void SMARTRemoteResourceManager::reset()
{
    RemoteResourceManager::reset();
    // With 0 here, fetchMissingCache() asks for site page 0 + 1 = 1 next.
    m_page = 0;
    m_unproductivePages = 0;
}

void SMARTRemoteResourceManager::cancelSearch()
{
    RemoteResourceManager::cancelSearch();
    // Cleared before abort(), which makes the reply finish and can run pageLoaded() inside this
    // call; pageFailed() then has nothing to report.
    m_requestPending = false;
    if (m_pageReply)
        m_pageReply->abort();
}

void SMARTRemoteResourceManager::finalizePagedRequest()
{
    // The site's count takes in files the bank cannot take: while it says more exist than are
    // cached, the next site page is asked for, also for a last page only partly cached. A run of
    // site pages that bring nothing ends the search, so this stops.
    const int need = (requestedPage() + 1) * pageSize();
    // With requested page 2 and a page size of 4, need is (2 + 1) * 4 = 12. If 10 are cached and
    // the site counts 40, another site page is fetched; if it counts 10, the base class finishes
    // with what there is.
    if (!isCancelled() && cache().size() < need && searchResultsCount() > cache().size()) {
        fetchMissingCache();
        return;
    }
    RemoteResourceManager::finalizePagedRequest();
}

void SMARTRemoteResourceManager::fetchMissingCache()
{
    // m_page is the site page asked for last, not the page of the bank being shown; the two differ
    // in size.
    requestSearchPage(searchQuery(), m_page + 1);
}

void SMARTRemoteResourceManager::requestSearchPage(const QString &query, int pageNumber)
{
    if (isCancelled())
        return;
    m_page = pageNumber;
    m_pageAddress = searchPageAddress(Settings::instance()->smartSearchUrl(), query, pageNumber);
    // The address and this flag must be set before initView(), which starts the download from
    // them. The retry count starts afresh for each site page.
    m_requestPending = true;
    m_retries = 0;
    initView();
}

void SMARTRemoteResourceManager::releaseView()
{
    if (!m_view)
        return;
    // Disconnected first, so nothing the old view still emits is taken for an answer of the next
    // page.
    m_view->disconnect(this);
    // Deferred, because the view may itself be the sender of the signal now being handled.
    m_view->deleteLater();
    // Until the deferred deletion the pointer would still look valid, so it is cleared by hand.
    m_view.clear();
}

void SMARTRemoteResourceManager::initView()
{
    qDebug() << "Initializing web view...";
    releaseView();
    // The engine would end the whole program where it cannot start.
    if (!Platform::webEngineCanStart()) {
        // The request ends here, so the flag is dropped before the error is announced.
        m_requestPending = false;
        emit searchError(tr("SMART search needs the web engine, which does not run for the root user."));
        return;
    }
    m_view = new SmartWebView(this);
    connect(m_view, &SmartWebView::resultsRetrieved, this,
            &SMARTRemoteResourceManager::getSearchResultCallback);
    connect(m_view, &SmartWebView::loadingFailed, this, &SMARTRemoteResourceManager::pageFailed);
    if (m_requestPending)
        loadSearchPage();
}

void SMARTRemoteResourceManager::loadSearchPage()
{
    const QUrl address(m_pageAddress);
    qDebug() << "Loading " << CloudNetwork::loggable(address);
    // A reply being replaced is disconnected before its abort(), which would otherwise run
    // pageLoaded() while the new request is being set up.
    if (m_pageReply) {
        m_pageReply->disconnect(this);
        m_pageReply->abort();
    }
    QNetworkRequest request(address);
    // Redirects from https to http are refused, and at most MaxRedirects others are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(PageTimeoutMs);
    QNetworkReply *reply = networkManager()->get(request);
    m_pageReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the size is unknown, so the bytes received are tested as well. The
        // abort ends the reply with an error, which pageLoaded() passes to pageFailed().
        if (received > MaxPageBytes || total > MaxPageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { pageLoaded(reply); });
}

void SMARTRemoteResourceManager::pageLoaded(QNetworkReply *reply)
{
    reply->deleteLater();
    // An answer of a replaced request is dropped, while its reply is still freed above.
    if (reply != m_pageReply)
        return;
    m_pageReply.clear();
    if (isCancelled() || !m_view)
        return;
    // An unreachable or failing site is told as such, not as a search that found nothing.
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "SMART: the search page did not come:" << CloudNetwork::errorText(reply);
        pageFailed();
        return;
    }
    // One byte more than allowed is read: a body of exactly 1572864 bytes passes, and one of
    // 1572865 is recognised as too large instead of being cut silently.
    const QByteArray body = reply->read(MaxPageBytes + 1);
    if (body.size() > MaxPageBytes) {
        qDebug() << "SMART: the search page is larger than" << MaxPageBytes << "bytes";
        pageFailed();
        return;
    }
    QString html = QString::fromUtf8(body);
    // The lazy ".*?" stops at the nearest closing tag. A greedy match would also remove the
    // results standing between the first frame and the last.
    static const QRegularExpression frames(QStringLiteral("<iframe.*?</iframe>"),
                                           QRegularExpression::DotMatchesEverythingOption |
                                               QRegularExpression::MultilineOption);
    html.remove(frames);
    // The slot is found by name at run time, so its name and its two QVariant parameters must
    // match this call. The address carries "#page=N", which HTTP does not send to the site; it
    // reaches the page's scripts as part of the base address.
    if (!QMetaObject::invokeMethod(m_view, "loadFromSource", Q_ARG(QVariant, html),
                                   Q_ARG(QVariant, m_pageAddress)))
        qDebug() << "Unable to invoke WebView::loadHtml";
}

void SMARTRemoteResourceManager::pageFailed()
{
    // Both a failed download and a failed load in the view end here; the flag lets one error
    // through per requested page.
    if (isCancelled() || !m_requestPending)
        return;
    m_requestPending = false;
    emit searchError(tr("The SMART search page could not be loaded."));
}

void SMARTRemoteResourceManager::getSearchResultCallback(const QVariant &result)
{
    if (isCancelled() || !m_requestPending)
        return;
    const QVariantList entries = result.toList();
    // The view's default script closes its list with the total, so one entry means no titles and
    // none means that no list came back.
    if (entries.size() < 2) {
        // The page's scripts may not have rendered the results yet; a search that finds nothing
        // ends after a bounded wait with an empty page.
        if (m_retries >= MaxRetries) {
            qDebug() << "No results";
            endOfResults();
            return;
        }
        // 30 retries at 100 ms each make a wait of about 3 seconds.
        ++m_retries;
        qDebug() << "...";
        QPointer<SmartWebView> view = m_view;
        // By the time the timer fires another page may have its own view, so the remembered one
        // must still be the current one.
        QTimer::singleShot(RetryIntervalMs, this, [this, view] {
            if (!isCancelled() && view && view == m_view && m_requestPending)
                view->getSearchResults();
        });
        return;
    }
    qDebug() << QStringLiteral("Got %1 results").arg(entries.size());
    int added = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        if (entry.contains(QStringLiteral("total"))) {
            setSearchResultsCount(countFromText(entry.value(QStringLiteral("total")).toString()));
            continue;
        }
        // The limit stops the adding but not the loop, since the total comes last in the list and
        // must still be read.
        if (i < MaxEntriesPerPage && addEntry(entry))
            ++added;
    }
    m_requestPending = false;
    // Pages that add 0, 0 and 5 entries give 1, 2 and back to 0; only an unbroken run reaches the
    // limit.
    m_unproductivePages = added > 0 ? 0 : m_unproductivePages + 1;
    if (m_unproductivePages >= MaxUnproductivePages) {
        endOfResults();
        return;
    }
    downloadIcons();
}

void SMARTRemoteResourceManager::endOfResults()
{
    m_requestPending = false;
    // Lowering the count to the cache size makes the test in finalizePagedRequest() fail, 12 > 12
    // for 12 cached results, so no further site page is asked for.
    setSearchResultsCount(cache().size());
    downloadIcons();
}

bool SMARTRemoteResourceManager::addEntry(const QVariantMap &entry)
{
    const QUrl page(m_pageAddress);
    const QUrl url = webAddress(entry.value(QStringLiteral("url")).toString(), page);
    if (url.isEmpty())
        return false;
    // The suffix comes from the decoded path without the query: "/dl/Lesson%201.zip?x=1" gives
    // "zip". An address without a suffix cannot be matched to a file type and is refused.
    const QString suffix = QFileInfo(url.path(QUrl::FullyDecoded)).suffix();
    if (suffix.isEmpty() ||
        !Settings::instance()->resourceFileSuffixes().contains(suffix, Qt::CaseInsensitive))
        return false;
    RemoteResource resource;
    resource.url = url.toString(QUrl::FullyEncoded);
    resource.title = entry.value(QStringLiteral("title")).toString().simplified().left(MaxTitleLength);
    const QUrl icon = webAddress(entry.value(QStringLiteral("icon")).toString(), page);
    // Without a usable web icon the entry gets the local icon of its file type and has nothing to
    // download.
    if (icon.isEmpty()) {
        resource.iconPath = Settings::instance()->fileFormatIcon(suffix);
    } else {
        resource.iconUrl = icon.toString(QUrl::FullyEncoded);
        // The icon's file is named after the last segment of its address, made one safe name.
        resource.iconName =
            CloudNames::safeComponent(icon.fileName(QUrl::FullyDecoded), QStringLiteral("icon"));
    }
    qDebug() << "Adding to cache: " << CloudNetwork::loggable(url);
    appendToCache(resource);
    return true;
}
