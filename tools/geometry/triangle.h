#pragma once

#include "tools/geometry/discipline.h"

#include <QLineF>

// The set square: a right triangle with an acute angle of 45 or 30 degrees at the end of its
// horizontal leg and a millimetre scale along both legs. Lines drawn along either leg are handed
// on as createLine in global screen coordinates; a bubble near the right angle shows the turn or
// the length being drawn.
class Triangle : public Discipline
{
    Q_OBJECT
public:
    Triangle(double angle, QWidget *parent);

    static constexpr double StripWidth = 35;

    double acuteAngle() const { return m_acuteAngle; }
    QRectF topScaleRect() const { return m_topScaleRect; }
    QRectF sideScaleRect() const { return m_sideScaleRect; }
    QRectF topStripOnWidget() const;
    QRectF sideStripOnWidget() const;
    QRectF bubbleRect() const { return m_bubbleRect; }
    bool isDrawingAlongTop() const { return m_drawingAlongTop; }
    bool isDrawingAlongSide() const { return m_drawingAlongSide; }
    QLineF drawnLine() const { return m_drawnLine; }
    // What the bubble shows: the length while drawing, the turn otherwise; empty with the numbers off.
    QString bubbleText() const;
    QPolygonF bodyPolygon() const;
    DisciplineControlIcon *closeHandle() const { return m_closeHandle; }
    DisciplineControlIcon *resizeHandle() const { return m_resizeHandle; }
    DisciplineControlIcon *rotateHandle() const { return m_rotateHandle; }

signals:
    void createLine(QLineF line);

public slots:
    void resizeTriangle(QPointF delta);
    void rotateTriangle(QPointF delta);

protected:
    void initControls() override;
    void updateShape() override;
    void renderPixmap() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTriangleSize(double width, double height);
    double sideStripLength() const;

    double m_acuteAngle;
    QRectF m_topScaleRect;
    QRectF m_sideScaleRect;
    bool m_drawingAlongSide = false;
    bool m_drawingAlongTop = false;
    QLineF m_drawnLine;
    QRectF m_bubbleRect;
    QPixmap m_bubble;
    DisciplineControlIcon *m_closeHandle = nullptr;
    DisciplineControlIcon *m_resizeHandle = nullptr;
    DisciplineControlIcon *m_rotateHandle = nullptr;
};
