#pragma once

#include "document/bimage.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

class QGraphicsView;
class ToolSelection;

// The bucket fill: a picture of what the board view shows is flood-filled from the pressed pixel,
// and only the filled pixels stay, as an image placed exactly over the area they cover.
class BFillImage : public BImage
{
    Q_OBJECT
public:
    BFillImage(const QString &id, ToolSelection *tools);
    BFillImage(const BFillImage &other);
    ~BFillImage() override;

    BObject *clone() const override;

    // With wholeView (an empty page) the fill covers the visible view. The item stays marked
    // ID_TODELETE when nothing was filled.
    void fillAt(const QPointF &scenePoint, QGraphicsView *view, bool wholeView);
    QPixmap floodFill(const QPoint &seed, QRgb target, QRgb replacement);
    void placeInView(QGraphicsView *view, const QPoint &viewPosition);

    QRect filledBounds() const { return _filledBounds; }

private:
    bool isFillable(int x, int y) const;
    void fillSpan();

    QImage _sourceImage;
    QImage _outputImage;
    QRect _filledBounds{QPoint(0, 0), QPoint(-1, -1)};
    QRgb _targetColor = 0;
    QRgb _replacementColor = 0;
    QList<QPoint> _seeds;
    ToolSelection *_tools = nullptr;
};
