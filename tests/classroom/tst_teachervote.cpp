// The vote page of the teacher panel driving a real teacher peer with fake students: a vote of
// two questions edited in the panel's editors, sent, answered, ended when every current student
// answered or at its time limit, its results shown as text and pie charts; the time field; and a
// vote saved as a ".vote" file opening again the same.
#include "classroom/panels/teacherform.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "classroom/panels/answerentrywidget.h"
#include "classroom/panels/teachervotequestion.h"
#include "classroomnetwork.h"
#include "isolatedfolders.h"
#include "objects/chart/chart.h"
#include "teacherclass.h"
#include "testpeer.h"
#include "widgets/customlineedit.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
using ClassroomNetwork::answerText;

// Types into a panel field and finishes the edit as leaving the field does.
void finishEdit(QLineEdit *edit, const QString &text)
{
    // The text goes in as key presses, so the field's own input rules can refuse single
    // characters; setText would bypass them. Nothing here moves the focus or presses Return, so
    // editingFinished has to be emitted by hand for the panel to take the text over.
    edit->clear();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
}

// Searches the whole widget tree under the owner by object name and gives null when nothing
// matches. Callers use the result unchecked, so a field renamed in the form must be renamed here
// too.
QLineEdit *field(const QWidget &owner, const QString &name)
{
    return owner.findChild<QLineEdit *>(name);
}

// Fills the panel's editor with a multiple-choice question and an open one.
void editTwoQuestions(TeacherForm &panel, const QString &timeoutSeconds)
{
    panel.addQuestions(2);
    // The list is asked for after the editors were added. The first one keeps its initial type and
    // answers, which is why the sent vote is later expected to offer "Yes;No".
    const QList<TeacherVoteQuestion *> editors = panel.questionEditors();
    finishEdit(field(*editors.at(0), QStringLiteral("questionLineEdit")), QStringLiteral("Lunch?"));
    // Turns the second editor into an open question, which needs no possible answers to be
    // complete.
    editors.at(1)->findChild<QRadioButton *>(QStringLiteral("assessedRadioButton"))->click();
    finishEdit(field(*editors.at(1), QStringLiteral("questionLineEdit")), QStringLiteral("Why?"));
    finishEdit(field(panel, QStringLiteral("nameLineEdit")), QStringLiteral("Quiz"));
    finishEdit(field(panel, QStringLiteral("timeoutLineEdit")), timeoutSeconds);
}

// Gives the id the panel put into a vote message, or an empty string when the message has none;
// the students' answers must carry it back.
QString voteIdIn(const QByteArray &message)
{
    static const QRegularExpression id(QStringLiteral("voteId=\"([^\"]*)\""));
    return id.match(QString::fromUtf8(message)).captured(1);
}

