/*
 * Judges a file by its leading bytes and by the MIME type found from its contents. The checks
 * share no state, so they can be asked in whatever order suits the caller.
 */
#include "board/dropcontent.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>

namespace {

QMimeType contentType(const QString &path)
{
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
}

QByteArray head(const QString &path, int size)
{
    QFile file(path);
    // A file that cannot be opened looks like an empty one, so the text and Flash checks both
    // answer false.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(size);
}

} // namespace

namespace DropContent {

bool isMedium(const QString &path)
{
    const QMimeType type = contentType(path);
    const QString name = type.name();
    return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")) ||
           type.inherits(QStringLiteral("application/ogg"));
}

bool isText(const QString &path)
{
    // An empty file holds no text; a zero byte is binary data.
    const QByteArray start = head(path, 8192);
    // The byte tests come first, so the MIME lookup is skipped for empty or binary data.
    return !start.isEmpty() && !start.contains('\0') &&
           contentType(path).inherits(QStringLiteral("text/plain"));
}

bool isFlash(const QString &path)
{
    const QByteArray start = head(path, 3);
    return start == "FWS" || start == "CWS" || start == "ZWS";
}

} // namespace DropContent
