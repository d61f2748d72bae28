/*
 * Plays a visual effect on an object's graphics item by running a QVariantAnimation and turning
 * its values into opacity or a transform. start() checks the settings, winds up the previous run,
 * records the item's opacity and transform, and lets setupAnimation() choose duration, loops and
 * value range. From then on valueChanged() draws the frames, working from the recorded transform,
 * and animationFinished() puts the item into its resting state. The recorded opacity and transform
 * are shared by these steps, so they must be taken before the first frame is drawn.
 */
#include "document/bsmartanimation.h"

#include "app/services/codecs.h"
#include "document/boardcontroller.h"
#include "document/bobject.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QEasingCurve>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLineF>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// A number a map or a peer gives for one of the animation's choices: one the enumeration does not
// name is its first value (no animation, no direction ...), never a value outside the enumeration.
template <typename Choice> Choice smartChoice(int value)
{
    // valueToKey() returns null for a number without an enumerator: speed 12 becomes Slow (0),
    // while speed 2 stays Fast.
    return QMetaEnum::fromType<Choice>().valueToKey(value) ? Choice(value) : Choice(0);
}

} // namespace

BSmartAnimation::BSmartAnimation(BObject *object, QObject *parent) : QObject(parent)
{
    setObject(object);
}

BSmartAnimation::BSmartAnimation(QObject *parent) : QObject(parent) {}

BSmartAnimation::~BSmartAnimation()
{
    // Disconnecting first keeps a signal sent during the stop from reaching slots of an object
    // being destroyed. The animation is a child of this object, so QObject deletes it.
    if (_animation) {
        _animation->disconnect();
        _animation->stop();
    }
}

void BSmartAnimation::setObject(BObject *object)
{
    _object = object;
    _item = object ? object->graphicsItem() : nullptr;
}

BSmartAnimation *BSmartAnimation::clone() const
{
    // The copy takes over the five settings and the parent, but no object. It stays invalid until
    // setObject() gives it an item.
    auto *copy = new BSmartAnimation(parent());
    copy->_type = _type;
    copy->_direction = _direction;
    copy->_speed = _speed;
    copy->_trigger = _trigger;
    copy->_repeat = _repeat;
    return copy;
}

bool BSmartAnimation::isRunning() const
{
    return _animation && _animation->state() == QAbstractAnimation::Running;
}

bool BSmartAnimation::isValid() const
{
    if (_type == NoType || !_item)
        return false;
    switch (_type) {
    case FadeIn:
    case FadeOut:
    case Shrink:
    case Grow:
    case Random:
        return true;
    // The range checks here rely on the order of the Direction enumerators: flips take 1 to 6,
    // flights 7 to 14. A flight with Clockwise (15) is therefore refused.
    case AxisFlip:
        return _direction >= MiddleHorizontal && _direction <= BottomEdge;
    case FlyIn:
    case FlyOut:
        return _direction >= Top && _direction <= BottomRight;
    case Spin:
        return _direction == Clockwise || _direction == CounterClockwise;
    default:
        return false;
    }
}

void BSmartAnimation::setParameters(int type, int direction, int speed, int repeat, int trigger)
{
    const bool wasRunning = isRunning();
    if (wasRunning)
        stop();
    // A finished fade-out leaves the object at opacity 0. It must be made visible again while
    // _type still says FadeOut, because the next lines overwrite that.
    if (_type == FadeOut)
        restoreOpacity();
    _type = smartChoice<Type>(type);
    _direction = smartChoice<Direction>(direction);
    _speed = smartChoice<Speed>(speed);
    _repeat = smartChoice<Repeat>(repeat);
    _trigger = smartChoice<Trigger>(trigger);
    // The new trigger is passed so that start() does not turn the restart away; settings that are
    // not valid together still leave the effect stopped.
    if (wasRunning)
        start(_trigger);
}

BProperties BSmartAnimation::properties() const
{
    BProperties map;
    map.insert(Keys::SmartType, QString::number(_type));
    map.insert(Keys::SmartDirection, QString::number(_direction));
    map.insert(Keys::SmartSpeed, QString::number(_speed));
    map.insert(Keys::SmartTrigger, QString::number(_trigger));
    map.insert(Keys::SmartRepeat, QString::number(_repeat));
    return map;
}

