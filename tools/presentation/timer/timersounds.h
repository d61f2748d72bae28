#pragma once

#include <QObject>

class QSound;

// Where the timer's bell and alarm go: the embedded sounds through Qt Multimedia in the program,
// a recorder in tests.
class TimerSoundSink
{
public:
    enum Sound { Bell, Alarm };
    virtual ~TimerSoundSink();
    // Returns at once; the sound plays on by itself.
    virtual void play(Sound sound) = 0;
};

// The two sounds of the program's resources, each a QSound made once.
class EmbeddedTimerSounds : public QObject, public TimerSoundSink
{
    Q_OBJECT
public:
    explicit EmbeddedTimerSounds(QObject *parent = nullptr);
    void play(Sound sound) override;

    static QString bellPath();
    static QString alarmPath();

private:
    QSound *m_bell;
    QSound *m_alarm;
};
