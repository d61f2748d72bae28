// Show and hide animations, mouse, keyboard and focus handling and placement of CustomWidget.
#include "widgets/customwidget.h"

#include "app/settings/settings.h"

#include <QCursor>
#include <QDebug>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QUrl>

// The animations are created without a parent: a group owns one while holding it, and otherwise
// this widget must delete it. They go before the groups, because a group deletes what it still
// holds and a second delete would follow. Calling this with true again builds everything anew.
void CustomWidget::setAnimated(bool on)
{
    if (m_isAnimated) {
        delete m_opacityEffect;
        delete m_windowOpacityAnimation;
        delete m_opacityAnimation;
        delete m_geometryAnimation;
        delete m_hideGroup;
        delete m_showGroup;
        m_opacityEffect = nullptr;
        m_windowOpacityAnimation = nullptr;
        m_opacityAnimation = nullptr;
        m_geometryAnimation = nullptr;
        m_hideGroup = nullptr;
        m_showGroup = nullptr;
    }
    m_isAnimated = on;
    if (!on)
        return;

    m_opacityEffect = new QGraphicsOpacityEffect(this);
    m_opacityEffect->setOpacity(1.0);
    setGraphicsEffect(m_opacityEffect);
    m_showGroup = new QParallelAnimationGroup(this);
    m_hideGroup = new QParallelAnimationGroup(this);
    m_opacityAnimation = new QPropertyAnimation(m_opacityEffect, "opacity");
    m_opacityAnimation->setDuration(200);
    m_geometryAnimation = new QPropertyAnimation(this, "geometry");
    m_geometryAnimation->setDuration(210);
    m_windowOpacityAnimation = new QPropertyAnimation(this, "windowOpacity");
    m_windowOpacityAnimation->setDuration(200);
    connect(m_showGroup, &QParallelAnimationGroup::finished, this, &CustomWidget::showAnimationFinished);
    connect(m_hideGroup, &QParallelAnimationGroup::finished, this, &CustomWidget::hideAnimationFinished);
}

void CustomWidget::setAnimationType(AnimationType type)
{
    // Choosing a type switches animation on, but an already animated widget keeps its objects and
    // any duration set on them.
    if (!m_isAnimated)
        setAnimated(true);
    m_animationType = type;
}

void CustomWidget::setAnimationDuration(int ms)
{
    if (!m_isAnimated)
        return;
    m_opacityAnimation->setDuration(ms);
    m_geometryAnimation->setDuration(ms);
    m_windowOpacityAnimation->setDuration(ms);
}

void CustomWidget::setAnimationRects(const QRect &hideEnd, const QRect &showEnd)
{
    m_hideEndRect = hideEnd;
    m_showEndRect = showEnd;
}

void CustomWidget::setVisible(bool visible)
{
    // Hidden during its slide in, the widget ends the slide where it was going: a slide left
    // running would move it after a later show had placed it.
    if (!visible && m_showAnimationRunning)
        m_showGroup->setCurrentTime(m_showGroup->totalDuration());
    // If a slide was cut short above, showAnimationFinished has already run inside that call, so
    // receivers get showAnimationEnded before visibleChanged(false).
    QWidget::setVisible(visible);
    emit visibleChanged(visible);
}

// Showing and hiding.

void CustomWidget::showWidget()
{
    showWidget(false, true);
}

void CustomWidget::showWidget(bool showLower)
{
    showWidget(showLower, true);
}

void CustomWidget::showWidget(bool showLower, bool setFocus)
{
    // A press left over from before must not turn a later release into a click.
    m_pressed = false;
    if (m_isAnimated) {
        // A show asked for while the widget still slides away wins: it would be lost otherwise.
        if (m_hideAnimationRunning) {
            // Stopping a group before its end does not emit finished, so hideAnimationFinished
            // will not run and its clean-up is done here by hand.
            m_hideGroup->stop();
            while (m_hideGroup->animationCount() > 0)
                m_hideGroup->takeAnimation(0);
            m_hideAnimationRunning = false;
        }
        // A second show during a running show is dropped. Focus is not set on this path;
        // showAnimationFinished takes it once the widget is in place.
        if (!isAnimationRunning())
            startShow(showLower);
        return;
    }
    show();
    if (showLower)
        lower();
    // The parameter hides the method of the same name, hence the qualified call.
    if (setFocus)
        QWidget::setFocus(Qt::OtherFocusReason);
}

