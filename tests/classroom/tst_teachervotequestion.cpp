// One question of the teacher's vote editor: its answers by type, when it is complete, adding and
// removing answer rows with at least two kept, and filling it from a question of a vote.
#include "classroom/panels/teachervotequestion.h"

#include "isolatedfolders.h"
#include "widgets/customlineedit.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Answer fields are named answerLineEdit with the row number, counted from 1. A row that does not
// exist gives null.
CustomLineEdit *edit(const TeacherVoteQuestion &question, const QString &name)
{
    return question.findChild<CustomLineEdit *>(name);
}

// Stands in for a mouse click by emitting the signal. An emitted signal would reach its slots even
// from a disabled button, so the enabled state is checked first, as a real click would be stopped
// by it.
void click(const TeacherVoteQuestion &question, const QString &button)
{
    auto *widget = question.findChild<CustomWidget *>(button);
    QVERIFY(widget);
    if (widget->isEnabled())
        emit widget->clicked();
}
} // namespace

// Each test builds its own editor and reaches its fields and buttons by object name, so those
// names are part of what the tests rely on.
class TstTeacherVoteQuestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void freshEditorAsksYesOrNo();
    void completeness_data();
    void completeness();
    void assessedHidesTheAnswers();
    void removingKeepsTwoAnswers();
    void addedRowsAreNumbered();
    void filledFromAQuestion_data();
    void filledFromAQuestion();
    void editsAreReported();
};

void TstTeacherVoteQuestion::freshEditorAsksYesOrNo()
{
    TeacherVoteQuestion question;
    QCOMPARE(question.answers(), (QStringList{"Yes", "No"}));
    QVERIFY(question.isMultipleChoice());
    // The two answers are already filled in; only the question text is missing, and setting it is
    // enough to make the editor complete.
    QVERIFY(!question.isComplete());
    question.setQuestionText(QStringLiteral("Lunch?"));
    QVERIFY(question.isComplete());
    // Two rows are the minimum, so a new editor has nothing to remove.
    QVERIFY(!question.findChild<CustomWidget *>(QStringLiteral("minusPushButton"))->isEnabled());
}

void TstTeacherVoteQuestion::completeness_data()
{
    QTest::addColumn<QString>("text");
    // This text goes into the second row, while the first keeps its initial "Yes".
    QTest::addColumn<QString>("secondAnswer");
    QTest::addColumn<bool>("assessed");
    QTest::addColumn<bool>("complete");
    QTest::newRow("a question with its two answers is complete") << "Soup?"
                                                                 << "No" << false << true;
    QTest::newRow("an empty answer leaves a multiple-choice question incomplete") << "Soup?"
                                                                                  << "" << false << false;
    // The second row is empty as in the case before, but the type is open, so the row is hidden
    // and does not count.
    QTest::newRow("an open question needs only its text, whatever the hidden rows hold")
        << "Why?"
        << "" << true << true;
    // The other fields are those of a complete question, which leaves the missing text as the only
    // reason.
    QTest::newRow("no question text is never complete") << ""
                                                        << "No" << true << false;
}

void TstTeacherVoteQuestion::completeness()
{
    QFETCH(QString, text);
    QFETCH(QString, secondAnswer);
    QFETCH(bool, assessed);
    QFETCH(bool, complete);
    TeacherVoteQuestion question;
    question.setQuestionText(text);
    edit(question, QStringLiteral("answerLineEdit2"))->setText(secondAnswer);
    if (assessed)
        question.findChild<QRadioButton *>(QStringLiteral("assessedRadioButton"))->click();
    QCOMPARE(question.isComplete(), complete);
}

void TstTeacherVoteQuestion::assessedHidesTheAnswers()
{
    TeacherVoteQuestion question;
    question.show();
    question.findChild<QRadioButton *>(QStringLiteral("assessedRadioButton"))->click();
    // isHidden asks about the frame's own state and does not depend on whether the window around
    // it is on screen.
    QVERIFY(question.findChild<QFrame *>(QStringLiteral("frame"))->isHidden());
    // An open question reports no answers although its rows keep their texts, which return below
    // with the switch back to multiple choice.
    QVERIFY(question.answers().isEmpty());
    question.findChild<QRadioButton *>(QStringLiteral("multiChoiceRadioButton"))->click();
    QVERIFY(!question.findChild<QFrame *>(QStringLiteral("frame"))->isHidden());
    QCOMPARE(question.answers(), (QStringList{"Yes", "No"}));
}

