// A whole lesson of the real program on three computers, each in a network namespace and on a
// screen of its own: a teacher and two students. Twenty page changes of the menu and the page
// sorter at random moments, with strokes drawn between them, leave both students with exactly
// the teacher's pages and objects, as the files each of them saves while watching show. Before a
// student presents, "OK, save first" writes the teacher's board; a team disbanded asks each
// student first and saves the student's own board; after the teacher's program is killed the
// class opens again as it was with one answer, and a student who joins again is asked first and
// saves its more complete board; a student whose cable is down for 18 s joins again with one
// answer and catches up; once the class is closed the student draws again.
#include "lessonprobes.h"
#include "lessonroom.h"

#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "windowfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

const QStringList StudentNames{QStringLiteral("Ann"), QStringLiteral("Bob")};
// The menu strip shows at least this many buttons once laid out (what folds away depends on the
// screen's width and on the tool picked).
constexpr int StripButtons = 18;
const QRegularExpression Recorded(QStringLiteral("Undo point created for objects:\\s+\"([0-9a-f]{6,8})\""));

bool isChecked(const QImage &shot, const QRect &button)
{
    const QRgb pixel = shot.pixel(button.left() + 2, button.top() + 2);
    return qAbs(qRed(pixel) - 2) <= 12 && qAbs(qGreen(pixel) - 180) <= 12 && qAbs(qBlue(pixel) - 254) <= 12;
}

// A screen shot of the program for the folder named by LUMORA_SCREENSHOTS, to look at.
void keepShot(ProgramDriver &driver, const QString &name)
{
    static int shots = 0;
    const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOTS");
    if (!folder.isEmpty())
        driver.screenShot().save(QDir(folder).filePath(QString::number(++shots) + QLatin1Char('-') + name));
}

// Where the strip's control of that object name shows, with a picture of the screen kept when it
// does not.
QRect control(ProgramDriver &driver, const QString &objectName)
{
    const QRect shown = driver.controlRect(objectName);
    if (shown.isEmpty())
        keepShot(driver, objectName + QStringLiteral(".png"));
    return shown;
}

int countIn(const ProgramDriver &driver, const QString &text)
{
    return driver.logText().count(text);
}

// Waits until the log holds the text more often than it did.
bool waitForMore(const ProgramDriver &driver, const QString &text, int before, int timeoutMs = 30000)
{
    if (QTest::qWaitFor([&] { return countIn(driver, text) > before; }, timeoutMs))
        return true;
    const QStringList lines = driver.logText().split(QLatin1Char('\n'));
    qWarning().noquote() << "Waited in vain for" << text << "; the log ends:\n"
                         << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    return false;
}

// Answers the newest question of the program's message hub with the button.
// The question must have been asked more often than the given number of times.
bool answerQuestion(ProgramDriver &driver, const QString &question, QDialogButtonBox::StandardButton which,
                    int askedBefore = 0)
{
    if (!waitForMore(driver, QStringLiteral("MessageHub: question: ") + question, askedBefore))
        return false;
    QRect hub;
    if (!QTest::qWaitFor(
            [&] {
                hub = driver.windowGeometry(QStringLiteral("^Messages$"));
                return hub.isValid();
            },
            20000))
        return false;
    // The hub shows itself where it is placed once its entry is laid out.
    if (!driver.waitForRest())
        return false;
    hub = driver.windowGeometry(QStringLiteral("^Messages$"));
    const QPoint button = hubButton(hub, question, which);
    return button.x() >= 0 && driver.click(button);
}

// The ids of the objects whose change the log recorded, in order.
QStringList recordedIds(const ProgramDriver &driver)
{
    QStringList ids;
    auto it = Recorded.globalMatch(driver.logText());
    while (it.hasNext())
        ids.append(it.next().captured(1));
    return ids;
}

// Types the file's path into the program's save dialog and takes it.
bool saveThroughDialog(ProgramDriver &driver, const QString &path)
{
    const QString dialog = driver.windowOf(QStringLiteral("^Save"));
    if (dialog.isEmpty() || !driver.typeTo(dialog, path, 10) ||
        !driver.keyTo(dialog, {QStringLiteral("Return")}))
        return false;
    return QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, 30000);
}

// A document's pages in order, each with its objects' maps by id: what "the same board" means.
using BoardPages = QList<QPair<QString, QMap<QString, BProperties>>>;

