// The replay of a page built from its undo history: which changes become steps and how long they
// last, the classroom form of a replay, and playing it with the animation clock driven by hand
// (setCurrentTime): steps in order, pause, a speed change that keeps the progress, looping, and the
// page exactly as it was once the replay is closed.
#include "app/services/codecs.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"
#include "objects/replay/bobjectanimation.h"
#include "objects/replay/bpropertyanimation.h"
#include "objects/scratch/bscratchcard.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// The list must hold at least one point, because first() is taken unchecked. A single point gives
// a path that has a start and no line.
QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// Lets a test write the properties of one object in place, as a list of key and value pairs.
BProperties map(std::initializer_list<std::pair<QString, QString>> entries)
{
    BProperties result;
    for (const auto &entry : entries)
        result.insert(entry.first, entry.second);
    return result;
}

// One command of a history written by hand: a test pushes it as a creator does (unbound, so the
// push applies nothing) and fills it.
void pushCommand(QUndoStack *stack, const BPropertiesList &undo, const BPropertiesList &redo)
{
    auto *command = new BObjectListUndo(QStringLiteral("test step"));
    // The stack owns the command from here on and calls its redo() at once, while both lists are
    // still empty. Filling them before the push would let that redo() see the properties.
    stack->push(command);
    for (const BProperties &each : undo)
        command->addUndoProperties(each);
    for (const BProperties &each : redo)
        command->addRedoProperties(each);
}

// Lists the names in playing order, so one comparison checks the number, the kind and the order of
// the steps.
QStringList propertiesOf(const BObjectAnimation &replay)
{
    QStringList names;
    for (int i = 0; i < replay.stepCount(); ++i)
        names.append(replay.step(i)->propertyName());
    return names;
}

} // namespace

// Each test makes a history on a fresh board, turns it into a replay with build() and then sets
// the time of the animation group itself, so results do not depend on real time. The replay works
// on the board's page and is a local of the test, so it is gone before cleanup() destroys the
// board.
class TstPageReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void historyWithoutCommandsMakesNoReplay_data();
    void historyWithoutCommandsMakesNoReplay();
    void undoneCommandsPlayNoPart();
    void newStrokeAnimatesItsPathInItsDrawingTime();
    void changeLastsAsLongAsItsTimeStamps_data();
    void changeLastsAsLongAsItsTimeStamps();
    void newStraightLineWithoutTimeLasts250PerSegment();
    void typedTextShowsItsStates();
    void createdTextAloneMakesNoStep();
    void erasedPiecesCollapseIntoOneStep();
    void deletionHidesAndTheNextStepShows();
    void insertedImageFadesIn();
    void classroomFormListsInitialSettingsThenSteps();
    void stepsPlayInOrder();
    void pauseHoldsTheReplay();
    void speedChangeKeepsProgress_data();
    void speedChangeKeepsProgress();
    void loopingReplayStartsOverFromTheInitialSettings();
    void endShowsEverythingAndTellsIt();
    void endLeavesThePageAsItWas();
    void pageIsRestoredExactly();

private:
    // An object added and recorded as the board records a finished one: one creation step.
    BPath *addStroke(const QList<QPointF> &points, int drawingTime = 600,
                     int type = ToolSelection::T_PEN_PEN);
    // An object on the page that no step of the history made.
    BPath *placeStroke(const QList<QPointF> &points);
    QImage pagePicture() const;
    std::unique_ptr<BObjectAnimation> build();

    std::unique_ptr<Board> m_board;
};

void TstPageReplay::initTestCase()
{
    initProgramSettings();
}

// The current tool and the pen are shared settings that outlast a board, so each test and data row
// starts with them set again.
void TstPageReplay::init()
{
    m_board = std::make_unique<Board>();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
    BoardFixture::setPen(3, Qt::black);
}

void TstPageReplay::cleanup()
{
    m_board.reset();
}

