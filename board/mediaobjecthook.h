#pragma once

#include "document/bobject.h"

#include <functional>

// What the board does to the audio and video objects on its pages: stops them when they leave
// the board, and keeps copies from starting by themselves. The media layer, above the board,
// registers how; without it no object plays and both do nothing.
namespace MediaObjectHook {

struct Operations
{
    // Back to the start and paused; anything that is no media object is left alone.
    std::function<void(BObject *object)> stop;
    // Whether the object plays on as soon as its player is ready.
    std::function<void(BObject *object, bool on)> setAutoPlay;
};

void setOperations(const Operations &operations);

// Stops every video among the objects and their members.
void stopVideos(const BObjectList &objects);
// A copy of a media object waits to be started: every media object in it, members too.
void keepFromPlaying(BObject *copy);

struct Registration
{
    explicit Registration(const Operations &operations) { setOperations(operations); }
};

} // namespace MediaObjectHook
