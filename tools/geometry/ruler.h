#pragma once

#include "tools/geometry/discipline.h"

#include <QLineF>

// The ruler: a translucent straight-edge with a millimetre scale along its top edge. A drag along
// the scale draws a straight line, handed on as createLine in global screen coordinates; it turns
// about the zero mark and lengthens from its right end.
class Ruler : public Discipline
{
    Q_OBJECT
public:
    explicit Ruler(QWidget *parent);

    static constexpr int InitialLength = 300;
    static constexpr int Height = 120;

    QRectF scaleRect() const { return m_scaleRect; }
    QRectF scaleRectOnWidget() const { return m_scaleRectOnWidget; }
    QRectF labelRect() const;
    bool isDrawingLine() const { return m_drawingLine; }
    QLineF drawnLine() const { return m_drawnLine; }
    // What the label window shows now: the angle while turning, the length while drawing.
    QString labelText() const;
    DisciplineControlIcon *closeHandle() const { return m_closeHandle; }
    DisciplineControlIcon *resizeHandle() const { return m_resizeHandle; }
    DisciplineControlIcon *rotateHandle() const { return m_rotateHandle; }

signals:
    void createLine(QLineF line);

public slots:
    void resizeRuler(QPointF delta);
    void rotateRuler(QPointF angle);

protected:
    void initControls() override;
    void updateShape() override;
    void renderPixmap() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setRulerSize(double length, double bodyHeight);
    QString lengthText() const;
    double labelWindowWidth() const;
    double pointerX(const QPoint &pos) const;

    QRectF m_scaleRect;
    QRectF m_scaleRectOnWidget;
    bool m_drawingLine = false;
    QLineF m_drawnLine;
    DisciplineControlIcon *m_closeHandle = nullptr;
    DisciplineControlIcon *m_resizeHandle = nullptr;
    DisciplineControlIcon *m_rotateHandle = nullptr;
};
