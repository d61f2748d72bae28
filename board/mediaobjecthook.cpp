#include "board/mediaobjecthook.h"

#include "board/registeredfactory.h"
#include "board/toolselection.h"

#include <QSet>

namespace MediaObjectHook {
namespace {

struct Registered;

Operations &operations()
{
    return registeredFactory<Operations, Registered>();
}

// Each object and every member of a group or table, down to the last level, once. Not every kind
// that holds members says so in its flag, and a group lists only one level: each one is asked.
template <class Visit> void forEachWithMembers(const BObjectList &objects, const Visit &visit)
{
    QSet<const BObject *> seen;
    std::function<void(BObject *)> walk = [&](BObject *object) {
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        visit(object);
        for (BObject *member : object->childObjects())
            walk(member);
    };
    for (BObject *object : objects)
        walk(object);
}

} // namespace

void setOperations(const Operations &registered)
{
    operations() = registered;
}

void stopVideos(const BObjectList &objects)
{
    const auto &stop = operations().stop;
    if (!stop)
        return;
    forEachWithMembers(objects, [&](BObject *object) {
        if (object->objectType() == ToolSelection::T_VIDEO_VLC)
            stop(object);
    });
}

void keepFromPlaying(BObject *copy)
{
    const auto &setAutoPlay = operations().setAutoPlay;
    if (!setAutoPlay)
        return;
    forEachWithMembers({copy}, [&](BObject *object) {
        if (object->objectCategory() == ToolSelection::T_MULTIMEDIA)
            setAutoPlay(object, false);
    });
}

} // namespace MediaObjectHook
