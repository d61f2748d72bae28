#include "resources/resourcecontroller.h"

#include "resources/remote/remoteresourcemanager.h"

namespace {

// The document model's loading set is this controller.
const bool registeredAsLoadingSet =
    (ResourceLoadingSet::setFactory([]() -> ResourceLoadingSet * { return ResourceController::instance(); }),
     true);

} // namespace

ResourceController *ResourceController::instance()
{
    // The cloud sources register themselves here as they are built; none is built into this
    // program yet, so the registry starts empty.
    static ResourceController *controller = new ResourceController;
    return controller;
}

ResourceController::~ResourceController()
{
    qDeleteAll(m_sources);
}

bool ResourceController::hasManager(int type) const
{
    return m_sources.contains(type);
}

RemoteResourceManager *ResourceController::managerByType(int type) const
{
    return m_sources.value(type, nullptr);
}

RemoteResourceManager *ResourceController::managerBySourceId(const QString &id) const
{
    for (RemoteResourceManager *source : m_sources) {
        if (source && source->sourceId() == id)
            return source;
    }
    return nullptr;
}

void ResourceController::registerManager(int type, RemoteResourceManager *source)
{
    if (!source)
        return;
    if (RemoteResourceManager *old = m_sources.value(type, nullptr); old && old != source)
        delete old;
    source->setParent(this);
    m_sources.insert(type, source);
}
