/*
 * Carries an effect's settings between the effect object, a plain struct of numbers and a text.
 * of() and text() lead outwards, read() and apply() back. Range checks are made in read() alone,
 * so apply() passes on whatever numbers it is given.
 */
#include "document/smartanimationsettings.h"

#include "document/bsmartanimation.h"

#include <QStringList>

namespace SmartAnimationSettings {

namespace {

int inRange(int value, int last, int neutral)
{
    // Both ends count as in range. The callers pass an enum's value as the end, so one added
    // beyond it would read as neutral until the call is changed.
    return value >= 0 && value <= last ? value : neutral;
}

} // namespace

QString text(const Values &values)
{
    return QStringList{QString::number(values.type), QString::number(values.speed),
                       QString::number(values.trigger), QString::number(values.repeat),
                       QString::number(values.direction)}
        .join(QLatin1Char(';'));
}

Values of(const BSmartAnimation &animation)
{
    Values values;
    values.type = animation.type();
    values.speed = animation.speed();
    values.trigger = animation.trigger();
    values.repeat = animation.repeat();
    values.direction = animation.direction();
    return values;
}

bool read(const QString &text, Values &values)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // Values are left untouched on failure; parts after the fifth are ignored.
    if (parts.size() < 5)
        return false;
    values.type = inRange(parts.at(0).toInt(), BSmartAnimation::Random, BSmartAnimation::NoType);
    values.speed = inRange(parts.at(1).toInt(), BSmartAnimation::Fast, BSmartAnimation::Normal);
    values.trigger = inRange(parts.at(2).toInt(), BSmartAnimation::PageEntry, BSmartAnimation::Click);
    values.repeat = inRange(parts.at(3).toInt(), BSmartAnimation::Indefinite, BSmartAnimation::None);
    values.direction =
        inRange(parts.at(4).toInt(), BSmartAnimation::CounterClockwise, BSmartAnimation::NoDirection);
    return true;
}

void apply(BSmartAnimation &animation, const Values &values)
{
    // The order of arguments differs from that of the text: direction comes second here, last
    // there.
    animation.setParameters(values.type, values.direction, values.speed, values.repeat, values.trigger);
}

} // namespace SmartAnimationSettings
