/*
 * Asks QStorageInfo about the volume holding the path and turns a negative byte count into 0.
 */
#include "app/platform/freespace.h"

#include <QStorageInfo>

namespace Platform {

quint64 freeBytes(const QString &path)
{
    QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return 0;
    const qint64 bytes = storage.bytesAvailable();
    return bytes > 0 ? quint64(bytes) : 0;
}

} // namespace Platform