BoardPages boardOf(const QString &path)
{
    BoardPages pages;
    std::unique_ptr<BDocumentManager> manager = readDocumentBack(path);
    BDocument *document = manager ? manager->boardDocument() : nullptr;
    if (!document)
        return pages;
    for (BPage *page : document->pages()) {
        QMap<QString, BProperties> objects;
        for (BObject *object : page->objects()) {
            object->clearKnownProperties();
            BProperties map = object->properties(0);
            // The moment the map is made, not a property of the object.
            map.remove(QStringLiteral("timestamp"));
            objects.insert(object->objectId(), map);
        }
        pages.append({page->pageId(), objects});
    }
    return pages;
}

QString differences(const BoardPages &teacher, const BoardPages &student)
{
    QStringList said;
    QStringList teacherIds, studentIds;
    for (const auto &page : teacher)
        teacherIds << page.first;
    for (const auto &page : student)
        studentIds << page.first;
    if (teacherIds != studentIds)
        said << QStringLiteral("pages %1 against %2").arg(teacherIds.join(' '), studentIds.join(' '));
    for (int i = 0; i < qMin(teacher.size(), student.size()); ++i) {
        const auto &mine = teacher.at(i).second;
        const auto &theirs = student.at(i).second;
        if (mine.keys() != theirs.keys()) {
            said << QStringLiteral("page %1: objects %2 against %3")
                        .arg(teacher.at(i).first, QStringList(mine.keys()).join(' '),
                             QStringList(theirs.keys()).join(' '));
            continue;
        }
        for (auto it = mine.cbegin(); it != mine.cend(); ++it) {
            const BProperties &other = theirs.value(it.key());
            for (auto key = it.value().cbegin(); key != it.value().cend(); ++key) {
                if (other.value(key.key()) != key.value())
                    said << QStringLiteral("object %1: %2 differs").arg(it.key(), key.key());
            }
            for (auto key = other.cbegin(); key != other.cend(); ++key) {
                if (!it.value().contains(key.key()))
                    said << QStringLiteral("object %1: %2 only on the student's").arg(it.key(), key.key());
            }
        }
    }
    return said.join(QLatin1Char('\n'));
}

} // namespace

class TstLessonProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageChangesReachEveryStudent();
    void saveFirstBeforeAStudentPresents();
    void disbandedTeamAsksAndKeepsEachStudentsBoard();
    void crashedTeacherOpensTheClassAgain();
    void brokenLinkJoinsAgainWithOneAnswer();
    void closedClassGivesTheBoardBack();

private:
    // The teacher's window on its screen and the buttons of its menu strip.
    bool teacherMenu();
    bool drawOnTeacher(int index);
    // Opens the teacher's page sorter unless it shows.
    bool showSorter();
    bool sorterClick(const QPoint &point, const QString &step, int pagesNow);
    bool pickPens(ProgramDriver &driver);
    QString file(const QString &name) const { return m_files.filePath(name); }

    std::unique_ptr<Lesson> m_lesson;
    QTemporaryDir m_files;
    QRect m_window;
    QList<QRect> m_buttons;
    int m_pages = 1;
    QRandomGenerator m_random;
};

void TstLessonProgram::initTestCase()
{
    ProgramDriver::useProgramFont();
    m_lesson = std::make_unique<Lesson>(QStringLiteral(LUMORA_PROGRAM), StudentNames);
    // The strip's buttons are found by name: which of them show depends on the screen and the tool.
    m_lesson->teacher().useScreenProbe();
    for (int i = 0; i < StudentNames.size(); ++i)
        m_lesson->student(i).useScreenProbe();
    const QString skip = m_lesson->prepare();
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    // Autosaves a minute apart, so that the crash below has one to restore.
    QVERIFY(m_lesson->setTeacherSetting(QStringLiteral("autoSaveInterval"), 1));
    QVERIFY2(m_lesson->startTeacher(), "the teacher's class did not open");
    for (int i = 0; i < StudentNames.size(); ++i)
        QVERIFY2(m_lesson->joinStudent(i), qPrintable(StudentNames.at(i) + QStringLiteral(" did not join")));
    QVERIFY(teacherMenu());
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "The page changes follow the seed" << seed;
    m_random.seed(seed);
}

