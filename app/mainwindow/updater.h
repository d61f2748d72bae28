#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// The update check. For now: whether a downloaded update waits at start-up, and installing it.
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

    static AppUpdate *instance();
    static QString updateFolder();
    // Asked at every start, before anything needs the updater and its network access.
    static bool readyToInstall();

public slots:
    void installUpdate();
    bool isReadyToInstall();

signals:
    void statusChanged(AppUpdate::Status status, const QString &text = QString());
    void progressChanged(qint64 received, qint64 total);

private:
    AppUpdate();

    QNetworkAccessManager *m_network = nullptr;
};
