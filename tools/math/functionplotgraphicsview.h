#pragma once

#include <QGraphicsView>
#include <QPointF>
#include <QScriptEngine>
#include <QString>
#include <QVector>

#include <memory>

class FunctionPlot;
class FunctionPlotData;
class FunctionPlotGrid;
class FunctionPlotPath;
class LineEraser;
class ScriptWatchdog;

// The drawing surface of the function plotter: formulas from the keypad become curves over the
// axes grid, and the teacher pans with the arrow, draws with a pen and a half-transparent marker
// and cuts strokes with the eraser. Scene point (0, 0) is the middle of the view; a plot point
// (x, y) lies at (x·S − cx, −y·S − cy) for the scale S and the pan (cx, cy).
class FunctionPlotGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    // A script run longer than this is stopped.
    static constexpr int ScriptLimitMs = 250;

    explicit FunctionPlotGraphicsView(QWidget *parent = nullptr);
    ~FunctionPlotGraphicsView() override;

    void setPlotScale(double scale);
    double plotScale() const;
    // Deletes every curve and stroke; the grid stays.
    void clearPlot();
    // Gives the grid the view's size and puts it on the scene.
    void addGrid();

    QPointF centerOffset() const { return m_centerOffset; }
    FunctionPlotGrid *grid() const { return m_grid; }
    QVector<FunctionPlotData *> plots() const { return m_plots; }
    QVector<FunctionPlotPath *> strokes() const { return m_strokes; }
    // Why the last formula gave no curve.
    QString lastError() const { return m_lastError; }
    QScriptEngine *engine() { return &m_engine; }
    ScriptWatchdog *watchdog() const { return m_watchdog; }

signals:
    // The formula's definition failed: no curve.
    void plotCreationError();
    // The formula's function failed when it was first called: its curve stays empty.
    void plotEvaluationError();

public slots:
    void createPlot(QString func);
    void recalcPlot(FunctionPlotData *plot);
    void moveCenterPoint(QPointF delta);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    FunctionPlot *window() const;
    int currentTool() const;
    void refuse(const QString &reason);
    void beginStroke(const QPointF &point, int tool);
    void eraseStrokes();

    QScriptEngine m_engine;
    ScriptWatchdog *m_watchdog = nullptr;
    FunctionPlotGrid *m_grid = nullptr;
    QPointF m_centerOffset;
    QPointF m_lastPosition;
    QVector<FunctionPlotPath *> m_strokes;
    QVector<FunctionPlotData *> m_plots;
    std::unique_ptr<LineEraser> m_eraser;
    QString m_lastError;
};
