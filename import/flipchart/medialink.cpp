/*
 * Joins two records into one link: the link vertex's record names the target element, and the data
 * vertex's record gives the resource and its media type, from which the local file name is built.
 */
#include "import/flipchart/medialink.h"

#include "import/flipchart/recordfile.h"

namespace PrometheanImport {

MediaLink::MediaLink(const FlipchartVertexPtr &link, const FlipchartVertexPtr &data) : vertex(link)
{
    {
        RecordFile file(link.data());
        if (file.seekSegment(0x7f0004)) {
            qint16 unusedShort = 0;
            qint32 unused = 0;
            file.stream() >> unusedShort >> unused >> targetId >> targetValue;
        }
    }
    RecordFile file(data.data());
    // The text begins two bytes after the value start, hence the skip of 2; the media type is
    // stored in the same way.
    if (file.seekSegment(0xa0003, 2))
        file.stream() >> resource;
    if (file.seekSegment(0xa0004, 2))
        file.stream() >> mediaType;
    // With data id 42 and resource "clip.intro.mp3" the name is "42.mp3". A null data vertex opens
    // no record, so mediaType stays empty and data->id() is not reached.
    if (mediaType.startsWith(QLatin1String("audio")) || mediaType.startsWith(QLatin1String("video")) ||
        mediaType.startsWith(QLatin1String("text")))
        localFile = QString::number(data->id()) + QLatin1Char('.') + resource.split(QLatin1Char('.')).last();
}

} // namespace PrometheanImport
