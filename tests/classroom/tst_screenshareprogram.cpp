// Two copies of the real program, each in a network namespace and on an X screen of its own: the
// teacher shares the board's screen with the Share button of the menu, by ffmpeg over UDP or by
// libvlc over HTTP, the student's board shows the teacher's screen in its viewer (colour bars
// shown on the teacher's screen only appear on the student's, in the same order), and the Share
// button again ends the share on both sides; a role change between leaves the share running and
// the Share button in place. The HTTP stream is taken only on the teacher's classroom address.
#include "lessonprobes.h"
#include "programdriver.h"
#include "twocomputers.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

namespace {

// Bars the teacher's screen shows in a window of its own, so that they are on no board.
const QList<QColor> Bars{Qt::red, Qt::green, Qt::blue, Qt::yellow};

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40 &&
           qAbs(qBlue(pixel) - colour.blue()) < 40;
}

// The mean x of the pixels of each bar's colour on the shot (every second pixel), -1 for a
// colour with fewer than the given number of them.
QList<double> barCentres(const QImage &shot, int atLeast)
{
    QList<double> centres;
    for (const QColor &colour : Bars) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); x += 2) {
                if (near(line[x], colour)) {
                    sum += x;
                    ++count;
                }
            }
        }
        centres.append(count >= atLeast ? sum / count : -1);
    }
    return centres;
}

// Every bar is there, left to right in the teacher's order.
bool showsBars(const QImage &shot, int atLeast)
{
    const QList<double> centres = barCentres(shot.convertToFormat(QImage::Format_RGB32), atLeast);
    return !centres.contains(-1) && std::is_sorted(centres.begin(), centres.end());
}

bool showsNoBar(const QImage &shot)
{
    const QList<double> centres = barCentres(shot.convertToFormat(QImage::Format_RGB32), 50);
    return std::count(centres.begin(), centres.end(), -1.0) == centres.size();
}

// Whether a TCP connection from inside the namespace to the address and port is taken.
bool connectsFrom(const QString &space, const QString &address, int port)
{
    QProcess connect;
    connect.start(QStringLiteral("ip"), {"netns", "exec", space, "timeout", "10", "bash", "-c",
                                         QStringLiteral("exec 3<>/dev/tcp/%1/%2").arg(address).arg(port)});
    return connect.waitForFinished(20000) && connect.exitStatus() == QProcess::NormalExit &&
           connect.exitCode() == 0;
}

} // namespace

class TstScreenShareProgram : public QObject
{
    Q_OBJECT
private slots:
    void studentSeesTheTeachersScreen_data();
    void studentSeesTheTeachersScreen();
};

void TstScreenShareProgram::studentSeesTheTeachersScreen_data()
{
    QTest::addColumn<int>("captureType");
    QTest::addColumn<QString>("opened");
    QTest::newRow("ffmpeg over UDP to the group") << 0 << QStringLiteral("udp://@239.0.0.1:");
    QTest::newRow("libvlc over HTTP from the teacher")
        << 1 << QStringLiteral("http://") + Namespaces::teacherAddress() + QStringLiteral(":7777/");
}

