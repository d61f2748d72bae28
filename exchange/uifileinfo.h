#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// A request to send files to a classroom peer, as a panel hands it to the file exchange. An
// empty file list lets the user pick the files in the file-exchange window.
struct UiFileInfo
{
    int kind = 0;
    QString peerAddress;
    QString peerName;
    QString peerId;
    QString senderName;
    QStringList files;
};

Q_DECLARE_METATYPE(UiFileInfo)
