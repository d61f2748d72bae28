/*
 * Tracks loading pictures by name in one process-wide set, signalling when a finish leaves none.
 */
#include "document/resourceloadingset.h"

namespace {

ResourceLoadingSet::Factory &registeredFactory()
{
    static ResourceLoadingSet::Factory factory;
    return factory;
}

} // namespace

ResourceLoadingSet *ResourceLoadingSet::instance()
{
    // The factory is asked once, at the first call, so setFactory() must come before it.
    static ResourceLoadingSet *set = registeredFactory() ? registeredFactory()() : new ResourceLoadingSet;
    return set;
}

void ResourceLoadingSet::setFactory(const Factory &factory)
{
    registeredFactory() = factory;
}

void ResourceLoadingSet::resourceLoadingStarted(const QString &resource)
{
    m_loading.insert(resource);
}

void ResourceLoadingSet::resourceLoadingFinished(const QString &resource)
{
    // Names are held once, so a single finish ends repeated starts.
    m_loading.remove(resource);
    if (m_loading.isEmpty())
        emit allResourcesLoaded();
}

void ResourceLoadingSet::clearPendingResources()
{
    m_loading.clear();
    disconnect();
}
