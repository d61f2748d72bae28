/*
 * Translates effect settings to and from their file codes through constant maps, built at first
 * use and keyed by enum value. Writing looks the value up; reading walks the map until a text
 * matches, else takes a fallback. Directions have a map for each group of types, so a direction
 * can be read or written only once the effect's type is known.
 */
#include "document/smartanimationcodes.h"

#include <QMap>

using A = BSmartAnimation;

namespace {

// Ordered by value, so a lookup by code finds the lowest value that has it.
template <typename Enum> using CodeTable = QMap<Enum, QString>;

const CodeTable<A::Type> &typeCodes()
{
    // These codes are words, matched exactly: "fade in" in small letters is not found and reads as
    // NoType.
    static const CodeTable<A::Type> table{
        {A::FadeIn, "Fade In"}, {A::FadeOut, "Fade Out"}, {A::AxisFlip, "Flip around axis"},
        {A::FlyIn, "Fly In"},   {A::FlyOut, "Fly Out"},   {A::Shrink, "Shrink"},
        {A::Grow, "Grow"},      {A::Spin, "Spin"}};
    return table;
}

const CodeTable<A::Direction> &flipCodes()
{
    static const CodeTable<A::Direction> table{{A::MiddleHorizontal, "1"}, {A::MiddleVertical, "2"},
                                               {A::LeftEdge, "3"},         {A::RightEdge, "4"},
                                               {A::TopEdge, "5"},          {A::BottomEdge, "6"}};
    return table;
}

const CodeTable<A::Direction> &flyCodes()
{
    static const CodeTable<A::Direction> table{{A::Left, "1"},       {A::Right, "2"},      {A::Top, "3"},
                                               {A::Bottom, "4"},     {A::TopLeft, "5"},    {A::TopRight, "6"},
                                               {A::BottomLeft, "7"}, {A::BottomRight, "8"}};
    return table;
}

const CodeTable<A::Direction> &spinCodes()
{
    static const CodeTable<A::Direction> table{{A::Clockwise, "1"}, {A::CounterClockwise, "2"}};
    return table;
}

const CodeTable<A::Speed> &speedCodes()
{
    // The codes run from fast to slow, so they must not be taken for the enum's own numbers.
    static const CodeTable<A::Speed> table{{A::Slow, "2"}, {A::Normal, "1"}, {A::Fast, "0"}};
    return table;
}

const CodeTable<A::Trigger> &triggerCodes()
{
    static const CodeTable<A::Trigger> table{{A::Click, "0"}, {A::PageEntry, "1"}};
    return table;
}

const CodeTable<A::Repeat> &repeatCodes()
{
    // Positive codes are the number of runs; the two endless kinds are negative. A count without
    // an entry, such as "3", reads as None.
    static const CodeTable<A::Repeat> table{
        {A::None, "0"},      {A::UntilClicked, "-2"}, {A::Once, "1"},       {A::Twice, "2"},
        {A::FiveTimes, "5"}, {A::TenTimes, "10"},     {A::Indefinite, "-1"}};
    return table;
}

// The direction table of a type, null for types that have no direction.
const CodeTable<A::Direction> *directionCodes(A::Type type)
{
    // The same code means different things by type: "3" is LeftEdge for a flip and Top for a fly,
    // and for a spin it is no code at all.
    switch (type) {
    case A::AxisFlip:
        return &flipCodes();
    case A::FlyIn:
    case A::FlyOut:
        return &flyCodes();
    case A::Spin:
        return &spinCodes();
    default:
        return nullptr;
    }
}

template <typename Enum> Enum fromCode(const CodeTable<Enum> &table, const QString &code, Enum fallback)
{
    // The maps are keyed for writing, so reading is a linear search; with eight entries at most,
    // no reverse map is needed.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value() == code)
            return it.key();
    }
    return fallback;
}

} // namespace

A::Type smartTypeFromCode(const QString &code)
{
    return fromCode(typeCodes(), code, A::NoType);
}

A::Direction smartDirectionFromCode(const QString &code, A::Type type)
{
    const CodeTable<A::Direction> *table = directionCodes(type);
    if (!table)
        return A::NoDirection;
    A::Direction fallback = A::NoDirection;
    // Each type falls back to a direction from its own map, so the result can be written again for
    // that type. Flying in and out share a map but not a default.
    switch (type) {
    case A::AxisFlip:
        fallback = A::MiddleHorizontal;
        break;
    case A::FlyIn:
        fallback = A::Top;
        break;
    case A::FlyOut:
        fallback = A::Bottom;
        break;
    // Only Spin gets here, as types without a map have returned above.
    default:
        fallback = A::Clockwise;
        break;
    }
    return fromCode(*table, code, fallback);
}

A::Speed smartSpeedFromCode(const QString &code)
{
    return fromCode(speedCodes(), code, A::Normal);
}

A::Trigger smartTriggerFromCode(const QString &code)
{
    return fromCode(triggerCodes(), code, A::Click);
}

A::Repeat smartRepeatFromCode(const QString &code)
{
    return fromCode(repeatCodes(), code, A::None);
}

QString smartTypeToCode(A::Type type)
{
    return typeCodes().value(type);
}

QString smartDirectionToCode(A::Direction direction, A::Type type)
{
    const CodeTable<A::Direction> *table = directionCodes(type);
    // A direction from another type's map has no code here: Left with Spin gives an empty text.
    return table ? table->value(direction) : QString();
}

QString smartSpeedToCode(A::Speed speed)
{
    return speedCodes().value(speed);
}

QString smartTriggerToCode(A::Trigger trigger)
{
    return triggerCodes().value(trigger);
}

QString smartRepeatToCode(A::Repeat repeat)
{
    return repeatCodes().value(repeat);
}
