// The board's side of effects and replays: the selection menu's effect and replay entries open
// the real form and bar; a class's animation actions build, drive and close the replay in step;
// a peer's speed and loop are taken only within their bounds; an effect change from a peer is
// applied, kept as its own undo step and relayed, a malformed one refused but still answered.
#include "board/animationhook.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/toolselection.h"
#include "objects/animation/smartanimationsettingsform.h"
#include "objects/replay/bobjectanimation.h"
#include "objects/replay/bpropertyanimation.h"
#include "objects/replay/replaywidget.h"
#include "widgets/customcombobox.h"

#include <QApplication>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// Finds widgets the board opened by itself, to which the tests hold no pointer. QApplication lists
// hidden widgets as well as shown ones, so a hit proves only that the widget exists and visibility
// needs its own check.
template <class Kind> QList<Kind *> openWidgets()
{
    QList<Kind *> found;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *kind = qobject_cast<Kind *>(widget))
            found.append(kind);
    }
    // The result is a separate list of pointers, so cleanup() can delete the widgets while it
    // walks through them.
    return found;
}

} // namespace

// Each test feeds one input to the view controller, either a menu entry or an action as a peer
// would send it. It then reads the outcome from signal spies, from the widgets found open and from
// the strokes themselves. QtTest runs init() and cleanup() around each test function and each data
// row, so no row sees the board, bar or form of the row before it.
class TstAnimationActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void effectEntryOpensTheForm();
    void replayEntryOpensTheBarForTheSelection();
    void pageReplayOpensTheBarForThePage();
    void classReplayFollowsTheActions();
    void peerSpeedIsTakenWithinItsBounds_data();
    void peerSpeedIsTakenWithinItsBounds();
    void peerLoopIsOnceOrAlways_data();
    void peerLoopIsOnceOrAlways();
    void peerEffectChangeIsAppliedAndUndoable();
    void malformedEffectChangeIsRefusedButAnswered_data();
    void malformedEffectChangeIsRefusedButAnswered();
    void actionsWithoutAReplayAreRelayedAndAnswered();

private:
    // Puts a finished three-point stroke on the page, reaching from y to y + 40; strokes at 100
    // and 300 therefore do not touch. The drawing time becomes the length of the stroke's replay
    // step at speed 1.
    BPath *addStroke(int y, int drawingTime = 600);
    void select(BObject *object);

    // Lives from init() to cleanup(). The controller and stroke pointers the tests take from it
    // must not be kept beyond one test.
    std::unique_ptr<Board> m_board;
};

void TstAnimationActions::initTestCase()
{
    // The signal spies store the property list as a QVariant, which needs the type to be known to
    // Qt's meta system before the first spy is made.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstAnimationActions::init()
{
    m_board = std::make_unique<Board>();
    // The tool selection is one object shared by the whole process, so a tool chosen in one test
    // would otherwise still be active in the next.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

// Takes things down from the outside in: bars and forms first, then the class's replay, and the
// board they work on last.
void TstAnimationActions::cleanup()
{
    qDeleteAll(openWidgets<ReplayWidget>());
    for (SmartAnimationSettingsForm *form : openWidgets<SmartAnimationSettingsForm>()) {
        // The form lets go of its objects while they still exist, before it is deleted itself.
        form->setObjects(BObjectList());
        delete form;
    }
    // Sent whether or not a class replay is open; without one the action is only relayed and
    // answered, as actionsWithoutAReplayAreRelayedAndAnswered() checks.
    m_board->controller->onAnimationAction(QStringLiteral("animationClose"), QString(), BPropertiesList());
    m_board.reset();
}

BPath *TstAnimationActions::addStroke(int y, int drawingTime)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN, QString(), m_board->controller);
    QPainterPath path;
    path.moveTo(50, y);
    path.lineTo(250, y + 40);
    path.lineTo(300, y + 10);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    // A fixed duration makes the replay times in the tests exact: 800 at double speed has to give
    // a step of 400.
    stroke->setDrawingDuration(drawingTime);
    m_board->controller->addObjectToPage(stroke, false);
    return stroke;
}