void TstLessonProgram::cleanupTestCase()
{
    m_lesson.reset();
}

bool TstLessonProgram::teacherMenu()
{
    ProgramDriver &teacher = m_lesson->teacher();
    m_window = teacher.windowGeometry(QStringLiteral("^Lumora Teacher \\("));
    m_buttons = teacher.waitForBottomMenu(StripButtons);
    return m_window.isValid() && m_buttons.size() >= StripButtons &&
           !control(teacher, QStringLiteral("_buttonPen")).isEmpty();
}

bool TstLessonProgram::pickPens(ProgramDriver &driver)
{
    // Pressed again until it shows checked: a press while the board was still locked does nothing.
    // Found anew each time: the strip lays itself out again as the board is locked or freed.
    QRect pens;
    for (int press = 0; press < 3; ++press) {
        if (!driver.waitForRest())
            break;
        pens = control(driver, QStringLiteral("_buttonPen"));
        if (pens.isEmpty() || !driver.click(pens.center()))
            break;
        if (driver.waitForShot([&](const QImage &shot) { return isChecked(shot, pens); }, 10000))
            return driver.waitForRest();
    }
    keepShot(driver, QStringLiteral("pens.png"));
    qWarning() << "The pens, at" << pens << ", were not picked";
    qWarning().noquote() << "The log ends:" << driver.logText().right(6000);
    return false;
}

bool TstLessonProgram::drawOnTeacher(int index)
{
    ProgramDriver &teacher = m_lesson->teacher();
    const int before = recordedIds(teacher).size();
    // Right of the teacher's panel, left of the page sorter.
    const int y = m_window.top() + 140 + (index * 37) % 700;
    const int x = m_window.left() + 640 + (index * 53) % 300;
    if (!teacher.drag(QPoint(x, y), QPoint(x + 260, y + 30), 10))
        return false;
    return QTest::qWaitFor([&] { return recordedIds(teacher).size() > before; }, 20000);
}

bool TstLessonProgram::showSorter()
{
    ProgramDriver &teacher = m_lesson->teacher();
    const QRect page = control(teacher, QStringLiteral("_buttonPage"));
    // A sorter that a stroke just sent away is still sliding out.
    if (!teacher.waitForRest())
        return false;
    if (isChecked(teacher.screenShot(), page))
        return true;
    return teacher.click(page.center()) &&
           teacher.waitForShot([&](const QImage &shot) { return isChecked(shot, page); }) &&
           teacher.waitForRest();
}

bool TstLessonProgram::sorterClick(const QPoint &point, const QString &step, int pagesNow)
{
    ProgramDriver &teacher = m_lesson->teacher();
    const int before = countIn(teacher, step);
    if (point.x() < 0 || !teacher.click(point) || !waitForMore(teacher, step, before)) {
        keepShot(teacher, QStringLiteral("sorter-%1.png").arg(step));
        qWarning() << "The click at" << point << "did not bring" << step;
        return false;
    }
    m_pages = pagesNow;
    return true;
}

