#include "resources/cloud/cloudsources.h"

#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"
#include "resources/resourcecontroller.h"

namespace CloudSources {

void registerAll()
{
    ResourceController::instance()->registerManager(ResourceController::DropBoxSource,
                                                    new DropBoxRemoteResourceManager);
}

} // namespace CloudSources
