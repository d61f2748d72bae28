// The real program as teacher, in a network namespace of the test's own, with fake students
// speaking the classroom protocol on its class port: every student who joins appears in the panel
// under its name, "needs help" and "ready" marks appear and clear again, a role set with the
// panel's buttons reaches the student, and a team made in the panel reaches its members. A vote
// placed on the board opens in the panel, is edited there, sent, answered and shown as results.
// Forty students joining at once while the teacher draws where the notices show lose none of
// the teacher's strokes, and every student gets every stroke.
#include "classroom/panels/teacherform.h"

#include "classroom/panels/teachervotequestion.h"
#include "classroomnetwork.h"
#include "fakestudents.h"
#include "isolatedfolders.h"
#include "programdriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

namespace {
using ClassroomNetwork::actionText;

const QStringList Names{"Ann", "Bob", "Cid"};

QString idOf(const QString &name)
{
    return QStringLiteral("id") + name.toLower();
}

bool waitForLog(const ProgramDriver &driver, const QRegularExpression &pattern, int timeoutMs = 30000)
{
    const bool found = QTest::qWaitFor([&] { return pattern.match(driver.logText()).hasMatch(); }, timeoutMs);
    if (!found) {
        const QStringList lines = driver.logText().split(QLatin1Char('\n'));
        qWarning().noquote() << "Waited in vain for" << pattern.pattern() << "; the log ends:\n"
                             << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    }
    return found;
}

bool waitForLog(const ProgramDriver &driver, const QString &text, int timeoutMs = 30000)
{
    return waitForLog(driver, QRegularExpression(QRegularExpression::escape(text)), timeoutMs);
}

// The program's main window on the screen.
QRect windowOnScreen()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {"search", "--onlyvisible", "--name", "Lumora Teacher", "getwindowgeometry", "--shell"});
    if (!xdotool.waitForFinished(10000))
        return QRect();
    QHash<QString, int> values;
    for (const QByteArray &line : xdotool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('=');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// A panel laid out in this process as the program lays out its own: the same font, window size
// and settings give the same places for the rows and the buttons.
class PanelLayout
{
public:
    explicit PanelLayout(const QRect &window) : m_window(window)
    {
        m_host.setAttribute(Qt::WA_DontShowOnScreen);
        m_host.resize(window.size());
        m_host.show();
        m_panel = new TeacherForm(&m_host);
        m_panel->hide();
        // The program's panel holds the file exchange: its rows carry the send-file icon, which
        // makes them taller than their text.
        m_panel->setFileExchangePanel(new QWidget);
        const QPixmap sendFile = m_panel->sendFileIcon();
        for (const QString &name : Names) {
            auto *row = new QTreeWidgetItem(m_panel->studentTree(),
                                            {name, QStringLiteral("Watching"), idOf(name), QString()});
            row->setData(TeacherForm::SendFileColumn, Qt::DecorationRole, sendFile);
        }
        m_panel->showWidget(false);
    }
    bool settle()
    {
        return QTest::qWaitFor([this] { return m_panel->isVisible() && m_panel->pos().x() == 0; }, 20000);
    }
    QRect panel() const { return onScreen(m_panel, m_panel->rect()); }
    QRect row(int index) const
    {
        QTreeWidget *tree = m_panel->studentTree();
        QRect rect = tree->visualItemRect(tree->topLevelItem(index));
        rect.setWidth(tree->viewport()->width());
        return onScreen(tree->viewport(), rect);
    }
    QPoint nameOf(int index) const
    {
        QTreeWidget *tree = m_panel->studentTree();
        const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
        return onScreen(tree->viewport(), QRect(rect.x() + 4, rect.y(), 16, rect.height())).center();
    }
    QPoint button(const QString &name) const { return centreOf(m_panel->findChild<QWidget *>(name)); }
    // The vote page with the given number of questions, as the program shows it after the same steps.
    void openVotePage(int questions)
    {
        m_panel->setVoteObjectId(QStringLiteral("probe"));
        m_panel->showVoteTab();
        m_panel->addQuestions(questions);
        QTest::qWait(0);
    }
    TeacherForm *panelWidget() const { return m_panel; }
    QPoint inEditor(int editor, const QString &name) const
    {
        const QList<TeacherVoteQuestion *> editors = m_panel->questionEditors();
        return editor < editors.size() ? centreOf(editors.at(editor)->findChild<QWidget *>(name))
                                       : QPoint(-1, -1);
    }
    // Whether the point lies in the visible part of the questions box.
    bool inQuestionsBox(const QPoint &point) const
    {
        auto *box = m_panel->findChild<QScrollArea *>(QStringLiteral("questionsBox"));
        return box && onScreen(box->viewport(), box->viewport()->rect()).contains(point);
    }

private:
    QPoint centreOf(QWidget *widget) const
    {
        if (!widget)
            return QPoint(-1, -1);
        // Lay out what changed before the places are read.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return onScreen(widget, widget->rect()).center();
    }
    QRect onScreen(QWidget *widget, const QRect &rect) const
    {
        return QRect(widget->mapTo(&m_host, rect.topLeft()) + m_window.topLeft(), rect.size());
    }

    QRect m_window;
    QWidget m_host;
    TeacherForm *m_panel = nullptr;
};

// Pixels of a clear red or green (a marked row's text) inside the rectangle.
int markPixels(const QImage &shot, const QRect &area, bool red)
{
    int count = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            const int strong = red ? qRed(pixel) : qGreen(pixel);
            const int other = red ? qMax(qGreen(pixel), qBlue(pixel)) : qMax(qRed(pixel), qBlue(pixel));
            if (strong > 180 && other < 90)
                ++count;
        }
    }
    return count;
}

