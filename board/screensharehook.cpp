/*
 * Stores how a share server and a viewer are made, and lets a server remember its viewer through a
 * guard and a plain pointer that setViewer sets together. The create functions give null while
 * their factory is empty.
 */
#include "board/screensharehook.h"

#include "board/registeredfactory.h"
#include "document/bobject.h"

ScreenShareServer::~ScreenShareServer() = default;

BObject *ScreenShareServer::viewer() const
{
    return m_viewer ? m_viewerObject : nullptr;
}

void ScreenShareServer::setViewer(BObject *viewer)
{
    // Page objects of this kind are QObjects too: the guard sees a viewer deleted elsewhere.
    m_viewer = dynamic_cast<QObject *>(viewer);
    // A viewer that is no QObject cannot be guarded, so it is stored as null.
    m_viewerObject = m_viewer ? viewer : nullptr;
}

namespace ScreenShareHook {
namespace {
struct Servers;
struct Viewers;
} // namespace

void setFactories(const ServerFactory &server, const ViewerFactory &viewer)
{
    registeredFactory<ServerFactory, Servers>() = server;
    registeredFactory<ViewerFactory, Viewers>() = viewer;
}

ScreenShareServer *createServer(const QHostAddress &group)
{
    const ServerFactory &factory = registeredFactory<ServerFactory, Servers>();
    return factory ? factory(group) : nullptr;
}

BObject *createViewer()
{
    const ViewerFactory &factory = registeredFactory<ViewerFactory, Viewers>();
    return factory ? factory() : nullptr;
}

} // namespace ScreenShareHook
