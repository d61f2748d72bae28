// The mandala tool over the board: while it runs the page's objects are hidden and the view is
// reset; when it ends they come back, and its drawing becomes one page object in one change.
#include "board/viewcontroller.h"

#include "board/graphicsview.h"
#include "board/mandalahook.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"

#include <QDebug>
#include <QGraphicsObject>

#include <limits>

MandalaCanvas *ViewController::mandala() const
{
    // The scene that held it may have gone with its page.
    return m_mandalaItem ? m_mandala : nullptr;
}

QWidget *ViewController::mandalaSettings() const
{
    return m_mandalaSettings;
}

bool ViewController::isMandalaRunning() const
{
    MandalaCanvas *canvas = mandala();
    return canvas && canvas->item()->isVisible();
}

void ViewController::startMandala()
{
    if (isMandalaRunning())
        return;
    if (!_view || !_page) {
        qDebug() << "ViewController: the mandala needs a page on the board";
        return;
    }
    MandalaCanvas *canvas = mandala();
    if (!canvas) {
        canvas = MandalaHook::create();
        if (!canvas) {
            qDebug() << "ViewController: no mandala tool is registered";
            return;
        }
        m_mandala = canvas;
        m_mandalaItem = canvas->item();
        connect(m_mandalaItem, SIGNAL(showSettings()), this, SLOT(showMandalaSettings()));
        connect(m_mandalaItem, SIGNAL(finished()), this, SLOT(onMandalaFinished()));
    }
    QGraphicsObject *item = canvas->item();
    item->setZValue(std::numeric_limits<double>::max());
    canvas->setArea(QRectF(_view->viewport()->rect()));
    canvas->selectMandalaTool(false);
    // After the switch to the mandala tool, so that the switch itself does not end the run.
    canvas->trackToolChanges(false);
    item->setProperty("viewPan", _view->isPanMode());
    item->setProperty("viewTransform", _page->viewTransform());
    item->setProperty("viewPos", _page->viewPosition());
    _page->addSceneItem(item);
    item->show();
    item->setSelected(true);
    _view->setPanEnabled(false);
    _view->resetView();
    BObjectList &hidden = canvas->hiddenObjects();
    for (BObject *object : _page->objects()) {
        QGraphicsItem *graphics = object ? object->graphicsItem() : nullptr;
        if (graphics && graphics->isVisible()) {
            graphics->hide();
            hidden.append(object);
        }
    }
}

void ViewController::showMandalaSettings()
{
    MandalaCanvas *canvas = mandala();
    if (!canvas)
        return;
    if (!m_mandalaSettings) {
        m_mandalaSettings = MandalaHook::createSettings(canvas, qobject_cast<QWidget *>(parent()));
        if (!m_mandalaSettings) {
            qDebug() << "ViewController: no mandala settings are registered";
            return;
        }
    }
    m_mandalaSettings->showNormal();
}

void ViewController::onMandalaFinished()
{
    MandalaCanvas *canvas = mandala();
    if (!canvas)
        return;
    if (m_mandalaSettings && m_mandalaSettings->isVisible())
        m_mandalaSettings->close();
    canvas->trackToolChanges(true);
    canvas->selectMandalaTool(true);
    BObjectList &hidden = canvas->hiddenObjects();
    for (BObject *object : qAsConst(hidden)) {
        if (_page && _page->objects().contains(object) && object->graphicsItem())
            object->graphicsItem()->show();
    }
    hidden.clear();

    QGraphicsObject *item = canvas->item();
    const QTransform stored = item->property("viewTransform").value<QTransform>();
    const QPoint scroll = item->property("viewPos").toPoint();
    if (_page) {
        _page->setViewTransform(stored);
        _page->setViewPosition(scroll);
    }
    QTransform seen = stored.inverted();
    if (_view) {
        _view->restoreViewState(stored, scroll);
        if (item->property("viewPan").toBool())
            _view->setPanEnabled(true);
        // Where the drawing was seen: the view's zoom and its scroll position.
        seen = _view->viewportTransform().inverted();
    }
    for (const char *name : {"viewPan", "viewTransform", "viewPos"})
        item->setProperty(name, QVariant());
    if (item->scene())
        item->scene()->removeItem(item);
    item->hide();

    if (!canvas->hasStrokes())
        return;
    addMandalaDrawing(*canvas, seen);
    canvas->clear();
}

void ViewController::addMandalaDrawing(MandalaCanvas &canvas, const QTransform &seen)
{
    const QVector<MandalaPath> results = canvas.results();
    if (results.isEmpty()) {
        qDebug() << "Error, Mandala paths empty.";
        return;
    }
    if (!_page)
        return;
    auto stroke = [&](const MandalaPath &result) {
        auto *path = new BPath(ToolSelection::T_PEN_PEN, QString(), this, _tools);
        path->setPenColor(canvas.pathColor(result.colourGroup));
        path->setPenWidth(4);
        path->setPath(result.path, false);
        path->finishDrawing();
        return path;
    };
    BObject *drawing = nullptr;
    if (results.size() == 1) {
        drawing = stroke(results.first());
    } else {
        auto *group = new BGroup();
        for (const MandalaPath &result : results)
            group->addObject(stroke(result));
        drawing = group;
    }
    if (QGraphicsItem *graphics = drawing->graphicsItem())
        graphics->setTransform(seen * graphics->sceneTransform());
    addObjectToPage(drawing, false);
    // The press on the canvas's button ends in a release on the page: it must neither record the
    // drawing a second time nor select it (a new group selects itself), as a single stroke is not.
    _currentItem.clear();
    _createdByPress.clear();
    if (QGraphicsItem *graphics = drawing->graphicsItem())
        graphics->setSelected(false);
}
