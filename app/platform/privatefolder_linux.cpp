/*
 * Creates and checks folders that belong to the effective user alone.
 */
#include "app/platform/privatefolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool isOwnFolder(const QString &path)
{
    struct stat info;
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // lstat does not follow a link, so a link to a folder of this user fails the folder test.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) == 0)
        return true;
    // errno is tested first, because the lstat in isOwnFolder may overwrite it.
    if (errno != EEXIST || !isOwnFolder(path))
        return false;
    // Left by an earlier run of ours: keep it private.
    return chmod(native.constData(), 0700) == 0;
}

QString userTag()
{
    return QString::number(geteuid());
}

} // namespace Platform