void TstScreenShareProgram::studentSeesTheTeachersScreen()
{
    QFETCH(int, captureType);
    QFETCH(QString, opened);
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("display")).isEmpty())
        QSKIP("needs ffmpeg and ImageMagick's display");
    ClassOfTwo room{QStringLiteral(LUMORA_PROGRAM)};
    const QString skip = room.prepare();
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    ProgramDriver &teacher = room.teacher;
    ProgramDriver &student = room.student;
    {
        // The teacher's capture type, as the settings dialog leaves it.
        const QString folder = teacher.folder(QStringLiteral("documents/LumoraTeacher"));
        QVERIFY(QDir().mkpath(folder));
        QSettings stored(QDir(folder).filePath(QStringLiteral("settings.data")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("screenShareCaptureType"), captureType);
        stored.sync();
        QCOMPARE(stored.status(), QSettings::NoError);
    }
    QVERIFY2(room.startTeacher(), "the teacher's class did not open");
    QVERIFY2(room.joinStudent(), "the student did not join the class");

    // The bars, in a window at the top right of the teacher's screen: on the student's screen
    // that place lies above the student's own panel.
    QTemporaryDir folder;
    QImage bars(720, 150, QImage::Format_RGB32);
    QPainter painter(&bars);
    for (int i = 0; i < Bars.size(); ++i)
        painter.fillRect(i * 180, 0, 180, 150, Bars.at(i));
    painter.end();
    const QString picture = folder.filePath(QStringLiteral("bars.png"));
    QVERIFY(bars.save(picture));
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), room.teacherScreen.display);
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral("display"), {"-geometry", "+1180+20", "-title", "bars", picture});
    QVERIFY(window.waitForStarted(10000));
    QVERIFY2(
        teacher.waitForShot([](const QImage &now) { return showsBars(now, 3000); }, 30000, "teacher-bars"),
        "the bars do not show on the teacher's screen");
    QVERIFY2(student.waitForShot(showsNoBar, 10000, "student-before"),
             "the student's screen has the bars already");

    // Home, Share, Save, ...: the Share button starts the share and shows itself checked.
    const QList<QRect> buttons = teacher.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    QVERIFY(teacher.pickButton(buttons, 1));
    QVERIFY2(teacher.waitForLog(QStringLiteral("ScreenShare started")), "the share did not start");
    QVERIFY2(student.waitForLog(QStringLiteral("Showing the shared screen of \"") + opened),
             "the student's board did not open the announced stream");
    if (captureType == 1) {
        // Served on the classroom interface only: another address of the teacher's computer
        // takes no connection.
        QVERIFY(connectsFrom(room.net.student, Namespaces::teacherAddress(), 7777));
        QVERIFY(connectsFrom(room.net.teacher, Namespaces::teacherAddress(), 7777));
        QVERIFY(!connectsFrom(room.net.teacher, QStringLiteral("127.0.0.1"), 7777));
    }
    const bool shown =
        student.waitForShot([](const QImage &now) { return showsBars(now, 1000); }, 90000, "student-sharing");
    if (!shown) {
        student.screenShot().save(
            QDir::temp().filePath(QStringLiteral("screenshare-student-%1.png").arg(getpid())));
        qWarning().noquote() << "The student's log ends:" << student.logText().right(6000);
    }
    QVERIFY2(shown, "the student's viewer does not show the teacher's screen");

    // The teacher sets every student to watch (a role change): the share goes on, and the Share
    // button stays to end it below.
    {
        ProgramDriver::useProgramFont();
        TeacherPanelProbe panel(teacher.windowGeometry(QStringLiteral("^Lumora Teacher \\(")),
                                {QStringLiteral("Example Student")});
        QVERIFY(panel.settle());
        const int roles = student.logText().count(QStringLiteral("Incoming change peer role"));
        QVERIFY(teacher.click(panel.button(QStringLiteral("allWatchPushButton"))));
        QVERIFY(QTest::qWaitFor(
            [&] { return student.logText().count(QStringLiteral("Incoming change peer role")) > roles; },
            30000));
        QVERIFY2(student.waitForShot([](const QImage &now) { return showsBars(now, 1000); }, 30000,
                                     "student-role"),
                 "the share ended with the role change");
        QVERIFY2(!teacher.logText().contains(QStringLiteral("ScreenSharing stopped")),
                 "a role change stopped the teacher's share");
        QVERIFY(teacher.waitForShot(
            [&](const QImage &now) { return ProgramDriver::bottomMenuButtons(now).size() == buttons.size(); },
            20000, "teacher-role"));
    }

    // The Share button again: ffmpeg ends, the stop is announced and the viewer goes.
    QVERIFY(teacher.click(buttons.at(1).center()));
    QVERIFY2(teacher.waitForLog(QStringLiteral("ScreenSharing stopped")), "the share did not stop");
    QVERIFY2(student.waitForShot(showsNoBar, 30000, "student-stopped"),
             "the teacher's screen stays on the student's board after the stop");
    if (captureType == 1)
        QTRY_VERIFY_WITH_TIMEOUT(!connectsFrom(room.net.student, Namespaces::teacherAddress(), 7777), 30000);
    QVERIFY(teacher.isRunning());
    QVERIFY(student.isRunning());
    window.kill();
    window.waitForFinished(10000);
    student.stop();
    teacher.stop();
}

QTEST_MAIN(TstScreenShareProgram)
#include "tst_screenshareprogram.moc"
