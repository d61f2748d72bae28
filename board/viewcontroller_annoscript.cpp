// Charts and mind maps drawn by hand on the main board: the strokes of the chart tools go to the
// recognisers' service, and what it hands back reaches the current page.
#include "board/viewcontroller.h"

#include "board/annoscripthook.h"
#include "board/selection.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"
#include "document/btext.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QPointer>

namespace {

// An auxiliary object the recognisers let go (a stroke of a drawing, a note of a deleted shape):
// nobody else holds it. Later, since the recogniser that gave it up may still be on its way out.
void dispose(BObject *object)
{
    if (auto *owner = dynamic_cast<QObject *>(object))
        owner->deleteLater();
    else
        delete object;
}

// The objects of a list, watched: one the recognisers named may go while the list is worked
// through (a removal can set off another).
QList<GuardedObject> guardedList(const BObjectList &objects)
{
    QList<GuardedObject> guarded;
    for (BObject *object : objects)
        guarded.append(object);
    return guarded;
}

} // namespace

AnnoscriptHook::Service *ViewController::getAnnoscript()
{
    if (m_annoscript)
        return m_annoscript;
    m_annoscript = AnnoscriptHook::instance();
    if (!m_annoscript) {
        qDebug() << "ViewController: no chart recognition is built in";
        return nullptr;
    }
    QObject *service = m_annoscript->object();
    connect(service, SIGNAL(recognitionFinished(BObjectList, BObjectList)), this,
            SLOT(onAnnoscriptrecognitionFinished(BObjectList, BObjectList)));
    connect(service, SIGNAL(processAuxilaryObjects(BObjectList, BObjectList)), this,
            SLOT(onAnnoscriptProcessAuxilaryObjects(BObjectList, BObjectList)));
    connect(service, SIGNAL(descriptionTimerTimeout()), this, SLOT(onAnnoscriptDescriptionTimerTimeout()));
    return m_annoscript;
}

BPath *ViewController::createChartStroke(int tool, const QPointF &start)
{
    if (ToolSelection::toolGroup(tool) != ToolSelection::T_ANNOSCRIPT)
        return nullptr;
    AnnoscriptHook::Service *service = getAnnoscript();
    if (!service)
        return nullptr;
    // First: a chart tool used for the first time may set the width the stroke takes.
    service->setTool(tool);
    auto *stroke = new BPath(tool, QString(), this, _tools);
    stroke->startStroke(start);
    // Queued, and only while the stroke lives: it hands itself on from its own release, and the
    // recogniser may read handwriting in a loop of its own.
    QPointer<BPath> guard(stroke);
    connect(
        stroke, &BPath::detectAnnoscript, this,
        [this, guard](QPainterPath path, int milliseconds, BPath *) {
            if (guard)
                doAnnoscriptDetection(path, milliseconds, guard);
        },
        Qt::QueuedConnection);
    return stroke;
}

void ViewController::doAnnoscriptDetection(QPainterPath path, int creationTime, BPath *item)
{
    Q_UNUSED(creationTime)
    if (!item)
        return;
    AnnoscriptHook::Service *service = getAnnoscript();
    const QPainterPath flat = flattenPath(path);
    // A reading of handwriting lets other input in: the stroke may go meanwhile.
    QPointer<BPath> stroke(item);
    if (_tools->isAnnoscriptTextEditActive()) {
        if (service)
            service->processTextStroke(item, flat);
        if (stroke)
            stroke->finishDrawing();
        return;
    }
    const bool kept = service && service->processStroke(item, flat);
    if (!stroke)
        return;
    if (kept) {
        stroke->finishDrawing();
        return;
    }
    if (_page && stroke->scene() == _page)
        _page->removeSceneItem(stroke);
    stroke->deleteLater();
}

void ViewController::onAnnoscriptrecognitionFinished(BObjectList objectsToAdd, BObjectList objectsToRemove)
{
    for (const GuardedObject &entry : guardedList(objectsToRemove)) {
        BObject *object = entry.get();
        if (!object)
            continue;
        QGraphicsItem *item = object->graphicsItem();
        const bool onPage = _page && _page->objects().contains(object);
        if (_page && item && item->scene() == _page)
            _page->removeSceneItem(item);
        if (onPage) {
            removeObjects({object});
            continue;
        }
        // A stroke of the drawing was never a page object: its removal is recorded all the same,
        // so that undo brings the drawing back, and it goes here, since no page holds it.
        recordObjectRemoval({object});
        dispose(object);
    }
    for (BObject *object : qAsConst(objectsToAdd)) {
        if (!object)
            continue;
        if (!_page) {
            qDebug() << "Error: page is null!";
            delete object;
            continue;
        }
        addObjectToPage(object, false);
    }
}

void ViewController::onAnnoscriptProcessAuxilaryObjects(BObjectList objectsToAdd, BObjectList objectsToRemove)
{
    for (const GuardedObject &entry : guardedList(objectsToRemove)) {
        BObject *object = entry.get();
        QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
        if (!item)
            continue;
        if (item->scene())
            item->scene()->removeItem(item);
        if (!_page || !_page->objects().contains(object))
            dispose(object);
    }
    for (BObject *object : qAsConst(objectsToAdd)) {
        QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
        if (_page && item && item->scene() != _page)
            _page->addSceneItem(item);
    }
}

void ViewController::onAnnoscriptDescriptionTimerTimeout()
{
    if (_pressed)
        return;
    if (AnnoscriptHook::Service *service = getAnnoscript())
        service->finishPieDescription();
}

void ViewController::showAnnoscript()
{
    openToolWindow(QStringLiteral("Annoscript"));
}

void ViewController::addNoteToFlowChartShape()
{
    Selection *frame = selection();
    const BObjectList selected = frame->selectedObjects();
    if (selected.size() != 1 || !dynamic_cast<BPath *>(selected.first()))
        return;
    AnnoscriptHook::Service *service = getAnnoscript();
    BText *note = service ? service->flowChartShapeNote(selected.first()) : nullptr;
    if (!note)
        return;
    frame->removeSelectedItems();
    note->setSizeUpdatePending();
    frame->setTextEditFlag(true);
    frame->addObject(note);
}
