#pragma once

#include "import/flipchart/item.h"

#include <QList>
#include <QPen>
#include <QPointF>

namespace PrometheanImport {

// A drawn outline: its points come from the data vertex, its line from the element's records.
// lineStyle, capStyle and joinStyle are Qt pen values; startCode and endCode decorate the ends (1 a
// circle, 2 an arrow head).
struct ShapeItem : Item
{
    static constexpr double ClosedThreshold = 0.00001;

    ShapeItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data);

    bool isClosed(double threshold) const;
    QPen pen() const;

    QList<QPointF> points;
    bool closed = false;
    FlipchartColour lineColour;
    qint16 lineStyle = 0;
    quint8 lineWidth = 0;
    qint16 capStyle = Qt::RoundCap;
    qint16 joinStyle = Qt::RoundJoin;
    qint32 startCode = 0;
    qint32 endCode = 0;
    bool keepUnrotated = false;

private:
    void readLine();
    void readPoints(const FlipchartVertexPtr &data);
};

// A line is never closed, whatever its points.
struct LineItem : ShapeItem
{
    LineItem(const FlipchartVertexPtr &element, const FlipchartVertexPtr &data);
};

} // namespace PrometheanImport