// Marks the item in the scene first, because the selection is then filled from what the page has
// selected. The comparison also fails when another item is still selected. A failed QCOMPARE
// leaves only this helper, and the calling test runs on.
void TstAnimationActions::select(BObject *object)
{
    object->graphicsItem()->setSelected(true);
    m_board->controller->selection()->selectFromPage(m_board->page());
    QCOMPARE(m_board->controller->selection()->selectedObjects(), BObjectList{object});
}

void TstAnimationActions::effectEntryOpensTheForm()
{
    BPath *stroke = addStroke(100);
    // An object can be without an effect, in which case smartAnimation() is null, so one is made
    // before its parameters are set.
    stroke->ensureSmartAnimation();
    stroke->smartAnimation()->setParameters(BSmartAnimation::FlyIn, BSmartAnimation::BottomRight,
                                            BSmartAnimation::Fast, BSmartAnimation::Twice,
                                            BSmartAnimation::Click);
    select(stroke);
    m_board->controller->itemSmartAnimation();
    const QList<SmartAnimationSettingsForm *> forms = openWidgets<SmartAnimationSettingsForm>();
    QCOMPARE(forms.size(), 1);
    SmartAnimationSettingsForm *form = forms.first();
    QVERIFY(form->isVisible());
    // The program test waits for its window by this same title, so a new title has to be changed
    // in both places.
    QCOMPARE(form->windowTitle(), QStringLiteral("Object animation settings"));
    QCOMPARE(form->typeBox()->currentText(), QStringLiteral("Fly in"));
    QCOMPARE(form->directionBox()->currentText(), QStringLiteral("Bottom right"));
    // The frame lets the objects go while their effect is edited.
    QVERIFY(m_board->controller->selection()->selectedObjects().isEmpty());
}

void TstAnimationActions::replayEntryOpensTheBarForTheSelection()
{
    BPath *first = addStroke(100);
    // The second stroke stays unselected; the single step expected below shows that the bar
    // replays the selection and not the page.
    addStroke(300);
    select(first);
    // The signal's name is overloaded, so its argument types pick the one to watch: action name,
    // value, then the list of property maps.
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QSignalSpy blocked(m_board->controller, &ViewController::setBlockUi);
    m_board->controller->itemReplay();
    const QList<ReplayWidget *> bars = openWidgets<ReplayWidget>();
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars.first()->isVisible());
    QCOMPARE(bars.first()->replay()->stepCount(), 1);
    // The class builds the same replay: the steps of the selected objects travel with the action.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("animationCreate"));
    const BPropertiesList steps = sent.at(0).at(2).value<BPropertiesList>();
    // One selected stroke travels as two maps, so the size of this list is not the number of
    // replay steps. The object's id is looked for in the first map.
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps.at(0).value(QStringLiteral("objectId")), first->objectId());
    QCOMPARE(blocked.count(), 1);
    QCOMPARE(blocked.at(0).at(0).toBool(), true);

    // The bar's acts reach the class; closing unblocks the board.
    QTest::mouseClick(bars.first()->playButton(), Qt::LeftButton);
    // The newest signal is read instead of a fixed index, so the check does not depend on how many
    // actions were sent before it.
    QCOMPARE(sent.last().at(0).toString(), QStringLiteral("animationStart"));
    QTest::mouseClick(bars.first()->closeButton(), Qt::LeftButton);
    QCOMPARE(sent.last().at(0).toString(), QStringLiteral("animationClose"));
    QCOMPARE(blocked.last().at(0).toBool(), false);
}

