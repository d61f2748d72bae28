#pragma once

#include "board/scratchsurface.h"
#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>
#include <QRectF>

// A rectangle covered with a black-and-white pattern that hides what lies beneath it; the scratch
// tool clears the cover in squares. The cover is part of the card's map, so a partly scratched
// card survives saving, undo and the classroom.
class BScratchCard : public QObject, public BObject, public QGraphicsItem, public ScratchSurface
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // QGraphicsItem has a parentObject() of its own; the page object's parent is meant.
    using BObject::parentObject;

    // The side of a square the scratch tool clears.
    static constexpr int ScratchSide = 40;
    // Covers and tiles read from maps are refused beyond this side, and a cover is never made
    // larger: a damaged map must not ask for gigabytes.
    static constexpr int MaxSide = 8192;

    BScratchCard(const QPointF &origin, const QSizeF &size, const QString &id);
    BScratchCard(const BScratchCard &other);
    ~BScratchCard() override;

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void resizeTo(const QPointF &point) override;
    void finishDrawing() override;
    void resetCover();
    void scratch(const QPointF &scenePoint) override;
    bool isFullyScratched() const override;
    bool isScratched() const override { return m_changed; }

    QRectF cardRect() const { return m_rect; }
    QPointF origin() const { return m_origin; }
    bool drawStub() const { return m_drawStub; }
    void setDrawStub(bool drawStub);
    const QPixmap &tile() const { return m_tile; }
    const QPixmap &cover() const { return m_cover; }

private:
    // The last encoding of a picture, so that a report of an unchanged card encodes nothing.
    struct Encoding
    {
        qint64 key = 0;
        int mode = -1;
        QString text;
    };
    static QString encoded(const QPixmap &pixmap, int mode, Encoding &cache);

    QPixmap m_tile;
    QPixmap m_cover;
    QPointF m_origin;
    QRectF m_rect;
    bool m_drawStub = true;
    bool m_changed = false;
    Encoding m_tileEncoding;
    Encoding m_coverEncoding;
};