// The stroke is completed before it reaches the controller, because that call records the creation
// step from which build() later takes path and duration. The returned pointer is for looking at
// and changing the stroke; callers do not delete it.
BPath *TstPageReplay::addStroke(const QList<QPointF> &points, int drawingTime, int type)
{
    auto *stroke = new BPath(type, QString(), m_board->controller);
    stroke->setPath(polyline(points), false);
    stroke->setPenWidth(3);
    stroke->finishDrawing();
    stroke->setDrawingDuration(drawingTime);
    m_board->controller->addObjectToPage(stroke, false);
    return stroke;
}

// Goes to the page directly and past the controller, so the undo stack does not change. The page
// id is therefore set by hand.
BPath *TstPageReplay::placeStroke(const QList<QPointF> &points)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    stroke->setPath(polyline(points), false);
    stroke->setPageId(m_board->page()->pageId());
    m_board->page()->addObject(stroke);
    return stroke;
}

QImage TstPageReplay::pagePicture() const
{
    QImage picture(800, 600, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without the fill two pictures of the same page could
    // differ.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Source and target have the same size, so one page unit is one pixel. Whatever lies outside
    // 800 by 600 does not take part in the comparisons.
    m_board->page()->render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    return picture;
}

// Reads the undo stack as it stands at the call, so a test must finish its history first. The
// caller owns the replay.
std::unique_ptr<BObjectAnimation> TstPageReplay::build()
{
    auto replay = std::make_unique<BObjectAnimation>(m_board->page());
    replay->buildFromHistory(m_board->document->undoStack(), QStringList());
    return replay;
}

void TstPageReplay::historyWithoutCommandsMakesNoReplay_data()
{
    QTest::addColumn<bool>("withUndoneCommand");
    QTest::newRow("no command at all") << false;
    QTest::newRow("only an undone command") << true;
}

void TstPageReplay::historyWithoutCommandsMakesNoReplay()
{
    QFETCH(bool, withUndoneCommand);
    if (withUndoneCommand) {
        addStroke({{10, 10}, {90, 40}});
        // An undone command stays on the stack above the current index, so this row has a command
        // that must not be counted.
        m_board->document->undoStack()->undo();
    }
    // Puts an object on the page that has no history, to show that objects alone make no step.
    placeStroke({{10, 10}, {50, 50}});
    // Held by a QPointer and not by build()'s unique_ptr, because a replay without steps goes away
    // by itself after start(); an owner here would delete it a second time. The QPointer turns
    // null when that happens.
    QPointer<BObjectAnimation> replay = new BObjectAnimation(m_board->page());
    replay->buildFromHistory(m_board->document->undoStack(), QStringList());
    QCOMPARE(replay->stepCount(), 0);
    QSignalSpy gone(replay.data(), &BObjectAnimation::toBeDeleted);
    // Has to come before start(). The text must match exactly, and the test fails if the message
    // does not appear.
    QTest::ignoreMessage(QtDebugMsg, "Could not start an animation! Page: true animation count: 0");
    replay->start();
    QCOMPARE(gone.count(), 1);
    // The replay is not gone when start() returns, so the macro keeps the event loop running until
    // the deletion has taken place.
    QTRY_VERIFY(replay.isNull());
}

void TstPageReplay::undoneCommandsPlayNoPart()
{
    BPath *kept = addStroke({{10, 10}, {90, 40}, {150, 80}});
    BPath *moved = addStroke({{200, 10}, {260, 40}});
    // The move is recorded as a third command and then undone. The two creations remain, so no
    // "transform" may appear among the steps.
    moved->setTransform(QTransform::fromTranslate(30, 0));
    m_board->controller->requestObjectPropertiesChanged(moved);
    m_board->document->undoStack()->undo();
    const auto replay = build();
    QCOMPARE(propertiesOf(*replay), QStringList({"path", "path"}));
    QCOMPARE(replay->step(0)->objectId(), kept->objectId());
}

void TstPageReplay::newStrokeAnimatesItsPathInItsDrawingTime()
{
    addStroke({{10, 10}, {90, 40}, {150, 80}}, 640);
    const auto replay = build();
    QCOMPARE(replay->stepCount(), 1);
    QCOMPARE(replay->step(0)->propertyName(), QStringLiteral("path"));
    QCOMPARE(replay->step(0)->duration(), 640);
    // A new stroke has no earlier path, so its step starts from an empty text.
    QCOMPARE(replay->step(0)->fromText(), QString());
}

// The time between two stamps is held within 500 to 750 ms. 100 is raised to the lower limit, 620
// passes unchanged, 2000 is cut to the upper limit, and -3000 ends at the lower limit too.
void TstPageReplay::changeLastsAsLongAsItsTimeStamps_data()
{
    QTest::addColumn<qint64>("between");
    QTest::addColumn<int>("duration");
    // The cast is needed because Qt Test checks that a value has exactly the type its column was
    // declared with.
    QTest::newRow("100 ms apart is raised to 500 ms") << qint64(100) << 500;
    QTest::newRow("620 ms apart takes 620 ms") << qint64(620) << 620;
    QTest::newRow("2000 ms apart is lowered to 750 ms") << qint64(2000) << 750;
    QTest::newRow("a later stamp before the earlier one takes 500 ms") << qint64(-3000) << 500;
}

void TstPageReplay::changeLastsAsLongAsItsTimeStamps()
{
    QFETCH(qint64, between);
    QFETCH(int, duration);
    BPath *stroke = addStroke({{10, 10}, {90, 40}});
    const QString id = stroke->objectId();
    const QString page = m_board->page()->pageId();
    const qint64 t0 = 1700000000000;
    // Both sides name the same object and differ in time stamp and transform, so the command makes
    // one further step. The base time drops out: t0 + 620 - t0 is 620.
    pushCommand(m_board->document->undoStack(),
                {map({{Keys::ObjectId, id},
                      {Keys::PageId, page},
                      {Keys::ObjectType, "T_PEN_PEN"},
                      {Keys::Timestamp, QString::number(t0)},
                      {Keys::Transform, writeStreamValue(QTransform())}})},
                {map({{Keys::ObjectId, id},
                      {Keys::PageId, page},
                      {Keys::ObjectType, "T_PEN_PEN"},
                      {Keys::Timestamp, QString::number(t0 + between)},
                      {Keys::Transform, writeStreamValue(QTransform::fromTranslate(40, 0))}})});
    const auto replay = build();
    QCOMPARE(propertiesOf(*replay), QStringList({"path", "transform"}));
    // Step 0 is the drawing of the stroke, which keeps its own duration; the written change is
    // step 1.
    QCOMPARE(replay->step(1)->duration(), duration);
}

void TstPageReplay::newStraightLineWithoutTimeLasts250PerSegment()
{
    // Two points make one segment and the drawing time is 0, so the duration comes from the
    // segment count: 1 * 250 = 250 ms.
    addStroke({{10, 10}, {200, 100}}, 0, ToolSelection::T_LINE_LINE);
    const auto replay = build();
    QCOMPARE(replay->stepCount(), 1);
    QCOMPARE(replay->step(0)->duration(), 250);
}

void TstPageReplay::typedTextShowsItsStates()
{
    auto *text = new BText();
    text->setHtml(QStringLiteral("<p>x</p>"));
    m_board->controller->addObjectToPage(text, false);
    // Typed "abc" a letter at a time, then left.
    for (const char *typed : {"a", "ab", "abc"}) {
        text->setPlainText(QString::fromLatin1(typed));
        // Each state has to be recorded while the text shows it. The property change after the
        // loop then puts the states into the history as one change.
        text->recordHtmlState();
    }
    m_board->controller->requestObjectPropertiesChanged(text);
    const auto replay = build();
    const QStringList properties = propertiesOf(*replay);
    // Prints the names found if the check fails. It also guards the next line, where indexOf()
    // would give -1 for a missing name.
    QVERIFY2(properties.contains(QStringLiteral("htmlText")), qPrintable(properties.join(',')));
    const BPropertyAnimation *step = replay->step(properties.indexOf(QStringLiteral("htmlText")));
    // The states are stored as one text with '#' between them, so the parts of the split are the
    // states.
    const int states = step->htmlStatesText().split(QLatin1Char('#')).size();
    QVERIFY(states >= 3);
    // Each shown state lasts 80 ms. The four extra ones fit the text before the typing and the
    // three repeats of the final text: 3 states would give (3 + 4) * 80 = 560 ms.
    QCOMPARE(step->duration(), (states + 4) * 80);
    // The text as it was before the typing comes first; the text as typed, three times, last.
    QCOMPARE(step->htmlStates().first(), step->fromText());
    QCOMPARE(step->htmlStates().last(), step->toText());
    QVERIFY(step->toText().contains(QLatin1String("abc")));
    // The start must be the text from before the typing, here the paragraph with x, and not the
    // first typed letter.
    QVERIFY(step->fromText().contains(QLatin1String(">x<")));
}

void TstPageReplay::createdTextAloneMakesNoStep()
{
    auto *text = new BText();
    text->setHtml(QStringLiteral("<p>made once</p>"));
    m_board->controller->addObjectToPage(text, false);
    auto replay = build();
    QCOMPARE(replay->stepCount(), 0);
    // The text still has an entry in the initial settings, so it is known to the replay although
    // nothing about it is animated.
    QCOMPARE(replay->initialSettings().size(), 1);
}

void TstPageReplay::erasedPiecesCollapseIntoOneStep()
{
    const QString page = m_board->page()->pageId();
    QUndoStack *stack = m_board->document->undoStack();
    // The cut stroke was drawn, then an eraser stroke cut it into two pieces and removed it.
    const QPainterPath whole = polyline({{0, 50}, {300, 50}});
    // "cut" is an id in the history and no object on the page, as after real erasing, when the
    // pieces are what is left.
    pushCommand(stack, {BObject::deleteObjectProperties(QStringLiteral("cut"), page)},
                {map({{Keys::ObjectId, "cut"},
                      {Keys::PageId, page},
                      {Keys::ObjectType, "T_PEN_PEN"},
                      {Keys::Path, painterPathToString(whole)}})});
    // Undo brings the whole stroke back and deletes the pieces; redo does the reverse. Both lists
    // grow in the loop below, by one entry for each piece.
    BPropertiesList undo{map({{Keys::ObjectId, "cut"},
                              {Keys::PageId, page},
                              {Keys::ObjectType, "T_PEN_PEN"},
                              {Keys::Path, painterPathToString(whole)}})};
    BPropertiesList redo{BObject::deleteObjectProperties(QStringLiteral("cut"), page)};
    QStringList pieces;
    // The eraser took out the part from 120 to 180, which leaves 0 to 120 and 180 to 300.
    for (const QList<QPointF> &part :
         {QList<QPointF>{{0, 50}, {120, 50}}, QList<QPointF>{{180, 50}, {300, 50}}}) {
        // The pieces come from the eraser step below, not from a drawing of their own.
        BPath *piece = placeStroke(part);
        pieces.append(piece->objectId());
        undo.append(BObject::deleteObjectProperties(piece->objectId(), page));
        // The parent entry ties the piece to the stroke it came from. The replay groups pieces by
        // it, so the step belongs to "cut" and not to a piece.
        redo.append(map({{Keys::ObjectId, piece->objectId()},
                         {Keys::PageId, page},
                         {Keys::ObjectType, "T_PEN_PEN"},
                         {Keys::AnimationEraserParent, "cut"},
                         {Keys::Path, painterPathToString(polyline(part))}}));
    }
    pushCommand(stack, undo, redo);
    auto replay = build();
    // The history holds a drawing, a deletion and two new pieces, yet a single step is left.
    QCOMPARE(propertiesOf(*replay), QStringList({"animationEraserParent"}));
    const BPropertyAnimation *step = replay->step(0);
    QCOMPARE(step->objectId(), QStringLiteral("cut"));
    QCOMPARE(step->duration(), 500);
    // The latest piece's step took the earlier one's pieces over.
    QCOMPARE(step->eraserObjects(), QStringList({pieces.at(1), pieces.at(0)}));

    // The cut stroke is gone: the pieces are hidden while the replay plays and shown at its end.
    replay->start();
    // Paused right after the start, so that time moves only when the test sets it.
    replay->pause();
    BObject *first = m_board->page()->findObject(pieces.first());
    QVERIFY(!first->graphicsItem()->isVisible());
    replay->resume();
    // 500 ms is the length of the single step, so this is the end of the whole replay.
    replay->group()->setCurrentTime(500);
    QVERIFY(first->graphicsItem()->isVisible());
}

void TstPageReplay::deletionHidesAndTheNextStepShows()
{
    BPath *stroke = addStroke({{10, 10}, {90, 40}, {150, 80}});
    const QString id = stroke->objectId();
    const QString page = m_board->page()->pageId();
    stroke->clearKnownProperties();
    // Serves twice: as the undo side of the deletion and as the redo side of the return, so the
    // stroke comes back as it was.
    const BProperties whole = stroke->properties();
    QUndoStack *stack = m_board->document->undoStack();
    pushCommand(stack, {whole}, {BObject::deleteObjectProperties(id, page)});
    // The mirror image of the command before it: here the redo side brings the stroke back, which
    // gives the second "path" step.
    pushCommand(stack, {BObject::deleteObjectProperties(id, page)}, {whole});
    auto replay = build();
    QCOMPARE(propertiesOf(*replay), QStringList({"path", "deleteObject", "path"}));
    QCOMPARE(replay->step(1)->duration(), 100);

    replay->start();
    replay->pause();
    const int drawn = replay->step(0)->duration();
    // Half way through the 100 ms deletion step, when the stroke must already be hidden.
    replay->group()->setCurrentTime(drawn + 50);
    QVERIFY(!stroke->isVisible());
    // 10 ms into the third step, which draws the stroke again and so has to show it first.
    replay->group()->setCurrentTime(drawn + 100 + 10);
    QVERIFY(stroke->isVisible());
}

void TstPageReplay::insertedImageFadesIn()
{
    QPixmap pixels(40, 30);
    pixels.fill(Qt::darkCyan);
    auto *image = new BImage();
    image->setPixmap(QPointF(50, 50), pixels);
    m_board->controller->addObjectToPage(image, false);
    const QString page = m_board->page()->pageId();
    // A second command for the same image, written by hand so that it carries both a file source
    // and pixmap data.
    pushCommand(m_board->document->undoStack(), {BObject::deleteObjectProperties(image->objectId(), page)},
                {map({{Keys::ObjectId, image->objectId()},
                      {Keys::PageId, page},
                      {Keys::ObjectType, "T_IMAGE"},
                      {Keys::FileSource, "picture.png"},
                      {Keys::Pixmap, "AAAA"}})});
    auto replay = build();
    const QStringList properties = propertiesOf(*replay);
    // The pixmap data must not become a step of its own; the image appears through its file source
    // step.
    QVERIFY(!properties.contains(QStringLiteral("pixmap")));
    // Takes the last match, so that an earlier step of the same name from adding the image would
    // not be mistaken for the written one.
    const int fade = properties.lastIndexOf(QStringLiteral("fileSource"));
    QVERIFY(fade >= 0);
    QCOMPARE(replay->step(fade)->duration(), 200);
    QCOMPARE(replay->step(fade)->fromText(), QStringLiteral("0.0"));
    QCOMPARE(replay->step(fade)->toText(), QStringLiteral("1.0"));

    replay->start();
    replay->pause();
    // Steps play one after another, so the start of the fade is the sum of all durations before
    // it.
    int before = 0;
    for (int i = 0; i < fade; ++i)
        before += replay->step(i)->duration();
    // 100 of the fade's 200 ms, so the opacity is half way from 0.0 to 1.0.
    replay->group()->setCurrentTime(before + 100);
    QCOMPARE(image->opacity(), 0.5);
}

void TstPageReplay::classroomFormListsInitialSettingsThenSteps()
{
    BPath *first = addStroke({{10, 10}, {90, 40}});
    BPath *second = addStroke({{10, 100}, {90, 140}});
    first->setTransform(QTransform::fromTranslate(0, 30));
    m_board->controller->requestObjectPropertiesChanged(first);
    const auto replay = build();
    // Two drawings and one move.
    QCOMPARE(replay->stepCount(), 3);
    const BPropertiesList form = replay->stepsAsProperties();
    // One initial entry for each of the two objects, followed by the three steps.
    QCOMPARE(form.size(), 5);
    QCOMPARE(form.at(0).value(Keys::InitialConditions), QStringLiteral("1"));
    QCOMPARE(form.at(0).value(Keys::ObjectId), first->objectId());
    QCOMPARE(form.at(1).value(Keys::InitialConditions), QStringLiteral("1"));
    QCOMPARE(form.at(1).value(Keys::ObjectId), second->objectId());
    // A step entry has exactly these keys, even where a value such as the HTML states has no
    // meaning for the step.
    const QStringList keys{"objectId",
                           "propertyName",
                           "from",
                           "to",
                           "animationDuration",
                           "animationHtmlStates",
                           "animationEraserObjects"};
    // The two initial entries come first, so entry i belongs to step i - 2.
    for (int i = 2; i < 5; ++i) {
        // Both lists are sorted before the comparison, so the order of the keys does not matter.
        QStringList present = form.at(i).keys();
        present.sort();
        QStringList expected = keys;
        expected.sort();
        QCOMPARE(present, expected);
        QCOMPARE(form.at(i).value(Keys::AnimationDuration), QString::number(replay->step(i - 2)->duration()));
    }
    QCOMPARE(form.at(4).value(Keys::PropertyName), QStringLiteral("transform"));
}

void TstPageReplay::stepsPlayInOrder()
{
    BPath *first = addStroke({{0, 0}, {100, 0}, {100, 100}}, 400);
    BPath *second = addStroke({{200, 0}, {300, 0}}, 200);
    auto replay = build();
    // The steps follow each other without a gap: 400 + 200.
    QCOMPARE(replay->group()->duration(), 600);
    replay->start();
    replay->pause();
    // At the start the first shows no more than its first point, the second is hidden; the first is
    // half drawn at 200 ms, the second still hidden.
    QVERIFY(!first->isVisible() || first->path().boundingRect().isEmpty());
    QVERIFY(!second->isVisible());
    replay->group()->setCurrentTime(200);
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    // Half of the 400 ms shows half of the 200 units of path, which ends exactly at the corner.
    QCOMPARE(first->path().currentPosition(), QPointF(100, 0));
    replay->group()->setCurrentTime(500);
    // A finished step keeps its result while the next one plays.
    QCOMPARE(first->path().currentPosition(), QPointF(100, 100));
    QVERIFY(second->isVisible());
    // At 500 ms the second step has run 100 of its 200 ms, so its line reaches from 200 half way
    // to 300.
    QCOMPARE(second->path().currentPosition(), QPointF(250, 0));
}

void TstPageReplay::pauseHoldsTheReplay()
{
    addStroke({{0, 0}, {100, 0}, {100, 100}}, 400);
    auto replay = build();
    replay->start();
    QVERIFY(replay->isRunning());
    replay->group()->setCurrentTime(100);
    replay->pause();
    QVERIFY(!replay->isRunning());
    QCOMPARE(replay->group()->state(), QAbstractAnimation::Paused);
    QCOMPARE(replay->group()->currentTime(), 100);
    // Start continues a paused replay where it was.
    replay->start();
    QVERIFY(replay->isRunning());
    // Nothing runs the event loop after start(), so the clock has not moved on and the time can be
    // compared exactly.
    QCOMPARE(replay->group()->currentTime(), 100);
    replay->stop();
}

// The steps last 400 and 600 ms at normal speed. A factor divides both, and the current time moves
// so that the running step keeps the share it had already played.
void TstPageReplay::speedChangeKeepsProgress_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("totalAfter");
    QTest::addColumn<int>("timeAfter");
    QTest::addColumn<int>("stepTimeAfter");
    // At 600 the second step has played 200 of 600 ms, a third. At double speed the steps last 200
    // and 300 ms, so a third is 100 and the group stands at 200 + 100 = 300 of 500.
    QTest::newRow("twice as fast half way through the second step") << 600 << 2.0 << 500 << 300 << 100;
    // 100 of 400 ms is a quarter; the step now lasts 800 ms, so both times become 200, and the
    // total is 1000 / 0.5 = 2000.
    QTest::newRow("half as fast in the first step") << 100 << 0.5 << 2000 << 200 << 200;
    // 1000 / 4 = 250, with the time still at 0 because the replay was not started.
    QTest::newRow("while idle only the durations change") << 0 << 4.0 << 250 << 0 << 0;
}