// Nothing is selected here and the request comes as a signal of the shared tool selection, so the
// test also covers the controller's connection to it. Both strokes have to become steps.
void TstAnimationActions::pageReplayOpensTheBarForThePage()
{
    addStroke(100);
    addStroke(300);
    QSignalSpy sent(m_board->controller,
                    qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    emit ToolSelection::instance()->showPageReplay();
    const QList<ReplayWidget *> bars = openWidgets<ReplayWidget>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->replay()->stepCount(), 2);
    // A replay of the whole page is announced alone.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("animationCreate"));
    // The empty list is what sets a page replay apart from a replay of selected objects, which
    // sends its steps along.
    QVERIFY(sent.at(0).at(2).value<BPropertiesList>().isEmpty());
}

// Walks one replay through six actions in the order a class sends them, reading the animation
// group's state after the steps that change it.
void TstAnimationActions::classReplayFollowsTheActions()
{
    BPath *stroke = addStroke(100, 800);
    // Taken before the replay starts, since the replay changes the stroke's own path while it
    // runs; this copy is the measure for both the half-drawn and the restored stroke.
    const QPainterPath drawn = stroke->path();
    ViewController *controller = m_board->controller;
    QSignalSpy relayed(controller,
                       qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QSignalSpy done(controller, &ViewController::doneProcessingIncomingMessage);
    controller->onAnimationAction(QStringLiteral("animationCreate"), QString(), BPropertiesList());
    AnimationHook::PageReplay *replay = controller->classroomReplay();
    QVERIFY(replay);
    QCOMPARE(replay->stepCount(), 1);
    controller->onAnimationAction(QStringLiteral("animationStart"), QString(), BPropertiesList());
    QVERIFY(replay->isRunning());
    // The cast is not checked at run time and holds only as long as the controller builds its
    // class replay as a BObjectAnimation.
    auto *group = static_cast<BObjectAnimation *>(replay)->group();
    // The time is set by hand, so the test need not wait: 400 of 800 is half way, where the path
    // must differ from the full one.
    group->setCurrentTime(400);
    QVERIFY(stroke->path() != drawn);
    controller->onAnimationAction(QStringLiteral("animationPause"), QString(), BPropertiesList());
    QCOMPARE(group->state(), QAbstractAnimation::Paused);
    controller->onAnimationAction(QStringLiteral("animationSpeedMultiplier"), QStringLiteral("2"),
                                  BPropertiesList());
    // Doubling the speed halves the length from 800 to 400, and the position moves from 400 to
    // 200, so the replay stays half way. It is paused at this point, so the clock cannot shift the
    // number.
    QCOMPARE(group->currentTime(), 200);
    controller->onAnimationAction(QStringLiteral("animationStop"), QString(), BPropertiesList());
    QCOMPARE(group->state(), QAbstractAnimation::Stopped);
    // The guarded pointer is taken while the replay still exists. It turns null when the object is
    // destroyed, and reading it straight after the close shows that the deletion does not wait for
    // the event loop.
    QPointer<QObject> object = replay->object();
    controller->onAnimationAction(QStringLiteral("animationClose"), QString(), BPropertiesList());
    QVERIFY(!controller->classroomReplay());
    QVERIFY(object.isNull());
    QCOMPARE(stroke->path(), drawn);
    // Create, start, pause, speed, stop and close make six actions, each relayed once and answered
    // once.
    QCOMPARE(relayed.count(), 6);
    QCOMPARE(done.count(), 6);

    // A replay that cannot start goes by itself, and the board forgets it.
    m_board->document->undoStack()->clear();
    controller->onAnimationAction(QStringLiteral("animationCreate"), QString(), BPropertiesList());
    // The controller is asked again because the replay pointer from above died with the close.
    // Creating succeeds even with an empty undo stack, and it is the start that drops the replay.
    QVERIFY(controller->classroomReplay());
    controller->onAnimationAction(QStringLiteral("animationStart"), QString(), BPropertiesList());
    QVERIFY(!controller->classroomReplay());
}

void TstAnimationActions::peerSpeedIsTakenWithinItsBounds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("speed");
    QTest::newRow("twice as fast") << "2" << 2.0;
    QTest::newRow("a quarter") << "0.25" << 0.25;
    // Sixteen is still accepted and 16.5 below is not, which fixes the upper bound as inclusive.
    QTest::newRow("the fastest allowed") << "16" << 16.0;
    QTest::newRow("a word is speed 1") << "fast" << 1.0;
    QTest::newRow("zero is speed 1") << "0" << 1.0;
    QTest::newRow("a negative factor is speed 1") << "-2" << 1.0;
    // Number parsers may accept this word and the infinity below, so a check for failed conversion
    // is not enough. Comparisons with not-a-number are false, so a test for too large or too small
    // would let it pass.
    QTest::newRow("not a number is speed 1") << "nan" << 1.0;
    QTest::newRow("infinity is speed 1") << "inf" << 1.0;
    QTest::newRow("beyond sixteen is speed 1") << "16.5" << 1.0;
    // Finite, yet it would cut a step of 800 down to a length of zero.
    QTest::newRow("a huge factor is speed 1") << "1e308" << 1.0;
}