void TstTeacherVoteQuestion::removingKeepsTwoAnswers()
{
    TeacherVoteQuestion question;
    for (int i = 0; i < 3; ++i)
        click(question, QStringLiteral("plusPushButton"));
    // Two initial rows and three added ones.
    QCOMPARE(question.answerRowCount(), 5);
    auto *minus = question.findChild<CustomWidget *>(QStringLiteral("minusPushButton"));
    QVERIFY(minus->isEnabled());
    for (int i = 0; i < 3; ++i)
        click(question, QStringLiteral("minusPushButton"));
    // Three removals bring the 5 rows back to 2, where the button disables itself.
    QCOMPARE(question.answerRowCount(), 2);
    QVERIFY(!minus->isEnabled());
    // This click meets a disabled button and has no effect. The texts left are those of the
    // initial rows, so removal works from the end.
    click(question, QStringLiteral("minusPushButton"));
    QCOMPARE(question.answers(), (QStringList{"Yes", "No"}));
}

void TstTeacherVoteQuestion::addedRowsAreNumbered()
{
    TeacherVoteQuestion question;
    click(question, QStringLiteral("plusPushButton"));
    auto *label = question.findChild<QLabel *>(QStringLiteral("answerLabel3"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Answer 3"));
    QVERIFY(edit(question, QStringLiteral("answerLineEdit3")));
    // The new row belongs to the answers at once, with an empty text.
    QCOMPARE(question.answers(), (QStringList{"Yes", "No", ""}));
}

void TstTeacherVoteQuestion::filledFromAQuestion_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("multipleChoice");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("four answers add two numbered rows")
        << QStringList{"a", "b", "c", "d"} << true << QStringList{"a", "b", "c", "d"};
    // A single empty answer is what an open question holds after its vote was read from XML, so it
    // must not become a multiple-choice question with one row.
    QTest::newRow("one possible answer is an open question") << QStringList{""} << false << QStringList{};
    QTest::newRow("no possible answer is an open question") << QStringList{} << false << QStringList{};
    // The initial Yes and No must be overwritten, not kept in front of the new answers.
    QTest::newRow("two answers replace the first two rows")
        << QStringList{"up", "down"} << true << QStringList{"up", "down"};
}

void TstTeacherVoteQuestion::filledFromAQuestion()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, multipleChoice);
    QFETCH(QStringList, shown);
    TeacherVoteQuestion question;
    question.setAnswers(answers);
    QCOMPARE(question.isMultipleChoice(), multipleChoice);
    QCOMPARE(question.answers(), shown);
    // Only the row with four answers creates a fourth label to look at.
    if (answers.size() == 4)
        QCOMPARE(question.findChild<QLabel *>(QStringLiteral("answerLabel4"))->text(),
                 QStringLiteral("Answer 4"));
}

void TstTeacherVoteQuestion::editsAreReported()
{
    TeacherVoteQuestion question;
    // The spy counts each report; signals between these objects arrive at once, so no waiting is
    // needed.
    QSignalSpy finished(&question, &TeacherVoteQuestion::editingFinished);
    emit edit(question, QStringLiteral("questionLineEdit"))->editingFinished();
    emit edit(question, QStringLiteral("answerLineEdit2"))->editingFinished();
    click(question, QStringLiteral("plusPushButton"));
    // Still 2 after the plus button: adding a row is not itself a finished edit.
    QCOMPARE(finished.count(), 2);
    // A row added later must be connected like the initial ones; the third report proves it.
    emit edit(question, QStringLiteral("answerLineEdit3"))->editingFinished();
    QCOMPARE(finished.count(), 3);
}

// Creates a full widget application, which the editor needs.
QTEST_MAIN(TstTeacherVoteQuestion)
#include "tst_teachervotequestion.moc"
