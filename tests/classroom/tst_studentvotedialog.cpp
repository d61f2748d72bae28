// The student's vote window: the seconds left, one row per question (radio buttons or a text
// field), the answers given by OK, the close question, a time-out, a vote already over when it
// arrives (reported once), and the corner grip that resizes the window.
#include "app/settings/settings.h"
#include "classroom/panels/resizewidget.h"
#include "classroom/panels/studentvoteanswer.h"
#include "classroom/panels/studentvotedialog.h"
#include "isolatedfolders.h"
#include "windowfixture.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Builds the vote a test hands to the dialog. The time is in milliseconds, so 60000 is shown as 60
// seconds. The questions keep their list order, and one without possible answers becomes an open
// question with a text field.
Vote voteOf(int timeoutMs, const QList<QPair<QString, QStringList>> &questions)
{
    Vote vote;
    vote.setId(QStringLiteral("v1"));
    vote.setTimeout(timeoutMs);
    for (const auto &question : questions)
        vote.setQuestion(question.first, question.second);
    return vote;
}

// One question of each kind, in a fixed order the tests index by: row 0 has three radio buttons,
// row 1 has a text field.
const QList<QPair<QString, QStringList>> TwoQuestions = {
    {QStringLiteral("Capital of France?"),
     {QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Oslo")}},
    {QStringLiteral("Why?"), {}}};

// A pointer event on the grip as the window system delivers it, with its screen position.
void sendMouse(QWidget *grip, QEvent::Type type, const QPoint &at)
{
    // In Qt a move has no button that caused it, and a release no longer counts its own button
    // among those held. Moves sent from here always report the left button as held, even after a
    // release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // sendEvent() delivers the event before it returns, so a test can check the window's size on
    // the very next line.
    QMouseEvent event(type, at, grip->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(grip, &event);
}

// Starts the vote as the student panel does.
void start(StudentVoteDialog &dialog, const Vote &vote)
{
    // A vote that is already over ends somewhere within these four calls, so a test that expects
    // this must attach its signal spy before calling start().
    dialog.setTeacherName(QStringLiteral("Tess"));
    dialog.setVote(vote);
    dialog.showWidget(false);
    dialog.startCountdown();
}
} // namespace

// Each test builds its own dialog, so no vote carries over to the next test. The outcome is read
// in two places: the argument of finished(), true for OK and false for any other end, and
// answers(), which stays empty unless OK was pressed. UserChannel catches the close question, so a
// test can look at the running vote before it answers.
class TstStudentVoteDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheTeacherAndTheSecondsAtOnce();
    void rowsFollowTheQuestions();
    void okGivesOneAnswerPerQuestion();
    void timeOutEndsUnanswered();
    void voteAlreadyOverIsReportedOnce_data();
    void voteAlreadyOverIsReportedOnce();
    void closeQuestion_data();
    void closeQuestion();
    void windowSystemCannotCloseIt();
    void okAfterTheEndReportsNothing();
    void nothingIsChosenForTheStudent_data();
    void nothingIsChosenForTheStudent();
    void teacherNameIsShownAsText();
    void gripResizesItsTargetDownToTheMinimum();
    void gripWithoutTargetDoesNothing();
};

void TstStudentVoteDialog::initTestCase()
{
    initProgramSettings();
}

void TstStudentVoteDialog::showsTheTeacherAndTheSecondsAtOnce()
{
    StudentVoteDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cast your vote"));
    dialog.setTeacherName(QStringLiteral("Tess"));
    QCOMPARE(dialog.description(), QStringLiteral("Tess has started a vote"));
    // Started before setVote(), so it never measures less than the time since the vote was set. If
    // the machine stalls for a second or more, the exact check is skipped instead of failing.
    QElapsedTimer clock;
    clock.start();
    dialog.setVote(voteOf(60000, TwoQuestions));
    // Whole seconds left, rounded down: 60, or 59 once a millisecond has gone by.
    if (clock.elapsed() < 1000)
        QVERIFY2(QStringList({QStringLiteral("60"), QStringLiteral("59")}).contains(dialog.timeLeftText()),
                 qPrintable(dialog.timeLeftText()));
    dialog.showWidget(false);
    dialog.startCountdown();
    QVERIFY(dialog.isCountingDown());
    // Waits for the text to drop without any further call from the test, which shows that the
    // countdown updates it.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.timeLeftText().toInt() < 60, 5000);
    QVERIFY(dialog.isVisible());
}

void TstStudentVoteDialog::rowsFollowTheQuestions()
{
    StudentVoteDialog dialog;
    start(dialog, voteOf(60000, TwoQuestions));
    const QList<StudentVoteAnswer *> rows = dialog.answerRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->question(), QStringLiteral("Capital of France?"));
    QVERIFY(!rows.at(0)->isOpenQuestion());
    QStringList texts;
    for (QRadioButton *button : rows.at(0)->radioButtons())
        texts.append(button->text());
    QCOMPARE(texts, (QStringList{"Paris", "Rome", "Oslo"}));
    QVERIFY(rows.at(1)->isOpenQuestion());
    // Only the last row goes without its separator line.
    QVERIFY(!rows.at(0)->findChild<QFrame *>(QStringLiteral("line"))->isHidden());
    // isHidden() tells whether the line itself was hidden, whatever the state of its parents, so
    // the check does not depend on the window being on screen.
    QVERIFY(rows.at(1)->findChild<QFrame *>(QStringLiteral("line"))->isHidden());
}

