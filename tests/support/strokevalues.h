#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector>

// The path through the points, in lines.
QPainterPath polylinePath(const QList<QPointF> &points);

// One value a stroke holds, as its map and its file's element name it: a stroke of that kind given
// the text under the key reports the same text back.
struct StrokeValue
{
    const char *name;
    int type;
    QString key;
    QString value;
};

// Every value a stroke reads, each once, each differing from what a new stroke holds.
QVector<StrokeValue> everyStrokeValue();