// Reduces rich text to what a reader sees. A student's "<b>Soup</b>" survives this only if the
// panel escaped it; taken as markup, its tags would vanish here and the comparison would fail.
QString plain(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

// The answer entries of the results by student, one per question.
QList<AnswerEntryWidget *> resultEntries(const TeacherForm &panel)
{
    // The holder is looked up anew on each call and a missing one gives an empty list, so a test
    // can poll this function while the results are still being built.
    QWidget *holder = panel.findChild<QWidget *>(QStringLiteral("studentHolder"));
    return holder ? holder->findChildren<AnswerEntryWidget *>() : QList<AnswerEntryWidget *>();
}

// Maps each label of the entry's pie to its count. An entry that shows text or has no chart gives
// an empty map, which then differs from any expected counts.
QHash<QString, double> pieCounts(const AnswerEntryWidget *entry)
{
    QHash<QString, double> counts;
    if (!entry->isShowingChart() || !entry->chart())
        return counts;
    const ChartData data = entry->chart()->chartData();
    // Labels and values are paired by position; a label without a value counts as 0.
    for (int i = 0; i < data.labels.size(); ++i)
        counts.insert(data.labels.at(i), data.values.value(i));
    return counts;
}

// Answers the next file dialog of the panel with the path; one that takes no answer is cancelled
// after a while, so that the test fails instead of waiting for ever. A new call replaces the
// answer still waiting. The dialog opens in the path's folder, as after the user's last choice
// there: a folder an earlier test removed would leave the dialog listing nothing while it answers.
void answerFileDialog(const QString &path)
{
    Settings::instance()->setLastVoteFilePath(path);
    // The guarded pointer turns null when the timer deletes itself, so the delete below either
    // removes a timer still polling or does nothing.
    static QPointer<QTimer> waiting;
    delete waiting;
    auto *poll = new QTimer;
    waiting = poll;
    // The count lives on the heap because the lambda cannot change a captured copy. It grows only
    // on ticks that find the dialog visible, so the time before the dialog opens does not use up
    // the tries.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, path, tries] {
        // The dialog is found among the top-level windows by type and object name, since the panel
        // creates it and the test has no pointer to it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || dialog->objectName() != QLatin1String("voteFileDialog") || !dialog->isVisible())
                continue;
            // At 50 ms a tick, 400 tries give the dialog about 20 seconds before it is rejected.
            if (++*tries > 400) {
                qWarning() << "The file dialog took no answer";
                dialog->reject();
                return;
            }
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->selectFile(path);
            // The queued call lets this timer callback return before the dialog closes. A dialog
            // that stays open is simply answered again on the next tick.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return;
        }
        // A count above 0 with no dialog visible means the dialog was seen and has closed, so the
        // timer's work is done. With a count of 0 it goes on waiting for the dialog to appear. It
        // is deleted later because it is still emitting its signal.
        if (*tries > 0)
            poll->deleteLater();
    });
    poll->start(50);
}

using Answers = QMap<QString, QString>;
using Counts = QHash<QString, double>;
} // namespace

// Qt Test runs initTestCase once, then init before each data row of each test. Apart from
// voteOfTwoQuestions, the tests work on a TeacherForm alone, without students or an open class.
class TstTeacherVote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void voteOfTwoQuestions_data();
    void voteOfTwoQuestions();
    void timeoutField_data();
    void timeoutField();
    void shownTimeLimit_data();
    void shownTimeLimit();
    void incompleteQuestionIsLeftOut();
    void savedVoteOpensAgain_data();
    void savedVoteOpensAgain();
    void unreadableFileKeepsTheVote();

private:
    // Set once in initTestCase and read by init, which skips only the test that opens a class when
    // it is false.
    bool m_isolated = false;
};

void TstTeacherVote::initTestCase()
{
    m_isolated = TeacherClass::prepare();
    // Every question the panel asks is answered yes.
    UserMessage::setQuestionHandler([](const UserMessage::Question &question) {
        // The answer is given from the event loop, after the handler has returned to whoever
        // asked. The question is captured by value because the reference would no longer be valid
        // by then.
        QTimer::singleShot(0, [question] { UserMessage::answer(question, true); });
    });
}

void TstTeacherVote::init()
{
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    // A skip in init also keeps the body of the test from running, so no class is opened without
    // isolation.
    if (!m_isolated && name == QLatin1String("voteOfTwoQuestions"))
        QSKIP("an open class announces itself on the network, which runs only inside a network namespace of "
              "the test's own, and none could be made here");
}

