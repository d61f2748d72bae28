#include "resources/resourcecontroller.h"

ResourceController *ResourceController::instance()
{
    static ResourceController *controller = new ResourceController;
    return controller;
}

void ResourceController::addPendingResource(const QString &id)
{
    m_pending.insert(id);
}

void ResourceController::resourceLoaded(const QString &id)
{
    if (m_pending.remove(id) && m_pending.isEmpty())
        emit allResourcesLoaded();
}

void ResourceController::clearPendingResources()
{
    m_pending.clear();
    disconnect();
}
