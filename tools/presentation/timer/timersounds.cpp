#include "tools/presentation/timer/timersounds.h"

#include <QSound>

TimerSoundSink::~TimerSoundSink() = default;

EmbeddedTimerSounds::EmbeddedTimerSounds(QObject *parent) : QObject(parent) {}

// Made at the first ring, not with the timer: Qt Multimedia loads a sound on a thread of its own,
// and a sound deleted while that load runs can wait for it forever.
void EmbeddedTimerSounds::play(Sound sound)
{
    QSound *&made = sound == Alarm ? m_alarm : m_bell;
    if (!made)
        made = new QSound(sound == Alarm ? alarmPath() : bellPath(), this);
    made->play();
}

QString EmbeddedTimerSounds::bellPath()
{
    return QStringLiteral(":/sounds/sounds/Bell.wav");
}

QString EmbeddedTimerSounds::alarmPath()
{
    return QStringLiteral(":/sounds/sounds/Alarm.wav");
}
