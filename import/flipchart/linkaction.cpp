/*
 * Collects what a click does from up to two record files. The action vertex's record gives the
 * target, the effect code and the action code; the optional data vertex's record can then replace
 * the target. A segment that is absent leaves its fields at their defaults.
 */
#include "import/flipchart/linkaction.h"

#include "import/flipchart/recordfile.h"

#include <QDebug>

namespace PrometheanImport {

LinkAction::LinkAction(const FlipchartVertexPtr &action, const FlipchartVertexPtr &data) : vertex(action)
{
    qint16 unusedShort = 0;
    qint32 unused = 0;
    {
        RecordFile file(action.data());
        QDataStream &stream = file.stream();
        // A short and an int, six bytes, come before the target id and have to be read to reach
        // it. The data record below has the same layout.
        if (file.seekSegment(0x7f0002)) {
            stream >> unusedShort >> unused >> targetId >> targetValue;
            hasTarget = true;
        }
        if (file.seekSegment(0x20003))
            stream >> effectCode;
        if (file.seekSegment(0x20004))
            stream >> actionCode;
    }
    if (!data)
        return;
    RecordFile file(data.data());
    if (!file.seekSegment(0x7f0004))
        return;
    // The data vertex's target wins.
    if (hasTarget)
        qDebug().noquote() << QStringLiteral("Action ir_file (") + QString::number(data->id()) +
                                  QStringLiteral(") is restting the link (was:") + QString::number(targetId) +
                                  QLatin1Char(')');
    file.stream() >> unusedShort >> unused >> targetId >> targetValue;
}

} // namespace PrometheanImport