void BSmartAnimation::setProperties(const BProperties &map)
{
    // Keys missing from the map leave their settings unchanged. Text that is not a number converts
    // to 0 and so selects the first enumerator.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        if (key == Keys::SmartType)
            _type = smartChoice<Type>(it.value().toInt());
        else if (key == Keys::SmartDirection)
            _direction = smartChoice<Direction>(it.value().toInt());
        else if (key == Keys::SmartSpeed)
            _speed = smartChoice<Speed>(it.value().toInt());
        else if (key == Keys::SmartTrigger)
            _trigger = smartChoice<Trigger>(it.value().toInt());
        else if (key == Keys::SmartRepeat)
            _repeat = smartChoice<Repeat>(it.value().toInt());
    }
    // Judged against the map's own type, so the outcome does not depend on the hash order.
    auto options = map.constFind(Keys::SmartAnimationOptions);
    // The value is the angle at which a Random turn lands. Keeping the given one lets this run end
    // where another did, whereas -1 makes setupAnimation() draw a new one.
    if (options != map.constEnd())
        _animationOptions = _type == Random ? options.value().toDouble() : -1;
}

void BSmartAnimation::start(Trigger trigger)
{
    if (!isValid()) {
        qDebug() << "Can't start smart animation: BSmartAnimation object is invalid";
        return;
    }
    // Callers may announce an event to the effect without checking its settings; a trigger other
    // than the configured one does nothing.
    if (trigger != _trigger)
        return;
    qDebug() << "Starting smart animation";
    qDebug().noquote() << "BSmartAnimation object " << quintptr(this) << ", properties:\n"
                       << propertiesToString(properties(), 0);

    // The previous run has to be wound up before opacity and transform are read below. Otherwise a
    // pose from the middle of an effect would become the base of the new one.
    endAnimation();
    if (BoardController *controller = BoardController::mainController())
        _view = controller->boardView();

    // After an earlier fade-out the current opacity is 0 and would be recorded as the original.
    // The value saved then is put back instead: an item that began at 0.8 returns to 0.8 before
    // fading again.
    if (_type == FadeOut) {
        if (_initialOpacity >= 0)
            restoreOpacity();
        else
            _initialOpacity = currentOpacity();
    } else {
        _initialOpacity = currentOpacity();
    }
    _initialTransform = _item->transform();

    // The signals are connected after setupAnimation(), so that setting the range there cannot
    // draw a frame.
    _animation = new QVariantAnimation(this);
    setupAnimation();
    connect(_animation, &QVariantAnimation::valueChanged, this, &BSmartAnimation::valueChanged);
    connect(_animation, &QVariantAnimation::finished, this, &BSmartAnimation::animationFinished);
    // KeepWhenStopped leaves deletion to endAnimation() and animationFinished(). If Qt deleted the
    // animation on stop, _animation would dangle.
    _animation->start(QAbstractAnimation::KeepWhenStopped);
}

void BSmartAnimation::endAnimation()
{
    if (!_animation)
        return;
    // For FlyOut, time 0 is the frame with the item at its own place; the other effects close on
    // their last frame. An endless animation reports a total duration of -1, which qMax() turns
    // into 0.
    const int end = _type == FlyOut ? 0 : _animation->totalDuration();
    _animation->setCurrentTime(qMax(0, end));
    // Reaching the end time of a running animation emits finished, and animationFinished() then
    // clears _animation. The pointer must be tested again before it is used.
    if (_animation) {
        _animation->deleteLater();
        _animation = nullptr;
    }
}

void BSmartAnimation::stop()
{
    // Stopping a finite run early leaves the item in its current pose and keeps _animation. The
    // next start() clears that up through endAnimation().
    if (_animation)
        _animation->stop();
}

void BSmartAnimation::itemClicked()
{
    // Clicks end just the UntilClicked effect. animationFinished() may already have run through
    // the finished signal of stop(); a second pass finds _animation null and merely restores the
    // same state again.
    if (_repeat == UntilClicked && _animation) {
        _animation->stop();
        animationFinished();
    }
}

