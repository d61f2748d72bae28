#pragma once

#include "recognition/charts/annoscriptrecognizer.h"

#include <QLineF>
#include <QMap>
#include <QRectF>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

struct ChartData;

// One line chart drawn by hand and not built yet.
struct LineChartSketch
{
    bool hasHorizontalAxis = false;
    bool hasVerticalAxis = false;
    // The first base line's box; after the second, both united and grown 50 up and to the right.
    QRectF area;
    QVector<double> pointXs;
    QVector<double> valueKeys;
    QMap<double, QString> valueTexts;
    GuardedStrokes descriptionStrokes;
    QStringList axisTitles; // none, or the vertical and the horizontal axis' titles
    QStringList labels;
    QRectF horizontalAxisRect;
    GuardedStrokes strokes;

    bool isComplete() const { return hasHorizontalAxis && hasVerticalAxis; }
    bool hasChartLine() const { return !pointXs.isEmpty(); }
};

// A stroke taken as a base line: its ends from its box, its length and direction in whole units.
struct BaseLineInfo
{
    bool isLine = false;
    QLineF line;
    int length = 0;
    int angle = 0;
    bool horizontal = false;
    bool vertical = false;
};

// The hand-drawn line chart: two base lines (the axes), the chart line as one polyline whose
// corners are the points, a number near each point and, in text-entry mode, up to two titles
// above the horizontal axis and category labels below it. Each sketch with a number for every
// point becomes a line chart object.
class AnnoscriptLineChart : public AnnoscriptRecognizer
{
    Q_OBJECT
public:
    // A first base line shorter than this is no axis; the second may be of any length.
    static constexpr int MinBaseLength = 50;

    explicit AnnoscriptLineChart(QObject *parent = nullptr);

    bool processStroke(BObject *stroke, const QPainterPath &path) override;
    bool addDescription(BObject *stroke, const QPainterPath &path) override;
    void buildChart() override;
    void clear() override;

    // The one sketch whose area meets the rectangle; null for none or several.
    std::shared_ptr<LineChartSketch> findSketch(const QRectF &rect) const;
    BaseLineInfo analyseBaseLine(const QPainterPath &path);
    // The points of a chart line: its start, every corner where it turns by more than 45
    // degrees, and its end, each at least 10 from the one before.
    static QVector<QPointF> chartLinePoints(const QPainterPath &path);
    static bool hasValueForEveryPoint(const LineChartSketch &sketch);
    const std::vector<std::shared_ptr<LineChartSketch>> &sketches() const { return m_sketches; }

private:
    bool startSketch(BPath *stroke, const QPainterPath &path, const QRectF &box);
    bool finishBase(LineChartSketch &sketch, BPath *stroke, const QPainterPath &path, const QRectF &box);
    bool addChartLine(LineChartSketch &sketch, BPath *stroke, const QPainterPath &path);
    bool addValue(const std::shared_ptr<LineChartSketch> &sketch, BPath *stroke, const QPainterPath &path,
                  const QRectF &box);
    bool isPending(const std::shared_ptr<LineChartSketch> &sketch) const;
    // False when the drawing was cleared while the chart was built.
    bool build(const std::shared_ptr<LineChartSketch> &sketch);
    bool recogniseDescriptions(LineChartSketch &sketch, ChartData &data);
    bool readAxisTitles(LineChartSketch &sketch, const BObjectList &above);

    std::vector<std::shared_ptr<LineChartSketch>> m_sketches;
    QList<BObjectList> m_labelGroups;
};
