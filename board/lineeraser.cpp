/*
 * Cuts strokes by a square and collects the object maps from before and after a drag. erasePath()
 * leaves the lists alone and depends on rect, which must be set before it in the path's own
 * coordinates. The two lists are searched by object id, and clear() has to run between drags, or
 * states of the old drag would hide those of the next.
 */
#include "board/lineeraser.h"

#include "document/bpathcurves.h"
#include "document/propertykeys.h"

#include <QLineF>

namespace {

bool isFlagSet(const BProperties &map, const QString &key)
{
    return map.value(key, QStringLiteral("0")) == QLatin1String("1");
}

// A piece that rounds to a single point is no stroke.
bool isPoint(const QPainterPath &piece)
{
    // Both sides must round to zero: a level line has no height but is still a stroke.
    const QRect bounds = piece.boundingRect().toRect();
    return bounds.width() == 0 && bounds.height() == 0;
}

bool hasLine(const QPainterPath &piece)
{
    for (int i = 0; i < piece.elementCount(); ++i) {
        if (piece.elementAt(i).isLineTo())
            return true;
    }
    return false;
}

int indexOfId(const BPropertiesList &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).value(Keys::ObjectId) == id)
            return i;
    }
    return -1;
}

void removeId(BPropertiesList &list, const QString &id)
{
    // Runs from the end, so a removal does not shift entries still to be checked.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).value(Keys::ObjectId) == id)
            list.removeAt(i);
    }
}

} // namespace

LineEraser::LineEraser(double size) : rect(0, 0, size, size) {}

void LineEraser::setSize(double size)
{
    rect.setSize(QSizeF(size, size));
}

void LineEraser::setTopLeft(const QPointF &point)
{
    rect.moveTopLeft(point);
}

QVector<QPainterPath> LineEraser::erasePath(const QPainterPath &path, bool &erased) const
{
    erased = false;
    QVector<QPainterPath> pieces;
    QPainterPath piece;
    QPointF previous(0, 0);
    auto close = [&pieces](const QPainterPath &done) {
        if (!isPoint(done))
            pieces.append(done);
    };
    // Edges in order: top left to right, right top to bottom, bottom right to left, left bottom to top.
    const QLineF edges[] = {
        QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.topRight(), rect.bottomRight()),
        QLineF(rect.bottomRight(), rect.bottomLeft()), QLineF(rect.bottomLeft(), rect.topLeft())};

    // The loop handles only moves and lines, so curves have to become lines first.
    const QPainterPath flat = flattenPath(path);
    for (int i = 0; i < flat.elementCount(); ++i) {
        const QPainterPath::Element element = flat.elementAt(i);
        const QPointF point(element.x, element.y);
        if (element.isMoveTo()) {
            piece.moveTo(point);
        } else if (element.isLineTo()) {
            const QLineF segment(previous, point);
            QVector<QPointF> hits;
            for (const QLineF &edge : edges) {
                QPointF hit;
                if (segment.intersect(edge, &hit) == QLineF::BoundedIntersection)
                    hits.append(hit);
            }
            if (hits.isEmpty()) {
                if (rect.contains(previous) && rect.contains(point)) {
                    // A moveTo straight after another replaces it, so while the stroke runs inside
                    // the square the start of the next piece just travels along.
                    piece.moveTo(point);
                    erased = true;
                } else {
                    piece.lineTo(point);
                }
            } else if (hits.size() == 1) {
                erased = true;
                // On the way in, the piece ends at the edge and a new one waits there; on the way
                // out, the piece starts at the edge.
                if (!rect.contains(previous)) {
                    piece.lineTo(hits.first());
                    close(piece);
                    piece = QPainterPath();
                    piece.moveTo(hits.first());
                } else {
                    piece.moveTo(hits.first());
                    piece.lineTo(point);
                }
            } else {
                erased = true;
                // Hits come in the order of the edges, not along the segment. With a square from 0
                // to 10 and a segment from (-5, 5) to (15, 5), the right edge gives (10, 5) first
                // and the left edge (0, 5) second; the lengths 15 and 5 make (0, 5) the entry.
                const bool firstNearer =
                    (hits.at(0) - previous).manhattanLength() < (hits.at(1) - previous).manhattanLength();
                const QPointF entry = firstNearer ? hits.at(0) : hits.at(1);
                const QPointF exit = firstNearer ? hits.at(1) : hits.at(0);
                piece.lineTo(entry);
                close(piece);
                piece = QPainterPath();
                piece.moveTo(exit);
                piece.lineTo(point);
            }
        }
        previous = point;
    }
    // A stroke that ends inside the square can leave a bare moveTo here, which is no piece.
    if (!piece.isEmpty() && hasLine(piece) && !isPoint(piece))
        pieces.append(piece);
    return pieces;
}

void LineEraser::addOldState(const BProperties &map)
{
    if (indexOfId(_oldStates, map.value(Keys::ObjectId)) < 0)
        _oldStates.append(map);
}

void LineEraser::addNewState(const BProperties &map)
{
    const QString id = map.value(Keys::ObjectId);
    const int earlier = indexOfId(_newStates, id);
    const bool earlierTemporary = earlier >= 0 && isFlagSet(_newStates.at(earlier), Keys::TempObject);
    // The temporary flag is read from the earlier map, not from the deletion. The deletion of an
    // object without an earlier map is appended below like any other state.
    if (isFlagSet(map, Keys::DeleteObject) && earlierTemporary) {
        removeId(_oldStates, id);
        removeId(_newStates, id);
        return;
    }
    if (earlier < 0)
        _newStates.append(map);
}

void LineEraser::clear()
{
    _oldStates.clear();
    _newStates.clear();
}