void TstLessonProgram::pageChangesReachEveryStudent()
{
    ProgramDriver &teacher = m_lesson->teacher();
    QVERIFY(pickPens(teacher));
    QVERIFY(drawOnTeacher(0));
    const int menuThickness = m_window.bottom() - m_buttons.first().top() + 3;
    int strokes = 1;
    for (int change = 0; change < 20; ++change) {
        // What the page count allows: at most four pages, so that the sorter shows them all.
        QStringList choices;
        if (m_pages < 4)
            choices << "menu add"
                    << "tile add"
                    << "duplicate";
        if (m_pages > 1)
            choices << "up"
                    << "down"
                    << "remove";
        const QString choice = choices.at(int(m_random.bounded(choices.size())));
        qInfo().noquote() << "Page change" << change + 1 << ":" << choice << "of" << m_pages << "pages";
        if (choice == QLatin1String("menu add")) {
            const int before = countIn(teacher, QStringLiteral("Adding a new page"));
            QVERIFY(teacher.click(control(teacher, QStringLiteral("_buttonAddPage")).center()));
            QVERIFY(waitForMore(teacher, QStringLiteral("Adding a new page"), before));
            ++m_pages;
        } else {
            QVERIFY(showSorter());
            SorterProbe sorter(m_window, menuThickness, m_pages, 0);
            if (choice == QLatin1String("tile add")) {
                const int tile = int(m_random.bounded(m_pages));
                QVERIFY(sorterClick(sorter.tileButton(tile, QStringLiteral("addPageButton")),
                                    QStringLiteral("Adding a new page"), m_pages + 1));
            } else if (choice == QLatin1String("duplicate")) {
                const int tile = int(m_random.bounded(m_pages));
                QVERIFY(sorterClick(sorter.tileButton(tile, QStringLiteral("duplicatePageButton")),
                                    QStringLiteral("Duplicating a page"), m_pages + 1));
            } else if (choice == QLatin1String("up")) {
                const int tile = 1 + int(m_random.bounded(m_pages - 1));
                QVERIFY(sorterClick(sorter.tileButton(tile, QStringLiteral("pageUpButton")),
                                    QStringLiteral("Moving a page"), m_pages));
            } else if (choice == QLatin1String("down")) {
                const int tile = int(m_random.bounded(m_pages - 1));
                QVERIFY(sorterClick(sorter.tileButton(tile, QStringLiteral("pageDownButton")),
                                    QStringLiteral("Moving a page"), m_pages));
            } else {
                const int tile = int(m_random.bounded(m_pages));
                QVERIFY(teacher.click(sorter.removeButton()));
                QVERIFY(teacher.waitForRest());
                QVERIFY(teacher.click(sorter.tileButton(tile, QStringLiteral("removeSelectButton"))));
                QVERIFY(
                    sorterClick(sorter.acceptRemoveButton(), QStringLiteral("Removing pages"), m_pages - 1));
            }
        }
        // Strokes at random moments between the changes, some at once, some a while after.
        QTest::qWait(int(m_random.bounded(1500)));
        if (m_random.bounded(3) != 0)
            QVERIFY(drawOnTeacher(strokes++));
    }
    // The last stroke reaches each student after everything before it.
    QVERIFY(drawOnTeacher(strokes++));
    const QString last = recordedIds(teacher).last();
    for (int i = 0; i < m_lesson->studentCount(); ++i)
        QVERIFY2(QTest::qWaitFor([&] { return recordedIds(m_lesson->student(i)).contains(last); }, 60000),
                 qPrintable(StudentNames.at(i) + QStringLiteral(" never got the last stroke")));

    // Each saves: the teacher with Save, each watching student with Save of its locked menu.
    const QString teacherFile = file(QStringLiteral("teacher-pages.sorvel"));
    QVERIFY(teacher.click(control(teacher, QStringLiteral("_buttonSave")).center()));
    QVERIFY2(saveThroughDialog(teacher, teacherFile), "the teacher's board was not saved");
    const BoardPages expected = boardOf(teacherFile);
    QCOMPARE(expected.size(), m_pages);
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        ProgramDriver &student = m_lesson->student(i);
        // Home, Save, One Touch: a student has no Share button of its own while watching.
        const QRect save = control(student, QStringLiteral("_buttonSave"));
        QVERIFY(!save.isEmpty());
        const QString studentFile = file(StudentNames.at(i) + QStringLiteral("-pages.sorvel"));
        QVERIFY(student.click(save.center()));
        QVERIFY2(saveThroughDialog(student, studentFile),
                 qPrintable(StudentNames.at(i) + QStringLiteral(" could not save while watching")));
        const QString said = differences(expected, boardOf(studentFile));
        QVERIFY2(said.isEmpty(), qPrintable(StudentNames.at(i) + QStringLiteral(":\n") + said));
    }
}

void TstLessonProgram::saveFirstBeforeAStudentPresents()
{
    ProgramDriver &teacher = m_lesson->teacher();
    ProgramDriver &ann = m_lesson->student(0);
    TeacherPanelProbe panel(m_window, StudentNames);
    QVERIFY(panel.settle());
    // Changed since the teacher saved: a promotion asks to save first.
    QVERIFY(drawOnTeacher(40));
    const QString stroke = recordedIds(teacher).last();
    // Ann, the first to join, is the chosen row.
    const int roles = countIn(ann, QStringLiteral("Incoming change peer role"));
    QVERIFY(teacher.click(panel.button(QStringLiteral("presentPushButton"))));
    QVERIFY(answerQuestion(teacher,
                           QStringLiteral("Do you want to save work before work of Student is shown?"),
                           QDialogButtonBox::Ok));
    const QString saved = file(QStringLiteral("teacher-before-present.sorvel"));
    QVERIFY2(saveThroughDialog(teacher, saved), "OK, save first wrote no file");
    bool found = false;
    for (const auto &page : boardOf(saved))
        found = found || page.second.contains(stroke);
    QVERIFY2(found, "the file saved first lacks the teacher's last stroke");
    // Only then does Ann present.
    QVERIFY(waitForMore(ann, QStringLiteral("Incoming change peer role"), roles));
    QVERIFY(ann.waitForLog(QStringLiteral("MessageHub: message: You have been made a presenter.")));
}

