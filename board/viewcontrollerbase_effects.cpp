// Object effects started from every board: a click on an object whose effect waits for it.
#include "board/viewcontrollerbase.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QGraphicsItem>

// Starts or stops the effects of objects and reports whether anything changed. startAnimation
// takes one object through its checks, toggles the effect and hands the map describing the result
// back through properties. startAnimations collects those maps from a list, deselects the objects
// they name on the current page and publishes them all in one call. stopAnimations only stops
// effects and publishes nothing.
bool ViewControllerBase::startAnimation(BObject *object, BSmartAnimation::Trigger trigger,
                                        BProperties &properties)
{
    if (!object) {
        qDebug() << "object is null";
        return false;
    }
    BSmartAnimation *animation = object->smartAnimation();
    if (!animation) {
        qDebug() << "animation is null";
        return false;
    }
    if (animation->type() == BSmartAnimation::NoType) {
        qDebug() << "animation type is NoType" << animation->type();
        return false;
    }
    // An effect that repeats until clicked passes with any trigger; otherwise the click that
    // should stop it would be refused whenever the effect was set to start in another way.
    if (animation->trigger() != trigger && animation->repeat() != BSmartAnimation::UntilClicked) {
        qDebug() << "animation trigger is different:" << animation->trigger() << trigger;
        return false;
    }
    // A second click on an effect that repeats until clicked stops it.
    if (animation->repeat() == BSmartAnimation::UntilClicked && animation->isRunning()) {
        animation->stop();
        properties = object->animationStopProperties();
    } else {
        animation->start(trigger);
        properties = object->animationStartProperties();
    }
    return true;
}

bool ViewControllerBase::startAnimations(const BObjectList &objects, BSmartAnimation::Trigger trigger)
{
    BPropertiesList started;
    for (BObject *object : objects) {
        BProperties properties;
        // A null object, or one without a fitting effect, is refused by startAnimation, so it adds
        // no map and does not hold up the rest of the list.
        if (startAnimation(object, trigger, properties))
            started.append(properties);
    }
    if (started.isEmpty())
        return false;
    for (const BProperties &map : qAsConst(started)) {
        const QString id = map.value(Keys::ObjectId);
        BObject *object = (_page && !id.isEmpty()) ? _page->findObject(id, false) : nullptr;
        if (object && object->graphicsItem())
            object->graphicsItem()->setSelected(false);
    }
    // An effect started is shown to the class but leaves the document as it was.
    publish(started, false);
    return true;
}

void ViewControllerBase::stopAnimations(const BObjectList &objects)
{
    for (BObject *object : objects) {
        if (object && object->smartAnimation())
            object->smartAnimation()->stop();
    }
}
