#pragma once

#include "exchange/udpinformation.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

class FileExchangeUDPManager;
class FileExchangeWidget;
class MessageHandlerFileExchange;
class QTreeWidgetItem;

// One transfer of one file with one classroom peer, on the sending or the receiving side. The
// window's row owns it while the row lives; the transfer handler writes the transfer's status,
// progress and speed into the row through it. The row operations do nothing once the row was
// handed back to the window.
struct FilePeerInfo
{
    FilePeerInfo();

    void setStatusText(const QString &text);
    void setColumnText(int column, const QString &text);
    void setPeerNameText();
    void setProgress(qint64 done, qint64 total);
    void updateSpeed(qint64 bytes);
    void updateMetaDataItem();
    // Asks the window for a receive row and opens the window on its queue page.
    void createReceiveItem();
    // The row's transfer ended; succeeded only when the file arrived whole. The row goes back to
    // the window, which moves it to the history or drops it.
    void emitSendDone(bool succeeded);
    void emitReceiveDone(bool succeeded);
    bool requiresConfirmation() const;
    void setHandler(MessageHandlerFileExchange *value);
    void answerConfirmation(bool accepted);
    void togglePause();
    void abortTransfer();
    void setUdpInformation(const UdpInformation &information);
    void print() const;

    QString peerIp;
    QString peerName;
    QString localName;
    QString fileName;
    bool senderIsTeacher = false;
    QTreeWidgetItem *queueItem = nullptr;
    bool useUdp = false;
    bool useMulticast = false;
    quint16 udpPort = 0;
    QString multicastGroup;
    int udpJobId = 0;
    quint16 multicastTtl = 1;
    QHash<QString, QVariant> metaData;
    QPointer<FileExchangeUDPManager> udpManager;
    int udpJobSize = 0;
    // The rows of one file queued for several recipients over TCP run at once, each on a
    // connection of its own, and share each chunk's compressed frame; -1 for a row on its own.
    int tcpJobId = -1;
    QPointer<FileExchangeWidget> window;
    QPointer<MessageHandlerFileExchange> handler;
    qint64 lastBytes = 0;

private:
    void finish(bool succeeded, bool sent);
    QTreeWidgetItem *row() const;
};