void TstAnimationActions::peerSpeedIsTakenWithinItsBounds()
{
    QFETCH(QString, value);
    QFETCH(double, speed);
    addStroke(100, 800);
    ViewController *controller = m_board->controller;
    controller->onAnimationAction(QStringLiteral("animationCreate"), QString(), BPropertiesList());
    auto *replay = static_cast<BObjectAnimation *>(controller->classroomReplay());
    controller->onAnimationAction(QStringLiteral("animationSpeedMultiplier"), value, BPropertiesList());
    QCOMPARE(replay->speed(), speed);
    // The length is 800 divided by the speed: 400 at 2, 3200 at 0.25, 50 at 16 and 800 for a
    // refused value. These all divide evenly, so the cut to int loses nothing.
    QCOMPARE(replay->step(0)->duration(), int(800 / speed));
}

void TstAnimationActions::peerLoopIsOnceOrAlways_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("loop");
    // Minus one is Qt's own loop count for endless playing; the other rows must end as a single
    // pass, even a valid count such as five.
    QTest::newRow("always") << "-1" << -1;
    QTest::newRow("once") << "1" << 1;
    QTest::newRow("five times plays once") << "5" << 1;
    QTest::newRow("zero plays once") << "0" << 1;
    QTest::newRow("minus two plays once") << "-2" << 1;
    QTest::newRow("a word plays once") << "abc" << 1;
}

void TstAnimationActions::peerLoopIsOnceOrAlways()
{
    QFETCH(QString, value);
    QFETCH(int, loop);
    addStroke(100);
    ViewController *controller = m_board->controller;
    controller->onAnimationAction(QStringLiteral("animationCreate"), QString(), BPropertiesList());
    auto *replay = static_cast<BObjectAnimation *>(controller->classroomReplay());
    // Starts from endless looping, so the rows that expect 1 can pass only if the action really
    // changed the count.
    replay->setLoopCount(-1);
    controller->onAnimationAction(QStringLiteral("animationLoop"), value, BPropertiesList());
    QCOMPARE(replay->loopCount(), loop);
}

