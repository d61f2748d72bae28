/*
 * Adds an opacity slider and a no-fill cell to the colour grid of ColorPaleteWidget. The
 * constructor makes room for a band above the grid, and after each resize paintEvent draws the
 * extra cell into the cached palette image. Slider changes go into m_alpha and m_currentColor and
 * out as opacityChanged, while objectFillChanged marks the end of a drag or a single step. The
 * slider is hidden while the no-fill colour is current.
 */
#include "widgets/fillpaletewidget.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QPainter>
#include <QResizeEvent>
#include <QSlider>

FillPaleteWidget::FillPaleteWidget(QWidget *parent, const QString &colorMapPath)
    : ColorPaleteWidget(parent, colorMapPath)
{
    const int c = m_cellSize.width();
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("menuSlider"));
    m_slider->setRange(0, 255);
    m_slider->resize(m_widgetSize.width() - 2 * c - m_leftMargin, c);
    // With a cell of 30, a width of 400 and a left margin of 5, the slider runs from x 60 to 395.
    m_slider->move(2 * c, 0);
    m_slider->setFocusPolicy(Qt::NoFocus);

    // The grid starts below the slider band.
    const int t = int(38 * Settings::instance()->uiScale());
    m_widgetSize.setHeight(m_widgetSize.height() + t);
    m_topMargin = t;
    m_selectionRect = QRect(0, 0, c, c);
    // The maximum is raised first because resize() is clamped to it.
    setMaximumSize(m_widgetSize);
    resize(m_widgetSize);

    connect(m_slider, &QSlider::valueChanged, this, QOverload<int>::of(&FillPaleteWidget::opacityChanged));
    connect(m_slider, &QSlider::sliderReleased, this, &FillPaleteWidget::sliderReleased);
    connect(m_slider, &QSlider::actionTriggered, this, &FillPaleteWidget::slotActionHandler);
}

void FillPaleteWidget::paintEvent(QPaintEvent *event)
{
    ColorPaleteWidget::paintEvent(event);
    if (!m_noFillCellPending)
        return;
    // The pending flag stays set, so a later paint tries again.
    if (m_paletteImage.isNull()) {
        qDebug() << "Cache pixmap is null!";
        return;
    }
    const int penWidth = 4;
    const QRect cell(m_leftMargin, m_leftMargin, m_cellSize.width(), m_cellSize.height());
    QPainter painter(&m_paletteImage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, penWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(cell, m_radius, m_radius);
    const QPoint inset(penWidth / 2, penWidth / 2);
    painter.drawLine(cell.topLeft() + inset, cell.bottomRight());
    painter.end();

    m_cellRects.append(QList<QRect>{cell});
    // The colour row is added once; redrawing after a resize adds only the rectangle.
    if (m_noFillRowPending) {
        m_colorMap.rows().append(ColorMap::Row{Settings::instance()->noFillColor()});
        m_noFillRowPending = false;
    }
    m_noFillCellPending = false;
    // The cell went into the image after it was drawn on screen.
    update();
}

void FillPaleteWidget::resizeEvent(QResizeEvent *event)
{
    m_noFillCellPending = true;
    ColorPaleteWidget::resizeEvent(event);
}

void FillPaleteWidget::mousePressEvent(QMouseEvent *event)
{
    ColorPaleteWidget::mousePressEvent(event);
    m_slider->setVisible(m_currentColor != Settings::instance()->noFillColor());
}

void FillPaleteWidget::opacityChanged(int value)
{
    m_alpha = value;
    m_currentColor.setAlpha(value);
    emit opacityChanged(m_currentColor);
}

void FillPaleteWidget::slotActionHandler(int action)
{
    // A drag triggers SliderMove continuously, so it is left to sliderReleased to report it once.
    if (action != QAbstractSlider::SliderMove)
        emit objectFillChanged();
}

void FillPaleteWidget::sliderReleased()
{
    emit objectFillChanged();
}

void FillPaleteWidget::setTransparency(int alpha)
{
    m_alpha = alpha;
    // Keeps a value set by code from coming back as a user's change; the earlier blocking state is
    // restored.
    const bool blocked = m_slider->blockSignals(true);
    m_slider->setValue(alpha);
    m_slider->blockSignals(blocked);
    if (m_currentColor == Settings::instance()->noFillColor()) {
        m_slider->hide();
        m_alpha = 255;
    }
}
