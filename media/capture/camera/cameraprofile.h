#pragma once

#include <QList>
#include <QString>

// A recording choice of the document camera: libvlc's mux and codec names (lower-cased when
// used), bit rates in kbit/s, the file extension and the frame rate.
struct CameraProfile
{
    QString name;
    QString container;
    QString videoCodec;
    QString audioCodec;
    int videoBitRate = 0;
    int audioBitRate = 0;
    QString extension;
    double frameRate = 15.0;

    static QList<CameraProfile> builtIn()
    {
        return {
            {QStringLiteral("MP4"), QStringLiteral("MP4"), QStringLiteral("h264"), QStringLiteral("MPGA"),
             800, 128, QStringLiteral("mp4"), 15.0},
            {QStringLiteral("OGV"), QStringLiteral("OGG"), QStringLiteral("THEO"), QStringLiteral("VORB"),
             800, 128, QStringLiteral("ogv"), 15.0},
        };
    }
};
