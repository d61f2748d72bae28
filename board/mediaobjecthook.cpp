#include "board/mediaobjecthook.h"

#include "board/registeredfactory.h"
#include "document/toolselection.h"

#include <QSet>

namespace MediaObjectHook {
namespace {

struct Registered;

Operations &operations()
{
    return registeredFactory<Operations, Registered>();
}

// Each object and every member of a group or table, down to the last level, once. Groups and
// tables say by their flag that they hold members, and list them all levels down; an object
// without the flag is not asked.
template <class Visit> void forEachWithMembers(const BObjectList &objects, const Visit &visit)
{
    QSet<const BObject *> seen;
    const auto once = [&](BObject *object) {
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        visit(object);
    };
    for (BObject *object : objects) {
        once(object);
        if (object && object->hasChildObjects()) {
            for (BObject *member : object->childObjects())
                once(member);
        }
    }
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