void keepShot(const QImage &shot, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOTS");
    if (!folder.isEmpty())
        shot.save(QDir(folder).filePath(name));
}
// The program as teacher with the class of the command line open and the three students in it.
struct ProgramClass
{
    ProgramDriver teacher;
    FakeStudents students{QHostAddress(QHostAddress::LocalHost), 63001};
    QString teacherId;
    QRect window;

    bool start()
    {
        // Role changes ask nothing first.
        QDir().mkpath(teacher.folder(QStringLiteral("documents/LumoraTeacher")));
        {
            QSettings settings(teacher.folder(QStringLiteral("documents/LumoraTeacher/settings.data")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("disableTamselWarnings"), true);
        }
        // The program inherits the test's network namespace: the class is on its loopback only.
        if (!teacher.start(QStringLiteral(LUMORA_PROGRAM),
                           {"--name", "Tess", "--class", "5A", "--pwd", "1234"}) ||
            !teacher.waitForWindow(QStringLiteral("Lumora Teacher")))
            return false;
        const QRegularExpression opened(QStringLiteral("Opening class: \"5A\" \\( \"([^\"]+)\" \\)"));
        if (!waitForLog(teacher, opened))
            return false;
        teacherId = opened.match(teacher.logText()).captured(1);
        for (const QString &name : Names) {
            if (!students.join(idOf(name), name, QStringLiteral("1234"), teacherId)) {
                qWarning() << name << "could not join";
                return false;
            }
            if (!waitForLog(teacher, QStringLiteral("TeacherForm: student shown: \"%1\"").arg(name)))
                return false;
        }
        window = windowOnScreen();
        return window.isValid();
    }
};

bool windowGone(const QString &name)
{
    return QTest::qWaitFor(
        [&] {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", name});
            search.waitForFinished(5000);
            return search.readAllStandardOutput().trimmed().isEmpty();
        },
        20000);
}
} // namespace

class TstTeacherProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void panelShowsAndSteersTheClass();
    void voteRunsFromThePanel();
    void joinBurstDuringPenDragsLosesNoStroke();
};

void TstTeacherProgram::initTestCase()
{
    initProgramSettings();
    ProgramDriver::useProgramFont();
}

