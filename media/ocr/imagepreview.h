/*
 * Declares the picture widget and its state: the list of finished areas, the one area held by the
 * mouse, the highlighted word box and the zoom that links picture pixels to widget pixels. Mode
 * slots choose what the mouse handlers do with them.
 */
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

class QMenu;

// The picture of the OCR window, on which text and image areas are marked, moved, resized and
// deleted; areas are held in picture pixels and painted at the zoom.
class ImagePreview : public QWidget
{
    Q_OBJECT

public:
    // Serves both as mark mode and as area type. DT_SELECT is a mode only; paintArea accepts just
    // DT_TEXT and DT_IMAGE.
    enum AreaType { DT_NONE = 0, DT_SELECT = 1, DT_TEXT = 2, DT_IMAGE = 3 };
    enum HandleType {
        MT_NONE = 0,
        MT_CENTER = 1,
        MT_CORNER_TOPLEFT = 2,
        MT_CORNER_TOPRIGHT = 3,
        MT_CORNER_BOTTOMLEFT = 4,
        MT_CORNER_BOTTOMRIGHT = 5,
        MT_EDGE_TOP = 6,
        MT_EDGE_RIGHT = 7,
        MT_EDGE_BOTOM = 8,
        MT_EDGE_LEFT = 9
    };
    struct Area
    {
        // The HandleType under the mouse; for the held area it is fixed at the press and decides
        // which sides moveHeld changes.
        int hoverHandle = MT_NONE;
        QRect rect;
        int type = DT_NONE;
    };

    explicit ImagePreview(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    void updatePixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void setZoom(double factor);
    double zoom() const { return m_zoom; }
    // Returns a copy, so changing it does not affect the widget.
    QVector<Area> areas() const { return m_areas; }
    void addTextArea(const QRect &rect);
    int markMode() const { return m_markMode; }
    QRect wordBox() const { return m_wordBox; }
    int handleSize() const { return m_handleSize; }
    int hitTest(const Area &area, const QPoint &point) const;

    bool wheelZoom = false;

public slots:
    void setMarkAreaSelect();
    void setMarkAreaText();
    void setMarkAreaImage();
    void setMarkAreaDelete();
    void clearRects();
    void selectRect(const QString &coords);

private slots:
    void expand();
    void deleteRect();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPoint toImage(const QPoint &widgetPoint) const;
    int areaAt(const QPoint &point) const;
    void moveHeld(const QPoint &point);
    void paintArea(QPainter &painter, const Area &area, int number);
    void paintHover(QPainter &painter, const Area &area);

    double m_zoomStep = 0.05;
    int m_markMode = DT_SELECT;
    QColor m_textColor{100, 125, 200, 100};
    QColor m_imageColor{50, 200, 50, 100};
    QColor m_highlightColor{255, 0, 0, 125};
    QColor m_labelColor{51, 55, 58, 255};
    QPixmap m_pixmap;
    // In picture pixels. moveHeld advances it while a whole area is moved, and the menu actions
    // use it to find their area.
    QPoint m_pressPoint;
    bool m_moving = false;
    int m_handleSize = 10;
    Area m_held;
    QRect m_wordBox;
    QVector<Area> m_areas;
    QMenu *m_menu;
    // Picture size at zoom 1, taken in setPixmap.
    QSize m_baseSize{-1, -1};
    double m_zoom = 1.0;
};
