#pragma once

#include <QList>
#include <QString>

class QJsonObject;

// The metadata of one file or folder of a Dropbox, read from the API's JSON object. A folder's
// listing carries its entries in contents.
class QDropboxFileInfo
{
public:
    QDropboxFileInfo() = default;
    explicit QDropboxFileInfo(const QString &json);

    bool isValid() const { return m_valid; }
    void clear();

    QString path() const { return m_path; }
    bool isDir() const { return m_isDir; }
    // The name of the file-type icon the service offers for it.
    QString icon() const { return m_icon; }
    // The size as the service writes it for people ("2.3 MB").
    QString size() const { return m_size; }
    qint64 bytes() const { return m_bytes; }
    QString revisionHash() const { return m_revision; }
    QList<QDropboxFileInfo> contents() const { return m_contents; }

private:
    void read(const QJsonObject &object, int depth);

    bool m_valid = false;
    QString m_path;
    bool m_isDir = false;
    QString m_icon;
    QString m_size;
    qint64 m_bytes = 0;
    QString m_revision;
    QList<QDropboxFileInfo> m_contents;
};
