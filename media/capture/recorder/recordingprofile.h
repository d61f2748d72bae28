#pragma once

#include <QList>
#include <QString>

// A choice of the screen recorder's profile list. Only the name, the extension and the video
// codec shape a recording (its format follows the file's extension); the rest is kept as shown.
struct RecordingProfile
{
    QString name;
    QString container;
    QString videoCodec;
    QString audioCodec;
    int videoBitRate = 0;
    int audioBitRate = 0;
    QString extension;

    // The MPEG codecs take a frame rate from the fixed list, the others any whole number.
    bool usesFrameRateList() const
    {
        return videoCodec == QLatin1String("MP1V") || videoCodec == QLatin1String("MP2V");
    }
    static QList<RecordingProfile> builtIn()
    {
        return {
            {QStringLiteral("WMV"), QStringLiteral("WMV"), QStringLiteral("WMV2"), QStringLiteral("WMA2"),
             800, 128, QStringLiteral("wmv")},
            {QStringLiteral("MPEG 2"), QStringLiteral("PS"), QStringLiteral("MP2V"), QStringLiteral("MPGA"),
             800, 128, QStringLiteral("mpeg")},
            {QStringLiteral("AVI"), QStringLiteral("PS"), QStringLiteral("MP2V"), QStringLiteral("MPGA"), 800,
             128, QStringLiteral("avi")},
        };
    }
};