void TstPageReplay::speedChangeKeepsProgress()
{
    QFETCH(int, at);
    QFETCH(double, factor);
    QFETCH(int, totalAfter);
    QFETCH(int, timeAfter);
    QFETCH(int, stepTimeAfter);
    addStroke({{0, 0}, {100, 0}, {100, 100}}, 400);
    addStroke({{200, 0}, {300, 0}}, 600);
    auto replay = build();
    if (at > 0) {
        replay->start();
        replay->pause();
        replay->group()->setCurrentTime(at);
    }
    // Worked out before setSpeed(), which changes the durations. 400 is the length of the first
    // step, so a later time lies in the second.
    const double fraction = at > 400 ? (at - 400) / 600.0 : at / 400.0;
    replay->setSpeed(factor);
    QCOMPARE(replay->speed(), factor);
    QCOMPARE(replay->group()->totalDuration(), totalAfter);
    QCOMPARE(replay->group()->currentTime(), timeAfter);
    // The cast reaches the step's own clock and duration through the general animation type.
    auto *current = qobject_cast<QAbstractAnimation *>(at > 400 ? replay->step(1) : replay->step(0));
    QCOMPARE(current->currentTime(), stepTimeAfter);
    if (at > 0)
        QCOMPARE(current->currentTime() / double(current->duration()), fraction);
}

