/*
 * Builds the installer's folder argument, makes a downloaded installer executable and starts it as
 * a separate process.
 */
#include "app/platform/installer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace Platform {

QStringList installerArguments(const QString &applicationFolder)
{
    // The folder "/opt/app" gives the single entry "/D=/opt/app"; spaces need no quotes, as
    // startInstaller hands the list on without a shell.
    return {QStringLiteral("/D=") + QDir::toNativeSeparators(applicationFolder)};
}

bool startInstaller(const QString &path, const QStringList &arguments)
{
    QFile file(path);
    // A download is stored without the execute bit.
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser)) {
        qDebug() << "Installer: cannot make executable:" << path << file.errorString();
        return false;
    }
    qint64 pid = 0;
    // Detached, the installer outlives this program; true means only that it was started, not that
    // it succeeded.
    if (!QProcess::startDetached(path, arguments, QString(), &pid)) {
        qDebug() << "Installer: could not start" << path;
        return false;
    }
    qDebug() << "Installer: started" << path << arguments << "as" << pid;
    return true;
}

} // namespace Platform

namespace Platform {

QString updateSystemName()
{
    return QStringLiteral("Linux");
}

} // namespace Platform
