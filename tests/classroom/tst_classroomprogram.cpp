// Two copies of the real program, each in a network namespace of its own that the test joins with
// a virtual cable: the teacher opens a class from its command line, the student joins it from its
// panel, a stroke drawn near the right edge of the teacher's large board appears whole on the
// student's smaller screen with the same id and goes again with the teacher's undo; a student that
// vanishes is dropped and the class goes on.
#include "classroomnetwork.h"
#include "programdriver.h"
#include "twocomputers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The drag runs near the right edge of the teacher's board, right of the teacher panel and above
// the menu at the bottom: past the right edge of the student's screen as drawn.
const QPoint DragFrom(1500, 150);
const QPoint DragTo(1850, 270);

// Of 28 points along the drag, scaled by the given factor toward the corner both boards share,
// the number that have ink within 3 pixels.
int inkAlongTheDrag(const QImage &shot, double scale)
{
    int dark = 0;
    for (int i = 2; i < 30; ++i) {
        const QPointF on = QPointF(DragFrom + (DragTo - DragFrom) * i / 30) * scale;
        bool found = false;
        for (int dy = -3; dy <= 3 && !found; ++dy) {
            const QPoint at(qRound(on.x()), qRound(on.y()) + dy);
            found = shot.rect().contains(at) && qGray(shot.pixel(at)) < 100;
        }
        dark += found ? 1 : 0;
    }
    return dark;
}

// The scale at which the student's screen shows the teacher's stroke best: the student sees the
// whole board, at whatever scale its screen needs. Scales that would put the stroke's end off
// the screen do not count.
double bestScale(const QImage &shot, int *ink)
{
    double best = 0;
    *ink = -1;
    for (double scale = 0.3; scale <= 1.0; scale += 0.0025) {
        if (!shot.rect().contains((QPointF(DragTo) * scale).toPoint()))
            continue;
        const int found = inkAlongTheDrag(shot, scale);
        if (found > *ink) {
            *ink = found;
            best = scale;
        }
    }
    return best;
}

} // namespace

class TstClassroomProgram : public QObject
{
    Q_OBJECT
private slots:
    void studentFollowsTheTeachersStrokeAndUndo();
};

void TstClassroomProgram::studentFollowsTheTeachersStrokeAndUndo()
{
    ClassOfTwo room{QStringLiteral(LUMORA_PROGRAM)};
    const QString skip = room.prepare();
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    ProgramDriver &teacher = room.teacher;
    ProgramDriver &student = room.student;
    Namespaces &net = room.net;
    const QString &board = room.board;
    QVERIFY2(room.startTeacher(), "the teacher's class did not open");
    QVERIFY2(room.joinStudent(), "the student did not join the class");
    QCOMPARE(teacher.logText().count(QStringLiteral("Sending class join acknowledgement to:")), 1);

    // Select, Scroll, Zoom, Pens.
    const QList<QRect> buttons = teacher.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(teacher.screenShot(), buttons);
    QVERIFY(select >= 0);
    QVERIFY(teacher.pickButton(buttons, select + 3));
    QVERIFY(teacher.drag(DragFrom, DragTo));
    const QRegularExpression recorded(QStringLiteral("Undo point created for objects:\\s+\"?([0-9a-f]{6})"));
    QVERIFY2(teacher.waitForLog(recorded), "the teacher's stroke was not recorded");
    const QString id = recorded.match(teacher.logText()).captured(1);

    // The student records the received stroke as an undo step of its own, under the same id.
    QVERIFY2(student.waitForLog(QRegularExpression(QStringLiteral("Undo point created for objects:\\s+\"?") +
                                                   id + QStringLiteral("\"? \"Lumora Object change\""))),
             "the stroke never reached the student's board");
    double scale = 0;
    QVERIFY2(student.waitForShot(
                 [&scale](const QImage &now) {
                     int ink = 0;
                     scale = bestScale(now, &ink);
                     return ink >= 24;
                 },
                 30000, "student-drawn"),
             "the student's screen does not show the stroke drawn past its right edge");
    QVERIFY2(scale < 0.9, qPrintable(QString::number(scale)));

    QVERIFY(teacher.keyTo(board, {QStringLiteral("ctrl+z")}));
    QVERIFY2(teacher.waitForLog(QStringLiteral("Undo: ")), "the teacher's board did not take the undo");
    QVERIFY2(student.waitForLog(QStringLiteral("Incoming undoAction")), "the undo never reached the student");
    QVERIFY2(student.waitForShot([scale](const QImage &now) { return inkAlongTheDrag(now, scale) == 0; },
                                 30000, "student-undone"),
             "the stroke stays on the student's board after the teacher's undo");

    // The student vanishes without a word: its cable is cut and the program killed. The teacher
    // finds out through keep-alive, drops the student and keeps the class open.
    QVERIFY(net.cutStudent());
    student.kill();
    QVERIFY2(teacher.waitForLog(QStringLiteral("is lost; the peer is removed"), 90000),
             "the vanished student was never dropped");
    QVERIFY(teacher.isRunning());
    const int heartbeats = teacher.logText().count(QStringLiteral("Opening class:"));
    QCOMPARE(heartbeats, 1);
    QVERIFY(!teacher.logText().contains(QStringLiteral("Closing class.")));
    teacher.stop();
}

QTEST_MAIN(TstClassroomProgram)
#include "tst_classroomprogram.moc"