void TstPageReplay::loopingReplayStartsOverFromTheInitialSettings()
{
    BPath *stroke = addStroke({{0, 0}, {100, 0}, {100, 100}}, 400);
    auto replay = build();
    QSignalSpy finished(replay.get(), &BObjectAnimation::animationFinished);
    // -1 makes the replay loop without end.
    replay->setLoopCount(-1);
    replay->start();
    // The end of the first round is also the start of the second, so the group reads 0 again and
    // no end is signalled.
    replay->group()->setCurrentTime(400);
    QCOMPARE(finished.count(), 0);
    QVERIFY(replay->isRunning());
    QCOMPARE(replay->group()->currentTime(), 0);
    QVERIFY(!stroke->isVisible() || stroke->path().boundingRect().isEmpty());
    // An endless replay does not finish by itself, so the test ends it.
    replay->stop();
}

void TstPageReplay::endShowsEverythingAndTellsIt()
{
    BPath *stroke = addStroke({{0, 0}, {100, 0}, {100, 100}}, 400);
    auto replay = build();
    QSignalSpy finished(replay.get(), &BObjectAnimation::animationFinished);
    replay->start();
    replay->group()->setCurrentTime(400);
    // The signal must come during setCurrentTime() itself, since no event loop runs in between.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!replay->isRunning());
    QVERIFY(stroke->isVisible());
}

