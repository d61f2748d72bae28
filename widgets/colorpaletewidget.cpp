/*
 * Shows a colour map as a grid of rounded cells and lets the user pick one by mouse. The cells are
 * painted once into a pixmap, and the same pass records their rectangles, which both the mouse
 * press and setCurrentColor() use to get from a colour to its place or back. The red selection
 * frame is drawn over the pixmap at each paint, so its animation needs no rebuilding of the grid.
 * A resize marks the pixmap for rebuilding.
 */
#include "widgets/colorpaletewidget.h"

#include "app/settings/settings.h"
#include "widgets/customwidget.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

ColorPaleteWidget::ColorPaleteWidget(QWidget *parent, const QString &colorMapPath)
    : QWidget(parent), m_colorMap(colorMapPath)
{
    // Taken once here, and the size and the painting loop over it, so the map must not lose rows
    // later.
    m_gridRows = m_colorMap.rows().size();
    m_selectionAnimation = new QVariantAnimation(this);
    m_selectionAnimation->setDuration(200);
    // This curve overshoots the end a little, so the frame swings past the cell and settles back.
    m_selectionAnimation->setEasingCurve(QEasingCurve::OutBack);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this,
            &ColorPaleteWidget::updateAnimation);
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ColorPaleteWidget::updateScale);
}

void ColorPaleteWidget::updateAnimation(const QVariant &value)
{
    m_selectionRect = value.toRect();
    update();
}

// Sizes the widget to the longest row and the number of rows. At scale 1 a cell is 31 wide, so
// seven columns need 7 * (31 + m_gap) + 2 * m_gap.
void ColorPaleteWidget::updateScale()
{
    const int c = int(31 * Settings::instance()->uiScale());
    m_cellSize = QSize(c, c);
    int columns = 0;
    for (int i = 0; i < m_gridRows; ++i)
        columns = qMax(columns, m_colorMap.rows().at(i).size());
    m_widgetSize = QSize(columns * (c + m_gap) + 2 * m_gap, m_gridRows * (c + m_gap) + 2 * m_topMargin);
    setMaximumSize(m_widgetSize);
    resize(m_widgetSize);
}

// Draws the grid and fills m_cellRects so that entry [i][j] belongs to colour [i][j] of the map;
// the lookups depend on these equal indices.
void ColorPaleteWidget::buildPaletteImage()
{
    setMask(roundedRectRegion(rect(), m_radius));

    m_paletteImage = QPixmap(size());
    m_paletteImage.fill(m_backgroundColor);
    if (m_colorMap.rows().isEmpty())
        return;
    QPainter painter(&m_paletteImage);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    m_cellRects.clear();
    QRect cell(0, 0, m_cellSize.width(), m_cellSize.height());
    for (int i = 0; i < m_gridRows; ++i) {
        // Each later row starts one cell and one gap below the one before. An empty row still
        // takes its height, since the position is carried in cell.
        const int y = i == 0 ? m_topMargin + m_gap : cell.y() + m_gap + m_cellSize.height();
        cell.moveTopLeft(QPoint(m_leftMargin, y));
        QList<QRect> rects;
        for (const QColor &color : m_colorMap.rows().at(i)) {
            rects.append(cell);
            painter.setBrush(QBrush(color));
            painter.drawRoundedRect(cell, m_radius, m_radius);
            cell.translate(m_cellSize.width() + m_gap, 0);
        }
        m_cellRects.append(rects);
    }
}

void ColorPaleteWidget::paintEvent(QPaintEvent *event)
{
    if (m_imageDirty) {
        buildPaletteImage();
        m_imageDirty = false;
    }
    // A pixmap of zero width or height is null, so there is nothing to draw.
    if (m_paletteImage.isNull()) {
        qDebug() << "null _cache!";
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), m_paletteImage);
    if (!m_selectionRect.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(m_selectionRect, m_radius, m_radius);
    }
}

void ColorPaleteWidget::resizeEvent(QResizeEvent *event)
{
    m_imageDirty = true;
    m_widgetSize = event->size();
    QWidget::resizeEvent(event);
}

// Starts from wherever the frame is now, even halfway through an earlier move. Without a selection
// it grows out of the top left corner.
void ColorPaleteWidget::animateSelectionTo(const QRect &rect)
{
    m_selectionAnimation->stop();
    m_selectionAnimation->setStartValue(m_selectionRect);
    m_selectionAnimation->setEndValue(rect);
    m_selectionAnimation->start();
}

void ColorPaleteWidget::mousePressEvent(QMouseEvent *event)
{
    int row = -1, column = -1;
    for (int i = 0; i < m_cellRects.size() && row < 0; ++i) {
        for (int j = 0; j < m_cellRects.at(i).size(); ++j) {
            if (!m_cellRects.at(i).at(j).contains(event->pos()))
                continue;
            // A cell with an invalid colour counts as no hit, so the selection and the current
            // colour stay as they are.
            if (i < m_colorMap.rows().size() && j < m_colorMap.rows().at(i).size() &&
                m_colorMap.rows().at(i).at(j).isValid()) {
                row = i;
                column = j;
            }
            break;
        }
    }
    if (row < 0) {
        qDebug() << "Info: Mouse press, Unable to find color";
    } else {
        animateSelectionTo(m_cellRects.at(row).at(column));
        m_currentColor = m_colorMap.rows().at(row).at(column);
        // The no-fill colour goes out unchanged; any other takes the widget's alpha first.
        if (m_currentColor != Settings::instance()->noFillColor()) {
            m_currentColor.setAlpha(m_alpha);
            emit noFillPressed();
        }
        emit colorChanged(m_currentColor);
    }
    QWidget::mousePressEvent(event);
}

// Selects the first cell of this colour, or clears the selection and falls back to no fill. Unlike
// a mouse press it does not emit colorChanged.
void ColorPaleteWidget::setCurrentColor(const QColor &color)
{
    // The rectangles exist only after a build, and this may be called before the first paint.
    if (m_imageDirty) {
        buildPaletteImage();
        m_imageDirty = false;
    }
    const QColor noFill = Settings::instance()->noFillColor();
    if (!color.isValid()) {
        qDebug() << "Warn: Invalid color";
        m_selectionRect = QRect();
        m_currentColor = noFill;
    }
    for (int i = 0; i < m_cellRects.size(); ++i) {
        for (int j = 0; j < m_cellRects.at(i).size(); ++j) {
            // QColor's comparison includes alpha, so the same red, green and blue with another
            // alpha doesn't match.
            if (i < m_colorMap.rows().size() && j < m_colorMap.rows().at(i).size() &&
                m_colorMap.rows().at(i).at(j) == color) {
                m_currentColor = color;
                animateSelectionTo(m_cellRects.at(i).at(j));
                return;
            }
        }
    }
    // Stopped first, or the next animation step would bring the cleared frame back.
    m_selectionAnimation->stop();
    m_selectionRect = QRect();
    m_currentColor = noFill;
    update();
}
