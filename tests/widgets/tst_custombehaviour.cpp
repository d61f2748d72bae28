/*
 * Exercises the behaviour a custom base widget adds to QWidget: clicks, toggling, long presses,
 * dragging, animated showing and hiding, closing by keyboard, and centring. Mouse tests send a
 * press, sometimes moves, and a release, then check which signals came out and in what order.
 * Animation tests start a show or hide, read the start and end values from the animation while it
 * runs, and then wait for the end signal before checking the final state. Timers and animations
 * need a running event loop, so those tests wait on a signal spy or with qWait().
 */
#include "kittestenv.h"

#include "widgets/customwidget.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

// Slots ending in _data supply the rows for the slot of the same name. Each run builds its own
// widgets, so no checked state, geometry or running animation carries over.
class TstCustomBehaviour : public QObject
{
    Q_OBJECT

private slots:
    void leftRelease_data();
    void leftRelease();
    void rightReleaseOnlyReleases();
    void longPressReplacesClick();
    void movingCancelsLongPress();
    void dragMoveEndsInMoveFinished_data();
    void dragMoveEndsInMoveFinished();
    void followCursorKnobStaysInBounds();
    void hideWithAndWithoutAnimation();
    void showAnimations_data();
    void showAnimations();
    void hideAnimations_data();
    void hideAnimations();
    void secondKindSlideShowsWhereItWasHidden();
    void showTwiceStartsOnce();
    void ctrlW_data();
    void ctrlW();
    void placement();
};

void TstCustomBehaviour::leftRelease_data()
{
    QTest::addColumn<bool>("withColour");
    QTest::addColumn<bool>("checkable");
    // The widget is 20 by 20, so (10, 10) releases inside it and (50, 50) outside. The last column
    // lists the exact signals in the exact order expected.
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("signalOrder");
    QTest::newRow("a colour swatch reports its colour, then the click")
        << true << false << QPoint(10, 10) << QStringList{"colorClicked", "clicked"};
    QTest::newRow("a checkable widget toggles, then clicks")
        << false << true << QPoint(10, 10) << QStringList{"toggled", "clicked"};
    QTest::newRow("a release outside reports the colour but neither toggles nor clicks")
        << true << true << QPoint(50, 50) << QStringList{"colorClicked"};
}

void TstCustomBehaviour::leftRelease()
{
    QFETCH(bool, withColour);
    QFETCH(bool, checkable);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, signalOrder);
    CustomWidget widget;
    widget.resize(20, 20);
    widget.show();
    if (withColour)
        widget.setBackgroundColor(QColor(1, 2, 3));
    widget.setCheckable(checkable);
    // All three handlers append to one list, because separate spies would give counts but not the
    // order between different signals. Direct connections run during the release, so the list is
    // complete as soon as mouseRelease() returns.
    QStringList order;
    QColor reported;
    connect(&widget, &CustomWidget::colorClicked, [&](QColor c) {
        order << "colorClicked";
        reported = c;
    });
    connect(&widget, &CustomWidget::toggled, [&](bool) { order << "toggled"; });
    connect(&widget, &CustomWidget::clicked, [&]() { order << "clicked"; });
    QSignalSpy released(&widget, &CustomWidget::released);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, releaseAt);
    QCOMPARE(order, signalOrder);
    // The released signal comes once in every case, even when the button goes up outside the
    // widget and no click follows.
    QCOMPARE(released.count(), 1);
    if (withColour)
        QCOMPARE(reported, QColor(1, 2, 3));
    // Only the second row ends up checked. In the third the widget is checkable, but the release
    // at (50, 50) must not toggle it.
    QCOMPARE(widget.isChecked(), checkable && releaseAt == QPoint(10, 10));
}

