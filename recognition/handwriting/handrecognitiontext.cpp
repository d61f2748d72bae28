/*
 * Reduces board objects or painter paths to lists of points and passes them to a single
 * StrokesRecognizer. recognizeObjects gathers paths and goes on through recognizePaths, while
 * recognizePath takes one path directly; both end in recognizeStrokes. The recogniser's answer
 * comes back by a signal-to-signal connection, and input without any path is answered here with an
 * empty text. Only recognizeObjects changes the reported position.
 */
#include "recognition/handwriting/handrecognitiontext.h"

#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/handwriting/strokesrecognizer.h"

#include <QDebug>
#include <QGraphicsItem>

HandRecognitionText::HandRecognitionText(QObject *parent) : QObject(parent) {}

HandRecognitionText::~HandRecognitionText()
{
    // The recogniser is made without a QObject parent, so it has to be deleted here; before the
    // first request it is null and nothing happens.
    delete m_recognizer;
}

void HandRecognitionText::recognizeObjects(const BObjectList &objects)
{
    QList<QPainterPath> paths;
    QRectF united;
    for (BObject *object : objects) {
        if (!object || object->objectCategory() != ToolSelection::T_PEN)
            continue;
        auto *stroke = dynamic_cast<BPath *>(object);
        if (!stroke)
            continue;
        // A stroke moved, turned or scaled on the board is read, and placed, where it is shown.
        QPainterPath path = stroke->path();
        if (const QGraphicsItem *item = object->graphicsItem())
            path = item->sceneTransform().map(path);
        paths << path;
        // A straight up-and-down stroke (a "1") has no width but does mark where the text lies;
        // only a stroke without any extent adds nothing.
        const QRectF bounds = path.boundingRect();
        if (!bounds.isNull())
            united = united.isNull() ? bounds : united.united(bounds);
    }
    // Set before recognizePaths, because the answer is emitted inside that call and a receiver may
    // ask for position() at once. Without any stroke of some extent it is (0, 0).
    m_position = united.topLeft();
    recognizePaths(paths);
}

void HandRecognitionText::recognizePaths(const QList<QPainterPath> &paths)
{
    if (paths.isEmpty()) {
        qDebug() << "Info: paths is empty";
        emit recognized(QString());
        return;
    }
    QList<QList<QPointF>> strokes;
    strokes.reserve(paths.size());
    for (const QPainterPath &path : paths)
        strokes << pointsOf(path);
    recognizeStrokes(strokes);
}

void HandRecognitionText::recognizePath(const QPainterPath &path)
{
    if (path.elementCount() == 0) {
        qDebug() << "Info: path is empty";
        emit recognized(QString());
        return;
    }
    recognizeStrokes({pointsOf(path)});
}

QList<QPointF> HandRecognitionText::pointsOf(const QPainterPath &path)
{
    QList<QPointF> points;
    points.reserve(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

bool HandRecognitionText::hasError() const
{
    return m_recognizer && m_recognizer->hasError();
}

QString HandRecognitionText::lastError() const
{
    return m_recognizer ? m_recognizer->lastError() : QString();
}

void HandRecognitionText::recognizeStrokes(const QList<QList<QPointF>> &strokes)
{
    if (!m_recognizer) {
        // Made and connected once; connecting at each request would relay one answer several
        // times.
        m_recognizer = new StrokesRecognizer();
        connect(m_recognizer, &StrokesRecognizer::recognized, this, &HandRecognitionText::recognized);
    }
    m_recognizer->recognize(strokes);
}
