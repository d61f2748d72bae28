#pragma once

#include "media/speech/qtspeech.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

// The engine behind the read-aloud facade: takes the voice and the rate from the settings at
// every request and hands the text to a speech-kit object. A kit object is used again only when
// its last talk has ended and the voice is unchanged; otherwise a fresh one speaks at once.
class TextToSpeechDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TextToSpeechDesktop(QObject *parent = nullptr);

    static QStringList voices();
    // Whether any voice is installed; worked out once, on the first call, for the whole run.
    static bool isAvailable();
    // The settings' rate index 0-6 (3 normal) on the kit's scale.
    static int kitRate(int settingsRate) { return (settingsRate - 3) * 3; }

    void setVoice(const QString &name);
    bool speak(const QString &text);

    QtSpeech_v1::VoiceName currentVoice() const { return m_voice; }
    int rate() const { return m_rate; }
    bool renewPending() const { return m_renew; }
    QtSpeech_v1::QtSpeech *kitEngine() const { return m_speech; }

public slots:
    void talkFinished();

private:
    QPointer<QtSpeech_v1::QtSpeech> m_speech;
    QtSpeech_v1::VoiceName m_voice;
    int m_rate = 0;
    bool m_renew = false;
};
