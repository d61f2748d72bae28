#pragma once

#include "recognition/charts/annoscriptrecognizer.h"
#include "recognition/charts/chartsector.h"

#include <QMap>
#include <QRectF>
#include <QTimer>
#include <QVector>

#include <memory>
#include <vector>

// One pie drawn by hand and not built yet: its circle, radii, digits and labels.
struct ChartInfo
{
    QRectF rect;       // the circle's box
    QRectF centerRect; // 30 % of the box, whole pixels, about its centre
    QVector<double> angles;
    QMap<double, QRectF> valueRects; // by the digit's angle from the centre
    QMap<double, QString> values;
    QMap<double, QString> descriptions; // by the angle of the point that opened them
    GuardedStrokes strokes;

    QPointF centre() const { return rect.center(); }
    double radius() const { return (rect.width() + rect.height()) / 2 / 2; }
};

// The hand-drawn pie chart: a circle, straight lines from its centre to the rim (or right across
// it), one digit at a time in the sectors and, in text-entry mode, a label written beside the pie
// after pointing at its sector. Each complete pie becomes a pie chart object.
class AnnoscriptPieChart : public AnnoscriptRecognizer
{
    Q_OBJECT
public:
    // The pause after the last label stroke before the label is read.
    static constexpr int DescriptionTimeoutMs = 1500;

    explicit AnnoscriptPieChart(QObject *parent = nullptr);

    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    bool addDescription(BObject *stroke, const QPainterPath &path) override;
    void buildChart() override;
    void clear() override;
    // Reads the label being written and gives it to its sector; false when the drawing was
    // cleared while it was read.
    bool finishDescription();
    void resetDescription();

    // The one pending pie whose box meets the rectangle; null for none or several.
    std::shared_ptr<ChartInfo> chartAt(const QRectF &rect) const;
    bool isAreaFree(const QRectF &rect) const;
    bool isComplete(ChartInfo &chart);

    const std::vector<std::shared_ptr<ChartInfo>> &charts() const { return m_charts; }
    bool isDescriptionActive() const { return m_descriptionActive; }
    const QTimer &descriptionTimer() const { return m_descriptionTimer; }

private:
    bool addCircle(BPath *stroke, const QRectF &box);
    bool addLine(BPath *stroke, int shapeClass, const QRectF &box);
    bool addValue(BPath *stroke, const QPainterPath &path, const QRectF &box);
    bool openDescription(BPath *stroke, const QRectF &start, const ChartInfo &chart);
    bool isPending(const std::shared_ptr<ChartInfo> &chart) const;
    // The sectors in ascending start angle (the angles sorted on the way).
    static QVector<ChartSector> sectorsOf(ChartInfo &chart);
    static int sectorOf(const QVector<ChartSector> &sectors, double key);
    void build(const std::shared_ptr<ChartInfo> &chart);

    std::vector<std::shared_ptr<ChartInfo>> m_charts;
    QPointer<BPath> m_selectionStroke;
    double m_descriptionAngle = 0;
    bool m_descriptionActive = false;
    QRectF m_descriptionStartRect;
    QTimer m_descriptionTimer;
};
