// The replay control bar: its six buttons and their states, the actions it reports for the class
// in order, the speed cycle, looping, the replay's own end, closing, and the UI scale.
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "objects/replay/bobjectanimation.h"
#include "objects/replay/bpropertyanimation.h"
#include "objects/replay/replaywidget.h"

#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

using Actions = QList<QPair<QString, QString>>;

// Turns each recorded emission into a (name, value) pair, so a whole sequence of reports can be
// compared in one go. Both arguments are read as text, so the spied signal needs at least two; an
// action without a value compares equal to "".
Actions actionsOf(const QSignalSpy &spy)
{
    Actions actions;
    for (const QList<QVariant> &call : spy)
        actions.append({call.at(0).toString(), call.at(1).toString()});
    return actions;
}

// The button's own rectangle gives the point, in the button's coordinates as mouseClick expects,
// so the click still lands in the middle when the layout or the scale changes.
void click(CustomWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

} // namespace

class TstReplayWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensStoppedAndLaidOut();
    void replayWithoutStepsLeavesOnlyCloseAndCamera();
    void playTogglesBetweenRunningAndPaused();
    void speedClicksCycleThroughTheTable();
    void speedClickWhileRunningPausesAndResumes();
    void twoLoopClicksLoopAndStopLooping();
    void ownEndReturnsToStoppedWithoutAnAction();
    void closeStopsRestoresAndAnnouncesIt();
    void cameraButtonAsksForTheScreenCamera();
    void followsTheUiScale();

private:
    ReplayWidget *openBar(bool withSteps = true);

    std::unique_ptr<Board> m_board;
    // Becomes null by itself when the bar is deleted. The tests use this to see that a closed bar
    // has gone, and cleanup can delete it whether or not it closed itself.
    QPointer<ReplayWidget> m_bar;
    // The bar becomes its parent, so it lives no longer than the bar. A test that looks at it
    // after closing needs a QPointer of its own.
    BObjectAnimation *m_replay = nullptr;
    // Assigned only when openBar is asked for steps; a test that calls openBar(false) must not
    // read it.
    BPath *m_stroke = nullptr;
};

void TstReplayWidget::initTestCase()
{
    initProgramSettings();
}

void TstReplayWidget::init()
{
    // A fresh board for each test means the undo stack, from which the replay is built, holds
    // nothing from the test before.
    m_board = std::make_unique<Board>();
    // The tool selection is one object for the whole process, so a tool chosen elsewhere would
    // otherwise still be current here.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

void TstReplayWidget::cleanup()
{
    // The bar goes before the board because its replay was built on the board's page and strokes.
    // Deleting a null pointer does nothing, which covers the tests where the bar has already
    // closed.
    delete m_bar;
    m_board.reset();
    // The settings are shared by the whole process; without this the 1.5 set in followsTheUiScale
    // would stay for a later test.
    Settings::instance()->setUiScale(1.0);
}

// The order matters: the stroke has to be in the history before buildFromHistory reads it, and the
// replay has to exist before the bar that shows it. Without the stroke the replay has no steps.
ReplayWidget *TstReplayWidget::openBar(bool withSteps)
{
    if (withSteps) {
        m_stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), m_board->controller);
        QPainterPath path;
        path.moveTo(10, 10);
        path.lineTo(200, 40);
        path.lineTo(300, 200);
        m_stroke->setPath(path, false);
        m_stroke->finishDrawing();
        // The times expected elsewhere rest on these 800 ms: at speed 2 the step takes 400 ms, and
        // 200 ms into it becomes 100 ms.
        m_stroke->setDrawingDuration(800);
        m_board->controller->addObjectToPage(m_stroke, false);
    }
    m_replay = new BObjectAnimation(m_board->page());
    m_replay->buildFromHistory(m_board->document->undoStack(), QStringList());
    m_bar = new ReplayWidget(m_replay, nullptr);
    m_bar->show();
    return m_bar;
}