void CustomWidget::startShow(bool showLower)
{
    // Set before setVisible so that a receiver of visibleChanged already finds
    // isAnimationRunning() true.
    m_showAnimationRunning = true;
    setVisible(true);
    if (showLower)
        lower();
    else
        raise();
    // Prepared after the widget is visible, since Qt may still adjust the size of a widget on its
    // first show and naturalSize is taken from it.
    prepareAnimation(true);
    m_showGroup->start(QAbstractAnimation::KeepWhenStopped);
}

// A show runs from where the widget is hidden to where it is shown, a hide the other way.
void CustomWidget::prepareAnimation(bool showing)
{
    QParallelAnimationGroup *group = showing ? m_showGroup : m_hideGroup;
    if (showing && (naturalSize.width() < 1 || naturalSize.height() < 1))
        naturalSize = size();
    // clear() deletes the animations in the group. That is harmless only because each finished or
    // stopped run has taken them out first; one left inside would leave a dangling member.
    group->clear();
    if (m_animationType == OPACITY) {
        m_opacityAnimation->setStartValue(showing ? 0.0 : 1.0);
        m_opacityAnimation->setEndValue(showing ? 1.0 : 0.0);
        group->addAnimation(m_opacityAnimation);
        return;
    }
    QRect shown;
    QRect hidden;
    // Both directions start from the present geometry, so only the end rectangle comes from
    // setAnimationRects.
    if (m_animationType == FREE_GEOMETRY) {
        shown = showing ? m_showEndRect : geometry();
        hidden = showing ? geometry() : m_hideEndRect;
    } else {
        slideRects(showing, shown, hidden);
    }
    m_geometryAnimation->setStartValue(showing ? hidden : shown);
    m_geometryAnimation->setEndValue(showing ? shown : hidden);
    group->addAnimation(m_geometryAnimation);
}

// A slide starts from the widget's geometry; the second kinds keep the place of the last slide.
void CustomWidget::slideRects(bool showing, QRect &shown, QRect &hidden)
{
    // With the other kinds the position is read afresh, so moving the widget between two slides
    // moves the slide too. These two keep the old position and take only the size anew.
    const bool keepsPlace =
        m_animationType == LEFT_TO_RIGHT_OPACITY2 || m_animationType == RIGHT_TO_LEFT_OPACITY2;
    if (keepsPlace && animationRect.isValid())
        animationRect.setSize(naturalSize);
    else
        animationRect = QRect(geometry().topLeft(), naturalSize.isValid() ? naturalSize : size());
    const QRect r = animationRect;
    // A slide in starts from no height; a slide out ends at one line.
    const int folded = showing ? 0 : 1;
    shown = r;
    switch (m_animationType) {
    case TOP_TO_BOTTOM_SLIDE:
        // For a widget at (10, 20) sized 200 x 100, a show grows from (10, 20) with height 0 and a
        // hide shrinks to height 1.
        hidden = QRect(r.x(), r.y(), r.width(), folded);
        break;
    case BOTTOM_TO_TOP_SLIDE:
        // bottom() is the last row inside the rectangle, 119 for y 20 and height 100, so adding 1
        // gives the lower edge at 120.
        hidden = QRect(r.x(), r.bottom() + 1, r.width(), folded);
        break;
    case LEFT_TO_RIGHT_OPACITY:
        // shown in the parent's corner
        if (showing)
            shown = QRect(QPoint(0, 0), r.size());
        // A show of a 200 wide widget runs from x -200 to 0. A hide starts at its real place, so
        // from x 10 it ends at -190.
        hidden = shown.translated(-r.width(), 0);
        break;
    case RIGHT_TO_LEFT_OPACITY:
        if (showing)
            shown = QRect(QPoint(0, 0), r.size());
        hidden = shown.translated(r.width(), 0);
        break;
    case LEFT_TO_RIGHT_OPACITY2:
        // shown from beyond the parent's left edge
        hidden = showing ? QRect(-r.width(), r.y(), r.width(), r.height()) : r.translated(-r.width(), 0);
        break;
    case RIGHT_TO_LEFT_OPACITY2:
        hidden = r.translated(r.width(), 0);
        break;
    default:
        break;
    }
}

