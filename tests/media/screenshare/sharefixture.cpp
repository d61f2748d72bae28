#include "sharefixture.h"

#include "../playback/testclips.h"
#include "media/playback/bmultimedia.h"

#include <QColor>
#include <QImage>

QString ShareFixture::patternOptions()
{
    return QStringLiteral("-re -f lavfi -i testsrc=size=320x240:rate=25 -vcodec libx264 -tune zerolatency "
                          "-preset ultrafast -pix_fmt yuv420p -g 25 -f mpegts -pkt_size 1316");
}

bool ShareFixture::showsPlaceholder(const BMultimedia &viewer)
{
    const QImage frame = viewer.toImage().convertToFormat(QImage::Format_RGB32);
    return !frame.isNull() && QColor(frame.pixel(2, 2)) == QColor(QStringLiteral("#006B8F"));
}

bool ShareFixture::showsPattern(const BMultimedia &viewer)
{
    return !showsPlaceholder(viewer) && TestClips::showsPicture(viewer);
}