// A scratch card's scratching plays no step; played to its end, the replay shows the card
// scratched as the page had it, not as it was drawn.
void TstPageReplay::endLeavesThePageAsItWas()
{
    // Drawn as the card tool draws it: recorded at its end, with its whole cover.
    auto *card = new BScratchCard(QPointF(100, 100), QSizeF(300, 200), QString());
    m_board->controller->addObjectToPage(card, false);
    card->finishDrawing();
    // Records the card with its full cover; this is the state it was drawn in, which must not be
    // what the replay leaves behind.
    m_board->controller->requestObjectPropertiesChanged(card);
    // Nine points from 120 to 360 along the middle of the card, all inside its span of 100 to 400.
    for (int x = 120; x < 380; x += 30)
        card->scratch(QPointF(x, 200));
    // The scratched state becomes a second record, so the history holds both states of the card.
    m_board->controller->requestObjectPropertiesChanged(card);
    // Gives the replay a step to play, as without one it would end before it began.
    addStroke({{20, 450}, {300, 500}, {600, 460}}, 400);
    const QImage before = pagePicture();
    auto replay = build();
    QVERIFY(replay->stepCount() >= 1);
    QSignalSpy finished(replay.get(), &BObjectAnimation::animationFinished);
    replay->start();
    replay->group()->setCurrentTime(replay->group()->duration());
    QCOMPARE(finished.count(), 1);
    QVERIFY(card->isVisible());
    // A plain comparison of every pixel, so a card with its cover back would be noticed.
    QVERIFY(pagePicture() == before);
}