void TstLessonProgram::disbandedTeamAsksAndKeepsEachStudentsBoard()
{
    ProgramDriver &teacher = m_lesson->teacher();
    TeacherPanelProbe panel(m_window, StudentNames);
    QVERIFY(panel.settle());
    // Bob is chosen too, and the two make a team.
    const QString released = QStringLiteral("Block painting UI changed to: false");
    QList<int> releases;
    for (int i = 0; i < m_lesson->studentCount(); ++i)
        releases << countIn(m_lesson->student(i), released);
    QVERIFY(teacher.click(panel.rowName(1)));
    QVERIFY(teacher.click(panel.button(QStringLiteral("createTeamPushButton"))));
    // Each is a team member once its board is free.
    for (int i = 0; i < m_lesson->studentCount(); ++i)
        QVERIFY(waitForMore(m_lesson->student(i), released, releases.at(i)));
    // Each draws on the team's board, which both then hold.
    QStringList teamStrokes;
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        ProgramDriver &student = m_lesson->student(i);
        QVERIFY(pickPens(student));
        const int before = recordedIds(student).size();
        // Right of the student panel that stands in the middle of the screen.
        QVERIFY(student.drag(QPoint(1000, 220 + 90 * i), QPoint(1320, 260 + 90 * i), 10));
        QVERIFY(QTest::qWaitFor([&] { return recordedIds(student).size() > before; }, 20000));
        teamStrokes << recordedIds(student).last();
    }
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        for (const QString &id : qAsConst(teamStrokes))
            QVERIFY2(QTest::qWaitFor([&] { return recordedIds(m_lesson->student(i)).contains(id); }, 30000),
                     "a team mate's stroke did not reach the other");
    }

    // The teacher disbands the team: each student is asked first, and keeps the team's board
    // with OK; the teacher's board comes only after the answer.
    QVERIFY(teacher.click(panel.button(QStringLiteral("disbandTeamPushButton"))));
    const QString question = QStringLiteral("Do you want to save work?");
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        ProgramDriver &student = m_lesson->student(i);
        QVERIFY(student.waitForLog(QStringLiteral("MessageHub: message: Your team has been disbanded.")));
        QVERIFY(!student.logText().contains(QStringLiteral("You have stopped being a presenter")));
    }
    ProgramDriver &ann = m_lesson->student(0);
    const int waited = countIn(ann, QStringLiteral("changes of the class that waited"));
    QVERIFY(answerQuestion(ann, question, QDialogButtonBox::Ok));
    const QString annsFile = file(QStringLiteral("ann-team.sorvel"));
    QVERIFY2(saveThroughDialog(ann, annsFile), "Ann's own board was not saved");
    QStringList saved;
    for (const auto &page : boardOf(annsFile))
        saved += page.second.keys();
    // The team's strokes are on the team's board only: the teacher's never had them.
    for (const QString &id : qAsConst(teamStrokes))
        QVERIFY2(saved.contains(id), "the file lacks a stroke of the team's board");
    QVERIFY(waitForMore(ann, QStringLiteral("changes of the class that waited"), waited));
    // Bob keeps nothing: Cancel, and the teacher's board takes his.
    ProgramDriver &bob = m_lesson->student(1);
    const int bobWaited = countIn(bob, QStringLiteral("changes of the class that waited"));
    QVERIFY(answerQuestion(bob, question, QDialogButtonBox::Cancel));
    QVERIFY(waitForMore(bob, QStringLiteral("changes of the class that waited"), bobWaited));
}

