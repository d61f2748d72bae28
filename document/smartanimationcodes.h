#pragma once

#include "document/bsmartanimation.h"

#include <QString>

// The text codes under which SMART Notebook files store an effect's settings (the attributes
// "animationType", "animationOptions", "animationSpeed", "animationOccurs" and "animationRepeats").
// A code that names nothing gives the setting's default; a value without a code gives "".
BSmartAnimation::Type smartTypeFromCode(const QString &code);
BSmartAnimation::Direction smartDirectionFromCode(const QString &code, BSmartAnimation::Type type);
BSmartAnimation::Speed smartSpeedFromCode(const QString &code);
BSmartAnimation::Trigger smartTriggerFromCode(const QString &code);
BSmartAnimation::Repeat smartRepeatFromCode(const QString &code);

QString smartTypeToCode(BSmartAnimation::Type type);
QString smartDirectionToCode(BSmartAnimation::Direction direction, BSmartAnimation::Type type);
QString smartSpeedToCode(BSmartAnimation::Speed speed);
QString smartTriggerToCode(BSmartAnimation::Trigger trigger);
QString smartRepeatToCode(BSmartAnimation::Repeat repeat);
