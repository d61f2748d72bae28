/*
 * Runs a library update as a chain of asynchronous steps on one shared object. getLibrary() sets
 * m_busy and requests the catalog; replyFinished() uses m_mode to tell that reply (1) from the
 * archive's (2) and passes control to readReplyXml() or towards unpacking. From there the signals
 * of the unpacker and the copier drive zipUnpacked() and copyFinished(), with installLibrary()
 * between them. The catalog's values stay in members between steps, and the chain ends in
 * endChain() or copyFinished(), which clear m_busy.
 */
#include "resources/library/libraryupdate.h"

#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "files/zip/zipwrapper.h"
#include "resources/library/filecopier.h"
#include "resources/library/librarycatalog.h"

#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

LibraryUpdate *LibraryUpdate::instance()
{
    static LibraryUpdate *update = new LibraryUpdate;
    return update;
}

LibraryUpdate::LibraryUpdate()
    : QObject(nullptr), m_network(new QNetworkAccessManager(this)), m_downloadFile(this),
      m_unpacker(new ZipWrapper(this)), m_copier(new FileCopier(this))
{
    // Registered by name so that a status can pass through queued connections.
    qRegisterMetaType<LibraryUpdate::Status>("LibraryUpdate::Status");
    if (NetworkProxyHandler *proxy = Settings::instance()->proxyHandler())
        proxy->applyTo(m_network);
    connect(m_unpacker, &ZipWrapper::finishedExtraction, this, &LibraryUpdate::zipUnpacked);
    connect(m_unpacker, &ZipWrapper::errorExtraction, this, [this] { m_extractionFailed = true; });
    connect(m_copier, &QThread::finished, this, &LibraryUpdate::copyFinished);
    // The signal is emitted on the copier's thread; queueing it keeps m_copiedCount to the thread
    // this object lives in.
    connect(m_copier, &FileCopier::progressUp, this, &LibraryUpdate::onProgressUp, Qt::QueuedConnection);
}

LibraryUpdate::~LibraryUpdate()
{
    // The copier reads its sources from the work folder, so it has to finish before that folder is
    // removed.
    m_copier->wait();
    const QDir work(workFolder());
    if (work.exists())
        QDir(work).removeRecursively();
}

QString LibraryUpdate::workFolder() const
{
    return Settings::instance()->tempPath() + QStringLiteral("/library/");
}

// The archive is always kept as a zip file, whatever the address ends in.
QString LibraryUpdate::archivePath() const
{
    return workFolder() + m_baseName + QStringLiteral(".zip");
}

// Bytes arrive beside the archive's name and take it only once the whole body is in.
QString LibraryUpdate::downloadPath() const
{
    return archivePath() + QStringLiteral(".part");
}

// Starts a catalog or archive request and makes it the current one: replyFinished() and
// replyRead() act only on the reply held in m_reply. The abort reason is cleared first, or one
// left by an earlier request would be shown for this one.
QNetworkReply *LibraryUpdate::send(const QUrl &url)
{
    QNetworkRequest request(url);
    // Redirects are followed here, by the rules of this class, not by the network layer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(StallTimeoutMs);
    m_abortReason.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &LibraryUpdate::replyError);
    connect(m_reply, &QNetworkReply::finished, this, &LibraryUpdate::replyFinished);
    return m_reply;
}

// The status goes out while m_busy is still set, so a directly connected slot that calls
// getLibrary() in answer to it starts nothing.
void LibraryUpdate::endChain(Status status, const QString &text)
{
    emit statusChanged(status, text);
    m_busy = false;
    m_forced = false;
}

void LibraryUpdate::fail(const QString &reason)
{
    qWarning() << "LibraryUpdate:" << reason;
    discardDownload();
    endChain(Error, reason);
}

