/*
 * Stores one compressed record per file as Latin-1 text. write() encodes the bytes as base64 and
 * has the platform encrypt that text; read() undoes both steps in reverse order, or hands the
 * bytes back as they are when the platform does not recognise them as protected. Failures come
 * back as the return value, with an error text where one is at hand.
 */
#include "resources/cloud/protectedtokenfile.h"

#include "app/platform/protectedstorage.h"

#include <QFile>

namespace {
// A token record is a few hundred bytes; anything far larger is not one.
constexpr qint64 MaxTokenFileBytes = 1 << 20;
} // namespace

namespace ProtectedTokenFile {

Result read(const QString &path, QByteArray *compressed, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return Result::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return Result::OpenFailed;
    }
    // The read stops at 1 << 20 = 1048576 bytes, which bounds the memory a huge file can take.
    const QByteArray content = file.read(MaxTokenFileBytes);
    file.close();
    if (content.isEmpty())
        return Result::Empty;
    const QString text = QString::fromLatin1(content);
    if (Platform::isProtectedSecret(text)) {
        const QString inner = Platform::unprotectSecret(text);
        if (inner.isEmpty())
            return Result::Unreadable;
        *compressed = QByteArray::fromBase64(inner.toLatin1());
    } else {
        *compressed = content;
    }
    return Result::Ok;
}

bool write(const QString &path, const QByteArray &compressed, QString *error)
{
    const QString protectedText = Platform::protectSecret(QString::fromLatin1(compressed.toBase64()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Asked for while the file is still empty, before a byte of the record is in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The open has already truncated an earlier record, so read() answers Empty after this.
    if (protectedText.isEmpty()) {
        // No key: an empty file rather than the tokens in the clear.
        file.close();
        if (error)
            *error = QStringLiteral("no key to protect the tokens");
        return false;
    }
    const QByteArray bytes = protectedText.toLatin1();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written && error)
        *error = file.errorString();
    return written;
}

void remove(const QString &path)
{
    QFile::remove(path);
}

} // namespace ProtectedTokenFile
