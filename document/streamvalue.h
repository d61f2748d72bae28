#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVector>

#include <cstring>

#include "app/services/codecs.h"
#include "document/base64text.h"
#include "document/streamguard.h"

// Binary values of property maps: base64 text of a data stream of version 17. Unlike the lenient
// shared codecs, reading here refuses text that is not base64 or a stream that runs out, so that a
// damaged value is skipped instead of becoming a zero pen, brush or transform.

// The stream bytes of a stored value; false when the text is not base64 at all.
inline bool decodeStreamText(const QString &text, QByteArray &bytes)
{
    if (Base64Text::decodePlain(text, bytes))
        return true;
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

// The stored text of a value written before on this thread, kept with a copy of the value: the
// objects of a document store a handful of pens, brushes, transforms and rectangles over and
// over. same(a, b) must only hold when the two write the same stream. Values that hold pictures
// must not be passed: a picture must not outlive the application in a static.
template <typename T, typename Same> QString writeStreamValueKept(const T &value, Same same)
{
    struct Written
    {
        T value;
        QString text;
    };
    static thread_local QVector<Written> recent;
    for (const Written &known : qAsConst(recent)) {
        if (same(known.value, value))
            return known.text;
    }
    const QString text = writeStreamValue(value);
    // a handful in a document; the oldest is forgotten first
    if (recent.size() >= 8)
        recent.removeFirst();
    recent.append({value, text});
    return text;
}

// Whether two numbers are stored alike: bit for bit (0 and -0 are equal but stored apart).
inline bool sameStoredNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
