#pragma once

#include "resources/cloud/dropbox/qdropbox.h"

#include <QString>
#include <QStringList>

// The Dropbox sign-in that the resource bank's Dropbox source and the file exchange's Dropbox page
// share by inheritance: the client, the token pair and a three-valued state kept in the protected
// token file "dropBox.token" of the settings folder, the authorisation in the browser, and the
// stack of folders the owner browses. The owners receive the client's signals in their own slots
// and hand them to the handlers here.
class DropBoxCommon
{
public:
    enum State { SignedOut = 0, Authorising = 1, SignedIn = 2 };
    // What the next metadata answer of the client is for.
    enum MetadataRequest { NoMetadataRequest = 0, FolderListing = 1, FileChosen = 2 };

    DropBoxCommon();
    virtual ~DropBoxCommon();

    void loadTokenFile();
    void saveTokenFile();
    QString tokenFilePath() const;

    // The three values of the file exchange's form are not used: authorisation is always in the
    // browser.
    void signIn(const QString &email = QString(), const QString &password = QString(), bool saveAuth = true);
    void signOut();
    void autoLogin();
    void refreshAccount();

    // True when the access token was asked for (the user allowed the application).
    bool handleRequestTokenFinished(const QString &token, const QString &secret);
    void handleAccessTokenFinished(const QString &token, const QString &secret);
    void handleTokenExpired();
    void handleTokenChanged(const QString &token, const QString &secret);
    void handleError(QDropbox::Error code);
    static QString errorText(int code);

    // "/" + the folder stack joined by "/" + "/".
    QString currentPath() const;
    // Appends a folder not on the stack; a folder already on it cuts the stack back to it.
    void enterDir(const QString &name);

    int state() const { return m_state; }
    QDropbox *client() const { return m_client; }
    QStringList dirStack() const { return m_dirStack; }

protected:
    int m_metadataMode = NoMetadataRequest;
    QString m_token;
    QString m_tokenSecret;
    int m_state = SignedOut;
    QDropbox *m_client = nullptr;
    QStringList m_dirStack;

private:
    void giveClient(const QString &token, const QString &secret);
};