// Drops a partial download, if there is one. The file is closed before its name changes, as QFile
// requires, and the empty name then stands for "nothing downloaded", which replyFinished() tests.
void LibraryUpdate::discardDownload()
{
    if (m_downloadFile.isOpen())
        m_downloadFile.close();
    if (!m_downloadFile.fileName().isEmpty())
        m_downloadFile.remove();
    m_downloadFile.setFileName(QString());
}

void LibraryUpdate::getLibrary()
{
    if (m_busy)
        return;
    m_busy = true;
    m_mode = 1;
    m_redirects = 0;
    emit statusChanged(Searching);
    QNetworkReply *reply = send(QUrl(Settings::instance()->libraryIndexUrl()));
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > MaxCatalogBytes && reply->isRunning()) {
            // The reason must be set before abort(), because aborting leads to replyFinished(),
            // which shows it in place of the network's own text. The limit is 1 << 20, or 1048576
            // bytes.
            m_abortReason = tr("The library catalog is larger than %1 bytes.").arg(MaxCatalogBytes);
            reply->abort();
        }
    });
}

void LibraryUpdate::getLibraryForced()
{
    m_forced = true;
    getLibrary();
}

// Only reports. The finished() signal that follows brings replyFinished(), which ends the chain,
// so listeners see NoConnection first and then Error with its text.
void LibraryUpdate::replyError(QNetworkReply::NetworkError error)
{
    Q_UNUSED(error)
    emit statusChanged(NoConnection);
}

void LibraryUpdate::replyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // A reply that is no longer the current one must not move the chain. It is released with
    // deleteLater() because it is still emitting the signal handled here.
    if (reply != m_reply) {
        reply->deleteLater();
        return;
    }
    m_reply = nullptr;
    if (m_downloadFile.isOpen())
        m_downloadFile.close();
    if (reply->error() != QNetworkReply::NoError) {
        const QString text = m_abortReason.isEmpty() ? reply->errorString() : m_abortReason;
        reply->deleteLater();
        // A body cut off never stays behind to pass for an archive.
        discardDownload();
        endChain(Error, text);
        return;
    }
    if (m_mode == 1) {
        const QString xml = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        readReplyXml(xml);
        return;
    }
    if (m_mode == 2) {
        const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        reply->deleteLater();
        if (target.isValid()) {
            // The chain goes on: busy stays set, so no second check can start meanwhile.
            redirectBinaryUrl(target);
            return;
        }
        // The name is empty when no body arrived, since replyRead() opens the file on the first
        // bytes; unpackLibraryFiles() then reports the missing archive.
        if (!m_downloadFile.fileName().isEmpty()) {
            // QFile::rename() does not overwrite, so an archive of the same version left in the
            // folder would make it fail.
            QFile::remove(archivePath());
            if (!m_downloadFile.rename(archivePath())) {
                fail(tr("The library archive could not be stored."));
                return;
            }
            m_downloadFile.setFileName(QString());
        }
        // Unpacking starts from the event loop, once this slot has returned.
        QTimer::singleShot(10, this, &LibraryUpdate::unpackLibraryFiles);
        return;
    }
    reply->deleteLater();
}

void LibraryUpdate::readReplyXml(const QString &xml)
{
    if (xml.isEmpty()) {
        endChain(Idle);
        return;
    }
    const LibraryCatalog catalog = LibraryCatalog::parse(xml);
    if (catalog.version.isEmpty()) {
        endChain(Idle);
        return;
    }
    // Kept in members because later steps run after this slot has returned: the version names the
    // archive, the top folder selects what is installed, and copyFinished() stores the version and
    // date.
    m_version = catalog.version;
    m_archiveUrl = catalog.zipUrl;
    m_releaseDate = catalog.date;
    m_topFolder = catalog.topFolder;
    m_comments = catalog.comments;
    Settings::instance()->setOxalLibraryDetails(m_comments);
    // Both become names of files and folders: nothing but a plain version and one folder name.
    if (!LibraryCatalog::isValidVersion(m_version)) {
        fail(tr("The library catalog names the version \"%1\", which is no version.").arg(m_version));
        return;
    }
    if (!LibraryCatalog::isValidTopFolder(m_topFolder)) {
        fail(tr("The library catalog names the folder \"%1\", which is no folder name.").arg(m_topFolder));
        return;
    }
    if (LibraryCatalog::isNewerVersion(m_version, Settings::instance()->oxalLibraryVersion()) || m_forced) {
        m_forced = false;
        downloadLibraries();
        return;
    }
    endChain(Idle);
}

