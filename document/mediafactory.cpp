/*
 * Holds three registered functions and forwards calls to them, giving null, false or an empty text
 * where the function needed is not set.
 */
#include "document/mediafactory.h"

namespace {

// A static inside a function is built on the first call, so a registration made while other static
// objects are still being constructed finds it ready.
MediaFactory::Maker &maker()
{
    static MediaFactory::Maker made;
    return made;
}

MediaFactory::Opener &opener()
{
    static MediaFactory::Opener opened;
    return opened;
}

MediaFactory::Problem &problemOf()
{
    static MediaFactory::Problem problem;
    return problem;
}

} // namespace

void MediaFactory::registerMedia(const Maker &make, const Opener &open, const Problem &problem)
{
    maker() = make;
    opener() = open;
    problemOf() = problem;
}

bool MediaFactory::isRegistered()
{
    return bool(maker());
}

BObject *MediaFactory::make(const QString &id, const QString &path, bool autoPlay)
{
    return maker() ? maker()(id, path, autoPlay) : nullptr;
}

bool MediaFactory::open(BObject *object, const QString &path, bool autoPlay)
{
    return opener() && object && opener()(object, path, autoPlay);
}

QString MediaFactory::playProblem(const BObject *object)
{
    return problemOf() && object ? problemOf()(object) : QString();
}
