// The update checker's requests: the manifest, the package with its redirections, and the
// package's signature.
#include "app/update/appupdate.h"

#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "app/update/updatesignature.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {

// Accepts only http and https addresses that name a host. A file address fails on its scheme, and
// a relative path fails because it has neither scheme nor host.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A redirection keeps the scheme or goes from http to https, never the other way.
bool isAllowedRedirection(const QUrl &from, const QUrl &to)
{
    // The target is checked first, so the scheme comparison below sees only http or https. http to
    // https passes, https to http does not, and a change of host is not restricted.
    if (!isWebAddress(to))
        return false;
    const QString before = from.scheme().toLower();
    const QString after = to.scheme().toLower();
    return before == after || (before == QLatin1String("http") && after == QLatin1String("https"));
}

} // namespace

// The object is made on the first call and has no parent or other owner, so it stays alive until
// the process ends.
AppUpdate *AppUpdate::instance()
{
    static AppUpdate *update = new AppUpdate;
    return update;
}

AppUpdate::AppUpdate()
    : QObject(nullptr), m_network(new QNetworkAccessManager(this)), m_packageFile(new QFile(this)),
      m_quit([](int code) { QCoreApplication::exit(code); })
{
    // The proxy is set on the manager, so it covers the manifest, package and signature requests
    // alike.
    Settings::instance()->proxyHandler()->applyTo(m_network);
}

// The package limit is read for each arriving chunk, while the timeout is read when a request is
// built and so affects later requests only.
void AppUpdate::setLimits(qint64 packageBytes, int stallTimeoutMs)
{
    m_packageLimit = packageBytes;
    m_stallTimeoutMs = stallTimeoutMs;
}

QString AppUpdate::updateFolder()
{
    // No separator is added, so settingsPath() has to end with a slash. The slash at the end of
    // "update/" serves the same purpose for the file names appended to it.
    return Settings::instance()->settingsPath() + QStringLiteral("update/");
}

QNetworkReply *AppUpdate::get(const QUrl &url)
{
    QNetworkRequest request(url);
    // A server that stops sending ends the request instead of holding the updater busy.
    request.setTransferTimeout(m_stallTimeoutMs);
    // A reason left from the previous request would silence replyError, make replyRead drop data
    // and turn a good reply into a failure in replyFinished.
    m_stopReason.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &AppUpdate::replyError);
    return m_reply;
}

void AppUpdate::checkUpdate()
{
    // There is a single m_reply and a single m_mode, so a second request must not start while one
    // is running.
    if (m_busy)
        return;
    m_busy = true;
    m_mode = ManifestRequest;
    emit statusChanged(Searching, QString());
    QNetworkReply *reply = get(QUrl(Settings::instance()->appVersionUrl()));
    connect(reply, &QNetworkReply::finished, this, &AppUpdate::replyFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > MaxManifestBytes)
            stopReply(tr("The update manifest is larger than %1 bytes.").arg(MaxManifestBytes));
    });
}

void AppUpdate::updateApplication()
{
    if (m_busy)
        return;
    // The count is reset here and not in startPackageRequest, which runs again for each
    // redirection and would otherwise never reach the limit.
    m_redirections = 0;
    startPackageRequest();
}

void AppUpdate::startPackageRequest()
{
    m_busy = true;
    m_mode = PackageRequest;
    m_received = 0;
    emit statusChanged(Downloading, QString());
    const QUrl url(Settings::instance()->appBinaryUrl());
    // The manifest names the package: only a web address is fetched, never a local file.
    if (!isWebAddress(url)) {
        refuse(tr("The update package's address is not a web address: %1").arg(url.toString().left(200)));
        return;
    }
    QNetworkReply *reply = get(url);
    connect(reply, &QNetworkReply::finished, this, &AppUpdate::replyFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, &AppUpdate::progressChanged);
    connect(reply, &QNetworkReply::readyRead, this, &AppUpdate::replyRead);
}

// Only reports the problem. The reply still emits finished afterwards, and the handler of that
// signal releases it and clears the busy state.
void AppUpdate::replyError(QNetworkReply::NetworkError error)
{
    Q_UNUSED(error)
    // A reply stopped on purpose reports its own reason.
    if (!m_stopReason.isEmpty())
        return;
    emit statusChanged(NoConnection, QString());
}

