/*
 * Points the program's settings at a temporary document folder, and turns the objects of a page
 * into property maps without timestamps, so that maps taken at different moments can be compared.
 */
#include "documentfixture.h"

#include "app/settings.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"

#include <QDir>
#include <QTemporaryDir>

namespace Fixture {

void initSettings(double dpi)
{
    // Static, so that the folder lasts until the program exits and not just until this call
    // returns.
    static QTemporaryDir folder;
    qputenv("oxalDocumentLocation", folder.path().toLocal8Bit());
    Settings::instance()->setCurrentScreenDpi(dpi);
}

BProperties stable(BProperties map)
{
    map.remove(Keys::Timestamp);
    // erase() returns the entry after the removed one, so the iterator is advanced only when
    // nothing was removed.
    for (auto it = map.begin(); it != map.end();) {
        if (it.key().endsWith(QLatin1String("_timestamp")))
            it = map.erase(it);
        else
            ++it;
    }
    return map;
}

BPropertiesList stable(const BPropertiesList &list)
{
    BPropertiesList result;
    for (const BProperties &map : list)
        result.append(stable(map));
    return result;
}

BPropertiesList objectMaps(BPage *page)
{
    BPropertiesList list;
    for (BObject *object : page->objects(true)) {
        object->clearKnownProperties();
        list.append(stable(object->properties(0)));
    }
    return list;
}

} // namespace Fixture
