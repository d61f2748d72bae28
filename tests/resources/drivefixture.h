#pragma once

#include "localhttpserver.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// A small Drive on an HTTPS server on loopback: folders listed page by page as the Drive files
// service answers, each file's details, thumbnails and downloads, and the token endpoint.
class DriveFixture
{
public:
    struct Item
    {
        QString id;
        QString name;
        QString mimeType;
        QString parent = QStringLiteral("root");
        QString originalFilename;
        QByteArray content;
        // The thumbnail's content type; empty: the details name no thumbnail link.
        QByteArray thumbnailType = "image/png";
    };

    explicit DriveFixture(LocalHttpServer &server);

    // Serves the items; a folder's listing is cut into pages of pageSize items.
    void serve(const QList<Item> &items, int pageSize = 100);
    // Answers the folder listings with this status and body instead, for the next count requests.
    void failListings(int status, const QByteArray &body, int count = 1000);
    // The token endpoint answers refreshes with this access token.
    void answerTokens(const QString &accessToken);

    QString thumbnailHost() const;
    static QByteArray picture(int seed);

private:
    LocalHttpServer &m_server;
    QList<Item> m_items;
    int m_pageSize = 100;
    int m_failures = 0;
    int m_failStatus = 0;
    QByteArray m_failBody;
};
