#pragma once

#include "testmain.h"

#include <QApplication>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTest>
#include <QWidget>

// Pointer input on an instrument or one of its handles, with the global positions the instruments
// read, and the board-sized parent they float over.
namespace InstrumentInput {

void press(QWidget *widget, const QPoint &at);
void move(QWidget *widget, const QPoint &to);
void release(QWidget *widget, const QPoint &at);
// Press, the moves in steps, release; positions in the widget's coordinates.
void drag(QWidget *widget, const QPoint &from, const QPoint &to, int steps = 10);
// The same with the path fixed on the screen: for a drag that moves the widget itself.
void dragGlobal(QWidget *widget, const QPoint &from, const QPoint &to, int steps = 10);
// Drags a handle around a global centre by the angle (degrees, clockwise on screen positive), in
// steps of at most 10 degrees, starting where the handle's centre is.
void turnHandle(QWidget *handle, const QPointF &globalCentre, double degrees);
// A point turned about a centre (clockwise on screen for a positive angle).
QPointF turned(const QPointF &point, const QPointF &centre, double degrees);
// The centre of a widget in global coordinates.
QPoint globalCentre(const QWidget *widget);

} // namespace InstrumentInput

// The parent of the instruments under test: 1920 x 1080 at the screen's origin, shown.
class BoardParent : public QWidget
{
public:
    explicit BoardParent(const QSize &size = QSize(1920, 1080));
};

// A test program whose screen has 96 dots per inch, the density the instruments' figures are given
// for (a centimetre is 37.8 pixels).
#define INSTRUMENT_TEST_MAIN(TestObject)                                                                     \
    LUMORA_TEST_ENTRY(lumoraRunTest##TestObject)                                                             \
    {                                                                                                        \
        qputenv("QT_FONT_DPI", "96");                                                                        \
        QApplication app(argc, argv);                                                                        \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