void TstLessonProgram::crashedTeacherOpensTheClassAgain()
{
    ProgramDriver &teacher = m_lesson->teacher();
    const QRegularExpression opened(QStringLiteral("Opening class: \"5A\" \\( \"([0-9a-f]+)\" \\)"));
    const QString teacherId = opened.match(teacher.logText()).captured(1);
    QVERIFY(!teacherId.isEmpty());
    // A stroke that an autosave holds, then two that none does.
    const QRegularExpression autosaved(QStringLiteral("File (\\S+~autosave-[^ ]+\\.sorvel) has been saved"));
    const int autosaves = teacher.logText().count(autosaved);
    QVERIFY(drawOnTeacher(60));
    const QString kept = recordedIds(teacher).last();
    QVERIFY2(QTest::qWaitFor([&] { return teacher.logText().count(autosaved) > autosaves; }, 150000),
             "no autosave came");
    QVERIFY(drawOnTeacher(61));
    QVERIFY(drawOnTeacher(62));
    const QStringList lost = recordedIds(teacher).mid(recordedIds(teacher).indexOf(kept) + 1);
    QCOMPARE(lost.size(), 2);
    for (int i = 0; i < m_lesson->studentCount(); ++i)
        QVERIFY(
            QTest::qWaitFor([&] { return recordedIds(m_lesson->student(i)).contains(lost.last()); }, 30000));
    QString autosaveFile;
    auto it = autosaved.globalMatch(teacher.logText());
    while (it.hasNext())
        autosaveFile = it.next().captured(1);

    QList<int> left;
    for (int i = 0; i < m_lesson->studentCount(); ++i)
        left << countIn(m_lesson->student(i), QStringLiteral("Ordered to leave class"));
    teacher.kill();
    // What a crash loses: every change after the last autosave, the class's own copies aside.
    QStringList restored;
    for (const auto &page : boardOf(autosaveFile))
        restored += page.second.keys();
    QVERIFY(restored.contains(kept));
    for (const QString &id : lost)
        QVERIFY(!restored.contains(id));
    qInfo().noquote() << QStringLiteral(
                             "A crash of the teacher's program lost %1 strokes, those drawn after the "
                             "last autosave (autosaves %2 minute apart here, 15 by default)")
                             .arg(lost.size())
                             .arg(1);
    // Each student is told, and asks with one answer to join again once the class is back.
    const QString lostQuestion =
        QStringLiteral("The connection to the class \"5A\" was lost. Do you want to join "
                       "it again as soon as it can be reached?");
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        QVERIFY2(
            waitForMore(m_lesson->student(i), QStringLiteral("Ordered to leave class"), left.at(i), 90000),
            "a student never noticed the teacher had gone");
        QVERIFY(answerQuestion(m_lesson->student(i), lostQuestion, QDialogButtonBox::Ok));
    }

    // The program again: the board comes back from the autosave and the class with one answer.
    QVERIFY(m_lesson->startTeacher(false));
    QVERIFY(answerQuestion(teacher,
                           QStringLiteral("A document to restore was found.\nDo you want to restore it?"),
                           QDialogButtonBox::Ok));
    QVERIFY(answerQuestion(
        teacher,
        QStringLiteral("The program ended while the class \"5A\" was open. Do you want to open "
                       "it again?"),
        QDialogButtonBox::Ok));
    QVERIFY2(teacher.waitForLog(QStringLiteral("Opening class: \"5A\" ( \"%1\" )").arg(teacherId)),
             "the class did not open again under its id");
    QVERIFY(teacherMenu());

    // Each joins again as soon as it hears the class; its board, more complete than the
    // teacher's, is saved first.
    const QString joinQuestion = QStringLiteral("Do you want to save your work before joining a class?");
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        ProgramDriver &student = m_lesson->student(i);
        const int joined = countIn(student, QStringLiteral("joined the class"));
        QVERIFY(answerQuestion(student, joinQuestion, QDialogButtonBox::Ok));
        const QString saved = file(StudentNames.at(i) + QStringLiteral("-before-joining.sorvel"));
        QVERIFY2(saveThroughDialog(student, saved), "the student's board was not saved before the join");
        QStringList ids;
        for (const auto &page : boardOf(saved))
            ids += page.second.keys();
        for (const QString &id : lost)
            QVERIFY2(ids.contains(id), "the student's saved board lacks what the teacher's crash lost");
        QVERIFY(waitForMore(student, QStringLiteral("joined the class"), joined));
    }
}

