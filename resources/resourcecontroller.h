#pragma once

#include "document/resourceloadingset.h"

#include <QMap>
#include <QString>

class RemoteResourceManager;

// The registry of the remote resource sources, by type and by source id, and the set of pictures
// still loading in the background: a loaded document is reported once that set is empty.
class ResourceController : public ResourceLoadingSet
{
    Q_OBJECT
public:
    enum ResourceManagerType {
        SmartSource = 1,
        GoogleDriveSource = 2,
        DropBoxSource = 3,
        ClassFlowSource = 4
    };
    Q_ENUM(ResourceManagerType)

    static ResourceController *instance();
    ~ResourceController() override;

    bool hasManager(int type) const;
    RemoteResourceManager *managerByType(int type) const;
    // The first source, in type order, whose id equals the text exactly.
    RemoteResourceManager *managerBySourceId(const QString &id) const;
    QMap<int, RemoteResourceManager *> managers() const { return m_sources; }
    // The controller owns the source from here on; a source of that type already there is replaced.
    void registerManager(int type, RemoteResourceManager *source);

private:
    ResourceController() = default;

    QMap<int, RemoteResourceManager *> m_sources;
};
