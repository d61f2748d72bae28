/*
 * Sets up a loopback server to answer as Drive does. The folder listing is worked out per request
 * by a handler that reads the items, page size and failure state from the members, while details,
 * thumbnails, icons and contents are fixed answers stored for each item. failListings belongs
 * after serve, since serve sets the failure count back to zero. The handler holds this, and the
 * fixture holds the server by reference, so both must live as long as listings are asked for.
 */
#include "drivefixture.h"

#include "isolatedfolders.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

DriveFixture::DriveFixture(LocalHttpServer &server) : m_server(server) {}

QString DriveFixture::thumbnailHost() const
{
    // Another host name than the API's: the token must not go there.
    return QStringLiteral("https://localhost:%1").arg(m_server.port());
}

QByteArray DriveFixture::picture(int seed)
{
    QImage image(8, 8, QImage::Format_RGB32);
    // The hue wraps at 360: seed 1 gives 37, seed 10 gives 370 % 360 = 10.
    image.fill(QColor::fromHsv(seed * 37 % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void DriveFixture::failListings(int status, const QByteArray &body, int count)
{
    m_failStatus = status;
    m_failBody = body;
    m_failures = count;
}

void DriveFixture::answerTokens(const QString &accessToken)
{
    m_server.setBody(
        QStringLiteral("/oauth2/v4/token"),
        QStringLiteral("{\"access_token\":\"%1\",\"expires_in\":3600}").arg(accessToken).toUtf8());
}

void DriveFixture::serve(const QList<Item> &items, int pageSize)
{
    m_items = items;
    m_pageSize = pageSize;
    m_failures = 0;
    m_server.setHandler(QStringLiteral("/drive/v3/files"), [this](const QUrl &target) {
        LocalHttpServer::Response response;
        // A failure is used up before the query is read, so folder listings and name searches both
        // count: after failListings with a count of 2, the third request is listed normally.
        if (m_failures > 0) {
            --m_failures;
            response.status = m_failStatus;
            response.body = m_failBody;
            return response;
        }
        const QUrlQuery query(target);
        const QString q = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // "page1" without its first four characters is 1. A first request has no token, and the
        // empty text turns into 0, the first page.
        const int page = query.queryItemValue(QStringLiteral("pageToken")).mid(4).toInt();
        QList<Item> listed;
        for (const Item &item : qAsConst(m_items)) {
            // The quotes around the parent's id keep a folder "a" from matching a query for 'ab'.
            // A name search finds an item only if the query holds its whole name, so 'frog' does
            // not list "frog.png".
            if (q.contains(QLatin1Char('\'') + item.parent + QLatin1Char('\'')) ||
                (q.startsWith(QLatin1String("name contains")) && q.contains(item.name)))
                listed.append(item);
        }
        QJsonArray files;
        for (const Item &item : listed.mid(page * m_pageSize, m_pageSize))
            files.append(QJsonObject{{QStringLiteral("id"), item.id},
                                     {QStringLiteral("name"), item.name},
                                     {QStringLiteral("mimeType"), item.mimeType},
                                     {QStringLiteral("kind"), QStringLiteral("drive#file")}});
        QJsonObject answer{{QStringLiteral("files"), files}};
        // Five items in pages of 2: page 0 (2 < 5) and page 1 (4 < 5) name a next page, page 2 (6)
        // does not. Four items end at page 1, without an empty page after it.
        if ((page + 1) * m_pageSize < listed.size())
            answer.insert(QStringLiteral("nextPageToken"), QStringLiteral("page%1").arg(page + 1));
        response.body = QJsonDocument(answer).toJson();
        response.headers.insert("Content-Type", "application/json");
        return response;
    });
    for (const Item &item : items) {
        QJsonObject details;
        if (!item.originalFilename.isEmpty())
            details.insert(QStringLiteral("originalFilename"), item.originalFilename);
        if (!item.thumbnailType.isEmpty())
            details.insert(QStringLiteral("thumbnailLink"),
                           thumbnailHost() + QStringLiteral("/thumb/") + item.id);
        else
            details.insert(QStringLiteral("iconLink"), thumbnailHost() + QStringLiteral("/icon/") + item.id);
        m_server.setBody(QStringLiteral("/drive/v3/files/") + item.id, QJsonDocument(details).toJson());
        LocalHttpServer::Response thumbnail;
        // The id's length is the seed, so ids of equal length share one picture.
        thumbnail.body = picture(item.id.size());
        thumbnail.headers.insert("Content-Type",
                                 item.thumbnailType.isEmpty() ? "image/png" : item.thumbnailType);
        m_server.setResponse(QStringLiteral("/thumb/") + item.id, thumbnail);
        m_server.setResponse(QStringLiteral("/icon/") + item.id, thumbnail);
        m_server.setBody(QStringLiteral("/download/drive/v3/files/") + item.id, item.content);
        m_server.setBody(QStringLiteral("/download/drive/v3/files/") + item.id + QStringLiteral("/export"),
                         item.content);
    }
}
