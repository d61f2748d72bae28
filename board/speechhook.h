#pragma once

#include <QString>

#include <functional>

class QObject;

// What the board needs of text-to-speech: a text handed over to be spoken. The speech layer,
// above the board, registers how its speaker is made; the board makes one on its first request.
class TextSpeaker
{
public:
    virtual ~TextSpeaker();
    // False for an empty text or when nothing can speak; true once the text is on its way.
    virtual bool speak(const QString &text) = 0;
};

namespace SpeechHook {

// A speaker owned by the parent (a QObject child that deletes it).
using Factory = std::function<TextSpeaker *(QObject *parent)>;
using Availability = std::function<bool()>;
void setFactory(const Factory &factory);
// Null when no speech layer is registered.
TextSpeaker *create(QObject *parent);
// Whether the registered layer has a voice to speak with; false when none is registered. The
// menus offer reading aloud only then.
void setAvailability(const Availability &available);
bool isAvailable();

struct Registration
{
    explicit Registration(const Factory &factory, const Availability &available = {})
    {
        setFactory(factory);
        setAvailability(available);
    }
};

} // namespace SpeechHook
