#pragma once

#include "boardfixture.h"
#include "isolatedfolders.h"

#include "document/bpath.h"

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>

class Chart;

// The main board with the chart recognisers behind it, the chart tool current as the chart tool
// panel leaves it. Strokes reach the recognisers as the board hands on a released stroke of a
// chart tool; the hints they show are read from the log.
class ChartBoard
{
public:
    explicit ChartBoard(int tool);
    ~ChartBoard();

    // One stroke of the chart tool in number mode; true when the recogniser kept it on the page.
    bool draw(const QPainterPath &path);
    // Every stroke in turn; the number kept.
    int draw(const QList<QPainterPath> &paths);
    // Strokes in text-entry mode, which stays on.
    void write(const QList<QPainterPath> &paths);
    // The panel's start button.
    void build();
    QList<Chart *> charts() const;
    // The hints of the recognisers, in order.
    QStringList hints() const;
    // Strokes of the drawing still shown on the page.
    int strokesShown() const;
    // The stroke drawn last, while it is there.
    BPath *lastStroke() const { return m_last; }

    Board board;
    MessageCapture log;

private:
    bool hand(const QPainterPath &path);

    int m_tool;
    QPointer<BPath> m_last;
};