void TstCustomBehaviour::rightReleaseOnlyReleases()
{
    CustomWidget widget;
    widget.resize(20, 20);
    widget.show();
    // Colour and checkable are both set so that a right click wrongly handled like a left one
    // would show up as a colour report or a toggle.
    widget.setBackgroundColor(Qt::red);
    widget.setCheckable(true);
    QSignalSpy released(&widget, &CustomWidget::released);
    QSignalSpy clicked(&widget, &CustomWidget::clicked);
    QSignalSpy colour(&widget, &CustomWidget::colorClicked);
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(released.count(), 1);
    // Counts can't be negative, so a sum of 0 proves that both signals stayed silent.
    QCOMPARE(clicked.count() + colour.count(), 0);
    QVERIFY(!widget.isChecked());
}

void TstCustomBehaviour::longPressReplacesClick()
{
    CustomWidget widget;
    widget.resize(20, 20);
    widget.show();
    QSignalSpy longPress(&widget, &CustomWidget::longPress);
    QSignalSpy clicked(&widget, &CustomWidget::clicked);
    QSignalSpy released(&widget, &CustomWidget::released);
    QElapsedTimer timer;
    timer.start();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The long press fires while the button is still down, driven by a timer that runs inside
    // wait(). The lower bound on the elapsed time rules out a signal sent right at the press.
    QVERIFY(longPress.wait(2000));
    QVERIFY(timer.elapsed() >= 450);
    // The release is still reported, but it no longer counts as a click, so one press never
    // triggers both actions.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(longPress.count(), 1);
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 0);
}

