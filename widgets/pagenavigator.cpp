/*
 * Builds the panel and turns two kinds of input into view changes. A slider value goes through
 * scaleForValue into the view's transform, while a press is mapped from the panel to the view and
 * on to the scene, then handed to the page. The page comes from outside and may be null: the
 * slider still scales the view, but presses do nothing.
 */
#include "widgets/pagenavigator.h"

#include "document/bpage.h"
#include "widgets/customdialogheader.h"
#include "widgets/customsliderwidget.h"
#include "widgets/widgetscaling.h"

#include <QGraphicsView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

PageNavigator::PageNavigator(QWidget *parent) : CustomWidget(parent)
{
    hide();
    setObjectName(QStringLiteral("PageNavigator"));
    enableBorder(true);
    setThemeObject(QStringLiteral("PageNavigator"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new CustomDialogHeader(this);
    header->setTitle(tr("Page Navigator"));
    connect(header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    layout->addWidget(header);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(25, 15, 25, 15);
    bodyLayout->setSpacing(10);
    auto *frame = new CustomWidget(body);
    frame->setBorder(true, QColor(106, 107, 110), 1);
    // The frame and the view let the mouse through, so a press on the picture ends up in this
    // panel's mousePressEvent, with a position in panel coordinates.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    m_view = new QGraphicsView(frame);
    m_view->setObjectName(QStringLiteral("pageNavigator"));
    m_view->setInteractive(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    frameLayout->addWidget(m_view);
    bodyLayout->addWidget(frame);

    m_zoomSlider = new CustomSliderWidget(body, CustomSliderWidget::SS_PAGE_NAVIGATOR);
    m_zoomSlider->setRange(1, 100);
    m_zoomSlider->setValue(50);
    m_zoomSlider->setMinMaxHeight(20);
    connect(m_zoomSlider, &CustomSliderWidget::valueChanged, this, &PageNavigator::scaleChanged);
    bodyLayout->addWidget(m_zoomSlider);
    layout->addWidget(body);

    setNativeSize(QSize(420, 280));
    setupZoomMapping(0.01, 0.5);
    // The slider got its value before the signal was connected and before the mapping existed, so
    // the first scale is applied by hand, after both.
    scaleChanged(m_zoomSlider->value());
}

// Makes the scale exponential in the slider value, so that equal steps multiply it by an equal
// factor. For 1 to 100 and 0.01 to 0.5 the slope is ln(50) / 99, about 0.0395, or 4 percent a
// step, and value 50 gives about 0.069. Both scales must be above zero and the slider's range must
// not be empty.
void PageNavigator::setupZoomMapping(double smallest, double largest)
{
    const int m = m_zoomSlider->minimum(), M = m_zoomSlider->maximum();
    m_zoomSlope = std::log(largest / smallest) / (M - m);
    m_zoomOffset = std::log(smallest) - m * m_zoomSlope;
}

double PageNavigator::scaleForValue(int value) const
{
    return std::exp(value * m_zoomSlope + m_zoomOffset);
}

void PageNavigator::scaleChanged(int factor)
{
    const double scale = scaleForValue(factor);
    m_view->setTransform(QTransform::fromScale(scale, scale));
}

void PageNavigator::setPage(BPage *page)
{
    // Kept without ownership and used at the next press, so it has to be replaced or set to null
    // before the page is deleted. Null leaves the view as it was.
    m_page = page;
    if (page)
        page->showInView(m_view);
}

void PageNavigator::applyScale(double factor)
{
    scaleWidgetTree(this, factor);
    setNativeSize(minimumSize());
}

void PageNavigator::mousePressEvent(QMouseEvent *event)
{
    // The base's press handling (long press, dragging) does not run here.
    if (!m_page)
        return;
    const QRect viewArea(m_view->mapTo(this, QPoint(0, 0)), m_view->size());
    if (!viewArea.contains(event->pos()))
        return;
    const QPoint inView = m_view->mapFromGlobal(mapToGlobal(event->pos()));
    m_page->centerViewsOn(m_view->mapToScene(inView));
}
