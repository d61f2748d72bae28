#include "app/services/diskutils.h"

#include "app/platform/freespace.h"

#include <QDebug>
#include <QFileInfo>

namespace DiskUtils {

quint64 freeSpace(const QString &path)
{
    if (path.size() < 3) {
        qDebug() << "DiskUtils: Path size is < 3. No drive leter information!";
        return 0;
    }
    // The path itself may not exist yet; its nearest existing folder is on the same drive.
    QFileInfo info(path);
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const quint64 bytes = Platform::freeBytes(info.absoluteFilePath());
    if (bytes == 0)
        qDebug() << "DiskUtils: error on GetDiskFreeSpaceEx()";
    return bytes;
}

} // namespace DiskUtils
