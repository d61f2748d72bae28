#pragma once

#include "tools/geometry/discipline.h"

#include <QPolygonF>

// The compass: a needle leg and a pencil leg hinged at a holder. Dragging the pencil leg turns the
// compass about the needle and sweeps a circle, handed on as createArc (arc mode, or a full turn)
// or createPie (pie mode) in global screen coordinates. The resize handle opens it, the rotate
// handle turns it, the needle leg and the holder drag it.
class Compass : public Discipline
{
    Q_OBJECT
public:
    explicit Compass(QWidget *parent);

    static constexpr double LegLength = 340;

    double openingAngle() const { return m_openingAngle; }
    // The distance between the needle and the pencil tip: the radius drawn.
    double tipDistance() const;
    bool isArcMode() const { return m_arcMode; }
    bool isDrawingArc() const { return m_drawingArc; }
    bool isResizing() const { return m_resizing; }
    double sweep() const { return m_sweep; }
    double startRotation() const { return m_startRotation; }
    QPointF pencilTip() const;
    QPolygonF leftLegPolygon() const { return m_leftLegPolygon; }
    QPolygonF rightLegPolygon() const { return m_rightLegPolygon; }
    QPolygonF holderPolygon() const { return m_holderPolygon; }
    // The radius in centimetres and, while sweeping less than a turn, the swept angle.
    QString labelText() const;
    DisciplineControlIcon *closeHandle() const { return m_closeHandle; }
    DisciplineControlIcon *rotateHandle() const { return m_rotateHandle; }
    DisciplineControlIcon *arcModeHandle() const { return m_arcModeHandle; }
    DisciplineControlIcon *pieModeHandle() const { return m_pieModeHandle; }
    DisciplineControlIcon *resizeHandle() const { return m_resizeHandle; }

signals:
    void createArc(QRectF rect, double startAngle, double spanAngle);
    void createPie(QRectF rect, double startAngle, double spanAngle);

public slots:
    void resizeCompass(QPointF delta);
    void resizingFinished();
    void rotateCompass(QPointF newPoint, bool _reinit = true, bool manual = false);
    void changeMode();
    void updateState();

protected:
    void initControls() override;
    void updateShape() override;
    void renderPixmap() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setOpening(double angle, bool withShape);
    void updateMaskPolygon();
    QList<DisciplineControlIcon *> handles() const;

    bool m_drawingArc = false;
    bool m_resizing = false;
    double m_startRotation = 0;
    double m_sweep = 0;
    double m_lastRotation = 0;
    bool m_arcMode = true;
    double m_openingAngle = 60;
    QPixmap m_leftLeg;
    QPixmap m_rightLeg;
    QPixmap m_holder;
    QPolygonF m_leftLegPolygon;
    QPolygonF m_rightLegPolygon;
    QPolygonF m_holderPolygon;
    DisciplineControlIcon *m_closeHandle = nullptr;
    DisciplineControlIcon *m_rotateHandle = nullptr;
    DisciplineControlIcon *m_arcModeHandle = nullptr;
    DisciplineControlIcon *m_pieModeHandle = nullptr;
    DisciplineControlIcon *m_resizeHandle = nullptr;
    QPoint m_lastPointerGlobal;
};