void CustomWidget::hideWidget()
{
    m_pressed = false;
    if (m_isAnimated) {
        if (!isAnimationRunning()) {
            m_hideAnimationRunning = true;
            prepareAnimation(false);
            m_hideGroup->start(QAbstractAnimation::KeepWhenStopped);
        }
        return;
    }
    setVisible(false);
    emit closed();
}

void CustomWidget::showAnimationFinished()
{
    // Taking the animation out hands ownership back, so that the next prepareAnimation can add it
    // to either group.
    while (m_showGroup->animationCount() > 0)
        m_showGroup->takeAnimation(0);
    m_showAnimationRunning = false;
    activateWindow();
    QWidget::setFocus(Qt::OtherFocusReason);
    emit showAnimationEnded();
}

void CustomWidget::hideAnimationFinished()
{
    while (m_hideGroup->animationCount() > 0)
        m_hideGroup->takeAnimation(0);
    // Only now does the widget really become invisible; until the slide ends it counts as visible
    // to Qt and to its parent.
    m_hideAnimationRunning = false;
    setVisible(false);
    emit hideAnimationEnded();
}

// Placement.

void CustomWidget::moveIntoScreen()
{
    const QRect available = Settings::instance()->currentScreenAvailableGeometry();
    // A widget that fits is left where it is; one that sticks out at any edge is centred, not just
    // pushed in. In an area at (0, 40) sized 1920 x 1000, a 400 x 300 widget goes to (760, 390).
    if (!available.contains(geometry()))
        move(available.x() + int((available.width() - width()) / 2),
             available.y() + int((available.height() - height()) / 2));
}

void CustomWidget::showOnScreen()
{
    moveIntoScreen();
    showWidget(false, true);
}

void CustomWidget::centerOn(QWidget *other)
{
    if (!other)
        return;
    // The result is in the coordinates of the other widget's geometry, so both need the same
    // parent or both must be windows. Around a centre of (199, 149), a 50 x 40 widget moves to
    // (174, 129).
    move(other->geometry().center() - QPoint(width() / 2, height() / 2));
}

void CustomWidget::centerInParent()
{
    centerOn(parentWidget());
}

void CustomWidget::setMovable(bool movable, bool horizontally, bool vertically, bool followCursor)
{
    m_isMovable = movable;
    m_moveHorizontally = horizontally;
    m_moveVertically = vertically;
    m_followCursor = followCursor;
}

void CustomWidget::setMoveTarget(bool on, QWidget *target)
{
    m_moveTargetMode = on;
    m_moveTarget = target;
}

// Mouse and keys.

bool CustomWidget::hasPressedLook() const
{
    return m_backgroundColorChecked.isValid() || !m_backgroundChecked.isNull() || !m_iconChecked.isNull();
}

void CustomWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_passMouseEvents)
        event->ignore();
    if (m_longPressEnabled)
        m_longPressTimer.start();
    emit pressed();
    m_pressed = true;
    if (hasPressedLook())
        update();
    if (m_isMovable || m_moveTargetMode)
        m_lastGlobalPos = event->globalPos();
}

void CustomWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_passMouseEvents)
        event->ignore();
    m_longPressTimer.stop();
    emit released();
    // This only queues a repaint, which normally runs after the handler returns and so already
    // sees m_pressed cleared.
    if (hasPressedLook())
        update();
    if (event->button() == Qt::LeftButton) {
        if (m_moved) {
            emit moveFinished();
            m_moved = false;
            m_pressed = false;
            return;
        }
        if (m_backgroundColor.isValid())
            emit colorClicked(m_backgroundColor);
        const bool inside = rect().contains(event->pos());
        if (m_isCheckable && inside) {
            m_isChecked = !m_isChecked;
            emit toggled(m_isChecked);
            update();
        }
        if (m_pressed && inside)
            emit clicked();
    }
    m_pressed = false;
}

void CustomWidget::onLongPressTimerTimeout()
{
    // Without this the release that ends the hold would still emit clicked, and moving on would
    // drag the widget.
    m_pressed = false;
    m_longPressTimer.stop();
    emit longPress();
}

