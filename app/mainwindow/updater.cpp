/*
 * Decides from a saved flag whether an update waits, and deletes the update folder when none does.
 * installUpdate() picks one installer by name, drops the folder when the platform check rejects
 * it, and clears the flag. The static checks need only the settings; the network manager comes
 * with the singleton.
 */
#include "app/mainwindow/updater.h"

#include "app/platform/installer.h"
#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>

AppUpdate *AppUpdate::instance()
{
    static AppUpdate *update = new AppUpdate;
    return update;
}

AppUpdate::AppUpdate() : QObject(nullptr), m_network(new QNetworkAccessManager(this))
{
    Settings::instance()->proxyHandler()->applyTo(m_network);
}

QString AppUpdate::updateFolder()
{
    return Settings::instance()->settingsPath() + QStringLiteral("update/");
}

bool AppUpdate::isReadyToInstall()
{
    return readyToInstall();
}

bool AppUpdate::readyToInstall()
{
    if (Settings::instance()->readyToUpdate())
        return true;
    // Asking has an effect: without the flag, whatever still lies in the folder is deleted.
    QDir folder(updateFolder());
    if (folder.exists())
        folder.removeRecursively();
    return false;
}

void AppUpdate::installUpdate()
{
    Settings *settings = Settings::instance();
    QDir folder(updateFolder());
    const QStringList installers = folder.entryList({QStringLiteral("*.exe")}, QDir::Files, QDir::Name);
    QString installer;
    // A single .exe is taken whatever its name. Among several, the last by name that contains
    // "update" wins: a.exe, update1.exe and update2.exe give update2.exe.
    if (installers.size() == 1) {
        installer = installers.first();
    } else {
        for (const QString &name : installers) {
            if (name.contains(QLatin1String("update")))
                installer = name;
        }
    }
    if (!installer.isEmpty() && folder.exists(installer)) {
        const QString path = folder.absoluteFilePath(installer);
        if (!Platform::isTrustedInstaller(path)) {
            qDebug() << "AppUpdate: installer signature not trusted, not started:" << path;
            folder.removeRecursively();
        }
    }
    settings->setReadyToUpdate(false);
    settings->writeSettings();
}
