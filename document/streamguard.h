#pragma once

#include <QByteArray>
#include <QPointF>

class QPen;
class QBrush;
class QColor;
class QDataStream;

class QPainterPath;

// Qt's readers of pens and brushes reserve room for as many dashes or gradient stops as the
// stream announces, before reading them: a damaged count asks for gigabytes and ends the
// process; the reader of painter paths appends as many elements as announced. These checks walk
// the stream first and refuse counts the data cannot hold.
namespace StreamGuard {
template <typename T> bool fits(const QByteArray &)
{
    return true;
}
template <> bool fits<QPen>(const QByteArray &bytes);
// A colour's model byte must name a model; a texture's picture must lie within the picture bounds.
template <> bool fits<QColor>(const QByteArray &bytes);
// Whether the stream's next bytes are a colour with a model: for readers of colours inside values.
bool colorAhead(QDataStream &stream);
template <> bool fits<QBrush>(const QByteArray &bytes);
// Also refuses element types that leave a path later code walks out of its bounds.
template <> bool fits<QPainterPath>(const QByteArray &bytes);
// fits<QPainterPath>, also telling in storedFlat whether the bytes are the path as flattening
// leaves it: lines only, no point twice in a row, no move after a move, the curve start at the
// last move and nothing after the fill rule.
bool pathFits(const QByteArray &bytes, bool *storedFlat);
// The path of bytes that pathFits found stored flat, drawn as flattening draws it: the very path
// the stream holds, without reading it through a stream.
QPainterPath storedFlatPath(const QByteArray &bytes);
// A stored path: its element count, then each element's type and two doubles, then the curve
// start and the fill rule, big-endian.
constexpr qint64 StoredElementBytes = 4 + 8 + 8;
// A stored path's element at index, in bytes whose count pathFits has checked: its type and its
// point.
qint32 storedElementType(const QByteArray &bytes, qint32 index);
QPointF storedElementPoint(const QByteArray &bytes, qint32 index);
} // namespace StreamGuard
