#include "sharefixture.h"

#include "../playback/testclips.h"
#include "board/toolselection.h"
#include "document/bpage.h"
#include "media/playback/bmultimedia.h"
#include "media/screenshare/screensharewidget.h"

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

BPropertiesList ShareFixture::messageList(const QString &text)
{
    BProperties map;
    map.insert(QStringLiteral("message"), text);
    return {map};
}

QString ShareFixture::onlyMessage(const QList<QVariant> &signal)
{
    const auto list = signal.at(0).value<BPropertiesList>();
    if (list.size() != 1 || list.first().keys() != QStringList{"message"})
        return QString();
    return list.first().value(QStringLiteral("message"));
}

QList<ScreenShareWidget *> ShareFixture::viewers(BPage *page)
{
    QList<ScreenShareWidget *> found;
    for (BObject *object : page->objects()) {
        if (object->objectType() == ToolSelection::T_SCREENSHARE_WIDGET)
            found.append(dynamic_cast<ScreenShareWidget *>(object));
    }
    return found;
}
