// Animations of the path object: the laser fade and the drawing replay.
#include "document/bpath.h"

#include "document/toolselection.h"

#include <QDebug>
#include <QPainter>
#include <QVariantAnimation>

// Runs two kinds of animation on a stroke. The laser fade lets a QVariantAnimation drive the
// opacity and ends in deleteLaserObject, reached when the animation finishes or the tool changes,
// which emits deleteLaser so that a receiver can remove the object. The replay takes one step path
// per showAnimationProgress call, stamps it onto the picture of the steps before and collects its
// points in animatedPath. clearAnimatedPath empties that collection, and restoreAnimatedPath makes
// it the object's path again.
void BPath::startLaserFade(bool local)
{
    // Emitted before this object connects to the same signal below, so a new fade is not ended by
    // its own start.
    if (local && tools())
        emit tools()->currentToolChanged();
    if (rare().laserAnimation)
        return;
    ownRare().laserAnimation = new QVariantAnimation(this);
    connect(rare().laserAnimation, &QVariantAnimation::valueChanged, this, &BPath::updateAnimation);
    connect(rare().laserAnimation, &QVariantAnimation::finished, this, &BPath::deleteLaserObject);
    if (tools())
        connect(tools(), &ToolSelection::currentToolChanged, this, &BPath::deleteLaserObject);
    // The slot is looked up first, since a string-based connect to a missing slot fails only at
    // run time, with a warning.
    if (!local && rare().viewController &&
        rare().viewController->metaObject()->indexOfSlot("removeSceneObject(BObject*)") >= 0)
        connect(this, SIGNAL(deleteLaser(BObject *)), rare().viewController,
                SLOT(removeSceneObject(BObject *)));
    // This is the length of one loop: 3000 ms gives three loops of three seconds each.
    rare().laserAnimation->setDuration(rare().animationDuration);
    // a loop count of 0 never starts, which would leave a short laser stroke on the page for good
    rare().laserAnimation->setLoopCount(qMax(1, rare().animationDuration / 1000));
    rare().laserAnimation->setStartValue(1.0);
    rare().laserAnimation->setKeyValueAt(0.5, 0.0);
    rare().laserAnimation->setEndValue(1.0);
    rare().laserAnimation->start();
}

void BPath::deleteLaserObject()
{
    if (tools())
        disconnect(tools(), &ToolSelection::currentToolChanged, this, &BPath::deleteLaserObject);
    if (rare().laserAnimation) {
        // This may run inside the animation's own finished signal, and the receiver of
        // deleteLaser deletes this object: the animation leaves it first and goes once the
        // signal has returned.
        rare().laserAnimation->disconnect(this);
        rare().laserAnimation->stop();
        rare().laserAnimation->setParent(nullptr);
        rare().laserAnimation->deleteLater();
        ownRare().laserAnimation = nullptr;
    }
    // the receiver may delete this object: nothing may touch it afterwards
    emit deleteLaser(this);
}

void BPath::updateAnimation(const QVariant &value)
{
    setOpacity(value.toDouble());
}

void BPath::clearAnimatedPath()
{
    if (_rare)
        _rare->animatedPath = QPainterPath();
}

void BPath::restoreAnimatedPath()
{
    geometryChanged();
    _path = rare().animatedPath;
    update();
}

// The first two elements of a step are not ink: they give the top left and bottom right corners of
// the picture, and the points to draw start at element 2.
void BPath::showAnimationProgress(const QPainterPath &step)
{
    if (step == _path || step.elementCount() == 2)
        return;
    if (rare().animatedPath.isEmpty())
        dropPicture();
    prepareGeometryChange();
    const double width = _pen.widthF();
    makeBrushNib(width, 0.3, -45);
    _cachedBoundingRect = QRectF();
    _lastWidth = width;

    // Held here because ownPicture is replaced below, and the earlier steps must be drawn into the
    // new pixmap.
    const QPixmap kept = keptPicture();
    _path = QPainterPath();
    for (int i = 2; i < step.elementCount(); ++i) {
        const QPainterPath::Element e = step.elementAt(i);
        if (e.isMoveTo()) {
            _path.moveTo(e.x, e.y);
            ownRare().animatedPath.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            _path.lineTo(e.x, e.y);
            ownRare().animatedPath.lineTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            qDebug() << "Warning: animating curved element.";
        }
    }

    const int x0 = step.elementCount() > 0 ? int(step.elementAt(0).x) : 0;
    const int y0 = step.elementCount() > 0 ? int(step.elementAt(0).y) : 0;
    const int x1 = step.elementCount() > 1 ? int(step.elementAt(1).x) : x0;
    const int y1 = step.elementCount() > 1 ? int(step.elementAt(1).y) : y0;
    // Leaves room for half a stamp on each side: a stamp 10 wide with corners at x 100 and 150
    // gives 10 + 50 + 1 = 61 pixels.
    const QSize size(rare().stamp.width() + (x1 - x0) + 1, rare().stamp.height() + (y1 - y0) + 1);
    const QRect bounds(QPoint(x0, y0), size);
    // With no picture but _cacheValid set, paint falls through to drawing from _path.
    if (!fitsCacheLimit(bounds) || size.width() <= 0 || size.height() <= 0) {
        dropPicture();
        _cacheValid = true;
        return;
    }
    ownPicture() = QPixmap(size);
    ownPicture().fill(Qt::transparent);
    _cacheOffset = QPoint(x0 - rare().stamp.width() / 2, y0 - rare().stamp.height() / 2);
    QPainter painter(&ownPicture());
    painter.setRenderHints(inkHints(false));
    if (!kept.isNull())
        painter.drawPixmap(QPoint(0, 0), kept);
    stampAlongByLength(painter, _path, _cacheOffset);
    painter.end();
    _cacheValid = true;
    update();
}
