#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QGraphicsScene;

// Qt's index of a scene's items is built again whole whenever the scene's rectangle grows, as it
// does with a stroke drawn past the objects of a page: on a page of thousands of objects that
// costs a frame of its own. This gives the index a rectangle with room around the objects instead,
// and a larger one only once they leave it; the index finds objects outside its rectangle all the
// same. Where Qt's index cannot be reached so, it is left as Qt made it.
class ItemIndexRoom : public QObject
{
public:
    // A child of the scene, for the index the scene has now; null where there is none to reach.
    static ItemIndexRoom *attach(QGraphicsScene *scene);
    QRectF room() const { return _room; }

private:
    ItemIndexRoom(QGraphicsScene *scene, QObject *index);
    void follow(const QRectF &sceneRect);

    QPointer<QObject> _index;
    QRectF _room;
};