// Requests the archive at m_archiveUrl. redirectBinaryUrl() calls it again for each accepted
// redirect, so the address check here covers every hop, and m_mode is set before the reply can
// arrive.
void LibraryUpdate::downloadLibraries()
{
    if (m_archiveUrl.isEmpty()) {
        endChain(Idle);
        return;
    }
    const QUrl url(m_archiveUrl);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(tr("The library archive's address %1 is no web address.").arg(m_archiveUrl));
        return;
    }
    m_mode = 2;
    emit statusChanged(Downloading);
    QNetworkReply *reply = send(url);
    connect(reply, &QNetworkReply::downloadProgress, this, &LibraryUpdate::progressChanged);
    connect(reply, &QIODevice::readyRead, this, &LibraryUpdate::replyRead);
}

void LibraryUpdate::replyRead()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;
    // The file is opened on the first bytes of each reply, so a redirect's new request starts with
    // an empty file.
    if (!m_downloadFile.isOpen()) {
        QDir().mkpath(workFolder());
        m_baseName = QStringLiteral("library_") + m_version;
        m_downloadFile.setFileName(downloadPath());
        if (!m_downloadFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_abortReason = tr("The library archive could not be stored.");
            reply->abort();
            return;
        }
    }
    // Counts the bytes stored plus those waiting, before they are written: a total of exactly
    // 2147483648 passes, one more aborts. replyFinished() then removes the partial file.
    if (m_downloadFile.size() + reply->bytesAvailable() > MaxArchiveBytes) {
        m_abortReason = tr("The library archive is larger than %1 bytes.").arg(MaxArchiveBytes);
        reply->abort();
        return;
    }
    m_downloadFile.write(reply->readAll());
}

void LibraryUpdate::redirectBinaryUrl(const QVariant &redirectTo)
{
    // The body of the redirect is no part of the archive.
    discardDownload();
    const QUrl from(m_archiveUrl);
    // A redirect may name only a path; it is resolved against the address just requested, which is
    // why m_archiveUrl is updated at every hop.
    const QUrl to = from.resolved(redirectTo.toUrl());
    const QString before = from.scheme().toLower();
    const QString after = to.scheme().toLower();
    // Counted before the test: redirects 1 to 5 pass and the sixth fails. getLibrary() sets the
    // count back to 0.
    if (++m_redirects > MaxRedirects) {
        fail(tr("The library archive's address redirects more than %1 times.").arg(MaxRedirects));
        return;
    }
    // The same scheme, or from http to https: never to a weaker or another kind of address.
    if (!to.isValid() ||
        !(after == before || (before == QLatin1String("http") && after == QLatin1String("https")))) {
        fail(tr("The library archive's address redirects to %1, which is refused.").arg(to.toString()));
        return;
    }
    m_archiveUrl = to.toString();
    downloadLibraries();
}

void LibraryUpdate::unpackLibraryFiles()
{
    emit statusChanged(Unpacking);
    emit progressChanged(-1, 0);
    const QString archive = archivePath();
    if (m_baseName.isEmpty() || !QFileInfo::exists(archive)) {
        qDebug() << "FILE NOT EXISTS";
        QDir(workFolder()).removeRecursively();
        fail(tr("The library archive was not downloaded."));
        return;
    }
    // The names are checked before unpacking, so a refused archive has written nothing outside its
    // own file.
    const QString refused = LibraryCatalog::refusedEntries(archive);
    if (!refused.isEmpty()) {
        QDir(workFolder()).removeRecursively();
        fail(tr("The library archive cannot be installed: %1.").arg(refused));
        return;
    }
    // errorExtraction only ever sets this flag, so one left from an earlier run would make
    // zipUnpacked() reject a good archive.
    m_extractionFailed = false;
    m_unpacker->setFiles(archive, workFolder());
    m_unpacker->unpack();
}