void TstTeacherProgram::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    if (!ClassroomNetwork::isIsolated())
        QSKIP(
            "the program's class announces itself on the network, which runs only inside a network namespace "
            "of the test's own, and none could be made here");
}

void TstTeacherProgram::panelShowsAndSteersTheClass()
{
    ProgramClass room;
    QVERIFY(room.start());
    ProgramDriver &teacher = room.teacher;
    FakeStudents &students = room.students;
    const QRect window = room.window;
    PanelLayout layout(window);
    QVERIFY(layout.settle());
    const int bob = 1;
    const int cid = 2;
    // The panel is open by the board's left edge with a row under every student's name.
    QVERIFY2(teacher.waitForShot(
                 [&](const QImage &shot) {
                     return markPixels(shot, layout.row(bob), true) == 0 &&
                            // The panel's title strip stands where the probe put it.
                            shot.pixel(layout.panel().center().x(), layout.panel().top() + 20) !=
                                shot.pixel(window.center());
                 },
                 20000, QStringLiteral("joined")),
             "the panel does not show");
    keepShot(teacher.screenShot(QStringLiteral("joined")), QStringLiteral("teacher-panel-joined.png"));

    // Bob asks for help, Cid is ready to present: their rows turn red and green.
    students.at(bob)->sendText(actionText(idOf(Names.at(bob)), QStringLiteral("needHelp")));
    students.at(cid)->sendText(actionText(idOf(Names.at(cid)), QStringLiteral("readyToPresent")));
    QVERIFY2(teacher.waitForShot(
                 [&](const QImage &shot) {
                     return markPixels(shot, layout.row(bob), true) > 10 &&
                            markPixels(shot, layout.row(cid), false) > 10 &&
                            markPixels(shot, layout.row(cid), true) == 0;
                 },
                 30000, QStringLiteral("marked")),
             "the marks do not show");
    keepShot(teacher.screenShot(QStringLiteral("marked")), QStringLiteral("teacher-panel-marks.png"));
    students.at(bob)->sendText(actionText(idOf(Names.at(bob)), QStringLiteral("cancelNeedHelp")));
    students.at(cid)->sendText(actionText(idOf(Names.at(cid)), QStringLiteral("cancelReadyToPresent")));
    QVERIFY2(teacher.waitForShot(
                 [&](const QImage &shot) {
                     return markPixels(shot, layout.row(bob), true) == 0 &&
                            markPixels(shot, layout.row(cid), false) == 0;
                 },
                 30000, QStringLiteral("cleared")),
             "the marks stay");

    // Each click on a row turns its choice on or off; Ann, the first to join, starts chosen.
    // Bob alone is chosen and set to work alone: he is told so.
    QVERIFY(teacher.click(layout.nameOf(0)));
    QVERIFY(teacher.click(layout.nameOf(bob)));
    QVERIFY(teacher.click(layout.button(QStringLiteral("workAlonePushButton"))));
    const QByteArray role = waitForText(students.at(bob), "action=\"changePeerRole\"", 30000);
    QVERIFY2(role.contains("additonalMessage=\"WorkAlone\""), role.constData());

    // Ann and Cid are chosen together and made a team: both are told, with both members.
    QVERIFY(teacher.click(layout.nameOf(bob)));
    QVERIFY(teacher.click(layout.nameOf(0)));
    QVERIFY(teacher.click(layout.nameOf(cid)));
    QVERIFY(teacher.click(layout.button(QStringLiteral("createTeamPushButton"))));
    for (int member : {0, cid}) {
        const QByteArray team = waitForText(students.at(member), "action=\"createTeam\"", 30000);
        QVERIFY2(team.contains("peerId=\"idann\"") && team.contains("peerId=\"idcid\""), team.constData());
        QVERIFY(!team.contains("idbob"));
        // Only Bob was told to work alone.
        for (const QByteArray &text : students.at(member)->texts())
            QVERIFY2(!text.contains("WorkAlone"), text.constData());
    }
    QVERIFY(teacher.waitForShot([](const QImage &) { return true; }, 20000, QStringLiteral("team")));
    keepShot(teacher.screenShot(QStringLiteral("team")), QStringLiteral("teacher-panel-team.png"));

    // A student who leaves goes from the panel.
    students.at(bob)->sendText(actionText(idOf(Names.at(bob)), QStringLiteral("leave")));
    QVERIFY(waitForLog(teacher, QStringLiteral("TeacherForm: student row removed: \"Bob\"")));
    teacher.stop();
}