void BSmartAnimation::setupAnimation()
{
    _animation->setDirection(QAbstractAnimation::Forward);
    // The duration is that of one loop in milliseconds, so Fast with TenTimes lasts 800 * 10 =
    // 8000 ms. A loop count of -1 runs until it is stopped.
    switch (_speed) {
    case Slow:
        _animation->setDuration(3000);
        break;
    case Fast:
        _animation->setDuration(800);
        break;
    default:
        _animation->setDuration(1800);
        break;
    }
    switch (_repeat) {
    case None:
        _animation->setLoopCount(1);
        break;
    case UntilClicked:
        _animation->setLoopCount(-1);
        break;
    case Once:
        _animation->setLoopCount(2);
        break;
    case Twice:
        _animation->setLoopCount(3);
        break;
    case FiveTimes:
        _animation->setLoopCount(5);
        break;
    case TenTimes:
        _animation->setLoopCount(10);
        break;
    case Indefinite:
        _animation->setLoopCount(-1);
        break;
    default:
        _animation->setLoopCount(1);
        break;
    }
    auto range = [this](double from, double to) {
        _animation->setStartValue(from);
        _animation->setEndValue(to);
    };
    switch (_type) {
    case FadeIn:
        range(0, 1);
        break;
    case FadeOut:
        range(1, 0);
        break;
    case AxisFlip:
        range(0, 360);
        break;
    case FlyIn:
    case FlyOut:
        range(0, 1);
        break;
    case Shrink:
        range(1, 0.5);
        break;
    case Grow:
        range(1, 2);
        break;
    case Spin:
        // Screen y grows downwards, so a growing angle turns the item clockwise.
        if (_direction == Clockwise)
            range(0, 360);
        else if (_direction == CounterClockwise)
            range(360, 0);
        break;
    case Random:
        _animation->setEasingCurve(QEasingCurve::OutQuad);
        // The remainder is 0 to 350, and adding 5 and rounding down to a multiple of 5 gives 5 to
        // 355: 123 becomes 128, then 125. Clockwise then runs from 0 to 125 + 720 = 845 degrees,
        // two full turns and a stop at 125.
        if (_animationOptions == -1)
            _animationOptions = double((int(QRandomGenerator::global()->generate() % 351) + 5) / 5 * 5);
        if (_direction == Clockwise)
            range(0, _animationOptions + 720);
        else if (_direction == CounterClockwise)
            range(1080 + std::acos(qBound(-1.0, _item->transform().m11(), 1.0)), _animationOptions);
        break;
    default:
        break;
    }
}

double BSmartAnimation::currentOpacity() const
{
    // A shape carries its opacity in the alpha of its brush colour, so the item's own opacity
    // would not tell how it looks.
    if (_object && _object->objectCategory() == ToolSelection::T_SHAPE)
        return _object->brush().color().alphaF();
    return _item ? _item->opacity() : 1.0;
}

void BSmartAnimation::applyOpacity(double opacity)
{
    if (_object && _object->objectCategory() == ToolSelection::T_SHAPE) {
        _object->setBrushOpacity(opacity);
        QColor color = _object->pen().color();
        // setAlphaF() accepts 0 to 1, hence the clamp.
        color.setAlphaF(qBound(0.0, opacity, 1.0));
        _object->pen().setColor(color);
    } else if (_item) {
        _item->setOpacity(opacity);
    }
}

void BSmartAnimation::restoreOpacity()
{
    if (!_object) {
        qDebug() << "Warning no object set for animation, unable restore opacity";
        return;
    }
    // Negative means that no start() has recorded an opacity yet, so there is nothing to put back.
    if (_initialOpacity < 0) {
        qDebug() << "Warning initial opacity not set";
        return;
    }
    applyOpacity(_initialOpacity);
}

void BSmartAnimation::applyTransform(const QTransform &transform)
{
    // The new transform replaces the old one and is not combined with it, so callers pass the
    // complete pose. They also make sure that _item is not null.
    _item->resetTransform();
    _item->setTransform(transform);
}

void BSmartAnimation::notify()
{
    emit updatedAnimation();
    if (_item)
        _item->update();
}

void BSmartAnimation::valueChanged(const QVariant &value)
{
    if (!_item)
        return;
    const double v = value.toReal();
    const QRectF bounds = _item->boundingRect();
    const QPointF centre = bounds.center();
    // Frames are built from the recorded transform and not from the previous frame; otherwise the
    // steps would add up.
    QTransform t = _initialTransform;
    switch (_type) {
    case FadeIn:
    case FadeOut:
        applyOpacity(v);
        notify();
        return;
    case AxisFlip: {
        // The centre and the X axis are the defaults and serve MiddleHorizontal. The edge cases
        // move the origin onto that edge, which then stays in place like a hinge while the item
        // turns through 360 degrees.
        QPointF origin = centre;
        Qt::Axis axis = Qt::XAxis;
        switch (_direction) {
        case MiddleVertical:
            axis = Qt::YAxis;
            break;
        case LeftEdge:
            origin = bounds.bottomLeft();
            axis = Qt::YAxis;
            break;
        case RightEdge:
            origin = bounds.topRight();
            axis = Qt::YAxis;
            break;
        case TopEdge:
            origin = bounds.topLeft();
            break;
        case BottomEdge:
            origin = bounds.bottomLeft();
            break;
        default:
            break;
        }
        t.translate(origin.x(), origin.y());
        t.rotate(v, axis);
        t.translate(-origin.x(), -origin.y());
        applyTransform(t);
        notify();
        return;
    }
    case Shrink:
    case Grow:
        // QTransform applies the last call to a point first: move the centre to the origin, scale,
        // move back. With Grow at v = 2 and centre (50, 20), the point (60, 20) goes to (70, 20)
        // and the centre stays.
        t.translate(centre.x(), centre.y());
        t.scale(v, v);
        t.translate(-centre.x(), -centre.y());
        applyTransform(t);
        notify();
        return;
    case Spin:
    case Random:
        t.translate(centre.x(), centre.y());
        t.rotate(v, Qt::ZAxis);
        t.translate(-centre.x(), -centre.y());
        applyTransform(t);
        notify();
        return;
    case FlyIn:
    case FlyOut:
        flyStep(v);
        return;
    default:
        notify();
        return;
    }
}

