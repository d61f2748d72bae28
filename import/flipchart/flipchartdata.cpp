/*
 * Stands between the raw values of a flipchart and what the import keeps of them, without any
 * state of its own. A stream has to go through configure before readString, which decodes the byte
 * count itself as little-endian and then leaves the text to the stream. The integer conversions
 * round in double first and share one range check, so the cast comes last.
 */
#include "import/flipchart/flipchartdata.h"

#include <QDataStream>
#include <QIODevice>
#include <QVector>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace FlipchartData {

void configure(QDataStream &stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_5_0);
}

QString readString(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (device) {
        // The peek leaves the count unread, so bytesAvailable still includes its four bytes. With
        // 24 bytes left, a count of 20 is read and one of 22 is refused.
        const QByteArray count = device->peek(4);
        if (count.size() == 4) {
            const quint32 bytes = qFromLittleEndian<quint32>(count.constData());
            // An odd count is refused by the stream before it reads anything: left to it.
            if (bytes != 0xFFFFFFFFu && (bytes & 1u) == 0 && qint64(bytes) > device->bytesAvailable() - 4) {
                device->seek(device->size());
                stream.setStatus(QDataStream::ReadPastEnd);
                return QString();
            }
        }
    }
    QString text;
    stream >> text;
    return text;
}

namespace {

// NaN fails every comparison, so it is tested first; infinities end at the limits. As qint32, 3e9
// gives 2147483647; as quint32, -5 gives 0.
template <typename T> T clamped(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

} // namespace

qint32 truncatedInt(double value)
{
    return clamped<qint32>(std::trunc(value));
}

quint32 truncatedUInt(double value)
{
    return clamped<quint32>(std::trunc(value));
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
qint32 roundedHalfUp(double value)
{
    return clamped<qint32>(std::floor(value + 0.5));
}

bool isUsable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= LargestNumber;
}

double usableOr(double value, double fallback)
{
    return isUsable(value) ? value : fallback;
}

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // The first character is not looked at: "1:a" is refused like "C:a".
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false; // a drive letter
    return !name.contains(QChar(0));
}

// Counts code points, so a surrogate pair is never split, and counts them before escaping: 200
// newlines give 800 characters. The backslash is escaped too, so a literal "\x0a" in a name cannot
// pass for an escaped newline.
QString loggedName(const QString &text)
{
    constexpr int shown = 200;
    QString logged;
    int count = 0;
    const QVector<uint> points = text.toUcs4();
    for (uint point : points) {
        if (count == shown) {
            logged += QStringLiteral("...(%1 more)").arg(points.size() - shown);
            break;
        }
        ++count;
        const QChar::Category category = QChar::category(point);
        const bool breaksLine = category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        if (QChar::isPrint(point) && !breaksLine && point != '\\')
            logged += QString::fromUcs4(&point, 1);
        else if (point < 0x100)
            logged += QStringLiteral("\\x%1").arg(point, 2, 16, QLatin1Char('0'));
        else
            logged += QStringLiteral("\\u{%1}").arg(point, 4, 16, QLatin1Char('0'));
    }
    return logged;
}

} // namespace FlipchartData