void TstStudentVoteDialog::okGivesOneAnswerPerQuestion()
{
    StudentVoteDialog dialog;
    start(dialog, voteOf(60000, TwoQuestions));
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    const QList<StudentVoteAnswer *> rows = dialog.answerRows();
    // Button 1 is "Rome", neither the first nor the last, so an answer taken from a fixed position
    // would be noticed.
    rows.at(0)->radioButtons().at(1)->setChecked(true);
    QTest::keyClicks(rows.at(1)->assessedAnswer(), QStringLiteral("it is big"));
    // The buttons are found by object name. Renaming one in the dialog makes findChild() return
    // null here.
    QTest::mouseClick(dialog.findChild<CustomWidget *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(dialog.answers(), (QStringList{"Rome", "it is big"}));
    QVERIFY(!dialog.isCountingDown());
    // The signal and the answers are checked at once after the click, but the window is given time
    // to disappear.
    QTRY_VERIFY(!dialog.isVisible());
}

void TstStudentVoteDialog::timeOutEndsUnanswered()
{
    StudentVoteDialog dialog;
    // Two seconds keep the vote from being over on arrival. The spy is attached after start() and
    // would miss an end reported during it.
    start(dialog, voteOf(2000, TwoQuestions));
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(dialog.answers().isEmpty());
    QCOMPARE(dialog.timeLeftText(), QStringLiteral("0"));
    QVERIFY(!dialog.isCountingDown());
    QTRY_VERIFY(!dialog.isVisible());
}

void TstStudentVoteDialog::voteAlreadyOverIsReportedOnce_data()
{
    // Time counts in whole seconds rounded down, so 999 ms gives 999 / 1000 = 0 seconds left, the
    // same as no time at all.
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("a vote without time left") << 0;
    QTest::newRow("a vote of half a second") << 500;
    QTest::newRow("a vote just under a second") << 999;
}

void TstStudentVoteDialog::voteAlreadyOverIsReportedOnce()
{
    QFETCH(int, timeoutMs);
    StudentVoteDialog dialog;
    // Attached before start(), because these votes report their end while they are being started.
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    start(dialog, voteOf(timeoutMs, TwoQuestions));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(dialog.answers().isEmpty());
    // Nothing runs that could end it a second time, and it stays out of the student's way.
    QVERIFY(!dialog.isCountingDown());
    QVERIFY(!dialog.isVisible());
}

void TstStudentVoteDialog::closeQuestion_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("quitting ends the vote unanswered") << true;
    QTest::newRow("staying keeps the vote as it was") << false;
}

void TstStudentVoteDialog::closeQuestion()
{
    QFETCH(bool, quit);
    StudentVoteDialog dialog;
    UserChannel channel;
    start(dialog, voteOf(60000, TwoQuestions));
    // Chooses "Oslo" first. Staying must leave it checked, and quitting must still give no answers
    // although a choice was made.
    dialog.answerRows().at(0)->radioButtons().at(2)->setChecked(true);
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    QTest::mouseClick(dialog.findChild<CustomWidget *>(QStringLiteral("buttonClose")), Qt::LeftButton);
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(
        channel.questions.first().text,
        QStringLiteral(
            "If you close this window, you will not be able to complete your vote.\nDo you want to quit?"));
    QVERIFY(dialog.isCountingDown()); // the time keeps running while the question is open
    // The answer takes effect within this call: quitting has already emitted finished(false) on
    // the next line, and staying has emitted nothing.
    channel.answerLast(quit);
    QCOMPARE(finished.count(), quit ? 1 : 0);
    QCOMPARE(dialog.isCountingDown(), !quit);
    if (quit) {
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(dialog.answers().isEmpty());
        QTRY_VERIFY(!dialog.isVisible());
    } else {
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.answerRows().at(0)->radioButtons().at(2)->isChecked());
    }
}

void TstStudentVoteDialog::windowSystemCannotCloseIt()
{
    StudentVoteDialog dialog;
    start(dialog, voteOf(60000, TwoQuestions));
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    // close() returns false when the widget ignores the close event, which is how the dialog
    // refuses. The dialog's own close button takes another path and asks the student first.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isCountingDown());
    QCOMPARE(finished.count(), 0);
}

