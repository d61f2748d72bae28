#pragma once

#include "board/mandalahook.h"
#include "tools/presentation/mandala/mandalamodes.h"

#include <QColor>
#include <QGraphicsObject>
#include <QHash>
#include <QPen>
#include <QPixmap>
#include <QTransform>
#include <QVector>

#include <optional>

class QTouchEvent;

// The mandala tool's canvas over the whole board view: every stroke drawn with the mouse or with
// several fingers at once shows at once in several copies turned (and in two modes mirrored)
// about the view's centre, after one of six symmetry modes whose axes show as dashed rays. Four
// buttons on the canvas open the settings, clear, discard or apply the drawing; applying hands
// the copies to the board, which makes them pen strokes of the page.
class Mandala : public QGraphicsObject, public MandalaCanvas
{
    Q_OBJECT
public:
    enum Button { SettingsButton, ClearButton, CloseButton, ApplyButton, ButtonCount };

    explicit Mandala(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // MandalaCanvas
    QGraphicsObject *item() override { return this; }
    void setArea(const QRectF &rect) override;
    void selectMandalaTool(bool restore) override;
    void trackToolChanges(bool disconnect) override;
    void clear() override;
    bool hasStrokes() const override { return !m_strokes.isEmpty(); }
    QVector<MandalaPath> results() const override;
    QColor pathColor(int group) const override;
    BObjectList &hiddenObjects() override { return m_hiddenObjects; }

    void setMode(Modes mode);
    Modes mode() const { return m_mode; }
    void setPenColor(const QColor &color);
    QColor penColor() const { return m_pen.color(); }
    void setKeepColours(bool on);
    bool keepColours() const { return m_keepColours; }
    void setFlip(bool on) { m_flip = on; }
    bool flip() const { return m_flip; }
    int colourGroup() const { return m_colourGroup; }
    QHash<int, QColor> colourGroups() const { return m_colourGroups; }

    QVector<MandalaStroke> strokes() const { return m_strokes; }
    QVector<MandalaStroke> resultPaths() const;
    QRectF area() const { return m_area; }
    QPixmap canvas() const { return m_canvas; }
    QRectF buttonRect(Button button) const { return m_buttonRects[button]; }
    bool isDrawing() const { return m_drawing; }
    bool isTouchActive() const { return m_touchActive; }

    std::optional<MandalaModeData> modeData(Modes mode) const;
    // The turn (and mirror) that makes copy k of a path in the present mode; the last copy is the
    // stroke itself.
    QTransform copyTransform(const MandalaModeData &data, int k) const;
    void drawGuides(QPainter *painter, Modes mode, const QRectF &rect, const QPen &pen) const;
    static QString modeName(Modes mode);

public slots:
    void onToolChanged();
    void onScaleChanged();

signals:
    void showSettings();
    void finished();

protected:
    bool sceneEvent(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layoutButtons();
    bool handleButtonPress(const QPointF &point);
    void beginStroke(const QPointF &point, int touchId);
    bool handleTouch(QTouchEvent *touch);
    void updateCanvas();
    void renderStrokeSegment(QPainter &painter, MandalaStroke &stroke, const MandalaModeData &data);

    BObjectList m_hiddenObjects;
    QRectF m_buttonRects[ButtonCount];
    QPixmap m_buttonPixmaps[ButtonCount];
    Modes m_mode = Modes::HORIZONTAL;
    QRectF m_area;
    QVector<MandalaStroke> m_strokes;
    QVector<MandalaModeData> m_modeTable;
    QPixmap m_canvas;
    QColor m_backgroundColor = Qt::white;
    QPen m_pen;
    QPen m_guidePen;
    QHash<int, QColor> m_colourGroups;
    bool m_flip = false;
    bool m_keepColours = false;
    bool m_drawing = false;
    bool m_touchActive = false;
    int m_colourGroup = 0;
    int m_oldTool = 0;
};
