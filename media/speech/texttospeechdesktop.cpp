/*
 * Speaks text through a QtSpeech object in the voice and at the rate the settings hold at that
 * moment. m_renew is set once a talk is handed over and cleared by talkFinished, so a request made
 * while one is still running gets a new kit object.
 */
#include "media/speech/texttospeechdesktop.h"

#include "app/settings/settings.h"

using QtSpeech_v1::QtSpeech;
using QtSpeech_v1::VoiceName;

TextToSpeechDesktop::TextToSpeechDesktop(QObject *parent) : QObject(parent)
{
    const QList<VoiceName> installed = QtSpeech::voices();
    if (!installed.isEmpty())
        m_voice = installed.first();
}

bool TextToSpeechDesktop::isAvailable()
{
    static const bool available = !QtSpeech::voices().isEmpty();
    return available;
}

QStringList TextToSpeechDesktop::voices()
{
    QStringList names;
    for (const VoiceName &voice : QtSpeech::voices())
        names << voice.name;
    return names;
}

void TextToSpeechDesktop::setVoice(const QString &name)
{
    const QList<VoiceName> installed = QtSpeech::voices();
    if (installed.isEmpty())
        return;
    // The first installed voice stands in for an unknown name. As its name then differs from the
    // one in the settings, speak comes here again at the next request.
    m_voice = installed.first();
    for (const VoiceName &voice : installed) {
        if (voice.name == name) {
            m_voice = voice;
            break;
        }
    }
}

bool TextToSpeechDesktop::speak(const QString &text)
{
    if (!isAvailable() || text.isEmpty())
        return false;
    Settings *settings = Settings::instance();
    // A settings rate of 5, for example, becomes (5 - 3) * 3 = 6.
    m_rate = kitRate(settings->speechRate());
    const QString voice = settings->speechVoice();
    if (voice != m_voice.name) {
        setVoice(voice);
        m_renew = true;
    }
    if (!m_speech) {
        m_speech = new QtSpeech(m_voice, this);
    } else if (m_renew) {
        m_speech->deleteLater();
        m_speech = new QtSpeech(m_voice, this);
    }
    m_speech->setSpeechRate(m_rate);
    m_speech->tell(text, this, SLOT(talkFinished()));
    m_renew = true;
    return true;
}

void TextToSpeechDesktop::talkFinished()
{
    m_renew = false;
}
