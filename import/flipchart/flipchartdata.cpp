#include "import/flipchart/flipchartdata.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace FlipchartData {

void configure(QDataStream &stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_5_0);
}

namespace {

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

qint32 roundedHalfUp(double value)
{
    return clamped<qint32>(std::floor(value + 0.5));
}

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false; // a drive letter
    return !name.contains(QChar(0));
}

} // namespace FlipchartData
