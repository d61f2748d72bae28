/*
 * Plays the timer's bell or alarm from WAV resources, through two QSound children that live as
 * long as their owner.
 */
#include "tools/presentation/timer/timersounds.h"

#include <QSound>

TimerSoundSink::~TimerSoundSink() = default;

EmbeddedTimerSounds::EmbeddedTimerSounds(QObject *parent)
    : QObject(parent), m_bell(new QSound(bellPath(), this)), m_alarm(new QSound(alarmPath(), this))
{
}

// Any value other than Alarm rings the bell.
void EmbeddedTimerSounds::play(Sound sound)
{
    (sound == Alarm ? m_alarm : m_bell)->play();
}

QString EmbeddedTimerSounds::bellPath()
{
    return QStringLiteral(":/sounds/sounds/Bell.wav");
}

QString EmbeddedTimerSounds::alarmPath()
{
    return QStringLiteral(":/sounds/sounds/Alarm.wav");
}
