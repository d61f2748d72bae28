/*
 * Fills a request to send files from its arguments and writes it to the debug log; no value is
 * checked, so empty strings and an empty path list are kept as given.
 */
#include "classroom/uifileinfo.h"

#include <QDebug>

UiFileInfo::UiFileInfo(int peerType, const QString &peerIp, const QString &peerName, const QString &peerId,
                       const QString &senderName, const QStringList &filePaths)
    : peerType(peerType), peerIp(peerIp), peerName(peerName), peerId(peerId), senderName(senderName),
      filePaths(filePaths)
{
}

void UiFileInfo::print() const
{
    qDebug() << "Ui File Info"
             << "peer type:" << peerType << "peer ip:" << peerIp << "peer name:" << peerName
             << "peer id:" << peerId << "sender (this peer) name:" << senderName
             << "files paths (ok if empty):" << filePaths;
}
