/*
 * Carries a Dropbox sign-in through its three states and keeps it across restarts in a token file.
 * signIn asks the client for a request token; the answer reaches handleRequestTokenFinished, which
 * questions the user and opens the browser; handleAccessTokenFinished then stores the final pair
 * and asks for the account. Where a request token is asked for, m_state is set first, because the
 * handler of the answer judges by it. The folder stack is separate from all this and only yields
 * the path to list.
 */
#include "resources/cloud/dropbox/dropboxcommon.h"

#include "app/messages/notification.h"
#include "app/services/browserlaunch.h"
#include "app/settings/settings.h"
#include "resources/cloud/protectedtokenfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QMessageBox>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("DropBoxCommon", text);
}
} // namespace

DropBoxCommon::DropBoxCommon()
{
    Settings *settings = Settings::instance();
    m_client = new QDropbox(settings->dropboxAppKey(), settings->dropboxAppSecret(), QDropbox::Plaintext,
                            settings->dropboxApiUrl(), nullptr);
    m_client->setContentUrl(settings->dropboxContentUrl());
    m_client->setWebUrl(settings->dropboxWebUrl());
    // Fills only the members here; the client gets the pair later, through giveClient, when a
    // sign-in or an account refresh needs it.
    loadTokenFile();
}

DropBoxCommon::~DropBoxCommon()
{
    delete m_client;
}

QString DropBoxCommon::tokenFilePath() const
{
    return Settings::instance()->settingsPath() + QStringLiteral("dropBox.token");
}

void DropBoxCommon::loadTokenFile()
{
    const QString path = tokenFilePath();
    QByteArray compressed;
    QString reason;
    switch (ProtectedTokenFile::read(path, &compressed, &reason)) {
    case ProtectedTokenFile::Result::Missing:
        qDebug() << "DropBox: info token file don't exists" << path;
        return;
    case ProtectedTokenFile::Result::OpenFailed:
        qDebug() << "DropBox: error unable to open token file for reading" << reason;
        return;
    case ProtectedTokenFile::Result::Empty:
        qDebug() << "DropBox: error read token is empty.";
        return;
    case ProtectedTokenFile::Result::Unreadable:
        qDebug() << "DropBox: error the token file cannot be read with this user's key.";
        return;
    case ProtectedTokenFile::Result::Ok:
        break;
    }
    // Data that cannot be uncompressed gives an empty array, so the reads below fail and the
    // status check turns the result into a signed-out account.
    QDataStream in(qUncompress(compressed));
    // The same stream version as in saveTokenFile, so that a file stays readable when the program
    // is built with another Qt.
    in.setVersion(QDataStream::Qt_5_6);
    QString token;
    QString secret;
    qint32 state = SignedOut;
    in >> token >> secret >> state;
    // The state comes from a file and is checked before it is used as one: a stored 7, for
    // example, drops both strings and gives SignedOut.
    if (in.status() != QDataStream::Ok || state < SignedOut || state > SignedIn) {
        token.clear();
        secret.clear();
        state = SignedOut;
    }
    m_token = token;
    m_tokenSecret = secret;
    m_state = state;
}

void DropBoxCommon::saveTokenFile()
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    // Token, secret, then the state as a 32-bit number: loadTokenFile reads them in this order and
    // with these types.
    out << m_token << m_tokenSecret << qint32(m_state);
    QString reason;
    if (!ProtectedTokenFile::write(tokenFilePath(), qCompress(payload), &reason))
        qDebug() << "DropBox: error unable to open token file for writting" << reason;
}

void DropBoxCommon::giveClient(const QString &token, const QString &secret)
{
    m_client->setToken(token);
    m_client->setTokenSecret(secret);
}

// Continues from wherever the last attempt stopped: a signed-in account is only refreshed, a
// request token already held is exchanged for an access token, and otherwise the authorisation
// starts from the beginning.
void DropBoxCommon::signIn(const QString &email, const QString &password, bool saveAuth)
{
    Q_UNUSED(email)
    Q_UNUSED(password)
    Q_UNUSED(saveAuth)
    switch (m_state) {
    case SignedIn:
        refreshAccount();
        break;
    case Authorising:
        giveClient(m_token, m_tokenSecret);
        m_client->requestAccessToken(false);
        break;
    default:
        // Must be set before the request: handleRequestTokenFinished turns away a token that
        // arrives in the SignedOut state.
        m_state = Authorising;
        giveClient(m_token, m_tokenSecret);
        m_client->requestToken(false);
        break;
    }
}

void DropBoxCommon::signOut()
{
    giveClient(QString(), QString());
    m_token.clear();
    m_tokenSecret.clear();
    m_state = SignedOut;
    // A signed-out account leaves no token behind for the next start.
    ProtectedTokenFile::remove(tokenFilePath());
    // The state is already SignedOut, so the answer to this request is dropped by
    // handleRequestTokenFinished and the user is asked nothing.
    m_client->requestToken(false);
}

// Resumes a stored sign-in without starting a new one: with no token pair, or in the SignedOut
// state, nothing is requested.
void DropBoxCommon::autoLogin()
{
    if (!Settings::instance()->dropboxAutoLogin() || m_token.isEmpty() || m_tokenSecret.isEmpty())
        return;
    if (m_state == SignedIn) {
        refreshAccount();
    } else if (m_state == Authorising) {
        giveClient(m_token, m_tokenSecret);
        m_client->requestAccessToken(false);
    }
}

void DropBoxCommon::refreshAccount()
{
    if (m_token.isEmpty() || m_tokenSecret.isEmpty() || m_state != SignedIn) {
        qDebug() << "DropBox: invalid token on login";
        return;
    }
    giveClient(m_token, m_tokenSecret);
    m_client->requestAccountInfo(false);
}