void TstAnimationActions::peerEffectChangeIsAppliedAndUndoable()
{
    BPath *first = addStroke(100);
    BPath *second = addStroke(300);
    // Only the second stroke gets an effect beforehand, so the undo below has to bring back two
    // different earlier states.
    second->ensureSmartAnimation();
    second->smartAnimation()->setParameters(BSmartAnimation::Spin, BSmartAnimation::CounterClockwise,
                                            BSmartAnimation::Slow, BSmartAnimation::Indefinite,
                                            BSmartAnimation::PageEntry);
    // Counted after the setup, so the strokes' own steps do not blur the one step expected from
    // the change.
    const int steps = m_board->commandCount();
    ViewController *controller = m_board->controller;
    QSignalSpy relayed(controller,
                       qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QSignalSpy done(controller, &ViewController::doneProcessingIncomingMessage);
    // The value is the object ids joined by semicolons, a hash, and five numbers that describe one
    // effect for all these objects.
    const QString value =
        first->objectId() + QLatin1Char(';') + second->objectId() + QStringLiteral("#4;1;0;2;9");
    controller->onAnimationAction(QStringLiteral("animationObjectCreate"), value, BPropertiesList());
    for (BPath *stroke : {first, second}) {
        const BSmartAnimation *effect = stroke->smartAnimation();
        QCOMPARE(effect->type(), BSmartAnimation::FlyIn);
        QCOMPARE(effect->speed(), BSmartAnimation::Normal);
        QCOMPARE(effect->trigger(), BSmartAnimation::Click);
        QCOMPARE(effect->repeat(), BSmartAnimation::Once);
        QCOMPARE(effect->direction(), BSmartAnimation::Left);
    }
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(relayed.at(0).at(1).toString(), value);
    QCOMPARE(done.count(), 1);
    // Two objects changed, but the message makes one undo step, so a single undo takes back both.
    QCOMPARE(m_board->commandCount(), steps + 1);

    // Undo gives each object the effect it had; redo the change again.
    m_board->document->undoStack()->undo();
    // The first stroke had no effect before the change; after the undo it has an effect object of
    // type NoType, not a null pointer.
    QCOMPARE(first->smartAnimation()->type(), BSmartAnimation::NoType);
    QCOMPARE(second->smartAnimation()->type(), BSmartAnimation::Spin);
    QCOMPARE(second->smartAnimation()->direction(), BSmartAnimation::CounterClockwise);
    QCOMPARE(second->smartAnimation()->repeat(), BSmartAnimation::Indefinite);
    m_board->document->undoStack()->redo();
    QCOMPARE(second->smartAnimation()->type(), BSmartAnimation::FlyIn);
    QCOMPARE(first->smartAnimation()->direction(), BSmartAnimation::Left);
}

void TstAnimationActions::malformedEffectChangeIsRefusedButAnswered_data()
{
    // ID stands in for the stroke's real id, which exists only once the test has drawn the stroke.
    QTest::addColumn<QString>("value");
    QTest::newRow("three numbers") << "ID#4;1;0";
    QTest::newRow("no parameter part") << "ID";
    QTest::newRow("nothing at all") << "";
}

void TstAnimationActions::malformedEffectChangeIsRefusedButAnswered()
{
    QFETCH(QString, value);
    BPath *stroke = addStroke(100);
    value.replace(QStringLiteral("ID"), stroke->objectId());
    const int steps = m_board->commandCount();
    ViewController *controller = m_board->controller;
    QSignalSpy relayed(controller,
                       qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QSignalSpy done(controller, &ViewController::doneProcessingIncomingMessage);
    controller->onAnimationAction(QStringLiteral("animationObjectCreate"), value, BPropertiesList());
    QCOMPARE(relayed.count(), 0);
    // The refused message is not passed on, but it still has to be reported as processed exactly
    // once.
    QCOMPARE(done.count(), 1);
    QCOMPARE(m_board->commandCount(), steps);
    // No effect object and an effect of NoType both count as unchanged; the null test comes first
    // so that the type is not read through a null pointer.
    QVERIFY(!stroke->smartAnimation() || stroke->smartAnimation()->type() == BSmartAnimation::NoType);
}

void TstAnimationActions::actionsWithoutAReplayAreRelayedAndAnswered()
{
    ViewController *controller = m_board->controller;
    QSignalSpy relayed(controller,
                       qOverload<QString, QString, BPropertiesList>(&ViewController::animationAction));
    QSignalSpy done(controller, &ViewController::doneProcessingIncomingMessage);
    // Covers actions that need a replay when there is none, and a name the board does not know;
    // these too are relayed and answered one for one.
    for (const char *action : {"animationClose", "animationStart", "animationLoop", "somethingElse"})
        controller->onAnimationAction(QString::fromLatin1(action), QString(), BPropertiesList());
    QCOMPARE(relayed.count(), 4);
    QCOMPARE(done.count(), 4);
    QVERIFY(!controller->classroomReplay());
}

QTEST_MAIN(TstAnimationActions)
#include "tst_animationactions.moc"
