/*
 * Turns pointer gestures into left-button mouse events and delivers them straight to one widget,
 * so a gesture has been handled when the call returns. press, move and release share a sender that
 * starts from widget coordinates, and drag strings them together. dragGlobal and turnHandle start
 * from screen positions instead and work out the local position anew for each event, because the
 * widget may move under the pointer. turned supplies the points of a circular path, and
 * BoardParent is the shown window to map through.
 */
#include "instrumentinput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QtMath>

namespace InstrumentInput {
namespace {

void send(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void press(QWidget *widget, const QPoint &at)
{
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void move(QWidget *widget, const QPoint &to)
{
    // A move changes no button, so the button is NoButton while the held buttons still name the
    // left one.
    send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void release(QWidget *widget, const QPoint &at)
{
    send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void drag(QWidget *widget, const QPoint &from, const QPoint &to, int steps)
{
    press(widget, from);
    // Multiplying before dividing makes the last step land exactly on the end point; points
    // between are rounded to whole pixels.
    for (int i = 1; i <= steps; ++i)
        move(widget, from + (to - from) * i / steps);
    release(widget, to);
}

void dragGlobal(QWidget *widget, const QPoint &from, const QPoint &to, int steps)
{
    const auto send = [widget](QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
        QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QPointF turned(const QPointF &point, const QPointF &centre, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF d = point - centre;
    // With y pointing down, (1, 0) turned by 90 becomes (0, 1), which is clockwise on screen.
    return centre + QPointF(d.x() * qCos(a) - d.y() * qSin(a), d.x() * qSin(a) + d.y() * qCos(a));
}

QPoint globalCentre(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

void turnHandle(QWidget *handle, const QPointF &globalCentreOfTurn, double degrees)
{
    // The handle reads only global positions; the local ones are never used.
    const QPointF start = globalCentre(handle);
    const auto sendGlobal = [handle](QEvent::Type type, const QPointF &global, Qt::MouseButton button,
                                     Qt::MouseButtons buttons) {
        QMouseEvent event(type, handle->mapFromGlobal(global.toPoint()), global.toPoint(), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    sendGlobal(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // 45 degrees gives 5 steps of 9; 0 still gives one move, at the start.
    const int steps = qMax(1, int(qCeil(qAbs(degrees) / 10)));
    QPointF at = start;
    for (int i = 1; i <= steps; ++i) {
        // Each point is turned from the start, not from the previous point, so rounding does not
        // add up.
        at = turned(start, globalCentreOfTurn, degrees * i / steps);
        sendGlobal(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    sendGlobal(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace InstrumentInput

BoardParent::BoardParent(const QSize &size)
{
    setGeometry(QRect(QPoint(0, 0), size));
    show();
    if (!QTest::qWaitForWindowExposed(this))
        qWarning("BoardParent: never shown");
}
