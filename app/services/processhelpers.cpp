/*
 * Sets up finger and mouse-drag scrolling through QScroller, and ends the processes that run a
 * given executable. The two scrolling functions differ in their starting point: one begins with
 * default properties, the other adjusts those the scroller already has. Ending processes is left
 * to the platform layer, and its outcome is only logged.
 */
#include "app/services/processhelpers.h"

#include "app/platform/processes.h"

#include <QAbstractScrollArea>
#include <QDebug>
#include <QEasingCurve>
#include <QFileInfo>
#include <QScroller>
#include <QScrollerProperties>
#include <QWidget>

namespace {
// Time to end in order before the kill; wmic ended them at once, but an encoder given a
// moment closes its output file properly.
constexpr int graceMs = 3000;
} // namespace

void enableKineticScrolling(QWidget *widget)
{
    if (!widget)
        return;
    // Begins with the defaults, so settings made earlier on this widget's scroller are replaced.
    QScrollerProperties properties;
    // Both distances are zero and both policies are off: neither a drag nor a flick can pass the
    // end.
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::grabGesture(widget, QScroller::TouchGesture);
    QScroller::scroller(widget)->setScrollerProperties(properties);
}

void enableDragScrolling(QAbstractScrollArea *area, bool overshootOnDrag)
{
    if (!area)
        return;
    QScroller::grabGesture(area, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // This governs the drag alone; the glide after release keeps its own overshoot, set below.
    if (!overshootOnDrag)
        properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0);
    // Qt measures this in metres: a drag begins after 0.001 m, one millimetre. The maximum
    // velocity below is in metres per second.
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.001);
    properties.setScrollMetric(QScrollerProperties::ScrollingCurve, QEasingCurve(QEasingCurve::Linear));
    properties.setScrollMetric(QScrollerProperties::AxisLockThreshold, 0.33);
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.05);
    properties.setScrollMetric(QScrollerProperties::MaximumVelocity, 0.935);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::SnapPositionRatio, 0.33);
    // scrollerProperties() returned a copy, so none of the changes count until it is handed back.
    scroller->setScrollerProperties(properties);
}

void killProcessByPath(const QString &path)
{
    qDebug().noquote() << "Cleaning up process " + path;
    // A relative path is resolved against the current folder, since the search is given an
    // absolute one.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    qDebug().noquote() << "Executing query: end processes with executable " + absolute;
    const QList<qint64> pids = Platform::processesWithExecutable(absolute);
    // With no match the platform call is skipped, and so is any waiting.
    const QStringList result = pids.isEmpty() ? QStringList(QStringLiteral("no such process"))
                                              : Platform::endProcesses(pids, graceMs);
    qDebug().noquote() << "WMIC Result:" << result.join(QStringLiteral(", "));
}
