#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include "app/services/codecs.h"
#include "document/streamguard.h"

// Binary values of property maps: base64 text of a data stream of version 17. Unlike the lenient
// shared codecs, reading here refuses text that is not base64 or a stream that runs out, so that a
// damaged value is skipped instead of becoming a zero pen, brush or transform.

// The stream bytes of a stored value; false when the text is not base64 at all.
inline bool decodeStreamText(const QString &text, QByteArray &bytes)
{
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    bytes = std::move(decoded.decoded);
    return true;
}

template <typename T> bool readStreamValue(const QString &text, T &value)
{
    QByteArray bytes;
    if (!decodeStreamText(text, bytes) || bytes.isEmpty() || !StreamGuard::fits<T>(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    T read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    value = read;
    return true;
}

template <typename T> QString writeStreamValue(const T &value)
{
    return encodeStream([&](QDataStream &stream) { stream << value; });
}
