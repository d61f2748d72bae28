/*
 * Makes random ids and offsets, and turns geometry into base64 text and back. The writers pass a
 * lambda to encodeStream(), which sets the stream version and encodes the bytes; the readers
 * decode the text and set the same version themselves. A writer and its reader must therefore
 * agree on the order and type of the fields. Damaged text raises no error: it gives an empty path,
 * a shorter list or zero coordinates.
 */
#include "app/services/codecs.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdlib>

namespace {

int nextRandom()
{
    // The mask clears the sign bit, so the result is never negative and the remainder in
    // randomOffset() stays within 0 to 349.
    return int(QRandomGenerator::global()->generate() & RAND_MAX);
}

QPointF readPoint(QDataStream &stream)
{
    double x = 0;
    double y = 0;
    // Two doubles are what Qt writes for a QPointF, 16 bytes in this stream; a point cut short
    // becomes the null point.
    stream >> x >> y;
    if (stream.status() != QDataStream::Ok)
        return QPointF();
    return QPointF(x, y);
}

} // namespace

QString generateUniqueId(int length)
{
    const int first = nextRandom();
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const int second = nextRandom();
    const QByteArray text =
        QByteArray::number(ms) + ':' + QByteArray::number(first) + ':' + QByteArray::number(second);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
    // QString::left() gives the whole string for a negative length, hence the lower bound of 0.
    return digest.left(qMax(0, length));
}

int randomOffset(int value)
{
    return value - 175 + (nextRandom() % 350);
}

QString base64Text(const QByteArray &bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const int size = bytes.size();
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // The text is uninitialized, so the code below has to fill exactly that many.
    QString text((size + 2) / 3 * 4, Qt::Uninitialized);
    QChar *to = text.data();
    const auto *from = reinterpret_cast<const uchar *>(bytes.constData());
    int at = 0;
    for (; at + 2 < size; at += 3) {
        const uint group = uint(from[at]) << 16 | uint(from[at + 1]) << 8 | from[at + 2];
        *to++ = QLatin1Char(alphabet[group >> 18]);
        *to++ = QLatin1Char(alphabet[(group >> 12) & 0x3f]);
        *to++ = QLatin1Char(alphabet[(group >> 6) & 0x3f]);
        *to++ = QLatin1Char(alphabet[group & 0x3f]);
    }
    // One byte left over gives two characters and "==", two bytes give three characters and "=".
    if (at < size) {
        const uint group = uint(from[at]) << 16 | (at + 1 < size ? uint(from[at + 1]) << 8 : 0);
        *to++ = QLatin1Char(alphabet[group >> 18]);
        *to++ = QLatin1Char(alphabet[(group >> 12) & 0x3f]);
        *to++ = at + 1 < size ? QLatin1Char(alphabet[(group >> 6) & 0x3f]) : QLatin1Char('=');
        *to++ = QLatin1Char('=');
    }
    return text;
}

QByteArray base64StringToByteArray(const QString &text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

QString painterPathToString(const QPainterPath &path)
{
    return encodeStream([&](QDataStream &stream) { stream << path; });
}

QPainterPath painterPathFromString(const QString &text)
{
    QPainterPath path;
    const QByteArray bytes = base64StringToByteArray(text);
    if (bytes.isEmpty())
        return path;
    // Qt's reader trusts the element count: a damaged count would make it append elements
    // far beyond the data. Each element is a qint32 type and two doubles.
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    // The first 4 bytes are the count, each element takes 4 + 8 + 8 = 20: with 72 bytes, (72 - 4)
    // / 20 = 3 elements are the most accepted.
    if (stream.status() != QDataStream::Ok || count < 0 || (bytes.size() - 4) / 20 < count)
        return path;
    // The count was read only to check it; Qt's path reader expects it again at the start.
    stream.device()->seek(0);
    stream >> path;
    // A failed read may leave some elements in the path, so a new empty one is returned instead.
    if (stream.status() != QDataStream::Ok)
        return QPainterPath();
    return path;
}

QString pointListToString(const QList<QPointF> &points)
{
    return encodeStream([&](QDataStream &stream) {
        // The count goes first as a fixed 32-bit value, which is how pointListFromBytes() reads
        // it.
        stream << qint32(points.size());
        for (const QPointF &point : points)
            stream << point;
    });
}

QList<QPointF> pointListFromString(const QString &text)
{
    return pointListFromBytes(base64StringToByteArray(text));
}

QList<QPointF> pointListFromBytes(const QByteArray &bytes)
{
    QList<QPointF> points;
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return points;
    // A count larger than the data holds stops at the end of the data.
    for (qint32 i = 0; i < count && !stream.atEnd(); ++i) {
        // With a count of 5 but 36 bytes, 4 + 2 * 16, the loop ends after two points. A partly
        // present last point comes back null and is left out.
        const QPointF point = readPoint(stream);
        if (!point.isNull())
            points.append(point);
    }
    return points;
}

QString polygonToString(const QPolygonF &polygon)
{
    return pointListToString(polygon.toList());
}

QPolygonF polygonFromString(const QString &text)
{
    return QPolygonF(pointListFromString(text).toVector());
}

QString rectToString(const QRectF &rect)
{
    // Two corners are stored, not a position and a size; rectFromString() rebuilds the rectangle
    // from them.
    return encodeStream([&](QDataStream &stream) { stream << rect.topLeft() << rect.bottomRight(); });
}

QRectF rectFromString(const QString &text)
{
    const QByteArray bytes = base64StringToByteArray(text);
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    const QPointF topLeft = readPoint(stream);
    const QPointF bottomRight = readPoint(stream);
    return QRectF(topLeft, bottomRight);
}

QString sizeToString(const QSize &size)
{
    return encodeStream(
        [&](QDataStream &stream) { stream << qint32(size.width()) << qint32(size.height()); });
}

QSize sizeFromString(const QString &text)
{
    const QByteArray bytes = base64StringToByteArray(text);
    QDataStream stream(bytes);
    stream.setVersion(PropertyStreamVersion);
    qint32 width = 0;
    qint32 height = 0;
    stream >> width;
    if (stream.status() != QDataStream::Ok)
        width = 0;
    // A stream keeps its failed status, so a missing width makes the height 0 too; with 4 bytes
    // only the width survives.
    stream >> height;
    if (stream.status() != QDataStream::Ok)
        height = 0;
    return QSize(width, height);
}
