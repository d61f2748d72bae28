#pragma once

#include "classroom/peertype.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

// A request to send files to one target, as the classroom panels and the Dropbox entry hand it to
// the file exchange. An empty file list lets the user pick the files in the file-exchange window.
struct UiFileInfo
{
    UiFileInfo() = default;
    UiFileInfo(int peerType, const QString &peerIp, const QString &peerName, const QString &peerId,
               const QString &senderName, const QStringList &filePaths);

    // One log line with every field.
    void print() const;

    int peerType = PT_NONE;
    QString peerIp;
    QString peerName;
    QString peerId;
    QString senderName;
    QStringList filePaths;
};

Q_DECLARE_METATYPE(UiFileInfo)