void TstStudentVoteDialog::okAfterTheEndReportsNothing()
{
    StudentVoteDialog dialog;
    UserChannel channel;
    start(dialog, voteOf(60000, TwoQuestions));
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    // The question stays open without blocking, so OK can still be clicked while it waits. That is
    // the order under test: ask, send the answers, then answer "quit".
    QTest::mouseClick(dialog.findChild<CustomWidget *>(QStringLiteral("buttonClose")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<CustomWidget *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    // The close question answered after OK must not take back the answers sent.
    channel.answerLast(true);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // One entry per question even when nothing was filled in: no button chosen for the first, no
    // text typed for the second.
    QCOMPARE(dialog.answers(), (QStringList{"", ""}));
}

void TstStudentVoteDialog::nothingIsChosenForTheStudent_data()
{
    QTest::addColumn<QStringList>("possible");
    // A lone answer must start unchecked too, or pressing OK straight away would count as a vote
    // for it.
    QTest::newRow("one answer") << QStringList{QStringLiteral("Yes")};
    QTest::newRow("two answers") << QStringList{QStringLiteral("Yes"), QStringLiteral("No")};
    QTest::newRow("four answers") << QStringList{"A", "B", "C", "D"};
}

void TstStudentVoteDialog::nothingIsChosenForTheStudent()
{
    QFETCH(QStringList, possible);
    StudentVoteDialog dialog;
    start(dialog, voteOf(60000, {{QStringLiteral("Ready?"), possible}}));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelHeader"))->text(),
             QStringLiteral("Cast your vote"));
    const QList<QRadioButton *> buttons = dialog.answerRows().at(0)->radioButtons();
    QStringList offered;
    for (const QRadioButton *button : buttons) {
        offered.append(button->text());
        QVERIFY2(!button->isChecked(), qPrintable(button->text()));
    }
    QCOMPARE(offered, possible);
    QSignalSpy finished(&dialog, &StudentVoteDialog::finished);
    QTest::mouseClick(dialog.findChild<CustomWidget *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    // The expected list holds one empty string and is not an empty list: OK without a choice
    // answers the question with nothing, while an unanswered vote has no entries.
    QCOMPARE(dialog.answers(), QStringList{QString()});
}

void TstStudentVoteDialog::teacherNameIsShownAsText()
{
    StudentVoteDialog dialog;
    dialog.setTeacherName(QStringLiteral("<b>Tess</b>"));
    const QLabel *label = dialog.findChild<QLabel *>(QStringLiteral("descriptionLabel"));
    // By default a QLabel guesses the format and would show this name in bold with its tags gone.
    // Plain text keeps them visible.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>Tess</b> has started a vote"));
}

void TstStudentVoteDialog::gripResizesItsTargetDownToTheMinimum()
{
    QWidget window;
    window.resize(200, 150);
    auto *grip = new ResizeWidget(&window);
    // Puts the grip in the bottom right corner: 170 + 30 = 200 and 120 + 30 = 150. No layout moves
    // it afterwards, so its local points stay comparable from one event to the next.
    grip->setGeometry(170, 120, 30, 30);
    QSize record(-1, -1);
    grip->setTarget(&window, &record);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    sendMouse(grip, QEvent::MouseButtonPress, QPoint(15, 15));
    // The pointer goes 30 right and 20 down from the press, so 200 by 150 becomes 230 by 170. The
    // size behind the pointer given to setTarget() follows.
    sendMouse(grip, QEvent::MouseMove, QPoint(45, 35));
    QCOMPARE(window.size(), QSize(230, 170));
    QCOMPARE(record, QSize(230, 170));
    // A step below 10 by 10 is dropped whole; the next step measures from the last accepted point.
    sendMouse(grip, QEvent::MouseMove, QPoint(-400, 35));
    QCOMPARE(window.size(), QSize(230, 170));
    // From the accepted point (45, 35) this is 20 left and 10 down, giving 210 by 180. Measured
    // from the dropped point at -400, the width would have grown by 425 instead.
    sendMouse(grip, QEvent::MouseMove, QPoint(25, 45));
    QCOMPARE(window.size(), QSize(210, 180));
    sendMouse(grip, QEvent::MouseButtonRelease, QPoint(25, 45));
    // This move still reports the left button as held, so it is the release that must have ended
    // the drag. Otherwise the window would grow to 245 by 195.
    sendMouse(grip, QEvent::MouseMove, QPoint(60, 60));
    QCOMPARE(window.size(), QSize(210, 180));
}

void TstStudentVoteDialog::gripWithoutTargetDoesNothing()
{
    QWidget window;
    window.resize(200, 150);
    auto *grip = new ResizeWidget(&window);
    grip->setGeometry(170, 120, 30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The same drag as in the test above, but setTarget() was never called: the grip must not fall
    // back to resizing its parent.
    sendMouse(grip, QEvent::MouseButtonPress, QPoint(15, 15));
    sendMouse(grip, QEvent::MouseMove, QPoint(45, 35));
    QCOMPARE(window.size(), QSize(200, 150));
}

// The .moc file must be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TstStudentVoteDialog)
#include "tst_studentvotedialog.moc"
