// The grid of a converted page: dots at the grid points, or lines, straight or at an angle.
#include "import/flipchart/iwbadaptor.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "import/flipchart/grid.h"
#include "import/flipchart/griddesigner.h"

#include <QDebug>

#include <cmath>

namespace PrometheanImport {

namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;
// A grid far finer than a page shows would be millions of objects: the file is damaged.
constexpr qint64 MaxGridObjects = 100000;

// The integer part of extent / step, 0 when it is not positive.
qint64 stepsIn(double extent, double step)
{
    const double steps = extent / step;
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(steps > 0))
        return 0;
    // The cap comes before the cast, as a double beyond the range of qint64 must not be converted.
    // Extent 100 and step 30 give 3; a huge quotient gives 100001.
    return qint64(qMin(steps, double(MaxGridObjects + 1)));
}

Qt::PenStyle linePenStyle(qint32 pattern)
{
    switch (pattern) {
    case 3:
        return Qt::SolidLine;
    case 4:
        return Qt::DotLine;
    case 5:
        return Qt::DashLine;
    default:
        return Qt::NoPen;
    }
}

} // namespace

// Draws dots, straight lines or slanted lines, whichever the design asks for, and nothing unless
// the page shows its grid and has both grid and designer. The objects of one call share a single
// budget through spend().
void IWBAdaptor::drawGrid(const Page &header, BPage *page)
{
    if (!header.showGrid() || !header.grid || !header.gridDesigner)
        return;
    const GridDesigner &design = *header.gridDesigner;
    const double w = header.width();
    const double h = header.height();
    const double stepX = header.grid->size * design.factorX;
    const double stepY = header.grid->size * design.factorY;
    // The steps are divisors below, so they must be positive; a grid size or factor left at 0 ends
    // here.
    if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY))
        return;
    const qint64 countX = stepsIn(w - design.offsetX, stepX);
    const qint64 countY = stepsIn(h - design.offsetY, stepY);
    qint64 budget = MaxGridObjects;
    auto spend = [&]() {
        // The object that uses up the budget is still drawn and reports the limit once; later
        // calls return false.
        if (budget == 0)
            return false;
        if (--budget == 0)
            qDebug() << "PrometheanImport: grid has too many lines, the rest is left out";
        return true;
    };
    const QColor colour = design.colour.toColor();
    double angle = 0;
    if (design.angleMode == 2)
        angle = 45;
    else if (design.angleMode == 3)
        angle = std::fabs(design.customAngle);

    if (design.pattern == 1 || design.pattern == 2 || design.pattern == 6) {
        const float radius = design.pattern == 1 ? 1 : design.pattern == 2 ? 2 : 3;
        for (qint64 i = 0; i < countX; ++i) {
            for (qint64 j = 0; j < countY && spend(); ++j) {
                BObject *dot = page->addCircle(
                    QPointF(i * stepX + design.offsetX, j * stepY + design.offsetY), radius, QString());
                dot->setPen(QPen(colour));
                dot->setBrush(QBrush(colour, Qt::SolidPattern));
            }
        }
        return;
    }

    const Qt::PenStyle style = linePenStyle(design.pattern);
    auto line = [&](const QPointF &from, const QPointF &to) {
        if (!spend())
            return;
        BObject *object = page->addPolyline({from, to}, QString());
        object->setPen(QPen(colour));
        object->setPenStyle(style);
    };
    // Angles near 0 are kept out of the slanted branch, which divides by the sine and the tangent.
    if (angle < 0.00001) {
        if (design.verticalLines) {
            for (qint64 i = 0; i < countX; ++i) {
                const double x = i * stepX + design.offsetX;
                // The line ends at a whole number of steps, not at the page edge: height 100, step
                // 30 and no offset give 90.
                line(QPointF(x, 0), QPointF(x, countY * stepY + design.offsetY));
            }
        }
        if (design.horizontalLines) {
            for (qint64 j = 0; j < countY; ++j) {
                const double y = j * stepY + design.offsetY;
                line(QPointF(0, y), QPointF(countX * stepX + design.offsetX, y));
            }
        }
        return;
    }

    const float radians = float(angle * DegreesToRadians);
    const float t = std::tan(radians);
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    // Where a line from the start at the angle leaves the page: the right edge, else the bottom.
    auto gridLineEnd = [&](const QPointF &start) {
        // On a page of 100 by 50 at 45 degrees, the start (80, 0) ends at (100, 20); (0, 0) would
        // reach y 100, so it ends at (50, 50).
        const float y = float(start.y()) + float(w - start.x()) * sine / cosine;
        if (y <= h)
            return QPointF(w, y);
        return QPointF(float(start.x()) + float(h - start.y()) * cosine / sine, h);
    };
    if (design.verticalLines) {
        for (qint64 i = 0; i < countX; ++i) {
            const QPointF start(i * stepX + design.offsetX, 0);
            line(start, gridLineEnd(start));
        }
        // Lines stepX apart along the top are stepX times the tangent apart down the left edge.
        // The starts there cover the area that lines from the top miss; m begins at 1, as 0 would
        // be the corner itself.
        const float l = t * float(stepX);
        if (l > 0 && std::isfinite(l)) {
            for (qint64 m = 1; m * double(l) < h && budget > 0; ++m) {
                const QPointF start(0, m * double(l));
                line(start, gridLineEnd(start));
            }
        }
    }
    if (design.horizontalLines) {
        // Rising to the right: mirrored in y, a line falling from the mirrored start.
        auto risingEnd = [&](const QPointF &start) {
            // At 45 degrees on a page of 200 by 100, the start (0, 80) is mirrored to (0, 20),
            // ends at (80, 100) and comes back as (80, 0).
            const QPointF mirrored = gridLineEnd(QPointF(start.x(), h - start.y()));
            return QPointF(mirrored.x(), h - mirrored.y());
        };
        for (qint64 j = 0; j < countY; ++j) {
            const QPointF start(0, j * stepY + design.offsetY);
            line(start, risingEnd(start));
        }
        const float d = float(stepY) / t;
        if (d > 0 && std::isfinite(d)) {
            // Starting at 0 repeats no line, as the starts on the left edge stop about a step or
            // more short of the bottom corner. The budget test ends the loop once line() would do
            // nothing.
            for (qint64 p = 0; p * double(d) < w && budget > 0; ++p) {
                const QPointF start(p * double(d), h);
                line(start, risingEnd(start));
            }
        }
    }
}

} // namespace PrometheanImport
