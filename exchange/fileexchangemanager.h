#pragma once

#include "classroom/uifileinfo.h"

#include <QObject>
#include <QPointer>

class DropBox;
class FileExchangeWidget;
class LocalExchange;

// The entry of the file exchange: owns the classroom transports, reaches the window, and routes
// the classroom panels' send requests and the command that opens the file exchange to it.
class FileExchangeManager : public QObject
{
    Q_OBJECT

public:
    explicit FileExchangeManager(QObject *parent = nullptr);
    ~FileExchangeManager() override;

    void setPeer(QObject *peer);
    LocalExchange *localExchange() const { return m_localExchange; }
    DropBox *dropBox() const { return m_dropBox; }
    FileExchangeWidget *window() const;

signals:
    void sendFileTo(UiFileInfo filePeerInfo);

public slots:
    void showWindowQueue();
    void showWindow();
    void addSendFileToLocalPeer(UiFileInfo filePeerInfo);

private:
    QPointer<FileExchangeWidget> m_window;
    LocalExchange *m_localExchange = nullptr;
    DropBox *m_dropBox = nullptr;
};
