// OneTouchTool: showing and hiding, the item and centre button clicks, following the current
// tool, and resizing by the rim.
#include "panels/tooldialogs/onetouchtool.h"

#include "app/settings/settings.h"

#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QRegion>

#include <cmath>

// The centre buttons stay hidden until the items have flown out: becoming visible triggers
// widgetVisibleChanged, that starts the animation, and its end shows the buttons.
void OneTouchTool::showWidget(bool showLower)
{
    moveIntoScreen();
    setCentreButtonsVisible(false);
    CustomWidget::showWidget(showLower, true);
}

void OneTouchTool::widgetVisibleChanged(bool visible)
{
    if (visible)
        m_showAnimation->start();
}

void OneTouchTool::showItemAnimationFinished()
{
    setCentreButtonsVisible(true);
}

// Only starts the pull-in. The palette remains visible until hideItemAnimationFinished closes it
// 200 ms later.
void OneTouchTool::hideWidget()
{
    setCentreButtonsVisible(false);
    m_hideAnimation->start();
}

void OneTouchTool::hideItemAnimationFinished()
{
    // Outside a rim press the pull-in means closing.
    if (!m_collapsing) {
        setCentreButtonsVisible(false);
        // The base version has to be named: the palette's own hideWidget would start the animation
        // again and never close.
        CustomWidget::hideWidget();
        return;
    }
    // During a rim drag the palette stays open as an empty disc; onResizeFinished brings the items
    // back.
    for (QWidget *item : qAsConst(m_items))
        item->hide();
}

// The rim is present only while the palette has the focus, so resizing needs a touch on the
// palette first.
void OneTouchTool::focusInEvent(QFocusEvent *event)
{
    CustomWidget::focusInEvent(event);
    m_resizer->show();
}

void OneTouchTool::focusOutEvent(QFocusEvent *event)
{
    CustomWidget::focusOutEvent(event);
    m_resizer->hide();
}

// Hides a visible palette while the layout and animations are rebuilt, then opens it again through
// showWidget, which also moves it into the screen and plays the new animation.
void OneTouchTool::updateScale()
{
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    layoutItems(true, true);
    buildAnimations();
    if (wasVisible)
        showWidget(false);
}

void OneTouchTool::toolWidgetClicked()
{
    if (m_locked)
        return;
    auto *item = qobject_cast<CustomWidget *>(sender());
    if (auto *old = qobject_cast<CustomWidget *>(m_checkedItem))
        old->setChecked(false);
    if (item)
        item->setChecked(true);
    m_checkedItem = item;
    // Must be set before the calls below, because the tool change signal can arrive while
    // setCurrentTool is still running.
    m_ignoreToolChange = true;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(m_itemTools.value(item, ToolSelection::T_NONE));
    tools->setCurrentParams(m_itemParams.value(item), false);
}

void OneTouchTool::paramsChanged()
{
    toolChanged();
}

// Every item of the current tool takes on its width and transparency, so a later touch draws
// the way the pen was last used anywhere in the program.
void OneTouchTool::toolChanged()
{
    if (m_ignoreToolChange) {
        m_ignoreToolChange = false;
        return;
    }
    if (auto *old = qobject_cast<CustomWidget *>(m_checkedItem))
        old->setChecked(false);
    m_checkedItem = nullptr;
    ToolSelection *tools = ToolSelection::instance();
    const ToolSelection::Tools tool = tools->currentTool();
    // Selecting has no item in the ring, so everything stays unchecked.
    if (tool == ToolSelection::T_SELECTION)
        return;
    const ToolSelection::ToolParams p = tools->currentParams();
    // Parameters without a width have nothing to pass on; the items keep their own.
    if (p.width == 0)
        return;
    // Runs as a separate pass before the comparison below: once the alpha has been copied, equal
    // colours mean equal hues. With a yellow highlighter at alpha 100, both highlighter items go
    // to 100, and then only the yellow one equals the current colour.
    for (auto it = m_itemParams.begin(); it != m_itemParams.end(); ++it) {
        if (m_itemTools.value(it.key()) != tool)
            continue;
        it->width = p.width;
        if (p.color.isValid())
            it->color.setAlpha(p.color.alpha());
    }
    for (auto it = m_itemParams.cbegin(); it != m_itemParams.cend(); ++it) {
        if (m_itemTools.value(it.key()) != tool)
            continue;
        // An item without a colour matches any colour of its tool. If nothing matches, say for an
        // orange pen, no item is checked.
        if (!it->color.isValid() || it->color == p.color) {
            static_cast<CustomWidget *>(it.key())->setChecked(true);
            m_checkedItem = it.key();
        }
    }
}

// One slot serves four buttons and tells them apart by the sender. The select button changes the
// tool, so toolChanged then unchecks the items.
void OneTouchTool::onPageNavigation()
{
    if (m_locked)
        return;
    ToolSelection *tools = ToolSelection::instance();
    if (sender() == m_newPageButton)
        emit addPageRequest();
    else if (sender() == m_backButton)
        emit tools->requestPreviousPage();
    else if (sender() == m_nextButton)
        emit tools->requestNextPage();
    else if (sender() == m_selectButton)
        tools->setCurrentTool(ToolSelection::T_SELECTION);
}

