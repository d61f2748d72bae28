/*
 * Turns mouse drags into moves or resizes of a round frame and keeps the lens content inset within
 * its ring. The press decides which of the two a drag will be and records the positions it works
 * from; drags that begin on the content arrive through viewMoved instead. Both ways refresh the
 * lens, whose picture depends on where it lies over the board, and emit resized so the owner can
 * follow.
 */
#include "tools/presentation/magnifier/magnifierborder.h"

#include "tools/presentation/magnifier/magnifierwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

MagnifierBorder::MagnifierBorder(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("magnifierBorder"));
    m_lensWidget = new MagnifierWidget(this);
    connect(m_lensWidget, &CustomWidget::moveRequest, this, &MagnifierBorder::viewMoved);
}

void MagnifierBorder::setCurrentScale(int scale)
{
    // A value of 25 becomes a zoom of 2.5; dividing by 10.0 keeps the fraction.
    m_lensWidget->setZoom(scale / 10.0);
    m_lensWidget->updateView();
}

void MagnifierBorder::setBorderScale(double scale)
{
    m_borderScale = scale;
    // A frame that is already smaller is not enlarged here; the limit applies during a resize
    // drag.
    m_minRadius = int(scale * 100);
    updateWidgetGeometry();
}

void MagnifierBorder::updateWidgetGeometry()
{
    const double b = m_borderScale;
    const int inset = int(b * 15);
    // At scale 1, a 400 px frame places the content at (15, 15) with a side of 370.
    m_lensWidget->setGeometry(inset, inset, int(width() - b * 30), int(height() - b * 30));
    m_lensWidget->updateView();
}

void MagnifierBorder::updateLensMask()
{
    m_lensWidget->setRoundMask(int(m_lensWidget->width() * 0.5));
}

// The point is an offset from the last position, not a place to go to.
void MagnifierBorder::viewMoved(QPoint point)
{
    move(pos() + point);
    m_lensWidget->updateView();
    emit resized();
}

int MagnifierBorder::distanceToCentre(const QPoint &globalPos) const
{
    const QPoint centre = geometry().center();
    // geometry() is in the parent's coordinates, so it is the parent that has to map the centre to
    // the screen.
    const QPoint global = parentWidget() ? parentWidget()->mapToGlobal(centre) : centre;
    const double dx = globalPos.x() - global.x();
    const double dy = globalPos.y() - global.y();
    return int(std::sqrt(dx * dx + dy * dy));
}

void MagnifierBorder::mousePressEvent(QMouseEvent *event)
{
    emit pressed();
    const int d = distanceToCentre(event->globalPos());
    // Compares diameters: with a height of 400 at scale 1, 2 * d must lie between 370 and 400, so
    // distances from 186 to 199 grip the ring.
    m_resizing = 2 * d > height() - m_borderScale * 30 && 2 * d < height();
    m_pressCenter = geometry().center();
    m_lastGlobalPos = event->globalPos();
}

void MagnifierBorder::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    if (m_resizing) {
        int r = distanceToCentre(event->globalPos());
        QWidget *overlay = parentWidget();
        if (overlay) {
            const int limit = overlay->width() > overlay->height() ? overlay->height() : overlay->width();
            if (2 * r > limit)
                r = int(limit * 0.5);
        }
        // The minimum wins over the window's size.
        r = std::max(r, m_minRadius);
        // QRect includes both corners, hence the - 1: a radius of 200 gives a side of exactly 400.
        // Working from the centre stored at the press keeps the lens from wandering during the
        // drag.
        setGeometry(QRect(m_pressCenter - QPoint(r, r), m_pressCenter + QPoint(r - 1, r - 1)));
        updateWidgetGeometry();
        // Comes after updateWidgetGeometry, because the mask is cut from the content's new width.
        updateLensMask();
        emit resized();
        return;
    }
    // Screen coordinates are used because the frame itself moves under the pointer.
    move(pos() + event->globalPos() - m_lastGlobalPos);
    m_lastGlobalPos = event->globalPos();
    m_lensWidget->updateView();
    emit resized();
}

void MagnifierBorder::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey(100, 100, 100);
    painter.setBrush(grey);
    painter.setPen(grey);
    // The whole disc is filled; the lens content covers its middle, which leaves the ring visible.
    painter.drawEllipse(rect());
}

void MagnifierBorder::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    updateWidgetGeometry();
}