void TstReplayWidget::opensStoppedAndLaidOut()
{
    ReplayWidget *bar = openBar();
    // The size at UI scale 1, from which the numbers below and those in followsTheUiScale are
    // derived.
    QCOMPARE(bar->size(), QSize(373, 64));
    QCOMPARE(m_replay->parent(), bar);
    QVERIFY(bar->stopButton()->isChecked());
    QVERIFY(!bar->playButton()->isChecked());
    QVERIFY(!bar->loopButton()->isChecked());
    // Index 2 is speed 1 in the table 0.25, 0.5, 1, 2, 4, which is why the first speed click gives
    // 2.
    QCOMPARE(bar->speedIndex(), 2);
    // side = int(0.7 x 64) = 44, gap = int(0.032 x 373) = 11, first left edge int((373 - 55 - 264) / 2) = 27,
    // tops int(0.24 x 44) = 10.
    const QList<CustomWidget *> buttons{bar->closeButton(), bar->cameraButton(), bar->playButton(),
                                        bar->stopButton(),  bar->speedButton(),  bar->loopButton()};
    // The list runs from left to right, and neighbours are side + gap = 44 + 11 = 55 apart. The
    // last button starts at 27 + 5 x 55 = 302 and ends at 346, leaving 27 on the right as on the
    // left.
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->geometry(), QRect(27 + i * 55, 10, 44, 44));
    for (CustomWidget *button : buttons)
        QVERIFY(button->isEnabled());
}

void TstReplayWidget::replayWithoutStepsLeavesOnlyCloseAndCamera()
{
    ReplayWidget *bar = openBar(false);
    QCOMPARE(m_replay->stepCount(), 0);
    QVERIFY(bar->closeButton()->isEnabled());
    QVERIFY(bar->cameraButton()->isEnabled());
    for (CustomWidget *button : {bar->playButton(), bar->stopButton(), bar->speedButton(), bar->loopButton()})
        QVERIFY(!button->isEnabled());
    QSignalSpy closing(bar, &ReplayWidget::aboutToClose);
    click(bar->closeButton());
    QCOMPARE(closing.count(), 1);
    // The bar outlives the click and is deleted later, so the check lets events run until the
    // pointer turns null.
    QTRY_VERIFY(m_bar.isNull());
}

void TstReplayWidget::playTogglesBetweenRunningAndPaused()
{
    ReplayWidget *bar = openBar();
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    click(bar->playButton());
    QVERIFY(m_replay->isRunning());
    QVERIFY(bar->playButton()->isChecked());
    QVERIFY(!bar->stopButton()->isChecked());
    click(bar->playButton());
    // Asks the group for its state because isRunning() alone would not tell paused from stopped.
    QCOMPARE(m_replay->group()->state(), QAbstractAnimation::Paused);
    // Play stays checked while paused; it is unchecked when the replay stops.
    QVERIFY(bar->playButton()->isChecked());
    click(bar->stopButton());
    QCOMPARE(m_replay->group()->state(), QAbstractAnimation::Stopped);
    QVERIFY(bar->stopButton()->isChecked());
    QVERIFY(!bar->playButton()->isChecked());
    QCOMPARE(actionsOf(actions),
             Actions({{"animationStart", ""}, {"animationPause", ""}, {"animationStop", ""}}));
}

void TstReplayWidget::speedClicksCycleThroughTheTable()
{
    ReplayWidget *bar = openBar();
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    QList<double> speeds;
    // Six clicks on five speeds: the fourth step past the end shows the wrap from 4 to 0.25, and
    // the sixth lands on 2 again. All the speeds are powers of two, so comparing them exactly is
    // sound.
    for (int i = 0; i < 6; ++i) {
        click(bar->speedButton());
        speeds.append(m_replay->speed());
    }
    QCOMPARE(speeds, QList<double>({2, 4, 0.25, 0.5, 1, 2}));
    QCOMPARE(actionsOf(actions), Actions({{"animationSpeedMultiplier", "2"},
                                          {"animationSpeedMultiplier", "4"},
                                          {"animationSpeedMultiplier", "0.25"},
                                          {"animationSpeedMultiplier", "0.5"},
                                          {"animationSpeedMultiplier", "1"},
                                          {"animationSpeedMultiplier", "2"}}));
    // Stopped, the speed only rescales the steps.
    QCOMPARE(m_replay->step(0)->duration(), 400);
    // The last click left speed 2, hence 800 / 2 = 400 ms above. Changing the speed of a stopped
    // replay must not start it.
    QVERIFY(!m_replay->isRunning());
}