void TstTeacherVote::voteOfTwoQuestions_data()
{
    // The time is in seconds, as typed. Each student's answer is one string with the answers in
    // question order, separated by semicolons; lunch holds the expected pie and reasons the
    // expected text of the open question.
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<Counts>("lunch");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<bool>("endsAtItsTime");
    // Ann and Bob say Yes and Cid says No, so the pie is 2 to 1. Cid's "No;" has an empty second
    // part, which the results must show as "No answer".
    QTest::newRow("it ends once every student answered")
        << "600" << Answers{{"Ann", "Yes;Hungry"}, {"Bob", "Yes;<b>Soup</b>"}, {"Cid", "No;"}}
        << Counts{{"Yes", 2}, {"No", 1}} << QStringList{"Ann\nHungry", "Bob\n<b>Soup</b>", "Cid\nNo answer"}
        << false;
    // Cid is missing from the answers, so only the 3 seconds can end this vote. Ann and Bob gave
    // the same reason, which must appear once under both names.
    QTest::newRow("it ends at its time when a student stays silent")
        << "3" << Answers{{"Ann", "No;Full"}, {"Bob", "No;Full"}} << Counts{{"No", 2}}
        << QStringList{"Ann, Bob\nFull"} << true;
}

void TstTeacherVote::voteOfTwoQuestions()
{
    QFETCH(QString, timeout);
    QFETCH(Answers, answers);
    QFETCH(Counts, lunch);
    QFETCH(QStringList, reasons);
    QFETCH(bool, endsAtItsTime);
    TeacherClass room;
    room.panel.resize(1000, 900);
    // The class has to be open before the students can join it.
    QVERIFY(room.opened());
    QVERIFY(room.join({"Ann", "Bob", "Cid"}));
    room.panel.setVoteObjectId(QStringLiteral("vote1"));
    room.panel.showVoteTab();
    editTwoQuestions(room.panel, timeout);
    QCOMPARE(room.panel.vote().questions(), (QStringList{"Lunch?", "Why?"}));
    // The field holds seconds and the vote milliseconds: "600" becomes 600000 and "3" becomes
    // 3000.
    QCOMPARE(room.panel.vote().timeout(), timeout.toInt() * 1000);

    // Started before the vote is sent, so the measured time includes the whole run and cannot come
    // out shorter than it.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(room.press(QStringLiteral("voteSendPushButton")));
    QTRY_VERIFY_WITH_TIMEOUT(room.panel.isVoteRunning(), 10000);
    // While a vote runs the send button is disabled, so a second one cannot be started over it.
    QVERIFY(!room.panel.findChild<CustomWidget *>(QStringLiteral("voteSendPushButton"))->isEnabled());
    QString voteId;
    for (int i = 0; i < room.students.count(); ++i) {
        const QByteArray vote = waitForText(room.student(i), "action=\"vote\"");
        QVERIFY2(vote.contains("text=\"Lunch?\"") && vote.contains("text=\"Why?\""), vote.constData());
        QVERIFY(vote.contains("possibleAnswers=\"Yes;No\""));
        // All students receive the same vote, so the id from the last message serves for every
        // answer.
        voteId = voteIdIn(vote);
    }
    QVERIFY(!voteId.isEmpty());
    for (auto answer = answers.constBegin(); answer != answers.constEnd(); ++answer) {
        // Students are addressed by their place in the list of names, as the map of answers is
        // sorted by name and may lack some of them.
        const int index = room.names.indexOf(answer.key());
        room.student(index)->sendText(answerText(TeacherClass::idOf(answer.key()), voteId, answer.value()));
    }
    // The 30 seconds lie between the two time limits: the 3 second vote has ample time to run out,
    // while the 600 second vote passes only if the answers end it.
    QTRY_VERIFY_WITH_TIMEOUT(!room.panel.isVoteRunning(), 30000);
    // For the row of 3 seconds the bound is 3 * 1000 * 9 / 10 = 2700 ms.
    if (endsAtItsTime) {
        // Qt's coarse timers may fire up to 5 % early: the bound only tells its time from the answers'.
        QVERIFY2(clock.elapsed() >= timeout.toInt() * 1000 * 9 / 10,
                 qPrintable(QString::number(clock.elapsed())));
        // The silent student is told that the vote ended.
        QVERIFY(!waitForText(room.student(2), "action=\"voteEnd\"").isEmpty());
    }
    QVERIFY(room.panel.findChild<CustomWidget *>(QStringLiteral("voteSendPushButton"))->isEnabled());

    // The results by student show every question: the counts as a pie, the reasons as text.
    auto *tabs = room.panel.findChild<QTabWidget *>(QStringLiteral("voteTabWidget"));
    // The panel switches to the results by itself once the vote has ended; the test never selects
    // this tab before the check.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->currentWidget()->objectName(), QStringLiteral("tabResultsByStudent"),
                              10000);
    QTRY_COMPARE_WITH_TIMEOUT(resultEntries(room.panel).size(), 2, 10000);
    const QList<AnswerEntryWidget *> entries = resultEntries(room.panel);
    QCOMPARE(entries.at(0)->question(), QStringLiteral("Lunch?"));
    QCOMPARE(pieCounts(entries.at(0)), lunch);
    // An open question has no options to count, so its entry must be text.
    QVERIFY(!entries.at(1)->isShowingChart());
    const QString text = plain(entries.at(1)->answerText());
    for (const QString &reason : reasons)
        QVERIFY2(text.contains(reason), qPrintable(text));
    // Only students who answered are listed: three in the first row, two in the second, where Cid
    // stayed silent.
    QCOMPARE(room.panel.findChild<QListWidget *>(QStringLiteral("studentListWidget"))->count(),
             answers.size());
    QCOMPARE(room.panel.findChild<QListWidget *>(QStringLiteral("questionListWidget"))->count(), 2);

    // Showing only one student's results counts only that student.
    auto *students = room.panel.findChild<QListWidget *>(QStringLiteral("studentListWidget"));
    students->clearSelection();
    students->findItems(QStringLiteral("Ann"), Qt::MatchExactly).value(0)->setSelected(true);
    QTRY_COMPARE_WITH_TIMEOUT(resultEntries(room.panel).size(), 2, 10000);
    // Ann chose exactly one option in either row, Yes in the first and No in the second, so the
    // counts add up to 1 whichever it was.
    double shown = 0;
    for (double count : pieCounts(resultEntries(room.panel).at(0)))
        shown += count;
    QCOMPARE(shown, 1.0);

    // Pictures are saved only when this variable names a folder; a normal run ends here.
    const QString shots = qEnvironmentVariable("LUMORA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        students->selectAll();
        tabs->setCurrentWidget(room.panel.findChild<QWidget *>(QStringLiteral("tabResultsByStudent")));
        QTRY_COMPARE_WITH_TIMEOUT(resultEntries(room.panel).size(), 2, 10000);
        // The entries are laid out once the event loop has run.
        QTRY_VERIFY_WITH_TIMEOUT(resultEntries(room.panel).at(0)->height() > 330, 10000);
        // Each row has its own file name, so the second picture does not overwrite the first.
        room.panel.grab().save(shots + (endsAtItsTime ? QStringLiteral("/vote-results-timed.png")
                                                      : QStringLiteral("/vote-results-all.png")));
    }
}

