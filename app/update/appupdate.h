#pragma once

#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QXmlStreamReader;

// Keeps the program up to date: reads the update manifest, downloads the newer version's package
// with its detached signature, and marks it ready once the signature verifies with the publisher's
// key and the package holds an installer. Installing checks the package again, unpacks a zip
// package and runs the installer, after which the program ends.
// Its parts: appupdate.cpp (requests), appupdate_manifest.cpp, appupdate_install.cpp.
class AppUpdate : public QObject
{
    Q_OBJECT

public:
    enum Status {
        UpToDate = 0,
        NoConnection,
        Searching,
        Downloading,
        UpdateAvailable,
        Failed,
        ReadyToInstall
    };
    Q_ENUM(Status)

    // Bounds of what the update server sends: the manifest, the package (also behind
    // redirections), and the time a transfer may stall.
    static constexpr qint64 MaxManifestBytes = 1 << 20;
    static constexpr qint64 MaxPackageBytes = qint64(1) << 30;
    static constexpr int MaxRedirections = 8;
    static constexpr int StallTimeoutMs = 60000;
    // The longest version number taken: it names the package file.
    static constexpr int MaxVersionLength = 64;

    static AppUpdate *instance();
    static QString updateFolder();
    // Asked at every start, before anything needs the updater and its network access.
    static bool readyToInstall();
    // Dot-separated numbers, as the manifest's version number must be, of at most MaxVersionLength.
    static bool isVersionNumber(const QString &version);
    // Whether the given version is newer than the program's version (both dot-separated).
    static bool isNewerThan(const QString &programVersion, const QString &version);

    bool isNewerVersion(const QString &version);
    // Whether a stored package's signature verifies and it holds an installer; false with why.
    static bool verifyPackage(const QString &packagePath, QString *why = nullptr);
    QString newVersion() const { return m_newVersion; }
    QString packageName() const { return m_packageName; }
    bool isBusy() const { return m_busy; }
    // What ending the program after an installer has started does; QCoreApplication::exit unless
    // a test says otherwise.
    void setQuitFunction(const std::function<void(int)> &quit) { m_quit = quit; }
    // Tighter bounds for a test: the package's size and the time a transfer may stall.
    void setLimits(qint64 packageBytes, int stallTimeoutMs);

public slots:
    void checkUpdate();
    void updateApplication();
    // Starts the installer of a ready update and asks the program to end; false when none started.
    bool installUpdate();
    bool isReadyToInstall();

signals:
    void statusChanged(AppUpdate::Status status, const QString &text = QString());
    void progressChanged(qint64 received, qint64 total);

private slots:
    void replyError(QNetworkReply::NetworkError error);
    void replyRead();
    void replyFinished();
    void readReplyXml(const QString &xml);
    QMap<QString, QString> parseVersion(QXmlStreamReader &reader);
    bool unpackUpdateFile();
    void zipUnpacked();
    void redirectBinaryUrl(const QVariant &redirectTo);
    void signatureFinished();

private:
    enum Mode { NoRequest = 0, ManifestRequest = 1, PackageRequest = 2, SignatureRequest = 3 };

    AppUpdate();

    // The manifest's values for this program: "version", "url" and "description".
    static QMap<QString, QString> manifestValues(const QString &xml);
    static QMap<QString, QString> versionValues(QXmlStreamReader &reader);
    // Reads the manifest on a worker thread; its values come back to takeManifest.
    void readManifestAside(const QByteArray &body);
    void takeManifest(const QMap<QString, QString> &values);
    QNetworkReply *get(const QUrl &url);
    void startPackageRequest();
    void releaseReply();
    void requestSignature();
    bool openPackageFile();
    // The signed package waiting in the update folder, empty when there is none.
    static QString storedPackage();
    static QString signaturePath(const QString &packagePath);
    // Ends the download chain: the update folder is removed and the reason shown as a failure.
    void refuse(const QString &message);
    void stopReply(const QString &message);
    QString packageExtensionPath(const QString &extension) const;

    bool m_busy = false;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QFile *m_packageFile = nullptr;
    Mode m_mode = NoRequest;
    QString m_newVersion;
    QString m_packageName;

    int m_redirections = 0;
    qint64 m_received = 0;
    QByteArray m_signature;
    qint64 m_packageLimit = MaxPackageBytes;
    int m_stallTimeoutMs = StallTimeoutMs;
    // Set when a reply is stopped on purpose, so that its end reports why.
    QString m_stopReason;
    std::function<void(int)> m_quit;
};