void AppUpdate::stopReply(const QString &message)
{
    if (!m_reply || !m_stopReason.isEmpty())
        return;
    // The reason must be set before abort(), because aborting makes the reply emit errorOccurred
    // and finished, whose handlers look at it. The first reason wins; later calls return at the
    // check above.
    m_stopReason = message;
    m_reply->abort();
}

QString AppUpdate::packageExtensionPath(const QString &extension) const
{
    return updateFolder() + m_packageName + QLatin1Char('.') + extension;
}

// Called for the first chunk of a package. With version 5.2.1 and an address ending in "zip" the
// file is update_LumoraTeacher_5.2.1.zip. An address ending in ".7z" is refused, because its last
// three characters include the dot. On false the reply has been stopped and the caller must not go
// on reading.
bool AppUpdate::openPackageFile()
{
    // The version and the address's last three characters name a file of the update folder:
    // numbers and dots, and a plain file type, so the name never leaves the folder.
    const QString extension = m_reply->url().toString().right(3);
    static const QRegularExpression fileType(QStringLiteral("^[A-Za-z0-9]{3}$"));
    if (!fileType.match(extension).hasMatch()) {
        stopReply(tr("The update package's address does not end in a file type."));
        return false;
    }
    if (!isVersionNumber(m_newVersion)) {
        stopReply(tr("The update server named an invalid version: %1").arg(m_newVersion.left(40)));
        return false;
    }
    QDir folder(updateFolder());
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        stopReply(tr("The update folder %1 cannot be made.").arg(folder.path()));
        return false;
    }
    m_packageName = QStringLiteral("update_LumoraTeacher_") + m_newVersion;
    const QString path = packageExtensionPath(extension);
    if (QFileInfo(path).absolutePath() != folder.absolutePath()) {
        stopReply(tr("The update package's name leaves the update folder."));
        return false;
    }
    m_packageFile->setFileName(path);
    if (!m_packageFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        stopReply(tr("The update package cannot be stored: %1").arg(m_packageFile->errorString()));
        return false;
    }
    return true;
}

void AppUpdate::replyRead()
{
    if (!m_reply || !m_stopReason.isEmpty())
        return;
    if (!m_packageFile->isOpen() && !openPackageFile())
        return;
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    // The total is checked before the write, so the file never grows beyond the limit. A package
    // of exactly m_packageLimit bytes still passes.
    if (m_received > m_packageLimit) {
        stopReply(tr("The update package is larger than %1 bytes.").arg(m_packageLimit));
        return;
    }
    if (m_packageFile->write(data) != data.size())
        stopReply(tr("The update package cannot be stored: %1").arg(m_packageFile->errorString()));
}

void AppUpdate::releaseReply()
{
    // This runs inside slots called by the reply's own signals, so the reply may only be deleted
    // later, from the event loop. Clearing m_reply makes the handlers ignore whatever it still
    // emits.
    if (m_reply)
        m_reply->deleteLater();
    m_reply = nullptr;
}

void AppUpdate::replyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;
    // Closing flushes buffered data, so the signature check later reads the complete package.
    if (m_packageFile->isOpen())
        m_packageFile->close();
    if (!m_stopReason.isEmpty()) {
        // The copy is needed because a slot connected to statusChanged may start a new request,
        // and get() clears m_stopReason.
        const QString reason = m_stopReason;
        releaseReply();
        if (m_mode == PackageRequest) {
            refuse(reason);
            return;
        }
        m_busy = false;
        emit statusChanged(Failed, reason);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QString error = reply->errorString();
        releaseReply();
        if (m_mode == PackageRequest) {
            // A partial package is of no use.
            refuse(error);
            return;
        }
        emit statusChanged(Failed, error);
        m_busy = false;
        return;
    }
    if (m_mode == ManifestRequest) {
        const QByteArray body = reply->readAll();
        if (body.size() > MaxManifestBytes) {
            releaseReply();
            m_busy = false;
            emit statusChanged(Failed,
                               tr("The update manifest is larger than %1 bytes.").arg(MaxManifestBytes));
            return;
        }
        releaseReply();
        readManifestAside(body);
        return;
    }
    if (m_mode == PackageRequest) {
        // A redirection ends without a network error, so it is recognised by this attribute.
        // Without a target the body was the package itself, and its signature is fetched next
        // while m_busy stays set.
        const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        const QUrl from = reply->url();
        releaseReply();
        if (target.isValid()) {
            m_busy = false;
            // A relative location is taken against the address it came from.
            redirectBinaryUrl(from.resolved(target.toUrl()));
            return;
        }
        requestSignature();
        return;
    }
    m_busy = false;
    releaseReply();
}

