#pragma once

#include "document/inkstyle.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSharedData>
#include <QString>

#include <cstring>

class QObject;
class QVariantAnimation;
class ToolSelection;

// The parts of a stroke that most strokes never use. A page holds thousands of finished pen
// strokes: each part is made on first use, and a stroke without it reads the defaults below.

// A stroke's pattern picture with its stored form: the strokes of one pen share one, read once.
// Never changed once made, since strokes share it; a stroke takes another one instead.
struct StrokePattern : QSharedData
{
    QPixmap pixmap;
    QString text;        // the stored form of pixmap, when made
    qint64 textKey = -1; // the cache key of the pixmap the text was made from
};

// What only a stroke being drawn uses: the shared drawing buffers it paints through.
struct StrokeDrawingPart
{
    QPainterPath segmentPath;
    QPixmap *frontBuffer = nullptr;
    QPixmap *backBuffer = nullptr;
    QPoint bufferOrigin; // the pool's origin when the slot was taken
    QPointF lastPoint;
    int cacheSlot = -1;
};

// What only some kinds use: shapes, textures, brushes, lasers, end markers, pen inks, erasing.
struct StrokeRarePart
{
    QList<InkStyle> penInks;
    QPainterPath magicShape;
    QPainterPath texturedLine;
    QPixmap stamp;
    QRectF shapeInitRect;
    QList<QPointF> points;
    QHash<int, QPainterPath> decorations;
    QString animationEraserParent;
    QString erasedFromId;
    QPainterPath animatedPath;
    QVariantAnimation *laserAnimation = nullptr;
    // a laser stroke's board, which removes it once faded; tools other than the process-wide ones
    QObject *viewController = nullptr;
    ToolSelection *toolSelection = nullptr;
    double cacheOpacity = 1.0;
    double animationValue = 0;
    double endStrokeWidth = -1;
    double brushAngle = -20.0;
    int animationDuration = 8000;
    bool circleShowCenter = false;
    bool circleShowRadius = false;
    bool triangleShowInscribedCircle = false;
    bool brushAngleAligned = false;
};

// Whether a value read from a map is the one kept, numbers to the bit: a map that gives the
// default leaves a stroke without the part, and a value that differs in any way is kept as given.
// An empty text is the default text: a map stores the two alike.
template <typename T> bool sameKeptValue(const T &a, const T &b)
{
    return a == b;
}
inline bool sameKeptValue(const double &a, const double &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameKeptValue(const QRectF &a, const QRectF &b)
{
    return sameKeptValue(a.x(), b.x()) && sameKeptValue(a.y(), b.y()) &&
           sameKeptValue(a.width(), b.width()) && sameKeptValue(a.height(), b.height());
}
