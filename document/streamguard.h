#pragma once

#include <QByteArray>

class QPen;
class QBrush;

// Qt's readers of pens and brushes reserve room for as many dashes or gradient stops as the
// stream announces, before reading them: a damaged count asks for gigabytes and ends the
// process. These checks walk the stream first and refuse counts the data cannot hold.
namespace StreamGuard {
template <typename T> bool fits(const QByteArray &)
{
    return true;
}
template <> bool fits<QPen>(const QByteArray &bytes);
template <> bool fits<QBrush>(const QByteArray &bytes);
} // namespace StreamGuard
