#pragma once

#include "resources/cloud/dropbox/dropboxcommon.h"

#include <QModelIndex>
#include <QObject>

class DropBoxJobQueue;
class FileExchangeWidget;
struct QueueItem;

// The Dropbox page of the file exchange: the sign-in, the account and the folders of the
// Dropbox shown in the window, a double-clicked file downloaded into the save folder and files
// of the send queue uploaded into the open folder, one transfer at a time.
class DropBox : public QObject, public DropBoxCommon
{
    Q_OBJECT
public:
    explicit DropBox(FileExchangeWidget *window, QObject *parent = nullptr);
    ~DropBox() override;

    DropBoxJobQueue *queue() const { return m_queue; }

public slots:
    void signin(const QString &email, const QString &password, bool saveAuth);
    void signout();
    void uploadFile(QueueItem *queueItem);

private slots:
    void fileDoubleClicked(const QModelIndex &index);
    void parentDirClicked(const QString &path);
    void requestTokenFinished(const QString &token, const QString &secret);
    void accessTokenFinished(const QString &token, const QString &secret);
    void tokenExpired();
    void tokenChanged(const QString &token, const QString &secret);
    void accountInfoReceived(const QString &accountJson);
    void errorOccured(QDropbox::Error errorCode);
    void metadataReceived(const QString &metadata);
    void autologIn();
    void downloadFile(const QString &path);

private:
    void listDirectory(const QString &metadata);
    void requestCurrentFolder();

    FileExchangeWidget *m_window;
    DropBoxJobQueue *m_queue;
};
