// ViewController: painting a page object and everything it holds into any painter, as the
// board shows it (object export, pictures of charts for file writers).
#include "board/viewcontroller.h"

#include "document/bgroup.h"
#include "document/bobject.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

void ViewController::paintObject(QPainter *painter, BObject *object, const QTransform &transform)
{
    if (!painter || !object)
        return;
    if (object->objectType() == ToolSelection::T_GROUP) {
        if (auto *group = dynamic_cast<BGroup *>(object)) {
            for (BObject *member : group->members(true))
                paintObject(painter, member, transform);
            return;
        }
    }
    // Tables, charts and solids paint their parts here once those kinds exist.
    if (QGraphicsItem *item = object->graphicsItem())
        paintItem(painter, item, item->sceneTransform() * transform);
}

void ViewController::paintItem(QPainter *painter, QGraphicsItem *item, const QTransform &transform)
{
    if (!painter || !item)
        return;
    painter->save();
    painter->setTransform(transform);
    const QStyleOptionGraphicsItem option;
    item->paint(painter, &option, nullptr);
    painter->restore();
}