void TstTeacherVote::timeoutField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("seconds become milliseconds") << "600"
                                                 << "600" << 600000;
    QTest::newRow("no time at all") << "0"
                                    << "0" << 0;
    // The keys arrive one by one: 1 is taken, a is refused and 2 is taken, which leaves "12" or
    // 12000 ms.
    QTest::newRow("letters are not taken") << "1a2"
                                           << "12" << 12000;
    QTest::newRow("a minus sign is not taken") << "-5"
                                               << "5" << 5000;
}

void TstTeacherVote::timeoutField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, milliseconds);
    TeacherForm panel;
    QLineEdit *timeout = field(panel, QStringLiteral("timeoutLineEdit"));
    // A new panel starts with 600 seconds before anything is typed.
    QCOMPARE(timeout->text(), QStringLiteral("600"));
    finishEdit(timeout, typed);
    QCOMPARE(timeout->text(), shown);
    QCOMPARE(panel.vote().timeout(), milliseconds);
}

void TstTeacherVote::shownTimeLimit_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sent");
    QTest::newRow("a vote's own time in seconds") << 90000 << "90" << 90000;
    // A timeout of -1 is what a vote has when none was set. It is shown as 600 seconds, while the
    // 0 of the next row is a real value and has to stay 0.
    QTest::newRow("a vote without a time has the default, not none") << -1 << "600" << 600000;
    QTest::newRow("a vote of no time keeps it") << 0 << "0" << 0;
}

