/*
 * Runs given HTML in an off-the-record web engine page and reads the results out of its DOM. A
 * load goes from loadFromSource() or loadUrl() to loadingChanged(), which starts the retrieval
 * script or emits loadingFailed(); the script's answer leaves through resultsRetrieved().
 * getSearchResults() can be called again on the same page when its scripts need more time. Two
 * flags are reset before each load: one in SearchPage lets a single main-frame navigation through,
 * and m_loadEnded lets a single end of loading count.
 */
#include "resources/cloud/smart/smartwebview.h"

#include "app/platform/webengine.h"

#include <QDebug>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// "data" has to stay in the list: setHtml() hands its text to the engine as a data: address, so
// without it the page itself would be refused.
bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
           scheme == QLatin1String("about");
}

// What the page fetches stays on the web: no local files, no resources of the program.
class WebOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!isWebScheme(info.requestUrl().scheme()))
            info.block(true);
    }
};

// The page loaded once stays: its scripts cannot take the hidden page elsewhere.
class SearchPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // Must come before each load the program starts; otherwise the flag left by the previous load
    // refuses it.
    void expectLoad() { m_loaded = false; }

protected:
    // The first main-frame navigation after expectLoad() is accepted and sets the flag, and later
    // ones are refused. Frames inside the page may navigate within the allowed schemes and leave
    // the flag alone.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type)
        if (!isWebScheme(url.scheme()))
            return false;
        if (!isMainFrame)
            return true;
        if (m_loaded)
            return false;
        m_loaded = true;
        return true;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // The empty override keeps the page's console output out of the program's log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {
    }

private:
    bool m_loaded = false;
};

} // namespace

SmartWebView::SmartWebView(QObject *parent) : QObject(parent), m_script(defaultRetrievalScript())
{
    Platform::webEngineGraphicsReady();
    // Off the record: nothing of the page is kept on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The profile does not take ownership of the interceptor, so it is made a child of the profile
    // and is freed with it.
    m_profile->setUrlRequestInterceptor(new WebOnlyInterceptor(m_profile));
    auto *page = new SearchPage(m_profile, this);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    page->setAudioMuted(true);
    m_page = page;
    connect(m_page, &QWebEnginePage::loadFinished, this, &SmartWebView::loadingChanged);
}

// QObject deletes children in the order they were added, which would take the profile first; the
// explicit delete reverses that.
SmartWebView::~SmartWebView()
{
    // The page goes before the profile it was made in.
    delete m_page;
    m_page = nullptr;
}

// Titles, icons and links are gathered as three lists and joined by position, so the selectors
// must find them in the same number and order. A missing icon or link leaves its field undefined.
// Addresses are read as attributes, hence as written in the page and possibly relative; the
// receiver resolves them. Three titles give four entries, the last one being the total, and a page
// without titles still gives one.
QString SmartWebView::defaultRetrievalScript()
{
    // Runs in a world of its own, apart from the page's scripts, so that they cannot change what
    // it reads; the page's DOM is the same.
    return QStringLiteral(R"JS((function () {
    function all(selector) { return Array.prototype.slice.call(document.querySelectorAll(selector)); }
    var titles = all(".search-result-title > a").map(function (e) { return e.textContent; });
    var icons = all(".search-resource-container.asset div.images img").map(function (e) { return e.getAttribute("src"); });
    var urls = all(".search-resource-container.asset .dlLinks > a.download").map(function (e) { return e.getAttribute("href"); });
    var result = [];
    for (var i = 0; i < titles.length; i++)
        result.push({ title: titles[i], icon: icons[i], url: urls[i] });
    var counts = document.querySelector("#search-counts");
    result.push({ total: counts ? counts.textContent : "" });
    return result;
})())JS");
}

QVariant SmartWebView::loadUrl(const QVariant &path)
{
    qDebug() << "WV: Loading url: " << path.toString();
    // The cast relies on the constructor, which makes m_page a SearchPage. Both flags are reset
    // before load(), so that this navigation is accepted and its end is noticed.
    static_cast<SearchPage *>(m_page)->expectLoad();
    m_loadEnded = false;
    m_page->load(QUrl(path.toString()));
    return QVariant();
}

QVariant SmartWebView::loadFromSource(const QVariant &html, const QVariant &baseUrl)
{
    qDebug() << "WV: Loading html: " << baseUrl.toString();
    static_cast<SearchPage *>(m_page)->expectLoad();
    m_loadEnded = false;
    // The base address is what relative addresses in the HTML are resolved against.
    m_page->setHtml(html.toString(), QUrl(baseUrl.toString()));
    return QVariant();
}

void SmartWebView::loadingChanged(bool succeeded)
{
    // Only the load of the page given counts: a later one is the page's own attempt to leave,
    // which was refused.
    if (m_loadEnded)
        return;
    m_loadEnded = true;
    qDebug() << "WV: Loading " << (succeeded ? "succeeded" : "failed") << " : "
             << (succeeded ? QString() : tr("the page could not be loaded"));
    if (succeeded)
        getSearchResults();
    else
        emit loadingFailed();
}

// The script's answer arrives asynchronously, when this view may be gone, so the callback holds a
// guarded pointer instead of this.
void SmartWebView::getSearchResults()
{
    QPointer<SmartWebView> self(this);
    m_page->runJavaScript(m_script, QWebEngineScript::ApplicationWorld, [self](const QVariant &result) {
        if (self)
            self->searchResultsRetrieved(result);
    });
}

void SmartWebView::searchResultsRetrieved(const QVariant &result)
{
    emit resultsRetrieved(result);
}
