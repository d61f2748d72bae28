/*
 * Searches the ClassFlow store page by page and turns its JSON answers into records for the cache
 * of the base class. fetchMissingCache() posts a request for the next page; when the reply
 * finishes, searchResutsRetrieved() checks it, appends the records and starts the icon downloads.
 * A record's url carries two things, an address or bare id and a file name, joined by a > sign.
 * recordUrl() joins them, and cachedFilePath() and downloadFile() must split them the same way.
 */
#include "resources/cloud/classflow/classflowremoteresourcemanager.h"

#include "app/settings/settings.h"
#include "resources/cloud/cloudnames.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {
// A list page of twelve records is a few kilobytes; far more is no answer of the store.
constexpr qint64 MaxListBytes = qint64(4) << 20;
// Thirty seconds. Qt aborts the transfer when it expires, and the reply then ends as a search
// error.
constexpr int ListTimeoutMs = 30000;

// Items of these types get the picture of their first page as icon, not the file itself.
const QStringList documentTypes{QStringLiteral("FLIPCHART"), QStringLiteral("PPT"), QStringLiteral("PDF")};
// Items of these types get a download address in their url; others carry their bare id.
const QStringList downloadableTypes{QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
                                    QStringLiteral("BMP"), QStringLiteral("WAV"), QStringLiteral("MP3"),
                                    QStringLiteral("MOV"), QStringLiteral("AVI"), QStringLiteral("MKV")};

// Appends to the path the base already has, as setPath() alone would replace it: /a and /b give
// /a/b. The path must start with a slash.
QUrl endpoint(const QString &base, const QString &path)
{
    QUrl url(base);
    url.setPath(url.path() + path);
    return url;
}
} // namespace

ClassFlowRemoteResourceManager::ClassFlowRemoteResourceManager(QObject *parent)
    : RemoteResourceManager(parent)
{
    m_requiresSignIn = false;
}

// The signal fires for each reply of this manager, downloads included, which is why the slot
// compares the reply with m_listReply.
void ClassFlowRemoteResourceManager::networkManagerMade(QNetworkAccessManager *manager)
{
    connect(manager, &QNetworkAccessManager::finished, this,
            &ClassFlowRemoteResourceManager::searchResutsRetrieved);
}

// Does nothing: this source is searched, not browsed by folder.
void ClassFlowRemoteResourceManager::loadDir(const QString &dir, int pageSize)
{
    Q_UNUSED(dir)
    Q_UNUSED(pageSize)
}

// With the counter at 0 the next fetchMissingCache() asks for page 1 again.
void ClassFlowRemoteResourceManager::reset()
{
    RemoteResourceManager::reset();
    m_page = 0;
}

// m_page is the last page asked for, so after page 2 this requests page 3.
void ClassFlowRemoteResourceManager::fetchMissingCache()
{
    requestStorePage(searchQuery(), m_page + 1);
}

