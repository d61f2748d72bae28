/*
 * Declares an effect that stores its choices as enumerations and plays them on one graphics item.
 * An object must be set and the type and direction must fit together before start() does anything;
 * isValid() tells whether they do. Settings go out through properties() and come in through
 * setProperties() or setParameters(), and updatedAnimation() is emitted as frames are applied.
 */
#pragma once

#include "document/bproperties.h"

#include <QObject>
#include <QPointer>
#include <QTransform>

class BObject;
class QGraphicsItem;
class QGraphicsView;
class QVariantAnimation;

// The entrance or exit effect of one page object: five settings that travel in the object's map,
// and the animation that plays them on the object's graphics item.
class BSmartAnimation : public QObject
{
    Q_OBJECT
public:
    // The numbers are written into property maps, so inserting or reordering enumerators would
    // change the meaning of stored maps. This holds for the other enumerations here too.
    enum Type { NoType = 0, FadeIn, FadeOut, AxisFlip, FlyIn, FlyOut, Shrink, Grow, Spin, Random };
    Q_ENUM(Type)
    enum Direction {
        // isValid() compares ranges, so the flip axes (1 to 6) and the flight directions (7 to 14)
        // must stay contiguous.
        NoDirection = 0,
        MiddleHorizontal,
        MiddleVertical,
        LeftEdge,
        RightEdge,
        TopEdge,
        BottomEdge,
        Top,
        Bottom,
        Left,
        Right,
        BottomLeft,
        TopLeft,
        TopRight,
        BottomRight,
        Clockwise,
        CounterClockwise
    };
    Q_ENUM(Direction)
    enum Speed { Slow = 0, Normal, Fast };
    Q_ENUM(Speed)
    enum Trigger { Click = 0, PageEntry };
    Q_ENUM(Trigger)
    enum Repeat { None = 0, UntilClicked, Once, Twice, FiveTimes, TenTimes, Indefinite };
    Q_ENUM(Repeat)

    explicit BSmartAnimation(BObject *object, QObject *parent = nullptr);
    explicit BSmartAnimation(QObject *parent = nullptr);
    ~BSmartAnimation() override;

    void setObject(BObject *object);
    BSmartAnimation *clone() const;

    Type type() const { return _type; }
    Direction direction() const { return _direction; }
    Speed speed() const { return _speed; }
    Trigger trigger() const { return _trigger; }
    Repeat repeat() const { return _repeat; }
    double animationOptions() const { return _animationOptions; }
    QTransform initialTransform() const { return _initialTransform; }
    bool isRunning() const;
    bool isNotRandom() const { return _type != Random; }
    bool isValid() const;

    void setParameters(int type, int direction, int speed, int repeat, int trigger);
    BProperties properties() const;
    // Assigns the settings without stopping or restarting a run, unlike setParameters().
    void setProperties(const BProperties &map);

    void start(Trigger trigger);
    void stop();

signals:
    void updatedAnimation();

public slots:
    void itemClicked();

protected slots:
    void valueChanged(const QVariant &value);
    void animationFinished();

private:
    void setupAnimation();
    double currentOpacity() const;
    void applyOpacity(double opacity);
    void restoreOpacity();
    void applyTransform(const QTransform &transform);
    void notify();
    void flyStep(double value);
    void endAnimation();

    QTransform _initialTransform;
    Type _type = NoType;
    Direction _direction = NoDirection;
    Speed _speed = Normal;
    Trigger _trigger = Click;
    Repeat _repeat = Once;
    // -1 until a start() has recorded the opacity.
    double _initialOpacity = -1;
    // Landing angle of a Random turn in degrees; -1 asks for a new draw.
    double _animationOptions = -1;
    BObject *_object = nullptr;
    // Taken from _object in setObject(), so the two change together.
    QGraphicsItem *_item = nullptr;
    QVariantAnimation *_animation = nullptr;
    // A QPointer becomes null when the view is destroyed, and flyStep() then asks for the board's
    // view again.
    QPointer<QGraphicsView> _view;
};
