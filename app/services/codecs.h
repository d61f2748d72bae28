#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

// Lower-case hexadecimal prefix (at most 40 characters) of the SHA-1 of
// "<ms since epoch>:<random>:<random>".
QString generateUniqueId(int length);
// value - 175 + (random mod 350): a jitter in [value - 175, value + 174].
int randomOffset(int value);

// Every binary value of a property map is a stream of this version; stored files and peers rely on it.
constexpr QDataStream::Version PropertyStreamVersion = QDataStream::Qt_5_6;

// The text QByteArray::toBase64 gives for the bytes, made without the bytes between.
QString base64Text(const QByteArray &bytes);

// Base64 (Latin-1) of what the writer puts into a fresh stream of that version.
template <typename Writer> QString encodeStream(Writer write)
{
    QByteArray bytes;
    // pens, brushes, transforms and the path of a short stroke fit without the buffer growing
    bytes.reserve(512);
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    write(stream);
    return base64Text(bytes);
}

// Geometry texts: base64 (Latin-1) of a QDataStream of version 17 (Qt 5.6), no prefix.
QByteArray base64StringToByteArray(const QString &text);
QString painterPathToString(const QPainterPath &path);
QPainterPath painterPathFromString(const QString &text);
QString pointListToString(const QList<QPointF> &points);
QList<QPointF> pointListFromString(const QString &text);
// The same from the stream bytes, already decoded from the text.
QList<QPointF> pointListFromBytes(const QByteArray &bytes);
QString polygonToString(const QPolygonF &polygon);
QPolygonF polygonFromString(const QString &text);
QString rectToString(const QRectF &rect);
QRectF rectFromString(const QString &text);
QString sizeToString(const QSize &size);
QSize sizeFromString(const QString &text);
