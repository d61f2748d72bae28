#pragma once

#include "board/speechhook.h"

#include <QObject>
#include <QStringList>

class TextToSpeechDesktop;

// What the rest of the program reads aloud through. The board makes one on its first request;
// the engine is made on the first text or voice that asks for it.
class TextToSpeech : public QObject, public TextSpeaker
{
    Q_OBJECT

public:
    explicit TextToSpeech(QObject *parent = nullptr);

    // The installed voices' display names, asked anew on every call.
    static QStringList voices();
    // Whether any voice is installed; worked out once, on the first call, for the whole run.
    static bool isAvailable();

    bool speak(const QString &text) override;
    void setVoice(const QString &name);

    TextToSpeechDesktop *engine() const { return m_engine; }

private:
    TextToSpeechDesktop *ensureEngine();

    TextToSpeechDesktop *m_engine = nullptr;
};