void OneTouchTool::onPressed()
{
    // Taking the focus leads to focusInEvent, which shows the rim.
    setFocus(Qt::OtherFocusReason);
}

void OneTouchTool::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    // Extreme sizes are passed over entirely, leaving the rim's geometry and mask as they were.
    if (w < 10 || w > 4096)
        return;
    CustomWidget::resizeEvent(event);
    const int h = event->size().height();
    m_resizer->setGeometry(0, 0, w, h);
    const QRegion outer(0, 0, w, h, QRegion::Ellipse);
    const QRegion inner(int(0.025 * w), int(0.025 * h), int(0.95 * w), int(0.95 * h), QRegion::Ellipse);
    // The mask also limits mouse input, so presses inside the ring reach the palette and its
    // items. At 400 pixels the inner ellipse starts at 10 and spans 380, which leaves a rim 10
    // pixels wide.
    m_resizer->setMask(outer.subtracted(inner));
}

void OneTouchTool::onResizerPressed()
{
    // Taken before anything changes size, as every drag step measures from this point.
    m_resizeCentre = mapToGlobal(rect().center());
    m_collapsing = true;
    setCentreButtonsVisible(false);
    m_hideAnimation->start();
}

void OneTouchTool::onResizeRequest()
{
    // Drags are ignored until the items are in, so the geometry does not change under a running
    // animation.
    if (m_hideAnimation->state() == QAbstractAnimation::Running)
        return;
    m_resizing = true;
    const QPoint d = QCursor::pos() - m_resizeCentre;
    // Twice the cursor's distance from the centre, plus 3 % so that the cursor stays on the rim
    // rather than at its outer edge. At 200 pixels from the centre and a width of 386 this gives
    // 411.
    const int diameter =
        int(int(2 * std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y())) + 0.03 * width());
    if (m_referenceDiameter <= 0)
        return;
    // Whole-number ratio: 60 * 411 / 386 gives 63.
    const int size = m_itemSize * diameter / m_referenceDiameter;
    // Items under 20 or over 1024 pixels are not worth a step.
    if (size < 20 || size > 1024)
        return;
    // The window follows the cursor exactly, while the item size moves in whole pixels; the two
    // are matched again in onResizeFinished.
    setFixedSize(diameter, diameter);
    // A window moves in screen coordinates, a child in its parent's.
    const QPoint centre =
        isWindow() || !parentWidget() ? m_resizeCentre : parentWidget()->mapFromGlobal(m_resizeCentre);
    move(int(centre.x() - 0.5 * diameter), int(centre.y() - 0.5 * diameter));
    // Writes the setting only when the item size has really changed, not at every mouse move.
    if (size == m_itemSize) {
        layoutItems(false, false);
    } else {
        m_itemSize = size;
        Settings::instance()->setOneTouchToolItemSize(size);
        layoutItems(true, false);
    }
}

void OneTouchTool::onResizerReleased()
{
    m_collapsing = false;
    // Without a drag the press has to be wound up here; after one, the rim's moveFinished signal
    // does it.
    if (!m_resizing)
        onResizeFinished();
}

// The pull-in started by the press may still run after a quick click on the rim; left running,
// its end would close the palette.
void OneTouchTool::onResizeFinished()
{
    m_hideAnimation->stop();
    // Fits the window to the diameter of the final item size, and gives buildAnimations its new
    // positions.
    layoutItems(true, true);
    buildAnimations();
    // The items may have been hidden at the end of the pull-in, and the animation changes only
    // their geometry, not their visibility.
    for (QWidget *item : qAsConst(m_items))
        item->show();
    setCentreButtonsVisible(true);
    m_showAnimation->start();
    m_resizing = false;
}

OneTouchToolResizer::OneTouchToolResizer(QWidget *parent) : CustomWidget(parent)
{
    setBackgroundColor(QColor(38, 41, 47, 32));
    setCircleShape(true);
    // Without tracking, move events come only with a button held, and the cursor would not change
    // on hovering.
    setMouseTracking(true);
    setMoveTarget(true, nullptr);
}

void OneTouchToolResizer::mousePressEvent(QMouseEvent *event)
{
    // Ignored events travel on to the parent, so other buttons on the rim act as they do on the
    // palette.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    CustomWidget::mousePressEvent(event);
}

void OneTouchToolResizer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    CustomWidget::mouseReleaseEvent(event);
}

void OneTouchToolResizer::mouseMoveEvent(QMouseEvent *event)
{
    CustomWidget::mouseMoveEvent(event);
    const QPoint c = rect().center();
    const QPoint p = event->pos();
    // True in the upper right and lower left quarters and on the axes. With the centre at (193,
    // 193), (300, 80) passes both tests, while (300, 300) fails the first and (80, 80) the second.
    const bool upperRightOrLowerLeft =
        (p.x() <= c.x() || p.y() <= c.y()) && (p.x() >= c.x() || p.y() >= c.y());
    setCursor(upperRightOrLowerLeft ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
}