void TstTeacherVote::shownTimeLimit()
{
    QFETCH(int, milliseconds);
    QFETCH(QString, shown);
    QFETCH(int, sent);
    TeacherForm panel;
    Vote vote;
    vote.setQuestion(QStringLiteral("Soup?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    vote.setTimeout(milliseconds);
    panel.setVote(vote);
    QCOMPARE(field(panel, QStringLiteral("timeoutLineEdit"))->text(), shown);
    // Finishing the name without changing it makes the panel take its fields over into the vote.
    // The time is not touched, yet a vote that came with -1 now has the 600000 ms shown in the
    // field.
    emit field(panel, QStringLiteral("nameLineEdit"))->editingFinished();
    QCOMPARE(panel.vote().timeout(), sent);
}

void TstTeacherVote::incompleteQuestionIsLeftOut()
{
    TeacherForm panel;
    panel.addQuestions(3);
    QList<TeacherVoteQuestion *> editors = panel.questionEditors();
    QCOMPARE(editors.size(), 3);
    finishEdit(field(*editors.at(0), QStringLiteral("questionLineEdit")), QStringLiteral("First?"));
    // A multiple-choice question with an empty answer is not complete.
    finishEdit(field(*editors.at(1), QStringLiteral("questionLineEdit")), QStringLiteral("Second?"));
    // Empties the second of the two initial answers, which leaves this editor with one filled
    // answer.
    finishEdit(field(*editors.at(1), QStringLiteral("answerLineEdit2")), QString());
    finishEdit(field(*editors.at(2), QStringLiteral("questionLineEdit")), QStringLiteral("Third?"));
    // The incomplete question is missing from the vote, but its editor stays: removing one of the
    // three below leaves two.
    QCOMPARE(panel.vote().questions(), (QStringList{"First?", "Third?"}));
    // A question taken out of the editor leaves the vote.
    QMetaObject::invokeMethod(editors.at(0), "on_closePushButton_clicked");
    // The panel is asked again because the list taken earlier still holds the closed editor.
    QCOMPARE(panel.questionEditors().size(), 2);
    QCOMPARE(panel.vote().questions(), QStringList{"Third?"});
}

void TstTeacherVote::savedVoteOpensAgain_data()
{
    QTest::addColumn<bool>("withAnswers");
    QTest::newRow("a vote without answers") << false;
    QTest::newRow("a vote with its answers") << true;
}

void TstTeacherVote::savedVoteOpensAgain()
{
    QFETCH(bool, withAnswers);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TeacherForm panel;
    Vote vote;
    // The ampersand here and the angle brackets in the second question must be escaped in the file
    // and come back unchanged.
    vote.setName(QStringLiteral("Quiz & more"));
    // Differs from the panel's default of 600 seconds, so a time lost in the file would show.
    vote.setTimeout(90000);
    vote.setQuestion(QStringLiteral("Lunch?"),
                     {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Later")});
    vote.setQuestion(QStringLiteral("Why <not>?"), {});
    if (withAnswers) {
        // One answer for each question, in question order: Yes to the first, Hungry to the second.
        vote.setAnswer(QStringLiteral("ida"), QStringLiteral("Ann"),
                       {QStringLiteral("Yes"), QStringLiteral("Hungry")}, QDateTime::currentDateTimeUtc(),
                       false);
    }
    panel.setVote(vote);
    QCOMPARE(panel.questionEditors().size(), 2);

    // The suffix is added to a name given without it.
    const QString path = folder.filePath(QStringLiteral("lunch"));
    answerFileDialog(path);
    QMetaObject::invokeMethod(&panel, "on_voteSavePushButton_clicked");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path + QStringLiteral(".vote")), 10000);

    // Empties the panel between saving and loading, so that whatever shows up afterwards can only
    // come from the file.
    QMetaObject::invokeMethod(&panel, "continueClear", Q_ARG(bool, true));
    QVERIFY(panel.vote().questions().isEmpty());
    QVERIFY(panel.questionEditors().isEmpty());

    answerFileDialog(path + QStringLiteral(".vote"));
    QMetaObject::invokeMethod(&panel, "on_voteLoadPushButton_clicked");
    QTRY_COMPARE_WITH_TIMEOUT(panel.vote().questions(), vote.questions(), 10000);
    const Vote loaded = panel.vote();
    QCOMPARE(loaded.name(), vote.name());
    QCOMPARE(loaded.timeout(), vote.timeout());
    QCOMPARE(loaded.possibleAnswers(QStringLiteral("Lunch?")),
             vote.possibleAnswers(QStringLiteral("Lunch?")));
    // Compared by type and not by its possible answers, because an open question saved with none
    // is read back with a single empty one.
    QVERIFY(!loaded.isMultipleChoice(QStringLiteral("Why <not>?")));
    QCOMPARE(loaded.answerCount(), withAnswers ? 1 : 0);
    if (withAnswers)
        QCOMPARE(loaded.answersOfPeer(QStringLiteral("ida")), (QStringList{"Yes", "Hungry"}));
    // The editor shows the vote as it was.
    const QList<TeacherVoteQuestion *> editors = panel.questionEditors();
    QCOMPARE(editors.size(), 2);
    QCOMPARE(editors.at(0)->questionText(), QStringLiteral("Lunch?"));
    QCOMPARE(editors.at(0)->answers(), (QStringList{"Yes", "No", "Later"}));
    QVERIFY(!editors.at(1)->isMultipleChoice());
    QCOMPARE(field(panel, QStringLiteral("nameLineEdit"))->text(), vote.name());
    QCOMPARE(field(panel, QStringLiteral("timeoutLineEdit"))->text(), QStringLiteral("90"));
    // The student list follows the answers in the file: Ann is listed when her answer was saved,
    // nobody otherwise.
    QCOMPARE(panel.findChild<QListWidget *>(QStringLiteral("studentListWidget"))->count(),
             withAnswers ? 1 : 0);
}

void TstTeacherVote::unreadableFileKeepsTheVote()
{
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("broken.vote")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // An answer without the student it came from.
    broken.write(
        "<vote name=\"Other\"><question text=\"x\" possibleAnswers=\"a;b\"/><answer text=\"a\"/></vote>");
    // Closing writes the buffered text to disk before the panel opens the file.
    broken.close();
    TeacherForm panel;
    Vote vote;
    vote.setQuestion(QStringLiteral("Kept?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    panel.setVote(vote);
    answerFileDialog(broken.fileName());
    QMetaObject::invokeMethod(&panel, "on_voteLoadPushButton_clicked");
    // The name and question in the file are readable, but the bad answer fails the load as a
    // whole, so neither may replace what the panel holds. The editor is checked as well as the
    // vote, since both are filled on loading.
    QCOMPARE(panel.vote().questions(), QStringList{"Kept?"});
    QCOMPARE(panel.questionEditors().size(), 1);
    QCOMPARE(panel.questionEditors().at(0)->questionText(), QStringLiteral("Kept?"));
}

CLASSROOM_NETWORK_TEST_MAIN(TstTeacherVote)
#include "tst_teachervote.moc"