void LibraryUpdate::zipUnpacked()
{
    qDebug() << "ZIP UNPACKED";
    // The archive goes before the files are collected: with an empty top folder the source is the
    // work folder itself, and the zip would be copied into the bank.
    QFile::remove(archivePath());
    const QString source = workFolder() + m_topFolder;
    if (m_extractionFailed || !QFileInfo(source).isDir()) {
        QDir(workFolder()).removeRecursively();
        fail(m_extractionFailed ? tr("The library archive could not be unpacked.")
                                : tr("The library archive holds no folder %1.").arg(m_topFolder));
        return;
    }
    installLibrary();
}

void LibraryUpdate::installLibrary()
{
    emit statusChanged(Installing);
    const QString source = workFolder() + m_topFolder;
    const QString destination =
        Settings::instance()->resourcePath() + QStringLiteral("ResourceBank/UserBank/") + m_topFolder;
    m_copyPlan.clear();
    collectFiles(source, destination);
    m_copiedCount = 0;
    // The maximum counts folders that hold files, not the files: with three such folders progress
    // runs from 0 to 3.
    emit progressChanged(0, m_copyPlan.size());
    // The plan is handed over before start() because the copier's thread reads it without a lock.
    m_copier->setFiles(m_copyPlan);
    m_copier->start(QThread::InheritPriority);
}

// Creates the destination folders and records in m_copyPlan which files go into each. The folders
// have to exist before the copier runs, since QFile::copy() creates none.
void LibraryUpdate::collectFiles(const QString &source, const QString &destination)
{
    const QString from = QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString to = QString(destination).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // mkdir() makes a single level, so the user bank must already exist; deeper folders work
    // because a parent is made before the calls for its children.
    if (!QDir(to).exists())
        QDir().mkdir(to);
    const QDir folder(from);
    // Links are neither followed nor copied: the library is plain files in plain folders.
    const QFileInfoList subfolders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Cutting the source's length off the subfolder's path leaves the relative part: with from
    // "/t/Art" and to "/b/Art", "/t/Art/Birds" leaves "/Birds" and goes to "/b/Art/Birds".
    for (const QFileInfo &subfolder : subfolders)
        collectFiles(subfolder.absoluteFilePath(),
                     to + QString(subfolder.absoluteFilePath()).remove(0, from.size()));
    QStringList files;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::NoSymLinks))
        files.append(file.absoluteFilePath());
    // A folder without files is created but gets no entry, so it adds no progress step.
    if (!files.isEmpty())
        m_copyPlan.insert(to, files);
}

void LibraryUpdate::onProgressUp()
{
    ++m_copiedCount;
    emit progressChanged(m_copiedCount, m_copyPlan.size());
}

// Arrives after the queued progress signals, as both are posted from the copier's thread in order,
// so the plan can be cleared without upsetting their maximum.
void LibraryUpdate::copyFinished()
{
    m_copyPlan.clear();
    QDir(workFolder()).removeRecursively();
    if (m_copier->hasFailed()) {
        emit statusChanged(CopyFailed);
    } else {
        // The version is stored only after a complete copy. After a failure the old one stays, and
        // the next check still finds the catalog's version newer.
        Settings *settings = Settings::instance();
        settings->setOxalLibraryDate(m_releaseDate);
        settings->setOxalLibraryVersion(m_version);
        emit statusChanged(Idle);
    }
    m_busy = false;
}