void AppUpdate::redirectBinaryUrl(const QVariant &redirectTo)
{
    // A redirecting reply may carry a body of its own, which replyRead has stored as if it were
    // the package.
    if (m_packageFile->exists())
        m_packageFile->remove();
    const QUrl from(Settings::instance()->appBinaryUrl());
    const QUrl to = redirectTo.toUrl();
    // Counted before the comparison: with a limit of 8 the eighth redirection is followed and the
    // ninth refused.
    if (++m_redirections > MaxRedirections) {
        refuse(tr("The update server redirected the download too often."));
        return;
    }
    if (!isAllowedRedirection(from, to)) {
        refuse(tr("The update server redirected the download to %1, which is not taken.")
                   .arg(to.toString().left(200)));
        return;
    }
    // Stored only after the checks, since startPackageRequest and requestSignature both take the
    // address from the settings. The signature is therefore looked for beside the final address.
    Settings::instance()->setAppBinaryUrl(to.toString());
    startPackageRequest();
}

// The signature lies beside the package: its address with ".sig" appended.
void AppUpdate::requestSignature()
{
    m_mode = SignatureRequest;
    m_signature.clear();
    QUrl url(Settings::instance()->appBinaryUrl());
    // The suffix goes on the path, so /lumora.zip becomes /lumora.zip.sig and a query, if present,
    // stays behind it.
    url.setPath(url.path() + QStringLiteral(".sig"));
    QNetworkRequest request(url);
    request.setTransferTimeout(m_stallTimeoutMs);
    // Here Qt follows redirections itself, up to the same maximum, and does not go from https to
    // http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirections);
    m_stopReason.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &AppUpdate::replyError);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply || !m_stopReason.isEmpty())
            return;
        m_signature += m_reply->readAll();
        if (m_signature.size() > UpdateSignature::MaxSignatureBytes)
            stopReply(tr("The update package's signature is larger than %1 bytes.")
                          .arg(UpdateSignature::MaxSignatureBytes));
    });
    connect(m_reply, &QNetworkReply::finished, this, &AppUpdate::signatureFinished);
}

void AppUpdate::signatureFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;
    if (!m_stopReason.isEmpty()) {
        const QString reason = m_stopReason;
        releaseReply();
        refuse(reason);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QString error = reply->errorString();
        releaseReply();
        refuse(tr("The update package's signature could not be fetched (%1), so it was not installed.")
                   .arg(error));
        return;
    }
    // Takes bytes that no readyRead has delivered yet. The signature is then stored and closed
    // before verifyPackage, which is given only the package's path.
    m_signature += reply->readAll();
    releaseReply();
    QFile signature(signaturePath(m_packageFile->fileName()));
    if (!signature.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        signature.write(m_signature) != m_signature.size()) {
        refuse(tr("The update package's signature cannot be stored: %1").arg(signature.errorString()));
        return;
    }
    signature.close();
    QString why;
    if (!verifyPackage(m_packageFile->fileName(), &why)) {
        refuse(why);
        return;
    }
    qDebug() << "AppUpdate: the package's signature verifies:" << m_packageFile->fileName();
    Settings *settings = Settings::instance();
    // Set only after verification, and written at once so that the mark survives the end of the
    // program.
    settings->setReadyToUpdate(true);
    settings->writeSettings();
    m_busy = false;
    emit statusChanged(ReadyToInstall, QString());
}

// The common end of a failed download or signature. The file is closed first because Windows does
// not delete open files. Removing the folder also discards a package that was ready earlier, so
// the ready mark has to go with it. The signal comes last, when m_busy is clear and a slot may
// start a new attempt.
void AppUpdate::refuse(const QString &message)
{
    if (m_packageFile->isOpen())
        m_packageFile->close();
    QDir folder(updateFolder());
    if (folder.exists())
        folder.removeRecursively();
    Settings *settings = Settings::instance();
    if (settings->readyToUpdate()) {
        settings->setReadyToUpdate(false);
        settings->writeSettings();
    }
    m_busy = false;
    qDebug() << "AppUpdate: refused:" << message;
    emit statusChanged(Failed, message);
}
