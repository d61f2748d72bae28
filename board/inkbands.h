#pragma once

#include "document/bpath.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QVector>

#include <atomic>
#include <functional>

class QGraphicsItem;

// Settled strokes drawn on several threads: what a part of the ink layer shows of a page of
// thousands of strokes is taken on the GUI thread as values (BPath::Ink and the stroke's place),
// and drawn into horizontal bands of the layer side by side, the GUI thread drawing bands too.
// Each stroke is drawn as the view draws it, with its paint's own code, so the pixels are those
// of drawing on the GUI thread. GUI thread only, except where said.
namespace InkBands {

struct Stroke
{
    BPath *path = nullptr; // to hand back a picture that had to be made; used on the GUI thread only
    BPath::Ink ink;
    QTransform sceneTransform;
    bool translateOnly = false;
    double opacity = 1;
    QRectF exposed; // the item's bounds, as the view hands them to its paint
    QRect deviceRect;
};

// The item as a stroke these bands can draw: a plain stroke whose paint only draws its picture
// (or its path as the picture holds it); false otherwise.
bool take(QGraphicsItem *item, BPath *path, const QRect &deviceRect, Stroke &stroke);

// Whether drawing this many strokes is worth sharing out.
bool worthSharing(int strokes);
// The threads that draw strokes side by side, the GUI thread with them.
int threads();
// Runs job(0) ... job(count - 1) on those threads, the calling thread taking jobs too; returns
// once all are done.
void shareOut(int count, const std::function<void(int)> &job);

// Renders the strokes, in stacking order, into the piece of the layer image (device pixels),
// which is cleared first; on several threads when they are many. view is the view's transform,
// dpr the image's pixel ratio. Pictures that had to be made are handed to their strokes.
void render(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
            const QVector<Stroke> &strokes);

// The same away from the GUI thread: the strokes' paths must be copies of their own (see detach),
// the render ends early once cancelled is set, and the pictures to hand to the strokes are put in
// kept (one per stroke, most of them null) for the GUI thread to hand over.
void renderApart(QImage &image, const QRect &piece, const QTransform &view, qreal dpr,
                 const QVector<Stroke> &strokes, const std::atomic<bool> &cancelled, QVector<QImage> &kept);
// Readies a stroke for another thread: its path data of its own (drawing a path keeps what it was
// drawn with in it, so a path shared with the GUI thread's stroke cannot be drawn elsewhere), or,
// drawn from its picture, neither path nor pen.
void detach(Stroke &stroke);

} // namespace InkBands
