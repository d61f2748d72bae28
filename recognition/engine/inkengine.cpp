/*
 * Holds the process's one engine factory; create calls it for a new engine and gives null while
 * none is registered.
 */
#include "recognition/engine/inkengine.h"

namespace {

InkEngine::Factory &registered()
{
    // Built on first use, so a registration made during another file's static initialisation finds
    // it ready.
    static InkEngine::Factory factory;
    return factory;
}

} // namespace

InkEngine::~InkEngine() = default;

InkEngine::Factory InkEngine::setFactory(Factory factory)
{
    Factory previous = std::move(registered());
    registered() = std::move(factory);
    return previous;
}

std::unique_ptr<InkEngine> InkEngine::create()
{
    return registered() ? registered()() : nullptr;
}