void CustomWidget::applyMovedRule(const QMouseEvent *event)
{
    if (!m_moved && (event->globalPos() - event->pos()).manhattanLength() > 1)
        m_moved = true;
}

void CustomWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_passMouseEvents)
        event->ignore();
    m_longPressTimer.stop();
    // Drag and drop comes before both ways of moving, so a widget with it enabled does not move
    // itself.
    if (m_isDragAndDrop && m_pressed) {
        startDrag();
        return;
    }
    if (!m_pressed)
        return;
    emit pressedAndMoved();

    if (m_moveTargetMode) {
        const QPoint delta = event->globalPos() - m_lastGlobalPos;
        m_lastGlobalPos = event->globalPos();
        applyMovedRule(event);
        if (m_moveTarget)
            m_moveTarget->move(m_moveTarget->pos() + delta);
        emit moveRequest(delta);
        return;
    }
    if (!m_isMovable)
        return;

    QWidget *parent = parentWidget();
    if (m_followCursor && parent) {
        const QPoint p = parent->mapFromGlobal(event->globalPos());
        int x = pos().x(), y = pos().y();
        if (m_moveHorizontally)
            x = p.x() - int(width() / 2);
        if (m_moveVertically)
            y = p.y() - int(height() / 2);
        // Example: in a parent 300 wide, a 40 wide widget with the pointer at x 290 would go to
        // 270 and is held at 260. The lower bound comes last, so a widget wider than its parent
        // sits at 0.
        x = qMin(x, m_maxMoveX > 0 ? m_maxMoveX : parent->width() - width());
        if (m_maxMoveY > 0)
            y = qMin(y, m_maxMoveY);
        x = qMax(x, 0);
        y = qMax(qMin(y, parent->height() - height()), 0);
        move(x, y);
    } else {
        const QPoint delta = event->globalPos() - m_lastGlobalPos;
        if (m_moveHorizontally)
            move(pos().x() + delta.x(), pos().y());
        if (m_moveVertically)
            move(pos().x(), pos().y() + delta.y());
        m_lastGlobalPos = event->globalPos();
        applyMovedRule(event);
    }
    emit widgetMoved();
}

void CustomWidget::startDrag()
{
    qDebug() << "Debug: Init drag object";
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    QString text = dragText;
    // Text whose fifth character is > goes out unchanged; anything else is read as a URL or path
    // typed by a user.
    if (!(text.size() >= 5 && text.at(4) == QLatin1Char('>')))
        text = QUrl::fromUserInput(dragText).toString();
    mime->setText(text);
    // The drag object takes ownership of the mime data, so it is not deleted here.
    drag->setMimeData(mime);
    if (!m_icon.isNull())
        drag->setPixmap(m_icon.scaled(100, 100, Qt::KeepAspectRatio, Qt::FastTransformation));
    qDebug() << "Debug: before drag exec, mime text:" << mime->text();
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    qDebug() << "Debug: after drag exec, drop action is:" << action;
}

void CustomWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    emit mouseEnter();
    if (hasMouseTracking())
        update();
}

void CustomWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    emit mouseLeft();
    if (hasMouseTracking() || (m_pressed && hasPressedLook())) {
        m_pressed = false;
        update();
    }
}

void CustomWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    const QPoint p = QCursor::pos();
    if (!m_isAutoHide) {
        emit focusOut(p);
        return;
    }
    // The focus went to something of ours under the pointer, such as a child: stay open.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(p)) {
        // Focus is taken back a little later, once the current focus change is over. Passing this
        // as context cancels the call if the widget is destroyed first.
        QTimer::singleShot(5, this, [this]() { QWidget::setFocus(); });
        return;
    }
    // Sent before hiding, so that receivers still find the widget visible.
    emit focusOut(p);
    hideWidget();
}

void CustomWidget::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    // The modifiers are compared as a whole, so Ctrl+Shift+W does not close the widget, and a
    // modal window ignores the shortcut.
    if (windowModality() == Qt::NonModal && m_closeOnCtrlW && event->modifiers() == Qt::ControlModifier &&
        event->key() == Qt::Key_W)
        close();
}

void CustomWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    emit geometryChanged(geometry());
}