void TstTeacherProgram::voteRunsFromThePanel()
{
    ProgramClass room;
    QVERIFY(room.start());
    ProgramDriver &teacher = room.teacher;
    PanelLayout layout(room.window);
    QVERIFY(layout.settle());

    // The vote tool of the menu places a vote on the board; opened, it shows in the panel.
    const QList<QRect> buttons = teacher.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(teacher.screenShot(), buttons);
    QVERIFY(select >= 0);
    // Home, Save, One Touch, Select, Scroll, Zoom, Pens, Draw, Text, Vote.
    QVERIFY(teacher.pickButton(buttons, select + 6));
    const QPoint place(room.window.left() + 900, room.window.top() + 420);
    QVERIFY(teacher.click(place));
    QVERIFY(waitForLog(teacher, QStringLiteral("Added item")));
    QVERIFY(teacher.click(buttons.at(select).center()));
    QVERIFY(teacher.xdotool({"mousemove", QString::number(place.x() + 8), QString::number(place.y() + 8),
                             "click", "--repeat", "2", "--delay", "80", "1"}));
    QVERIFY2(waitForLog(teacher, QStringLiteral("TeacherForm: editing the vote of the object")),
             "the vote did not open in the panel");

    // Two questions are added and filled: a multiple-choice one and an open one.
    layout.openVotePage(0);
    QVERIFY(teacher.click(layout.button(QStringLiteral("questionCountPushButton"))));
    const QString count = teacher.windowOf(QStringLiteral("Add more questions"));
    QVERIFY(!count.isEmpty());
    QVERIFY(teacher.keyTo(count, {QStringLiteral("ctrl+a")}));
    QVERIFY(teacher.typeTo(count, QStringLiteral("2")));
    QVERIFY(teacher.keyTo(count, {QStringLiteral("Return")}));
    QVERIFY(windowGone(QStringLiteral("Add more questions")));
    layout.panelWidget()->addQuestions(2);
    const QPoint firstText = layout.inEditor(0, QStringLiteral("questionLineEdit"));
    const QPoint secondType = layout.inEditor(1, QStringLiteral("assessedRadioButton"));
    const QPoint secondText = layout.inEditor(1, QStringLiteral("questionLineEdit"));
    for (const QPoint &point : {firstText, secondType, secondText})
        QVERIFY2(layout.inQuestionsBox(point), "an editor field is out of sight");
    QVERIFY(teacher.click(firstText));
    const QString editor = teacher.windowAt(firstText);
    QVERIFY(teacher.typeTo(editor, QStringLiteral("Lunch?")));
    QVERIFY(teacher.keyTo(editor, {QStringLiteral("Tab")}));
    QVERIFY(teacher.click(secondType));
    QVERIFY(teacher.click(secondText));
    QVERIFY(teacher.typeTo(editor, QStringLiteral("Why?")));
    QVERIFY(teacher.keyTo(editor, {QStringLiteral("Tab")}));
    keepShot(teacher.screenShot(QStringLiteral("edited")), QStringLiteral("teacher-vote-edited.png"));

    // Sent, it reaches every student with both questions; their answers end it.
    QVERIFY(teacher.click(layout.button(QStringLiteral("voteSendPushButton"))));
    const QStringList answers{"Yes;Hungry", "Yes;Soup", "No;Full"};
    for (int i = 0; i < Names.size(); ++i) {
        const QByteArray vote = waitForText(room.students.at(i), "action=\"vote\"", 30000);
        QVERIFY2(vote.contains("text=\"Lunch?\"") && vote.contains("possibleAnswers=\"Yes;No\"") &&
                     vote.contains("text=\"Why?\""),
                 vote.constData());
        const QString voteId = QRegularExpression(QStringLiteral("voteId=\"([^\"]+)\""))
                                   .match(QString::fromUtf8(vote))
                                   .captured(1);
        room.students.at(i)->sendText(ClassroomNetwork::answerText(idOf(Names.at(i)), voteId, answers.at(i)));
    }
    QVERIFY2(waitForLog(teacher, QStringLiteral("All students have voted")), "the vote did not end");
    QVERIFY(waitForLog(teacher, QStringLiteral("Answers count: 3 for question: \"Why?\"")));
    QVERIFY(teacher.waitForShot([](const QImage &) { return true; }, 20000, QStringLiteral("results")));
    keepShot(teacher.screenShot(QStringLiteral("results")), QStringLiteral("teacher-vote-results.png"));
    teacher.stop();
}

