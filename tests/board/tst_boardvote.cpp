// Votes on the board: the vote tool places one, opening it shows its vote in the teacher panel,
// the panel's edits go back into it, and removing the vote that the panel edits empties the panel.
#include "boardfixture.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "classroom/bvote.h"
#include "classroom/panels/teacherform.h"
#include "classroom/panels/teachervotequestion.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QLineEdit>
#include <QTest>

namespace {
// Adds a vote with one Yes/No question directly to the page, without the vote tool. The text given
// to the constructor follows the object count: vote0 on an empty page, then vote1, so votes placed
// one after the other differ.
BVote *placeVote(BPage *page, const QPoint &at, const QString &question)
{
    auto *object = new BVote(QStringLiteral("vote") + QString::number(page->objects().size()));
    object->setCreationPoint(at);
    Vote vote;
    vote.setName(question);
    vote.setTimeout(30000);
    vote.setQuestion(question, {QStringLiteral("Yes"), QStringLiteral("No")});
    object->setVote(vote);
    page->addObject(object);
    return object;
}

// Keeps the order of the page's object list and skips everything that is not a vote.
QList<BVote *> votesOn(BPage *page)
{
    QList<BVote *> votes;
    for (BObject *object : page->objects()) {
        if (auto *vote = dynamic_cast<BVote *>(object))
            votes.append(vote);
    }
    return votes;
}
} // namespace

// Each test has its own board and teacher panel, joined in init(). Votes live on the page while
// the panel edits one of them, so the tests compare both sides after each action.
class TstBoardVote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void init();
    void cleanup();
    void voteToolPlacesAVote();
    void openedVoteIsEditedInThePanel();
    void otherSelectionLeavesThePanel();
    void removal_data();
    void removal();

private:
    void select(BObject *object);

    Board *board = nullptr;
    TeacherForm *panel = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstBoardVote::init()
{
    board = new Board;
    panel = new TeacherForm;
    // Without this link the controller has no panel in which to show a vote.
    board->controller->setTeacherForm(panel);
}

void TstBoardVote::cleanup()
{
    // The panel is created by the test without a parent, so it has to be deleted here along with
    // the board.
    delete panel;
    panel = nullptr;
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstBoardVote::select(BObject *object)
{
    // The old selection is cleared first, so exactly one object is selected when the settings are
    // opened. A failing QVERIFY leaves only this helper: the test is marked as failed but carries
    // on.
    board->controller->selection()->removeSelectedItems();
    QVERIFY(board->controller->selection()->addObject(object));
}

void TstBoardVote::voteToolPlacesAVote()
{
    // The rectangle has no size; only its corner counts and becomes the creation point checked
    // below.
    BObject *object = board->controller->addSceneItem(QRectF(200, 150, 0, 0), ToolSelection::T_VOTE);
    QVERIFY(object);
    QCOMPARE(object->objectType(), int(ToolSelection::T_VOTE));
    QCOMPARE(votesOn(board->page()).size(), 1);
    QCOMPARE(votesOn(board->page()).first()->creationPoint(), QPoint(200, 150));
}

void TstBoardVote::openedVoteIsEditedInThePanel()
{
    BVote *vote = placeVote(board->page(), QPoint(300, 200), QStringLiteral("Lunch?"));
    select(vote);
    QCOMPARE(board->controller->selection()->selectedObjects().size(), 1);
    board->controller->showVoteSettings();
    QCOMPARE(panel->voteObjectId(), vote->objectId());
    QCOMPARE(panel->vote().questions(), QStringList{"Lunch?"});
    QCOMPARE(panel->questionEditors().size(), 1);
    // The attribute is set by an explicit call to show or hide the widget, so the check also
    // accepts a panel that is not yet reported as visible.
    QVERIFY(panel->isVisible() || panel->testAttribute(Qt::WA_WState_ExplicitShowHide));

    // An edit in the panel goes back into the vote on the page.
    auto *name = panel->findChild<QLineEdit *>(QStringLiteral("nameLineEdit"));
    name->setText(QStringLiteral("Lunch vote"));
    // setText() does not emit editingFinished(), which normally follows Return or loss of focus.
    // It is emitted by hand so that the edit is handed on.
    emit name->editingFinished();
    QCOMPARE(vote->vote().name(), QStringLiteral("Lunch vote"));
    // Storing the new name must leave the question as it was.
    QCOMPARE(vote->vote().questions(), QStringList{"Lunch?"});

    // Opening another vote stores the first and shows the second.
    BVote *other = placeVote(board->page(), QPoint(600, 400), QStringLiteral("Dinner?"));
    select(other);
    board->controller->showVoteSettings();
    QCOMPARE(panel->voteObjectId(), other->objectId());
    QCOMPARE(panel->vote().questions(), QStringList{"Dinner?"});
    QCOMPARE(panel->questionEditors().at(0)->questionText(), QStringLiteral("Dinner?"));
    // Switching the panel to the second vote must neither lose the first one's edit nor write the
    // second one's data into it.
    QCOMPARE(vote->vote().name(), QStringLiteral("Lunch vote"));
}

void TstBoardVote::otherSelectionLeavesThePanel()
{
    BVote *vote = placeVote(board->page(), QPoint(300, 200), QStringLiteral("Lunch?"));
    select(vote);
    board->controller->showVoteSettings();
    board->controller->selection()->removeSelectedItems();
    // With nothing selected there is no vote to open, so the call must leave the panel on the vote
    // it already shows.
    board->controller->showVoteSettings();
    QCOMPARE(panel->voteObjectId(), vote->objectId());
    QCOMPARE(panel->vote().questions(), QStringList{"Lunch?"});
}

void TstBoardVote::removal_data()
{
    QTest::addColumn<bool>("removeEdited");
    QTest::newRow("removing the edited vote empties the panel") << true;
    QTest::newRow("removing another vote keeps the panel") << false;
}

void TstBoardVote::removal()
{
    QFETCH(bool, removeEdited);
    BVote *edited = placeVote(board->page(), QPoint(300, 200), QStringLiteral("Lunch?"));
    BVote *other = placeVote(board->page(), QPoint(600, 400), QStringLiteral("Dinner?"));
    select(edited);
    board->controller->showVoteSettings();
    // Copied before the removal, so the comparison below does not depend on the vote still
    // existing.
    const QString id = edited->objectId();
    // The cast gives the list its element type; without it both branches would be BVote pointers.
    board->controller->removeObjects({removeEdited ? static_cast<BObject *>(edited) : other});
    QCOMPARE(panel->voteObjectId(), removeEdited ? QString() : id);
    QCOMPARE(panel->vote().questions(), removeEdited ? QStringList() : QStringList{"Lunch?"});
    // The editor widgets have to follow the data: none once the edited vote is gone, still one if
    // the other vote was removed.
    QCOMPARE(panel->questionEditors().size(), removeEdited ? 0 : 1);
}

QTEST_MAIN(TstBoardVote)
#include "tst_boardvote.moc"
