#pragma once

#include <QString>

class BSmartAnimation;

// An effect's five settings as one text, the form in which an effect change travels to the class
// and sits in the undo history: "type;speed;trigger;repeat;direction", decimal numbers.
namespace SmartAnimationSettings {

struct Values
{
    int type = 0;
    int speed = 1;
    int trigger = 0;
    int repeat = 2;
    int direction = 0;
};

QString text(const Values &values);
// The effect's own settings as they stand.
Values of(const BSmartAnimation &animation);
// False when the text holds fewer than five parts. A part that is not a number reads as 0, and a
// number outside its setting's range as that setting's neutral value (no type, no direction,
// normal speed, click, no repeat), so that a peer's text never makes an effect of no kind.
bool read(const QString &text, Values &values);
// Gives the effect the settings (BSmartAnimation::setParameters, which restarts a running one).
void apply(BSmartAnimation &animation, const Values &values);

} // namespace SmartAnimationSettings