// Mixes a moved stroke, a recoloured line, a highlighter stroke and a retyped text, so that path,
// transform, colour and text all have to be put back.
void TstPageReplay::pageIsRestoredExactly()
{
    BPath *stroke = addStroke({{20, 20}, {200, 60}, {260, 200}}, 500);
    BPath *line = addStroke({{300, 300}, {500, 380}}, 0, ToolSelection::T_LINE_LINE);
    addStroke({{40, 400}, {140, 500}, {240, 420}}, 300, ToolSelection::T_PEN_HIGHTLIGHTER);
    stroke->setTransform(QTransform::fromTranslate(60, 20));
    m_board->controller->requestObjectPropertiesChanged(stroke);
    line->setPenColor(Qt::red);
    m_board->controller->requestObjectPropertiesChanged(line);
    auto *text = new BText();
    text->setHtml(QStringLiteral("<p>Worked example</p>"));
    text->setTransform(QTransform::fromTranslate(400, 100));
    m_board->controller->addObjectToPage(text, false);
    text->setPlainText(QStringLiteral("Worked example, step 2"));
    text->recordHtmlState();
    m_board->controller->requestObjectPropertiesChanged(text);

    const QImage before = pagePicture();
    auto replay = build();
    // Three drawings and two later changes to them make five; the text may add more.
    QVERIFY(replay->stepCount() >= 5);
    // Building alone must not touch the page; changes to it begin with start().
    QCOMPARE(pagePicture(), before);

    replay->start();
    replay->pause();
    replay->group()->setCurrentTime(replay->group()->duration() / 2);
    // Makes sure the replay really altered the page half way through. Otherwise the last
    // comparison would pass even if nothing had ever been restored.
    QVERIFY(pagePicture() != before);
    // Closing, as the bar does: stopped, the final settings put back.
    replay->stop();
    // Follows stop(), so that no running step can write over the restored values.
    replay->restoreObjects();
    replay->deleteRemovedObjects();
    QCOMPARE(pagePicture(), before);
}

// The main() made here runs the private slots in the order they are declared, with each data row
// as a run of its own.
QTEST_MAIN(TstPageReplay)
#include "tst_pagereplay.moc"
