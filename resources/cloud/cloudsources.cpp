/*
 * Makes one manager for each of four cloud sources and hands it to the resource controller under
 * that source's key. The managers are made without a parent, and no pointer to them is kept here.
 * The Dropbox manager reads its keys, addresses and token file through Settings while it is
 * constructed, so the settings must be loaded first.
 */
#include "resources/cloud/cloudsources.h"

#include "resources/cloud/classflow/classflowremoteresourcemanager.h"
#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"
#include "resources/cloud/googledrive/googledriveremoteresourcemanager.h"
#include "resources/cloud/smart/smartremoteresourcemanager.h"
#include "resources/resourcecontroller.h"

namespace CloudSources {

void registerAll()
{
    ResourceController::instance()->registerManager(ResourceController::SmartSource,
                                                    new SMARTRemoteResourceManager);
    ResourceController::instance()->registerManager(ResourceController::DropBoxSource,
                                                    new DropBoxRemoteResourceManager);
    ResourceController::instance()->registerManager(ResourceController::ClassFlowSource,
                                                    new ClassFlowRemoteResourceManager);
    ResourceController::instance()->registerManager(ResourceController::GoogleDriveSource,
                                                    new GoogleDriveRemoteResourceManager);
}

} // namespace CloudSources
