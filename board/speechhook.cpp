#include "board/speechhook.h"

#include "board/registeredfactory.h"

TextSpeaker::~TextSpeaker() = default;

namespace SpeechHook {
namespace {
struct Speakers;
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

} // namespace SpeechHook
