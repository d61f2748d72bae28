#pragma once

#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>
#include <QWidget>

class QPainter;
class QPainterPath;

// The protractor: a half disc with a double degree scale and two arms from its centre whose ends
// are dragged to measure an angle, written on a small disc; the ok button hands the arms on as
// createAngle in global screen coordinates. It is dragged by its face and turned by its rotate
// button. A fixed 800 x 800 child widget masked to the face; the geo protractor and the toggleable
// protractor change the face.
class Protractor : public QWidget
{
    Q_OBJECT
public:
    explicit Protractor(QWidget *parent);

    static constexpr int Side = 800;

    Q_INVOKABLE void showAt(const QPoint &pos);

    int faceKind() const { return m_faceKind; }
    double rotation() const { return m_rotation; }
    QTransform transform() const { return m_transform; }
    QRect faceRect() const { return m_faceRect; }
    QPointF centre() const { return m_centre; }
    QRect closeRect() const { return m_closeRect; }
    QRect blueNodeRect() const { return m_blueNodeRect; }
    QRect blackNodeRect() const { return m_blackNodeRect; }
    QRect labelNodeRect() const { return m_labelNodeRect; }
    QRect okRect() const { return m_okRect; }
    QRect rotateRect() const { return m_rotateRect; }
    QPolygonF shapePolygon() const { return m_shapePolygon; }
    QPolygonF maskPolygon() const { return m_maskPolygon; }
    const QPixmap &faceImage() const { return m_faceImage; }
    bool showsAngle() const { return m_showAngle; }
    bool isDraggingNode() const { return m_draggingNode; }
    bool isRotatingFace() const { return m_rotatingFace; }
    // The two arms, from the centre to the blue node and to the black node, in widget coordinates.
    QLineF firstArm() const;
    QLineF secondArm() const;
    // The angle the label disc shows, as text.
    QString angleText() const;
    // The longest an arm may be: half the widget less 1.65 node widths.
    double longestArm() const;

signals:
    void createAngle(QList<QLineF> lines);

protected:
    virtual void renderPixmap();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    void resetGeometry();
    void updateMaskPolygon();
    void applyMask();
    // The steps every face shares: the picture, the face square, the centre, the buttons and nodes
    // at their places; the painter is made ready on the picture.
    void prepareFace(QPainter &painter);
    // A tick of the given length from a point of the outer edge towards the centre, the radius at
    // that angle (degrees, counter-clockwise from three o'clock); returns its inner end.
    static QPointF drawTick(QPainter &painter, const QPointF &outer, double angle, int length);
    // A scale number at a point, turned by the angle, its top towards the rim; with raised, its
    // middle raised half a line above the point, else its baseline a line below it.
    static void drawScaleNumber(QPainter &painter, const QPointF &at, double angle, const QString &text,
                                int pixelSize, bool raised);
    static QString scaleNumber(double value);
    // Moves the dragged node by the pointer's movement, the arm kept within its length; with
    // aboveDiameter the node cannot go below the diameter.
    void dragNode(const QPoint &pointer, bool aboveDiameter);
    // Drags the whole protractor so that the press point stays under the pointer.
    bool dragWidget(QMouseEvent *event);
    // Turns the face about its centre by the pointer's movement since the last one.
    void turnFace(const QPoint &pointer);
    void emitAngle();

    int m_faceKind = 0;
    QPixmap m_faceImage;
    QTransform m_transform;
    QPolygonF m_shapePolygon;
    QPolygonF m_maskPolygon;
    QRect m_faceRect;
    QRect m_closeRect;
    QRect m_blueNodeRect;
    QRect m_blackNodeRect;
    QRect m_labelNodeRect;
    QRect m_okRect;
    QRect m_rotateRect;
    QRect *m_draggedNode = nullptr;
    QPoint m_pressPos;
    QPointF m_centre;
    int m_armPenWidth = 1;
    bool m_showAngle = true;
    bool m_draggingNode = false;
    bool m_rotatingFace = false;
    double m_rotation = 0;
    QPixmap m_blueNode;
    QPixmap m_blackNode;
    QPixmap m_close;
    QPixmap m_rotate;
    QPixmap m_ok;
    int m_baseHeight = 25;
};
