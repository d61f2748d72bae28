#pragma once

#include "import/flipchart/flipchartgraph.h"

namespace PrometheanImport {

// A link from an element to a web address or an attached audio, video or text file.
struct MediaLink
{
    MediaLink(const FlipchartVertexPtr &link, const FlipchartVertexPtr &data);

    FlipchartVertexPtr vertex;
    qint32 targetId = 0;
    qint16 targetValue = 0;
    QString resource;
    QString localFile; // the attached file's name in the raw folder, or empty
    QString mediaType;
};

} // namespace PrometheanImport
