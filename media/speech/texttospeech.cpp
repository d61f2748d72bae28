/*
 * Registers a read-aloud speaker with the board's speech hook and passes its calls on to a desktop
 * engine. Empty texts and empty voice names are turned away before an engine is made.
 */
#include "media/speech/texttospeech.h"

#include "media/speech/texttospeechdesktop.h"

namespace {

const SpeechHook::Registration
texttospeechRegistration([](QObject *parent) -> TextSpeaker * { return new TextToSpeech(parent); },
                         &TextToSpeech::isAvailable);

} // namespace

TextToSpeech::TextToSpeech(QObject *parent) : QObject(parent) {}

QStringList TextToSpeech::voices()
{
    return TextToSpeechDesktop::voices();
}

bool TextToSpeech::isAvailable()
{
    return TextToSpeechDesktop::isAvailable();
}

bool TextToSpeech::speak(const QString &text)
{
    if (text.isEmpty())
        return false;
    ensureEngine()->speak(text);
    return true;
}

void TextToSpeech::setVoice(const QString &name)
{
    if (!name.isEmpty())
        ensureEngine()->setVoice(name);
}

// The engine is a child of this object, so later calls reuse it and it is deleted together with
// its owner.
TextToSpeechDesktop *TextToSpeech::ensureEngine()
{
    if (!m_engine)
        m_engine = new TextToSpeechDesktop(this);
    return m_engine;
}