void TstCustomBehaviour::movingCancelsLongPress()
{
    CustomWidget widget;
    widget.resize(20, 20);
    widget.show();
    QSignalSpy longPress(&widget, &CustomWidget::longPress);
    QSignalSpy clicked(&widget, &CustomWidget::clicked);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A move changes no button, so button() is NoButton, while the held left button goes into
    // buttons(). One pixel of movement, from (5, 5) to (6, 5), is enough to cancel the long press.
    QMouseEvent move(QEvent::MouseMove, QPoint(6, 5), widget.mapToGlobal(QPoint(6, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    // Waits well past the time a long press needs, so a timer that was not stopped would be
    // caught. The release afterwards still clicks, since only the long press was cancelled.
    QTest::qWait(700);
    QCOMPARE(longPress.count(), 0);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, 5));
    QCOMPARE(clicked.count(), 1);
}

// Sends a move with the left button held. Local and global positions are given separately so that
// a test can shift the cursor on the screen while keeping its position in the widget fixed.
// sendEvent() delivers at once, so the new position can be checked on the next line.
static void sendMove(QWidget *widget, const QPoint &local, const QPoint &global)
{
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void TstCustomBehaviour::dragMoveEndsInMoveFinished_data()
{
    QTest::addColumn<bool>("moveTarget");
    QTest::newRow("a movable widget") << false;
    QTest::newRow("a widget in move-target mode moves its target") << true;
}

void TstCustomBehaviour::dragMoveEndsInMoveFinished()
{
    QFETCH(bool, moveTarget);
    // The parent is declared before its children on the stack, so they are destroyed first and
    // detach themselves. In the opposite order the parent would try to delete stack objects.
    QWidget parent;
    parent.resize(300, 300);
    parent.show();
    parent.move(100, 100);
    QWidget target(&parent);
    target.setGeometry(0, 0, 10, 10);
    CustomWidget widget(&parent);
    widget.setGeometry(50, 50, 20, 20);
    // A colour and the checkable state are set so that a drag mistaken for a click would be
    // noticed: neither a colour report, a click nor a toggle may follow.
    widget.setBackgroundColor(Qt::red);
    widget.setCheckable(true);
    if (moveTarget)
        widget.setMoveTarget(true, &target);
    else
        widget.setMovable(true);
    QSignalSpy finished(&widget, &CustomWidget::moveFinished);
    QSignalSpy colour(&widget, &CustomWidget::colorClicked);
    QSignalSpy clicked(&widget, &CustomWidget::clicked);
    QSignalSpy requests(&widget, &CustomWidget::moveRequest);
    QSignalSpy moved(&widget, &CustomWidget::widgetMoved);

    // Press and move share this global point as their base, so the distance dragged is exactly (7,
    // 4).
    const QPoint global = widget.mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    sendMove(&widget, QPoint(12, 9), global + QPoint(7, 4));
    // The button goes up inside the widget, where a plain press would click. The drag in between
    // is what turns the release into a finished move.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    QCOMPARE(finished.count(), 1);
    QCOMPARE(colour.count() + clicked.count(), 0);
    QVERIFY(!widget.isChecked());
    if (moveTarget) {
        // The target starts at (0, 0) and ends at the drag distance itself, which is also what the
        // request signal carries. The widget reports no move of its own in this mode.
        QCOMPARE(target.pos(), QPoint(7, 4));
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.first().first().toPoint(), QPoint(7, 4));
        QCOMPARE(moved.count(), 0);
    } else {
        // The widget started at (50, 50), so 50 + 7 = 57 and 50 + 4 = 54.
        QCOMPARE(widget.pos(), QPoint(57, 54));
        QCOMPARE(moved.count(), 1);
    }
}

void TstCustomBehaviour::followCursorKnobStaysInBounds()
{
    QWidget parent;
    parent.resize(100, 20);
    parent.show();
    CustomWidget knob(&parent);
    knob.setGeometry(0, 0, 20, 20);
    knob.setMovable(true, true, false, true);
    // The parent is 100 wide and the knob 20, so 80 is the largest x that keeps the knob fully
    // inside.
    knob.setMaxMoveX(80);
    QSignalSpy clicked(&knob, &CustomWidget::clicked);
    QTest::mousePress(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The cursor goes far outside on both axes. x stops at the limit of 80 and y stays 0, since
    // the knob moves only sideways here.
    sendMove(&knob, QPoint(10, 10), parent.mapToGlobal(QPoint(500, 300)));
    QCOMPARE(knob.pos(), QPoint(80, 0));
    sendMove(&knob, QPoint(10, 10), parent.mapToGlobal(QPoint(-50, -30)));
    QCOMPARE(knob.pos(), QPoint(0, 0));
    // Within the range the knob's middle follows the cursor: 40 minus half the width, 10, gives
    // 30.
    sendMove(&knob, QPoint(10, 10), parent.mapToGlobal(QPoint(40, 10)));
    QCOMPARE(knob.pos(), QPoint(30, 0));
    // A knob dragged this way still clicks.
    QTest::mouseRelease(&knob, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
}

void TstCustomBehaviour::hideWithAndWithoutAnimation()
{
    CustomWidget plain;
    plain.show();
    QSignalSpy closed(&plain, &CustomWidget::closed);
    QSignalSpy visible(&plain, &CustomWidget::visibleChanged);
    // Without an animation type the hide is complete when the call returns, so everything can be
    // checked without waiting.
    plain.hideWidget();
    QVERIFY(!plain.isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(visible.count(), 1);
    QCOMPARE(visible.first().first().toBool(), false);

    CustomWidget animated;
    animated.setAnimationType(CustomWidget::OPACITY);
    QVERIFY(animated.isAnimated());
    animated.show();
    QSignalSpy animatedClosed(&animated, &CustomWidget::closed);
    QSignalSpy ended(&animated, &CustomWidget::hideAnimationEnded);
    animated.hideWidget();
    // With an animation the call returns while the widget is still fading. It is hidden only at
    // the end, and that path reports hideAnimationEnded but not closed, so code relying on closed
    // does not hear of it.
    QVERIFY(animated.isAnimationRunning());
    QVERIFY(ended.wait(2000));
    QVERIFY(!animated.isVisible());
    QCOMPARE(animatedClosed.count(), 0);
}

// The widget sits at (30, 40) and is 100 by 60, so its bottom edge is at 40 + 60 = 100. Each row
// gives the values the running animation must hold; the geometry animations last 210 ms and the
// fade 200 ms.
void TstCustomBehaviour::showAnimations_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::newRow("top to bottom unfolds from the top edge")
        << int(CustomWidget::TOP_TO_BOTTOM_SLIDE) << 210 << QVariant(QRect(30, 40, 100, 0))
        << QVariant(QRect(30, 40, 100, 60));
    QTest::newRow("bottom to top grows up from the bottom edge")
        << int(CustomWidget::BOTTOM_TO_TOP_SLIDE) << 210 << QVariant(QRect(30, 100, 100, 0))
        << QVariant(QRect(30, 40, 100, 60));
    // The second kind of slide returns to the panel's own place. From the left it starts one width
    // outside the parent at x = -100, from the right at 30 + 100 = 130.
    QTest::newRow("the second left-to-right slide ends where the panel was")
        << int(CustomWidget::LEFT_TO_RIGHT_OPACITY2) << 210 << QVariant(QRect(-100, 40, 100, 60))
        << QVariant(QRect(30, 40, 100, 60));
    QTest::newRow("the second right-to-left slide comes in from the right edge")
        << int(CustomWidget::RIGHT_TO_LEFT_OPACITY2) << 210 << QVariant(QRect(130, 40, 100, 60))
        << QVariant(QRect(30, 40, 100, 60));
    // The first kind ignores where the panel was and ends at (0, 0), starting one width to the
    // left or right of that corner.
    QTest::newRow("left to right slides into the parent's corner")
        << int(CustomWidget::LEFT_TO_RIGHT_OPACITY) << 210 << QVariant(QRect(-100, 0, 100, 60))
        << QVariant(QRect(0, 0, 100, 60));
    QTest::newRow("right to left slides into the parent's corner")
        << int(CustomWidget::RIGHT_TO_LEFT_OPACITY) << 210 << QVariant(QRect(100, 0, 100, 60))
        << QVariant(QRect(0, 0, 100, 60));
    QTest::newRow("a free geometry runs from the widget to the show rectangle")
        << int(CustomWidget::FREE_GEOMETRY) << 210 << QVariant(QRect(30, 40, 100, 60))
        << QVariant(QRect(50, 50, 120, 80));
    QTest::newRow("opacity fades in") << int(CustomWidget::OPACITY) << 200 << QVariant(0.0) << QVariant(1.0);
}

namespace {

// The animations have no parent; the running one sits in its group.
QPropertyAnimation *runningAnimation(CustomWidget &widget)
{
    // Stays null if no group holds exactly one animation, or if that one is not a property
    // animation, so callers check the result before using it. The loop does not stop at a match;
    // with several filled groups the last one wins.
    QPropertyAnimation *animation = nullptr;
    for (auto *group : widget.findChildren<QParallelAnimationGroup *>()) {
        if (group->animationCount() == 1)
            animation = qobject_cast<QPropertyAnimation *>(group->animationAt(0));
    }
    return animation;
}

} // namespace

void TstCustomBehaviour::showAnimations()
{
    QFETCH(int, type);
    QFETCH(int, duration);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QWidget parent;
    parent.resize(400, 400);
    parent.show();
    CustomWidget widget(&parent);
    widget.setGeometry(30, 40, 100, 60);
    widget.setAnimationType(CustomWidget::AnimationType(type));
    // The first rectangle is where a free-geometry hide ends and the second is where a show ends.
    // The other animation types get them too and must not use them.
    widget.setAnimationRects(QRect(300, 40, 100, 60), QRect(50, 50, 120, 80));
    parent.show();
    // An explicit hide gives the animation a hidden widget to start from. The widget must be
    // visible as soon as showWidget() returns, not only once the animation is over.
    widget.hide();
    QSignalSpy ended(&widget, &CustomWidget::showAnimationEnded);
    widget.showWidget();
    QVERIFY(widget.isVisible());
    const bool fades = type == CustomWidget::OPACITY;
    QPropertyAnimation *animation = runningAnimation(widget);
    QVERIFY(animation);
    QCOMPARE(QString::fromLatin1(animation->propertyName()),
             fades ? QString("opacity") : QString("geometry"));
    QCOMPARE(animation->duration(), duration);
    QCOMPARE(animation->startValue(), start);
    QCOMPARE(animation->endValue(), end);
    QVERIFY(ended.wait(2000));
    // A fade changes only the opacity, so its geometry must be the original one. Its end value is
    // 1.0 and holds no rectangle to compare with.
    QCOMPARE(widget.geometry(), fades ? QRect(30, 40, 100, 60) : end.toRect());
}

void TstCustomBehaviour::hideAnimations_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    // Every geometry row starts from the rectangle at which the widget is shown; only the fade
    // starts from an opacity.
    const QVariant shown = QRect(30, 40, 100, 60);
    // Folding stops at a height of 1, not 0. Downwards that line lies at y = 40 + 60 = 100, just
    // below the panel's last pixel row at 99.
    QTest::newRow("top to bottom folds up to one line at the top")
        << int(CustomWidget::TOP_TO_BOTTOM_SLIDE) << shown << QVariant(QRect(30, 40, 100, 1));
    QTest::newRow("bottom to top folds down to one line below the bottom")
        << int(CustomWidget::BOTTOM_TO_TOP_SLIDE) << shown << QVariant(QRect(30, 100, 100, 1));
    // Both kinds of slide leave the same way when hiding, by one width from the current place: 30
    // - 100 = -70 to the left, 30 + 100 = 130 to the right. They differ only when showing.
    QTest::newRow("left to right leaves by its own width to the left")
        << int(CustomWidget::LEFT_TO_RIGHT_OPACITY) << shown << QVariant(QRect(-70, 40, 100, 60));
    QTest::newRow("right to left leaves by its own width to the right")
        << int(CustomWidget::RIGHT_TO_LEFT_OPACITY) << shown << QVariant(QRect(130, 40, 100, 60));
    QTest::newRow("the second left-to-right slide leaves to the left")
        << int(CustomWidget::LEFT_TO_RIGHT_OPACITY2) << shown << QVariant(QRect(-70, 40, 100, 60));
    QTest::newRow("the second right-to-left slide leaves to the right")
        << int(CustomWidget::RIGHT_TO_LEFT_OPACITY2) << shown << QVariant(QRect(130, 40, 100, 60));
    QTest::newRow("a free geometry runs to the hide rectangle")
        << int(CustomWidget::FREE_GEOMETRY) << shown << QVariant(QRect(300, 40, 100, 60));
    QTest::newRow("opacity fades out") << int(CustomWidget::OPACITY) << QVariant(1.0) << QVariant(0.0);
}

void TstCustomBehaviour::hideAnimations()
{
    QFETCH(int, type);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QWidget parent;
    parent.resize(400, 400);
    CustomWidget widget(&parent);
    widget.setGeometry(30, 40, 100, 60);
    widget.setAnimationType(CustomWidget::AnimationType(type));
    widget.setAnimationRects(QRect(300, 40, 100, 60), QRect(50, 50, 120, 80));
    // The widget was created before its parent was shown, so this call makes it visible too and
    // the hide has something to animate.
    parent.show();
    QSignalSpy ended(&widget, &CustomWidget::hideAnimationEnded);
    widget.hideWidget();
    QVERIFY(widget.isAnimationRunning());
    QPropertyAnimation *animation = runningAnimation(widget);
    QVERIFY(animation);
    QCOMPARE(animation->startValue(), start);
    QCOMPARE(animation->endValue(), end);
    QVERIFY(ended.wait(2000));
    QVERIFY(!widget.isVisible());
}

void TstCustomBehaviour::secondKindSlideShowsWhereItWasHidden()
{
    QWidget parent;
    parent.resize(400, 400);
    CustomWidget widget(&parent);
    widget.setGeometry(30, 40, 100, 60);
    widget.setAnimationType(CustomWidget::RIGHT_TO_LEFT_OPACITY2);
    parent.show();
    QSignalSpy hidden(&widget, &CustomWidget::hideAnimationEnded);
    widget.hideWidget();
    QVERIFY(hidden.wait(2000));
    // Hiding leaves the panel at its shifted place, 30 + 100 = 130, and does not move it back.
    QCOMPARE(widget.geometry(), QRect(130, 40, 100, 60));
    QSignalSpy shown(&widget, &CustomWidget::showAnimationEnded);
    widget.showWidget();
    QPropertyAnimation *animation = runningAnimation(widget);
    QVERIFY(animation);
    QCOMPARE(animation->startValue(), QVariant(QRect(130, 40, 100, 60)));
    // The end must be the place remembered from before the hide, not the current geometry. Taking
    // the current one would move the panel 100 pixels further right with each hide and show.
    QCOMPARE(animation->endValue(), QVariant(QRect(30, 40, 100, 60)));
    QVERIFY(shown.wait(2000));
    QCOMPARE(widget.geometry(), QRect(30, 40, 100, 60));
}

void TstCustomBehaviour::showTwiceStartsOnce()
{
    CustomWidget widget;
    widget.resize(50, 50);
    widget.show();
    widget.setAnimationType(CustomWidget::OPACITY);
    // Created after the plain show() so that only the two showWidget() calls can add to the count.
    QSignalSpy visible(&widget, &CustomWidget::visibleChanged);
    QSignalSpy ended(&widget, &CustomWidget::showAnimationEnded);
    widget.showWidget();
    widget.showWidget();
    QVERIFY(ended.wait(2000));
    // A fade lasts 200 ms, so another 300 ms is enough for a second run to finish and be counted
    // if one had been started.
    QTest::qWait(300);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(visible.count(), 1);
}

void TstCustomBehaviour::ctrlW_data()
{
    // The modifiers are stored as an int to fit a plain table column and are turned back into Qt
    // flags before the key is sent. The combination must match exactly: an added Shift is enough
    // to keep the widget open.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Ctrl+W closes a non-modal widget") << int(Qt::ControlModifier) << false << true;
    QTest::newRow("Ctrl+Shift+W does not") << int(Qt::ControlModifier | Qt::ShiftModifier) << false << false;
    QTest::newRow("plain W does not") << int(Qt::NoModifier) << false << false;
    QTest::newRow("a modal widget ignores Ctrl+W") << int(Qt::ControlModifier) << true << false;
}

void TstCustomBehaviour::ctrlW()
{
    QFETCH(int, modifiers);
    QFETCH(bool, modal);
    QFETCH(bool, closes);
    CustomWidget widget;
    widget.setCloseOnCtrlW(true);
    if (modal)
        widget.setWindowModality(Qt::ApplicationModal);
    widget.show();
    QTest::keyClick(&widget, Qt::Key_W, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(widget.isVisible(), !closes);
}

void TstCustomBehaviour::placement()
{
    QWidget parent;
    parent.setGeometry(10, 20, 200, 100);
    CustomWidget other(&parent);
    other.setGeometry(0, 0, 100, 50);
    CustomWidget widget(&parent);
    widget.resize(20, 10);
    widget.show();
    widget.centerOn(&other);
    // The other widget spans x 0 to 99 and y 0 to 49, so QRect::center() rounds down to (49, 24).
    // Subtracting half of 20 by 10 gives (39, 19). A null widget then leaves that position as it
    // is.
    QCOMPARE(widget.pos(), QPoint(39, 19));
    widget.centerOn(nullptr);
    QCOMPARE(widget.pos(), QPoint(39, 19));
    widget.centerInParent();
    // The parent's own geometry (10, 20, 200, 100) has its centre at (109, 69).
    QCOMPARE(widget.pos(), QPoint(99, 64));
    CustomWidget orphan;
    // A position other than (0, 0) makes it visible that centring without a parent moves nothing,
    // rather than resetting the widget to the origin.
    orphan.move(3, 4);
    orphan.centerInParent();
    QCOMPARE(orphan.pos(), QPoint(3, 4));
}

// Creates the QApplication and runs the slots. The generated moc code is included after the class
// because that code needs its full declaration.
QTEST_MAIN(TstCustomBehaviour)
#include "tst_custombehaviour.moc"
