#pragma once

#include "widgets/colormap.h"

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A grid of rounded colour cells from a colour map; a press picks a colour and slides the
// red selection mark to its cell.
class ColorPaleteWidget : public QWidget
{
    Q_OBJECT

public:
    // Every palette of the program uses the built-in map; a colour-map file can be named.
    explicit ColorPaleteWidget(QWidget *parent = nullptr, const QString &colorMapPath = QString());

    void setCurrentColor(const QColor &color);
    QColor currentColor() const { return m_currentColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QSize sizeHint() const override { return m_widgetSize; }
    QSize minimumSizeHint() const override { return m_widgetSize; }
    QSize cellSize() const { return m_cellSize; }
    QRect selectionRect() const { return m_selectionRect; }
    const QList<QList<QRect>> &cellRects() const { return m_cellRects; }
    const ColorMap &colorMap() const { return m_colorMap; }

public slots:
    void updateAnimation(const QVariant &value);
    void updateScale();

signals:
    void colorChanged(QColor color);
    void noFillPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    void buildPaletteImage();
    void animateSelectionTo(const QRect &rect);

    QSize m_widgetSize;
    QSize m_cellSize = QSize(31, 31);
    QRect m_selectionRect;
    QColor m_currentColor;
    QColor m_backgroundColor = Qt::white;
    QPixmap m_paletteImage;
    QList<QList<QRect>> m_cellRects;
    int m_topMargin = 5;
    int m_leftMargin = 5;
    int m_radius = 5;
    int m_alpha = 255;
    ColorMap m_colorMap;
    int m_gridRows = 0; // rows laid out as the grid; a fill palette adds its no-fill row after them
    int m_gap = 3;
    bool m_imageDirty = true;
    QVariantAnimation *m_selectionAnimation;
};