void TstTeacherProgram::joinBurstDuringPenDragsLosesNoStroke()
{
    ProgramClass room;
    QVERIFY(room.start());
    ProgramDriver &teacher = room.teacher;
    // Pens: Select, Scroll, Zoom, Pens.
    const QList<QRect> buttons = teacher.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(teacher.screenShot(), buttons);
    QVERIFY(select >= 0);
    QVERIFY(teacher.pickButton(buttons, select + 3));
    const QRegularExpression recorded(QStringLiteral("Undo point created for objects:\\s+\"?([0-9a-f]{6})"));
    const auto strokes = [&] {
        QStringList ids;
        auto it = recorded.globalMatch(teacher.logText());
        while (it.hasNext())
            ids.append(it.next().captured(1));
        return ids;
    };
    const int before = strokes().size();

    // Forty students of forty computers join in two bursts while thirty strokes are drawn at
    // the top right of the screen, where the notices show.
    const int burst = 40;
    const int drags = 30;
    auto joinHalf = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (!room.students.connect(QStringLiteral("burst%1").arg(i), QStringLiteral("Burst %1").arg(i),
                                       QStringLiteral("1234"), room.teacherId,
                                       ClassroomNetwork::computer(i + 1)))
                return false;
        }
        return true;
    };
    QVERIFY(joinHalf(0, burst / 2));
    const QRect screen = room.window;
    for (int i = 0; i < drags; ++i) {
        if (i == drags / 3)
            QVERIFY(joinHalf(burst / 2, burst));
        const int y = screen.top() + 60 + i * 22;
        QVERIFY(teacher.drag(QPoint(screen.right() - 430, y), QPoint(screen.right() - 60, y + 14), 12));
        if (i == drags / 3 + 1)
            keepShot(teacher.screenShot(QStringLiteral("burst")), QStringLiteral("teacher-join-burst.png"));
    }
    QVERIFY2(
        QTest::qWaitFor([&] { return strokes().size() >= before + drags; }, 30000),
        qPrintable(QStringLiteral("%1 of %2 strokes recorded").arg(strokes().size() - before).arg(drags)));
    QCOMPARE(strokes().size(), before + drags);
    const QStringList drawn = strokes().mid(before);

    // Every student is in once, and has every stroke: sent as it was drawn, or in the whole board
    // a student gets when it joins.
    for (int i = 0; i < room.students.count(); ++i) {
        FakePeer *student = room.students.at(i);
        QVERIFY(!waitForText(student, "action=\"acknowledged\"", 30000).isEmpty());
        for (const QString &id : drawn) {
            const QByteArray mark = QStringLiteral("objectId=\"%1\"").arg(id).toUtf8();
            QVERIFY2(!waitForText(student, mark, 30000).isEmpty(),
                     qPrintable(QStringLiteral("student %1 lacks stroke %2").arg(i).arg(id)));
        }
    }
    QCOMPARE(teacher.logText().count(QStringLiteral("Sending class join acknowledgement to:")),
             Names.size() + burst);
    teacher.stop();
}

CLASSROOM_NETWORK_TEST_MAIN(TstTeacherProgram)
#include "tst_teacherprogram.moc"
