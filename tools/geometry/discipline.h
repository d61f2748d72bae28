#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>
#include <QRectF>
#include <QTransform>
#include <QVector>
#include <QWidget>

class DisciplineControlIcon;
class QPainter;

// The base of the drawing instruments over the board (ruler, set squares, compass): a square child
// widget much larger than the instrument, so that the instrument can turn about its pivot inside
// it, with a mask cut to the instrument's outline so that presses beside it reach the board. It
// keeps the centimetre calibration, the cached instrument picture, the rotation, the drag of the
// whole instrument, the millimetre scale and the labels.
class Discipline : public QWidget
{
    Q_OBJECT
public:
    explicit Discipline(QWidget *parent);

    // One mark of a millimetre scale of a given length: its offset from the scale's start, its
    // length, and the centimetre number written under it (-1: none).
    struct ScaleMark
    {
        double x;
        int length;
        int number;
    };
    static QVector<ScaleMark> scaleMarks(double width, double pixelsPerMm);
    // A length in pixels as centimetres with one decimal ("6.9").
    static QString centimetres(double length, double pixelsPerMm);
    // The turn shown while rotating: the smaller way round, one decimal and a degree sign.
    static QString angleText(double rotation);
    // Screen pixels per millimetre: the first screen's logical dots per inch over 25.4.
    static double screenPixelsPerMm();

    Q_INVOKABLE virtual void showAt(const QPoint &pos);

    double pixelsPerMm() const { return m_pixelsPerMm; }
    double rotation() const { return m_rotation; }
    bool isRotated() const { return m_rotated; }
    bool isDragging() const { return m_dragging; }
    bool showsNumbers() const { return m_showNumbers; }
    QPointF toolCentre() const { return m_toolCentre; }
    QPointF pivot() const { return m_pivot; }
    QRectF bodyRect() const { return m_bodyRect; }
    QRectF imageRect() const { return m_imageRect; }
    QRectF minimumRect() const { return m_minimumRect; }
    QPolygon maskPolygon() const { return m_maskPolygon; }
    QTransform transform() const { return m_transform; }
    const QPixmap &image() const { return m_image; }

public slots:
    void closeDiscipline();

protected slots:
    void rotationFinished();
    void _clearMask();
    void _updateMask();

protected:
    virtual void initControls();
    virtual void updateShape() {}
    virtual void renderPixmap() {}
    virtual void paintPixmap(QPainter *painter);
    virtual void rotateBy(double degrees);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The turn a handle's last movement makes about the pivot (the rotate handles of the ruler and
    // the set squares), applied with the handles' icons following it.
    void rotateWithHandle(DisciplineControlIcon *handle, const QList<DisciplineControlIcon *> &handles);
    // Adds the turn, turns the handles' icons to the new rotation and renders the new shape.
    void turnBy(double degrees, const QList<DisciplineControlIcon *> &handles);
    void rebuildTransforms();
    // Resizes the widget and moves it so that what lay under oldPoint lies under newPoint.
    void resizeKeepingPoint(const QSize &size, const QPointF &oldPoint, const QPointF &newPoint);
    void drawTextThroughPixmap(QPainter *painter, const QRectF &rect, int flags, const QString &text);
    void drawMillimetreScale(QPainter *painter, const QRectF &rect, bool top);
    static void setRenderHints(QPainter *painter);

    double m_pixelsPerMm = 96 / 25.4;
    QPointF m_toolCentre;
    QPointF m_pivot;
    QRectF m_minimumRect;
    QRectF m_bodyRect;
    QRectF m_imageRect;
    QPixmap m_image;
    QTransform m_transform;
    QTransform m_inverseTransform;
    double m_opacity = 1.0;
    QPoint m_lastDragPos;
    double m_rotation = 0;
    bool m_dragging = false;
    bool m_rotated = false;
    bool m_showNumbers = true;
    QPolygon m_maskPolygon;
    const QColor m_lightBody{230, 230, 230};
    const QColor m_shadowLine{150, 150, 150};
    const QColor m_highlight{250, 250, 250};
    const QColor m_lightFace{220, 220, 220};
    const QColor m_outline{80, 80, 80};
    const QColor m_scaleInk{0, 0, 0};
};
