#include "resources/cloud/dropbox/qdropboxfileinfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A folder listed at once holds at most this many entries; the rest of a hostile answer is left.
constexpr int MaxEntries = 25000;
} // namespace

QDropboxFileInfo::QDropboxFileInfo(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.trimmed().toUtf8());
    if (document.isObject())
        read(document.object(), 0);
}

void QDropboxFileInfo::clear()
{
    *this = QDropboxFileInfo();
}

void QDropboxFileInfo::read(const QJsonObject &object, int depth)
{
    m_path = object.value(QStringLiteral("path")).toString();
    m_valid = !m_path.isEmpty();
    m_isDir = object.value(QStringLiteral("is_dir")).toBool();
    m_icon = object.value(QStringLiteral("icon")).toString();
    m_size = object.value(QStringLiteral("size")).toString();
    m_bytes = qint64(object.value(QStringLiteral("bytes")).toDouble());
    m_revision = object.value(QStringLiteral("rev")).toString();
    if (m_revision.isEmpty())
        m_revision = object.value(QStringLiteral("hash")).toString();
    // Entries of a listing are read one level deep only.
    if (depth > 0)
        return;
    const QJsonArray entries = object.value(QStringLiteral("contents")).toArray();
    for (const QJsonValue &entry : entries) {
        if (m_contents.size() >= MaxEntries)
            break;
        if (!entry.isObject())
            continue;
        QDropboxFileInfo info;
        info.read(entry.toObject(), depth + 1);
        if (info.isValid())
            m_contents.append(info);
    }
}
