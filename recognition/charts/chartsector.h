#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// The working record of one pie sector, or of one slot of a bar or line chart, while a drawn
// chart is checked or built: start and end are angles of the pie, x positions of the slots.
struct ChartSector
{
    double start = 0;
    double end = 0;
    double value = 0;
    QString text;
    bool filled = false;
    // Digit texts by the horizontal centre of where they were written.
    QMap<double, QString> texts;

    // Digits written side by side form one number, read from left to right.
    void joinTexts();
};

namespace ChartSlots {

// One slot per x of the ascending list, each reaching halfway to its neighbours, the outer ones
// to left and right (one x alone: the slot [left, right)).
QVector<ChartSector> columns(const QVector<double> &sortedXs, double left, double right);
// The first slot with start <= x < end, or -1.
int columnOf(const QVector<ChartSector> &columns, double x);
// Every slot holds at least one of the xs.
bool allMarked(const QVector<ChartSector> &columns, const QVector<double> &xs);

} // namespace ChartSlots
