#pragma once

#include "recognition/charts/annoscriptrecognizer.h"

#include <QMap>
#include <QRectF>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

struct ChartData;

// One bar chart drawn by hand and not built yet.
struct BarChartInfo
{
    QRectF rect;     // the base line's box, grown by every bar raised by 50
    QRectF baseRect; // 1.3 times the base line's width, its height plus 5, about its centre
    QVector<double> barXs;
    QVector<double> valueXs;
    QMap<double, QString> values;
    GuardedStrokes descriptionStrokes;
    GuardedStrokes strokes;
    QString title;
    QStringList labels;
};

// The hand-drawn bar chart: a horizontal base line, vertical bars standing on it, the value of
// each bar written as digits near it and, in text-entry mode, a title above the base and a label
// under each bar. Each complete chart becomes a bar chart object.
class AnnoscriptBarChart : public AnnoscriptRecognizer
{
    Q_OBJECT
public:
    // Shorter lines are neither bases nor bars.
    static constexpr double MinLineLength = 20;
    // How far above its top a bar still gathers its digits.
    static constexpr double BarReach = 50;

    explicit AnnoscriptBarChart(QObject *parent = nullptr);

    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    bool addDescription(BObject *stroke, const QPainterPath &path) override;
    void buildChart() override;
    void clear() override;

    std::shared_ptr<BarChartInfo> chartAt(const QRectF &rect) const;
    bool isAreaFree(const QRectF &rect) const;
    bool isComplete(BarChartInfo &chart) const;
    const std::vector<std::shared_ptr<BarChartInfo>> &charts() const { return m_charts; }

private:
    bool addLine(BPath *stroke, int shapeClass, const QRectF &box);
    bool addValue(BPath *stroke, const QPainterPath &path, const QRectF &box);
    bool isPending(const std::shared_ptr<BarChartInfo> &chart) const;
    // False when the drawing was cleared while the chart was built.
    bool build(const std::shared_ptr<BarChartInfo> &chart);
    bool readDescriptions(BarChartInfo &chart, ChartData &data);

    std::vector<std::shared_ptr<BarChartInfo>> m_charts;
    QList<BObjectList> m_labelGroups;
};