void TstReplayWidget::speedClickWhileRunningPausesAndResumes()
{
    ReplayWidget *bar = openBar();
    click(bar->playButton());
    // Moves the replay to a known point instead of waiting for it, so the expected time does not
    // depend on how fast the machine is.
    m_replay->group()->setCurrentTime(200);
    // Created after the play click, so that click's own animationStart is not in the list compared
    // below.
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    click(bar->speedButton());
    QCOMPARE(actionsOf(actions),
             Actions({{"animationPause", ""}, {"animationSpeedMultiplier", "2"}, {"animationStart", ""}}));
    QVERIFY(m_replay->isRunning());
    // A quarter through the 800 ms stroke before, a quarter through its 400 ms now.
    QCOMPARE(m_replay->group()->currentTime(), 100);
}

void TstReplayWidget::twoLoopClicksLoopAndStopLooping()
{
    ReplayWidget *bar = openBar();
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    click(bar->loopButton());
    QVERIFY(bar->loopButton()->isChecked());
    // -1 is Qt's loop count for running without end, 1 for a single run.
    QCOMPARE(m_replay->loopCount(), -1);
    click(bar->loopButton());
    QVERIFY(!bar->loopButton()->isChecked());
    QCOMPARE(m_replay->loopCount(), 1);
    QCOMPARE(actionsOf(actions), Actions({{"animationLoop", "-1"}, {"animationLoop", "1"}}));
}

void TstReplayWidget::ownEndReturnsToStoppedWithoutAnAction()
{
    ReplayWidget *bar = openBar();
    click(bar->playButton());
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    // Setting a running animation to its total duration ends it as if the time had passed, without
    // any wait.
    m_replay->group()->setCurrentTime(m_replay->group()->totalDuration());
    QVERIFY(!m_replay->isRunning());
    QVERIFY(bar->stopButton()->isChecked());
    QVERIFY(!bar->playButton()->isChecked());
    QCOMPARE(actions.count(), 0);

    // Looping, the replay never ends by itself.
    click(bar->loopButton());
    click(bar->playButton());
    m_replay->group()->setCurrentTime(m_replay->group()->totalDuration());
    QVERIFY(m_replay->isRunning());
    QVERIFY(!bar->stopButton()->isChecked());
}

void TstReplayWidget::closeStopsRestoresAndAnnouncesIt()
{
    ReplayWidget *bar = openBar();
    // A copy from before the start, since playing changes the path of the stroke itself.
    const QPainterPath drawn = m_stroke->path();
    click(bar->playButton());
    m_replay->group()->setCurrentTime(300);
    // Shows that the replay really had changed the stroke; otherwise finding the path restored
    // further down would prove nothing.
    QVERIFY(m_stroke->path() != drawn);
    // Both signals write into one list, because two separate spies could not show which came
    // first.
    QStringList order;
    connect(bar, &ReplayWidget::animationAction, this,
            [&order](const QString &action) { order.append(action); });
    connect(bar, &ReplayWidget::aboutToClose, this,
            [&order] { order.append(QStringLiteral("aboutToClose")); });
    QPointer<BObjectAnimation> replay = m_replay;
    click(bar->closeButton());
    QCOMPARE(order, QStringList({"animationStop", "animationClose", "aboutToClose"}));
    QCOMPARE(m_stroke->path(), drawn);
    QVERIFY(m_stroke->isVisible());
    // The bar and its replay go.
    QTRY_VERIFY(m_bar.isNull());
    QVERIFY(replay.isNull());
}

void TstReplayWidget::cameraButtonAsksForTheScreenCamera()
{
    ReplayWidget *bar = openBar();
    // The request leaves through the shared tool selection and not through the bar, so both are
    // watched: one signal there, no action here.
    QSignalSpy camera(ToolSelection::instance(), &ToolSelection::showScreenCamera);
    QSignalSpy actions(bar, &ReplayWidget::animationAction);
    click(bar->cameraButton());
    QCOMPARE(camera.count(), 1);
    QCOMPARE(actions.count(), 0);
}

void TstReplayWidget::followsTheUiScale()
{
    ReplayWidget *bar = openBar();
    Settings *settings = Settings::instance();
    settings->setUiScale(1.5);
    settings->setScaleRatio(1.5);
    emit settings->scaleUpdateRequest();
    QCOMPARE(bar->size(), QSize(559, 96));
    // 0.7 x 96 = 67.2, cut to 67. The bar above is 373 x 1.5 = 559.5, cut to 559, by 64 x 1.5 =
    // 96.
    const int side = int(0.7 * 96);
    QCOMPARE(bar->playButton()->size(), QSize(side, side));
}

QTEST_MAIN(TstReplayWidget)
#include "tst_replaywidget.moc"
