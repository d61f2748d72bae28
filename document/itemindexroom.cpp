#include "document/itemindexroom.h"

#include <QGraphicsScene>

namespace {

// Room around the scene's rectangle on each side: half its size, and at least this much.
const double LeastRoom = 512;

} // namespace

ItemIndexRoom *ItemIndexRoom::attach(QGraphicsScene *scene)
{
    if (!scene || scene->itemIndexMethod() != QGraphicsScene::BspTreeIndex)
        return nullptr;
    QObject *index = nullptr;
    for (QObject *child : scene->children()) {
        if (child->inherits("QGraphicsSceneBspTreeIndex"))
            index = child;
    }
    // the index follows the scene's rectangle through this connection only
    if (!index ||
        !QObject::disconnect(scene, SIGNAL(sceneRectChanged(QRectF)), index, SLOT(updateSceneRect(QRectF))))
        return nullptr;
    return new ItemIndexRoom(scene, index);
}

ItemIndexRoom::ItemIndexRoom(QGraphicsScene *scene, QObject *index) : QObject(scene), _index(index)
{
    connect(scene, &QGraphicsScene::sceneRectChanged, this, &ItemIndexRoom::follow);
    follow(scene->sceneRect());
}

void ItemIndexRoom::follow(const QRectF &sceneRect)
{
    if (!_index || (!_room.isNull() && _room.contains(sceneRect)))
        return;
    const QRectF wanted = _room.isNull() ? sceneRect : (_room | sceneRect);
    const double dx = qMax(LeastRoom, wanted.width() / 2);
    const double dy = qMax(LeastRoom, wanted.height() / 2);
    _room = wanted.adjusted(-dx, -dy, dx, dy);
    QMetaObject::invokeMethod(_index, "updateSceneRect", Qt::DirectConnection, Q_ARG(QRectF, _room));
}