QUrl ClassFlowRemoteResourceManager::resourceFileUrl(const QString &objectId) const
{
    QUrl url = endpoint(Settings::instance()->classFlowMarketplaceUrl(),
                        QStringLiteral("/rudevaverarudor/resource/downloadResourceFile"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("resourceId"), objectId);
    url.setQuery(query);
    return url;
}

// The store renders a page of the document as a picture; page 1 serves as the icon.
QUrl ClassFlowRemoteResourceManager::firstPageUrl(const QString &objectId) const
{
    QUrl url = endpoint(Settings::instance()->classFlowMarketplaceUrl(),
                        QStringLiteral("/rudevaverarudor/resource/downloadResourcePage"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("resourceId"), objectId);
    query.addQueryItem(QStringLiteral("pageNumber"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

// Pages count from 1 in this class and from 0 in the request, so page 1 is sent as 0. After a
// cancel nothing is sent and m_page stays as it was.
void ClassFlowRemoteResourceManager::requestStorePage(const QString &query, int pageNumber)
{
    if (isCancelled())
        return;
    qDebug() << "Loading page " << pageNumber;
    m_page = pageNumber;

    // The Host, Origin and Referer headers are built from the site's address, while the request
    // itself goes to the store's address.
    const QUrl site(Settings::instance()->classFlowSiteUrl());
    const QString origin = QStringLiteral("https://") + site.host();
    QNetworkRequest request(
        endpoint(Settings::instance()->classFlowStoreUrl(), QStringLiteral("/rudevaverarudor/store/list")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    request.setRawHeader("Host", site.host().toUtf8());
    request.setRawHeader("Origin", origin.toUtf8());
    request.setRawHeader("Referer", (origin + QStringLiteral("/classflow/")).toUtf8());
    request.setRawHeader("User-Agent",
                         "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Chrome/56.0.2924.87 Safari/537.36");
    request.setTransferTimeout(ListTimeoutMs);

    QJsonObject filter;
    filter.insert(QStringLiteral("objectTypes"),
                  QJsonArray{QStringLiteral("IMAGE"), QStringLiteral("AUDIO"), QStringLiteral("VIDEO")});
    filter.insert(QStringLiteral("marketplacePublishType"), QStringLiteral("ALL"));
    filter.insert(QStringLiteral("publisherType"), QStringLiteral("ALL"));
    QJsonObject body;
    body.insert(QStringLiteral("pageNumber"), pageNumber - 1);
    body.insert(QStringLiteral("pageSize"), PageSize);
    body.insert(QStringLiteral("filter"), filter);
    body.insert(QStringLiteral("searchString"), query);

    QNetworkReply *reply =
        networkManager()->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    // The limit of 4 << 20 is 4,194,304 bytes. Aborting still finishes the reply, so the search
    // ends with an error and does not hang. The reply is also the context object, so the
    // connection ends with it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxListBytes)
            reply->abort();
    });
    // Just the latest list request is remembered; the reply to an earlier one no longer matches
    // and is ignored by searchResutsRetrieved().
    m_listReply = reply;
}

// Removes the extra extension of a thumbnail. For a/pic.png.jpg the last part is pic.png.jpg, the
// inner extension png is an image format, and cutting four characters leaves pic.png. The name
// my.photo.jpg stays whole, since photo is no format. The cut assumes an outer extension of three
// letters and its dot.
QString ClassFlowRemoteResourceManager::iconNameOf(const QString &thumbnailPath)
{
    QString name = thumbnailPath.section(QLatin1Char('/'), -1);
    if (name.count(QLatin1Char('.')) > 1) {
        const QString inner = name.section(QLatin1Char('.'), -2, -2).toLower();
        if (Settings::instance()->supportedImageFormats().contains(inner))
            name.chop(4);
    }
    return name;
}

// For id 42, type JPG and name cat.jpg the result is the download address of 42, then >cat.jpg. A
// type outside the list gives 42>cat.jpg, which downloadFile() refuses because it is no https
// address.
QString ClassFlowRemoteResourceManager::recordUrl(const QString &objectId, const QString &objectType,
                                                  const QString &fileName) const
{
    const bool downloadable = downloadableTypes.contains(objectType, Qt::CaseInsensitive);
    const QString address = downloadable ? resourceFileUrl(objectId).toString(QUrl::FullyEncoded) : objectId;
    return address + QLatin1Char('>') + fileName;
}

void ClassFlowRemoteResourceManager::searchResutsRetrieved(QNetworkReply *reply)
{
    // Every other reply of the manager (downloads, earlier pages) belongs to the base.
    if (!reply || reply != m_listReply)
        return;
    m_listReply.clear();
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        qDebug() << "Reply error: " << reply->errorString();
    // Without any HTTP answer, as after a timeout, the attribute is empty and the status becomes
    // 0, which the check below treats as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (status != 200 || body.isEmpty() || reply->error() != QNetworkReply::NoError) {
        emit searchError(tr("Server error"));
        return;
    }
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    // The total is taken while the count is still negative; answers to later pages leave it alone.
    // A missing field counts as 0.
    if (searchResultsCount() < 0)
        setSearchResultsCount(answer.value(QStringLiteral("totalElements")).toInt(0));
    for (const RemoteResource &resource : recordsOf(answer)) {
        qDebug() << "Adding to cache: " << resource.url;
        appendToCache(resource);
    }
    downloadIcons();
}

// Missing or mistyped fields read as empty values in Qt's JSON classes, so a malformed answer
// yields fewer records or none, not an error.
QVector<RemoteResource> ClassFlowRemoteResourceManager::recordsOf(const QJsonObject &answer) const
{
    QVector<RemoteResource> records;
    for (const QJsonValue &value : answer.value(QStringLiteral("data")).toArray()) {
        const QJsonObject item = value.toObject();
        const QString objectId = item.value(QStringLiteral("objectId")).toString();
        const QString objectType = item.value(QStringLiteral("objectType")).toString();
        // The id becomes part of addresses and of the local name of its icon.
        if (!CloudNames::isSafeId(objectId)) {
            qDebug() << "ClassFlow: an item without a usable id is left out";
            continue;
        }
        // Keeps the part after the last slash; it becomes the file name behind the > sign.
        const QString fileName = CloudNames::safeComponent(
            item.value(QStringLiteral("url")).toString().section(QLatin1Char('/'), -1));
        RemoteResource resource;
        resource.iconUrl = documentTypes.contains(objectType, Qt::CaseInsensitive)
                               ? firstPageUrl(objectId).toString(QUrl::FullyEncoded)
                               : resourceFileUrl(objectId).toString(QUrl::FullyEncoded);
        resource.iconName =
            CloudNames::safeComponent(iconNameOf(item.value(QStringLiteral("thumbnailPath")).toString()));
        resource.url = recordUrl(objectId, objectType, fileName);
        resource.title = item.value(QStringLiteral("name")).toString();
        records.append(resource);
    }
    return records;
}

// The name stored in the url takes precedence over fileName. A url without the sign is passed on
// unchanged.
QString ClassFlowRemoteResourceManager::cachedFilePath(const QString &url, const QString &fileName,
                                                       bool withTempDir) const
{
    const int split = url.lastIndexOf(QLatin1Char('>'));
    if (split < 0)
        return RemoteResourceManager::cachedFilePath(url, fileName, withTempDir);
    return RemoteResourceManager::cachedFilePath(url.left(split), url.mid(split + 1), withTempDir);
}

void ClassFlowRemoteResourceManager::downloadFile(const QString &url, const QString &fileName,
                                                  DownloadType downloadType)
{
    Q_UNUSED(fileName)
    const int split = url.lastIndexOf(QLatin1Char('>'));
    const QString address = split < 0 ? url : url.left(split);
    const QString name = split < 0 ? QString() : url.mid(split + 1);
    // Stops quietly for records that hold a bare id; no request is made and no signal is emitted
    // by this method.
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return;
    // The base gets the plain address, with an empty name if the url had no > sign.
    RemoteResourceManager::downloadFile(address, name, downloadType);
}
