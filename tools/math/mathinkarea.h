#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

// The writing surface of the formula panel: pen, touch or mouse strokes in its own coordinates,
// drawn as they are written. It holds at most MaxStrokes strokes of MaxPoints points each; ink
// past them is not taken.
class MathInkArea : public QWidget
{
    Q_OBJECT
public:
    explicit MathInkArea(QWidget *parent = nullptr);

    QList<QList<QPointF>> strokes() const { return m_strokes; }
    bool isEmpty() const { return m_strokes.isEmpty(); }
    // Strokes written elsewhere (a test, a replay), as if drawn here.
    void addStroke(const QList<QPointF> &points);

    static constexpr int MaxStrokes = 400;
    static constexpr int MaxPoints = 4000;

public slots:
    void clear();

signals:
    // A stroke was finished or the ink cleared.
    void inkChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;

private:
    void begin(const QPointF &point);
    void extend(const QPointF &point);
    void finish();

    QList<QList<QPointF>> m_strokes;
    bool m_writing = false;
};
