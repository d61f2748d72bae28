/*
 * Keeps two registered functions, one making speakers and one telling whether a voice exists;
 * unset, they yield null and false.
 */
#include "board/speechhook.h"

#include "board/registeredfactory.h"

TextSpeaker::~TextSpeaker() = default;

namespace SpeechHook {
namespace {
// Never defined here: they serve only as template arguments that tell the two slots apart.
struct Speakers;
struct Voices;
} // namespace

void setFactory(const Factory &factory)
{
    registeredFactory<Factory, Speakers>() = factory;
}

TextSpeaker *create(QObject *parent)
{
    const Factory &factory = registeredFactory<Factory, Speakers>();
    return factory ? factory(parent) : nullptr;
}

void setAvailability(const Availability &available)
{
    registeredFactory<Availability, Voices>() = available;
}

bool isAvailable()
{
    const Availability &available = registeredFactory<Availability, Voices>();
    return available && available();
}

} // namespace SpeechHook