// Bob's cable is down for 18 s while the teacher draws. Either his connection lives through it
// and carries what he missed, or it breaks: then he is told, and one answer joins him again as
// soon as the class is heard, which brings the whole board.
void TstLessonProgram::brokenLinkJoinsAgainWithOneAnswer()
{
    ProgramDriver &teacher = m_lesson->teacher();
    ProgramDriver &bob = m_lesson->student(1);
    QVERIFY(pickPens(teacher));
    const QString lostQuestion =
        QStringLiteral("The connection to the class \"5A\" was lost. Do you want to join "
                       "it again as soon as it can be reached?");
    const int asked = countIn(bob, QStringLiteral("MessageHub: question: ") + lostQuestion);
    QVERIFY(m_lesson->network().cutStudent(1));
    QElapsedTimer down;
    down.start();
    QVERIFY(drawOnTeacher(80));
    QVERIFY(drawOnTeacher(81));
    const QString missed = recordedIds(teacher).last();
    // The length of the outage is what the test is about, not a wait for a result.
    QTest::qWait(int(qMax<qint64>(0, 18000 - down.elapsed())));
    QVERIFY(m_lesson->network().mendStudent(1));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return recordedIds(bob).contains(missed) ||
                   countIn(bob, QStringLiteral("MessageHub: question: ") + lostQuestion) > asked;
        },
        90000));
    if (recordedIds(bob).contains(missed)) {
        qInfo() << "Bob's connection lived through the outage";
        return;
    }
    qInfo() << "Bob's connection broke; he joins again";
    const int joined = countIn(bob, QStringLiteral("joined the class"));
    const QString joinQuestion = QStringLiteral("Do you want to save your work before joining a class?");
    const int joinAsked = countIn(bob, QStringLiteral("MessageHub: question: ") + joinQuestion);
    QVERIFY(answerQuestion(bob, lostQuestion, QDialogButtonBox::Ok, asked));
    QVERIFY(answerQuestion(bob, joinQuestion, QDialogButtonBox::Ok, joinAsked));
    QVERIFY(saveThroughDialog(bob, file(QStringLiteral("bob-before-rejoining.sorvel"))));
    QVERIFY(waitForMore(bob, QStringLiteral("joined the class"), joined, 60000));
    // Caught up: what was drawn while he was away is on his board.
    const QRect save = control(bob, QStringLiteral("_buttonSave"));
    QVERIFY(!save.isEmpty());
    const QString caughtUp = file(QStringLiteral("bob-caught-up.sorvel"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!bob.click(save.center()) || !saveThroughDialog(bob, caughtUp))
                return false;
            QStringList ids;
            for (const auto &page : boardOf(caughtUp))
                ids += page.second.keys();
            QFile::remove(caughtUp);
            return ids.contains(missed);
        },
        60000));
}

void TstLessonProgram::closedClassGivesTheBoardBack()
{
    ProgramDriver &teacher = m_lesson->teacher();
    TeacherPanelProbe panel(m_window, StudentNames);
    QVERIFY(panel.settle());
    const QString released = QStringLiteral("Block painting UI changed to: false");
    QList<int> closings;
    QList<int> releases;
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        closings << countIn(m_lesson->student(i), QStringLiteral("Incoming closing"));
        releases << countIn(m_lesson->student(i), released);
    }
    QVERIFY(teacher.click(panel.button(QStringLiteral("closeClassPushButton"))));
    for (int i = 0; i < m_lesson->studentCount(); ++i) {
        ProgramDriver &student = m_lesson->student(i);
        QVERIFY(waitForMore(student, QStringLiteral("Incoming closing"), closings.at(i)));
        QVERIFY(waitForMore(student, released, releases.at(i)));
        // The board is the student's own again: the pens draw.
        QVERIFY(pickPens(student));
        const int before = recordedIds(student).size();
        QVERIFY(student.drag(QPoint(1000, 440), QPoint(1320, 480), 10));
        const bool drawn = QTest::qWaitFor([&] { return recordedIds(student).size() > before; }, 20000);
        if (!drawn)
            keepShot(student, QStringLiteral("closed-%1.png").arg(i));
        QVERIFY2(drawn, "the student cannot draw once the class is closed");
    }
}

QTEST_MAIN(TstLessonProgram)
#include "tst_lessonprogram.moc"