// Runs the user's part of the authorisation in modal dialogs, so it returns only after they are
// answered. False means a signed-out state, a declined authorisation, or a user who has not
// confirmed the permission yet.
bool DropBoxCommon::handleRequestTokenFinished(const QString &token, const QString &secret)
{
    if (m_state == SignedOut) {
        qDebug() << "-- requested token invalid, sign out";
        return false;
    }
    m_token = token;
    m_tokenSecret = secret;
    QMessageBox first(QMessageBox::Question, QStringLiteral("DropBox"),
                      tr("DropBox authorization is required."), QMessageBox::Yes | QMessageBox::No);
    first.setInformativeText(tr("Authorize application?"));
    first.setDefaultButton(QMessageBox::Yes);
    first.setObjectName(QStringLiteral("dropBoxAuthorize"));
    if (first.exec() != QMessageBox::Yes) {
        giveClient(QString(), QString());
        m_token.clear();
        m_tokenSecret.clear();
        m_state = SignedOut;
        return false;
    }
    // Saved with the state Authorising before the browser opens, so that after a restart signIn or
    // autoLogin can go straight on to the access token.
    saveTokenFile();
    const QUrl link = m_client->authorizeLink();
    if (!BrowserLaunch::openWithoutLogging(link)) {
        // The request token is in the address: it is shown to the teacher, never logged.
        qDebug() << "DropBox: no web browser could be started for the authorisation page.";
        QMessageBox none(QMessageBox::Information, QStringLiteral("DropBox"),
                         tr("No web browser could be started for the DropBox authorization."),
                         QMessageBox::Ok);
        none.setInformativeText(tr("Open this address in a web browser and allow the application there:\n%1")
                                    .arg(link.toString()));
        none.setTextInteractionFlags(Qt::TextSelectableByMouse);
        none.setObjectName(QStringLiteral("dropBoxNoBrowser"));
        none.exec();
    }
    QMessageBox second(QMessageBox::Question, QStringLiteral("DropBox"),
                       tr("DropBox authorization is required."), QMessageBox::Yes | QMessageBox::No);
    second.setInformativeText(tr("Application allowed by DropBox account?"));
    // No is the default, so a quick Enter does not claim a permission that has not been given in
    // the browser yet.
    second.setDefaultButton(QMessageBox::No);
    second.setObjectName(QStringLiteral("dropBoxAllowed"));
    const int allowed = second.exec();
    second.close();
    // Unlike a refusal in the first dialog, this keeps the token and the state Authorising: the
    // next signIn asks for the access token without a new request token.
    if (allowed != QMessageBox::Yes)
        return false;
    m_client->requestAccessToken(false);
    return true;
}

void DropBoxCommon::handleAccessTokenFinished(const QString &token, const QString &secret)
{
    m_token = token;
    m_tokenSecret = secret;
    m_state = SignedIn;
    saveTokenFile();
    // In the resource bank the sign-in counts as complete only when this answer arrives and
    // accountInfoReceived emits signedIn.
    m_client->requestAccountInfo(false);
}

void DropBoxCommon::handleTokenExpired()
{
    m_token.clear();
    m_tokenSecret.clear();
    // Authorising rather than SignedOut, so that the new request token is accepted and the user is
    // led through the authorisation again.
    m_state = Authorising;
    giveClient(QString(), QString());
    m_client->requestToken(false);
}

void DropBoxCommon::handleTokenChanged(const QString &token, const QString &secret)
{
    Q_UNUSED(token)
    Q_UNUSED(secret)
    qDebug() << "DropBox: token changed:" << m_state << m_client->error() << m_client->errorString();
}

void DropBoxCommon::handleError(QDropbox::Error code)
{
    QString text = m_client->errorString();
    // The client's own text comes first; the table in errorText serves only when the client has
    // none.
    if (text.isEmpty())
        text = errorText(code);
    qDebug() << "DropBox error:" << int(code) << m_client->error() << text;
    Notification::instance()->infoNotification(QStringLiteral("DropBox"), tr("Error: %1").arg(text));
}

QString DropBoxCommon::errorText(int code)
{
    switch (code) {
    case 0:
        return tr("No error");
    case 1:
        return tr("Error while communicating with server");
    case 2:
        return tr("Used Dropbox API version is not supported by the server");
    case 3:
        return tr("Used authentication method is not supported");
    case 4:
        return tr("Received an unexpected response from the server");
    case 5:
        return tr("The remote server violated the Dropbox REST API protocol by sending wrong data");
    case 6:
        return tr("Internal error. The API tried to send with a not supported HTTP Query method");
    case 7:
    case 8:
        return tr("A wrong oAuth request was received by the server (expired time stamp, bad nonce etc.). "
                  "Dropbox API error 403");
    case 9:
        return tr("REST API request used a wrong HTTP method. Dropbox API error 405");
    case 10:
        return tr("Maximum amount of requests was exceeded. Dropbox API error 503");
    case 11:
        return tr("User exceeded his or her storage quota. Dropbox API error 507");
    case 12:
        return tr("Access token has expired. Dropbox API error 401");
    default:
        return tr("Unhandled error occured");
    }
}

QString DropBoxCommon::currentPath() const
{
    // A stack of "dropbox" and "Photos" gives "/dropbox/Photos/". An empty stack would give "//",
    // so callers check for that first.
    return QStringLiteral("/%1/").arg(m_dirStack.join(QLatin1Char('/')));
}

void DropBoxCommon::enterDir(const QString &name)
{
    const int at = m_dirStack.indexOf(name);
    if (at < 0)
        m_dirStack.append(name);
    else
        m_dirStack = m_dirStack.mid(0, at + 1);
}