void BSmartAnimation::flyStep(double v)
{
    // Values also arrive while the animation is being wound up after it has stopped. The item then
    // goes back to its recorded place instead of to a point on the path.
    if (!_animation || _animation->state() != QAbstractAnimation::Running) {
        applyTransform(_initialTransform);
        emit updatedAnimation();
        _item->update();
        return;
    }
    // Both directions of flight rest at the recorded place once v reaches 1.
    if (v == 1.0) {
        applyTransform(_initialTransform);
        return;
    }
    if (!_view) {
        if (BoardController *controller = BoardController::mainController())
            _view = controller->boardView();
    }
    applyTransform(_initialTransform);
    _item->update();
    if (!_view)
        return; // no board to fly across
    const QRectF view = QRectF(_view->rect());
    const QRectF bounds = _item->boundingRect();
    const QPoint p = _view->mapFromScene(bounds.topLeft());
    const double dx = _initialTransform.dx();
    const double dy = _initialTransform.dy();
    const double w = bounds.width();
    const double h = bounds.height();
    // s is the far end of the path, chosen so that the item lies flush inside the board's edge
    // after its own offset is added. For Right with a board 800 wide, w = 100 and dx = 200, s.x is
    // 500; an unscaled item then starts at 500 + 200 = 700 and ends at 800.
    QPointF s;
    switch (_direction) {
    case Top:
        s = QPointF(p.x(), view.y() - dy);
        break;
    case Bottom:
        s = QPointF(p.x(), view.y() + view.height() - h - dy);
        break;
    case Left:
        s = QPointF(view.x() - dx, p.y());
        break;
    case Right:
        s = QPointF(view.x() + view.width() - w - dx, p.y());
        break;
    case TopLeft:
        s = QPointF(view.x() - dx, view.y() - dy);
        break;
    case TopRight:
        s = QPointF(view.x() + view.width() - w - dx, view.y() - dy);
        break;
    case BottomLeft:
        s = QPointF(view.x() - dx, view.y() + view.height() - h - dy);
        break;
    case BottomRight:
        s = QPointF(view.x() + view.width() - w - dx, view.y() + view.height() - h - dy);
        break;
    default:
        return;
    }
    // FlyIn runs from s to p and FlyOut from p to s. With p.x = 0, s.x = 500 and v = 0.25, that
    // gives 375 and 125.
    const QPoint q = (_type == FlyIn ? QLineF(s, p).pointAt(v) : QLineF(p, s).pointAt(v)).toPoint();
    // Multiplying the shift on the right applies it after the item's own transform, so a rotated
    // or scaled item still moves along the board's axes.
    const QTransform t = _initialTransform * QTransform::fromTranslate(q.x() - p.x(), q.y() - p.y());
    applyTransform(t);
    notify();
}

void BSmartAnimation::animationFinished()
{
    // The landing angle is used up here, so the next Random run draws a fresh one unless
    // setProperties() supplies it.
    _animationOptions = -1;
    if (QVariantAnimation *animation = _animation) {
        animation->setCurrentTime(qMax(0, _type == FlyOut ? 0 : animation->totalDuration()));
        _animation = nullptr;
        animation->deleteLater();
    }
    // A Random turn keeps the angle it landed on, since that is its result.
    if (_type == Random || !_item)
        return;
    // A faded-out object stays invisible, but its transform is still put back below.
    if (_type != FadeOut)
        restoreOpacity();
    applyTransform(_initialTransform);
}
