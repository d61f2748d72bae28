// Checking a stored package, unpacking it and running its installer.
#include "app/update/appupdate.h"

#include "app/platform/installer.h"
#include "app/settings/settings.h"
#include "app/update/updatesignature.h"
#include "files/zip/bzipreader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

bool isZip(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

bool isInstallerName(const QString &name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

// An installer among the archive's top-level files; the archive is read, not unpacked.
bool zipHoldsInstaller(const QString &path, QString *why)
{
    BZipReader reader(path, QIODevice::ReadOnly);
    const QVector<BZipEntryInfo> entries = reader.entryList();
    if (reader.status() != BZipReader::ZipNoError || !reader.canRead()) {
        *why = AppUpdate::tr("The update package could not be unpacked, so nothing was installed.");
        return false;
    }
    // A name with a slash lies in a subfolder, and installUpdate lists only the update folder
    // itself: setup.exe counts here, bin/setup.exe does not.
    for (const BZipEntryInfo &entry : entries) {
        if (entry.isFile && !entry.filePath.contains(QLatin1Char('/')) && isInstallerName(entry.filePath))
            return true;
    }
    *why = AppUpdate::tr("The update package holds no installer, so nothing was installed.");
    return false;
}

} // namespace

QString AppUpdate::signaturePath(const QString &packagePath)
{
    return packagePath + QStringLiteral(".sig");
}

// Returns the absolute path of the package to install, or an empty string when there is none. The
// anchored pattern takes update_LumoraTeacher_2.3.1.zip but not the .sig file beside it, and a
// package without that signature file is passed over. If several qualify, the last in name order
// is returned.
QString AppUpdate::storedPackage()
{
    static const QRegularExpression name(QStringLiteral("^update_LumoraTeacher_\\d+(\\.\\d+)*\\.(exe|zip)$"));
    const QDir folder(updateFolder());
    QString found;
    for (const QString &entry : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.match(entry).hasMatch() && folder.exists(signaturePath(entry)))
            found = folder.absoluteFilePath(entry);
    }
    return found;
}

// An empty reason is the verdict that the package may run; each failed check fills it. The caller
// may pass a null why, so the text is gathered in a local first.
bool AppUpdate::verifyPackage(const QString &packagePath, QString *why)
{
    QString reason;
    QFile signature(signaturePath(packagePath));
    if (!signature.open(QIODevice::ReadOnly)) {
        reason = tr("The update package has no signature, so it was not installed.");
    } else {
        // One byte more than the limit is read, so that verifyFile sees an oversized signature as
        // too large instead of checking a cut one.
        const QByteArray bytes = signature.read(UpdateSignature::MaxSignatureBytes + 1);
        QString error;
        // The signature comes first: the archive is opened only once its bytes have been verified.
        // The result of zipHoldsInstaller can be ignored because it sets the reason when it
        // returns false.
        if (!UpdateSignature::verifyFile(packagePath, bytes, Settings::instance()->updatePublicKey(), &error))
            reason = tr("The update package is not signed by its publisher (%1), so it was not installed.")
                         .arg(error);
        else if (isZip(packagePath))
            zipHoldsInstaller(packagePath, &reason);
        else if (!isInstallerName(packagePath))
            reason = tr("The update package holds no installer, so nothing was installed.");
    }
    if (why)
        *why = reason;
    if (!reason.isEmpty())
        qDebug() << "AppUpdate: the package" << packagePath << "is refused:" << reason;
    return reason.isEmpty();
}

bool AppUpdate::isReadyToInstall()
{
    return readyToInstall();
}

// Asking has a side effect: while the settings do not say ready, the whole update folder is
// deleted with whatever it holds.
bool AppUpdate::readyToInstall()
{
    if (Settings::instance()->readyToUpdate())
        return true;
    QDir folder(updateFolder());
    if (folder.exists())
        folder.removeRecursively();
    return false;
}

// The verified archive is unpacked into the update folder just before its installer runs.
bool AppUpdate::unpackUpdateFile()
{
    // The name is appended directly, so updateFolder() has to end in a separator. m_packageName
    // must already be set, as installUpdate does before the call.
    const QString archive = updateFolder() + m_packageName + QStringLiteral(".zip");
    BZipReader reader(archive, QIODevice::ReadOnly);
    const bool unpacked = reader.extractTo(updateFolder()) && reader.status() == BZipReader::ZipNoError;
    if (!unpacked)
        qDebug() << "AppUpdate: the package could not be unpacked:" << archive;
    // Runs after a failed extraction too, so the archive and its signature are removed either way.
    zipUnpacked();
    return unpacked;
}

void AppUpdate::zipUnpacked()
{
    QDir folder(updateFolder());
    const QString archive = m_packageName + QStringLiteral(".zip");
    if (folder.exists(archive)) {
        folder.remove(archive);
        folder.remove(signaturePath(archive));
    }
    const QString installerName = m_packageName + QStringLiteral(".exe");
    const QString diskImageName = m_packageName + QStringLiteral(".dmg");
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // The first installer under another name takes the package's name: setup.exe becomes
        // update_LumoraTeacher_2.3.1.exe. That name contains "update", which is how installUpdate
        // picks it when several .exe files were unpacked.
        if (isInstallerName(name) && name != installerName) {
            QFile::rename(entry.absoluteFilePath(), folder.filePath(installerName));
            break;
        }
        if (name.endsWith(QLatin1String(".dmg"), Qt::CaseInsensitive) && name != diskImageName) {
            QFile::rename(entry.absoluteFilePath(),
                          folder.filePath(m_packageName + QStringLiteral("update.dmg")));
            break;
        }
    }
}

bool AppUpdate::installUpdate()
{
    Settings *settings = Settings::instance();
    QDir folder(updateFolder());
    bool started = false;
    // Only a package whose signature verifies now, just before it runs, is installed.
    const QString package = storedPackage();
    QString why;
    if (package.isEmpty()) {
        qDebug() << "AppUpdate: no signed package in" << folder.path();
        folder.removeRecursively();
    } else if (!verifyPackage(package, &why)) {
        folder.removeRecursively();
    } else {
        // completeBaseName cuts only the last suffix: update_LumoraTeacher_2.3.1.zip gives
        // update_LumoraTeacher_2.3.1, where baseName would stop at the first dot.
        m_packageName = QFileInfo(package).completeBaseName();
        if (!isZip(package) || unpackUpdateFile()) {
            const QStringList installers =
                folder.entryList({QStringLiteral("*.exe")}, QDir::Files, QDir::Name);
            QString installer;
            if (installers.size() == 1) {
                installer = installers.first();
            } else {
                // With no .exe at all the name stays empty and nothing is started; with several,
                // the last one containing "update" wins.
                for (const QString &name : installers) {
                    if (name.contains(QLatin1String("update")))
                        installer = name;
                }
            }
            if (!installer.isEmpty() && folder.exists(installer)) {
                // Not ready any more before it runs: an installer that ends this program early
                // is not started again at the next start.
                settings->setReadyToUpdate(false);
                settings->writeSettings();
                started = Platform::startInstaller(
                    folder.absoluteFilePath(installer),
                    Platform::installerArguments(QCoreApplication::applicationDirPath()));
            }
        }
        // After a successful start the folder must stay, because the installer runs from it.
        if (!started)
            folder.removeRecursively();
    }
    // Reached on every path, so a refused or failed package does not stay marked as ready either.
    settings->setReadyToUpdate(false);
    settings->writeSettings();
    if (started)
        m_quit(0);
    return started;
}
