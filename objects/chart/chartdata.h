#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

class QDataStream;

// What a chart shows: one label and one value per entry, the entries' colours, its title, kind
// and looks. A plain value; its stream form is the chart's stored "content".
struct ChartData
{
    enum ChartType { Pie = 0, Bar = 1, Lines = 2, Bubbles = 3, Area = 4 };
    // A chart of more entries, or of values beyond this size, comes from damaged data: no one
    // reads a thousand bars, and the scale of larger values no longer fits the painter.
    static constexpr int MaxEntries = 1000;
    static constexpr double MaxMagnitude = 1e15;

    QStringList labels;
    QList<double> values;
    QVector<QColor> colors;
    QString title = QStringLiteral("Chart");
    int chartType = Pie;
    QColor color = QColor(QStringLiteral("gray"));
    double transparency = 0.7;
    bool pieChartBorder = false;
    bool flatPieChart = false;
    // Line charts only: with exactly two, the value axis' and the category axis' titles.
    QStringList axisTitles;

    // Values that are not numbers become 0, larger ones the largest allowed; the count changed.
    int clampValues();
};

// The stream form, in the stored order: colour, transparency, title, labels, type, values,
// colours, the two pie flags and the axis titles (a value without them reads none). Reading refuses counts
// and lengths the data cannot hold, so a damaged or hostile value from a file or a peer ends as a failed
// stream, not as a huge allocation.
QDataStream &operator<<(QDataStream &stream, const ChartData &data);
QDataStream &operator>>(QDataStream &stream, ChartData &data);

Q_DECLARE_METATYPE(ChartData)
