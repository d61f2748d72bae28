#include "document/bproperties.h"

void registerPropertyTypes()
{
    qRegisterMetaType<BProperties>("BProperties");
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
}

namespace {
// The types cross threads from the first signal on, so they are known as soon as the library loads.
const int registered = (registerPropertyTypes(), 0);
} // namespace
