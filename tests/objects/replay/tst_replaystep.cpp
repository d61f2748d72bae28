// One step of a page replay: which pairs of value texts make a step, how long it lasts, and what
// it shows part way: strokes revealed point by point, outlines traced and closed, line tools grown
// from their start, transforms blended, texts shown state by state.
#include "app/services/codecs.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/replay/bpropertyanimation.h"

#include <QBrush>
#include <QPen>
#include <QTest>
#include <QTransform>

#include <cmath>

namespace {

// Gives one move element and then one line element per further point, so n points make n elements.
// Neighbouring points must differ, because QPainterPath::lineTo ignores a line to the current
// position, and the tests here count elements.
QPainterPath replaystepPolyline(const QList<QPointF> &points)
{
    QPainterPath path;
    // first() must not be called on an empty list, so no points give an empty path.
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// Element types are dropped: a move and a line to the same place look alike here, and a curve
// would add its control points too. Tests that care about types read the elements directly.
QList<QPointF> pointsOf(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return points;
}

// Packs a body the way the step expects one text state: qCompress puts a four byte length before
// the data, and base64 keeps the result plain ASCII. Base64 never contains '#', so states can be
// joined with that character.
QString state(const QString &body)
{
    return QString::fromLatin1(qCompress(body.toUtf8()).toBase64());
}

// An open outline of four elements and three segments of length 10; the side back to the start is
// left out. Equal segments keep the expected points easy to work out.
const QPainterPath square = replaystepPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no row sees
// objects or steps of another. Steps are moved by setCurrentTime() and never started, which keeps
// the results free of real time.
class TstReplayStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void init();
    void cleanup();
    void valuesMakeAStep_data();
    void valuesMakeAStep();
    void penChangeAnimatesColourOrWidth_data();
    void penChangeAnimatesColourOrWidth();
    void textShowsItsStatesInTurn();
    void oversizedTextStateIsLeftOut();
    void strokeIsRevealedPointByPoint_data();
    void strokeIsRevealedPointByPoint();
    void outlineIsClosedAtTheEnd();
    void arrowGrowsWithAFullHead();
    void shortWaveIsOneCurve();
    void transformIsBlended();
    void brushStrokeGetsOnlyWhatIsNew();
    void pathOfAMissingObjectIsNoValue();

private:
    BPath *addPath(int type, const QPainterPath &path, int penWidth = 2);
    BPropertyAnimation *pathStep(BPath *object, const QPainterPath &target, int duration = 1000);

    BPage *m_page = nullptr;
    // Holds the heap steps made by pathStep(), which cleanup() deletes. Steps that a test creates
    // on the stack must not be added, or they would be deleted twice.
    QList<BPropertyAnimation *> m_steps;
};

void TstReplayStep::init()
{
    m_page = new BPage(QStringLiteral("page.replay"));
}

// The steps go first because setPage() gave them a pointer to the page, which must not outlive it.
void TstReplayStep::cleanup()
{
    qDeleteAll(m_steps);
    m_steps.clear();
    delete m_page;
    m_page = nullptr;
}

// Puts an object with this path on the page. The step is told just an object id, so the object has
// to be on the page for the step to find it.
BPath *TstReplayStep::addPath(int type, const QPainterPath &path, int penWidth)
{
    auto *object = new BPath(type);
    object->setPath(path, false);
    object->setPenWidth(penWidth);
    m_page->addObject(object);
    return object;
}

// Prepares a step towards the target but leaves the from text unset, so callers use
// parseValues(true), and do so before setCurrentTime(). With the default duration of 1000, a time
// of 500 is progress 0.5.
BPropertyAnimation *TstReplayStep::pathStep(BPath *object, const QPainterPath &target, int duration)
{
    auto *step = new BPropertyAnimation();
    m_steps.append(step);
    // A null object stands for one that is not on the page: no object gets the id "gone".
    step->setObjectId(object ? object->objectId() : QStringLiteral("gone"));
    step->setPropertyName(QStringLiteral("path"));
    step->setToText(painterPathToString(target));
    step->setBaseDuration(duration);
    step->setPage(m_page);
    return step;
}

// The values in each row must follow the order of these columns. A row with 0 elements puts no
// object on the page, and for rows where no step is made the duration is not compared.
void TstReplayStep::valuesMakeAStep_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("objectType");
    QTest::addColumn<int>("objectElements");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("fromScratch");
    QTest::addColumn<QString>("states");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("duration");

    const QString a = painterPathToString(replaystepPolyline({{0, 0}, {5, 5}}));
    const QString b = painterPathToString(replaystepPolyline({{0, 0}, {9, 9}}));
    const QString red = writeStreamValue(QBrush(Qt::red));
    // Same colour as red but another pattern, to show that a change of pattern alone does not
    // count as a change of fill.
    const QString dottedRed = writeStreamValue(QBrush(Qt::red, Qt::Dense4Pattern));
    const QString blue = writeStreamValue(QBrush(Qt::blue));
    const QString moved = writeStreamValue(QTransform::fromTranslate(20, 0));
    // The bodies are left without a closing body tag, since the step adds the closing tags itself.
    // Three states give 3 + 4 = 7 intervals: the old text once, the states, then the new text
    // three times, so 7 x 80 = 560.
    const QString states = state(QStringLiteral("<body><p>a</p>")) + QLatin1Char('#') +
                           state(QStringLiteral("<body><p>ab</p>")) + QLatin1Char('#') +
                           state(QStringLiteral("<body><p>abc</p>"));
    const int pen = ToolSelection::T_PEN_PEN;
    QTest::newRow("equal path texts make no step")
        << "path" << pen << 2 << a << a << false << "" << false << 300;
    QTest::newRow("a pen stroke drawn anew keeps its drawing time")
        << "path" << pen << 2 << "" << b << true << "" << true << 300;
    // The target decodes and the stroke is new, so it is the object type alone that rules the step
    // out.
    QTest::newRow("a laser stroke never makes a step")
        << "path" << int(ToolSelection::T_PEN_LASER) << 2 << "" << b << true << "" << false << 300;
    // Parallel and wave lines are refused when changed from one path to another; the row for a new
    // parallel line shows that drawing from scratch is still a step.
    QTest::newRow("a changed parallel line makes no step")
        << "path" << int(ToolSelection::T_LINE_PARALLEL) << 2 << a << b << false << "" << false << 300;
    QTest::newRow("a changed wave line makes no step")
        << "path" << int(ToolSelection::T_LINE_WAVE) << 2 << a << b << false << "" << false << 300;
    QTest::newRow("a new parallel line is drawn")
        << "path" << int(ToolSelection::T_LINE_PARALLEL) << 2 << "" << b << true << "" << true << 300;
    QTest::newRow("a new straight line of two elements keeps its duration")
        << "path" << int(ToolSelection::T_LINE_LINE) << 2 << "" << b << true << "" << true << 250;
    // The target b has two elements here as well; it is the object on the page that has three. The
    // doubling from 250 to 500 therefore follows the object's element count, not the target's.
    QTest::newRow("a new straight line of three elements takes twice as long")
        << "path" << int(ToolSelection::T_LINE_LINE) << 3 << "" << b << true << "" << true << 500;
    QTest::newRow("a path that does not decode makes no step") << "path" << pen << 2 << ""
                                                               << "not a path" << true << "" << false << 300;
    QTest::newRow("a fill of another colour is animated")
        << "brush" << pen << 2 << red << blue << false << "" << true << 300;
    QTest::newRow("a fill of the same colour makes no step")
        << "brush" << pen << 2 << red << dottedRed << false << "" << false << 300;
    QTest::newRow("a move is animated")
        << "transform" << pen << 2 << writeStreamValue(QTransform()) << moved << false << "" << true << 300;
    // An empty from text would not decode to a transform, yet from scratch it is accepted.
    QTest::newRow("a first transform starts from no move")
        << "transform" << pen << 2 << "" << moved << true << "" << true << 300;
    // No object is on the page in this row, and the step is made all the same.
    QTest::newRow("a fade is a step") << "fileSource" << int(ToolSelection::T_IMAGE) << 0 << "0.0"
                                      << "1.0" << true << "" << true << 200;
    QTest::newRow("an eraser fade is a step") << "animationEraserParent" << pen << 2 << "a"
                                              << "b" << true << "" << true << 500;
    QTest::newRow("a time stamp is no property to animate") << "timestamp" << pen << 2 << "1"
                                                            << "2" << false << "" << false << 300;
    QTest::newRow("a text change with three states lasts seven intervals")
        << "htmlText" << int(ToolSelection::T_TEXT) << 0 << "<p>x</p>"
        << "<p>abc</p>" << false << states << true << 7 * 80;
    // The states alone are enough to make a step, so equality of the from and to texts must not be
    // tested before looking at them.
    QTest::newRow("a text with states is replayed though its texts are equal")
        << "htmlText" << int(ToolSelection::T_TEXT) << 0 << "<p>abc</p>"
        << "<p>abc</p>" << false << states << true << 7 * 80;
    QTest::newRow("equal texts without states make no step")
        << "htmlText" << int(ToolSelection::T_TEXT) << 0 << "<p>abc</p>"
        << "<p>abc</p>" << false << "" << false << 0;
    // Without states 1 + 3 = 4 intervals remain, 320 in all. The empty old text still takes its
    // own interval.
    QTest::newRow("a text typed from scratch shows old, new three times")
        << "htmlText" << int(ToolSelection::T_TEXT) << 0 << ""
        << "<p>abc</p>" << true << "" << true << 4 * 80;
}

void TstReplayStep::valuesMakeAStep()
{
    QFETCH(QString, property);
    QFETCH(int, objectType);
    QFETCH(int, objectElements);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, fromScratch);
    QFETCH(QString, states);
    QFETCH(bool, made);
    QFETCH(int, duration);

    QList<QPointF> points;
    // Gives (0, 0), (10, 3), (20, 6) and so on, all different, so the object has exactly
    // objectElements elements.
    for (int i = 0; i < objectElements; ++i)
        points.append(QPointF(10 * i, 3 * i));
    BPath *object = objectElements > 0 ? addPath(objectType, replaystepPolyline(points)) : nullptr;
    BPropertyAnimation step;
    step.setObjectId(object ? object->objectId() : QStringLiteral("text"));
    step.setPropertyName(property);
    step.setFromText(from);
    step.setToText(to);
    step.setHtmlStatesText(states);
    // These are the durations before parsing. Where a row expects the same number, parsing must
    // leave it alone; the line of three elements turns 250 into 500, and texts turn 300 into a
    // multiple of 80.
    step.setBaseDuration(property == QLatin1String("fileSource")              ? 200
                         : property == QLatin1String("animationEraserParent") ? 500
                         : objectType == ToolSelection::T_LINE_LINE           ? 250
                                                                              : 300);
    step.setPage(m_page);
    QCOMPARE(step.parseValues(fromScratch), made);
    if (made) {
        QCOMPARE(step.duration(), duration);
        // Parsing writes a changed duration back as the base duration too, so both have to agree
        // afterwards.
        QCOMPARE(step.baseDuration(), duration);
    }
}

void TstReplayStep::penChangeAnimatesColourOrWidth_data()
{
    QTest::addColumn<QPen>("from");
    QTest::addColumn<QPen>("to");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    // Width and colour both differ here, and the colour wins: the step runs from red to blue and
    // the change from 2 to 6 is not what it animates.
    QTest::newRow("another colour animates the colour")
        << QPen(Qt::red, 2) << QPen(Qt::blue, 6) << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::blue));
    QTest::newRow("the same colour animates the width as a whole number")
        << QPen(Qt::red, 2) << QPen(Qt::red, 6) << QVariant(2) << QVariant(6);
}

void TstReplayStep::penChangeAnimatesColourOrWidth()
{
    QFETCH(QPen, from);
    QFETCH(QPen, to);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    BPropertyAnimation step;
    step.setObjectId(QStringLiteral("any"));
    step.setPropertyName(QStringLiteral("pen"));
    step.setFromText(writeStreamValue(from));
    step.setToText(writeStreamValue(to));
    step.setBaseDuration(500);
    QVERIFY(step.parseValues(false));
    QCOMPARE(step.startValue(), start);
    QCOMPARE(step.endValue(), end);

    // The same colour and width in other pens make no step.
    QPen dashed = from;
    // Only the line style differs from the first pen.
    dashed.setStyle(Qt::DashLine);
    BPropertyAnimation same;
    same.setPropertyName(QStringLiteral("pen"));
    same.setFromText(writeStreamValue(from));
    same.setToText(writeStreamValue(dashed));
    QVERIFY(!same.parseValues(false));
}

void TstReplayStep::textShowsItsStatesInTurn()
{
    const QStringList bodies{QStringLiteral("<body><p>a</p>"), QStringLiteral("<body><p>ab</p>")};
    BPropertyAnimation step;
    step.setObjectId(QStringLiteral("text"));
    step.setPropertyName(QStringLiteral("htmlText"));
    step.setFromText(QStringLiteral("<p>old</p>"));
    step.setToText(QStringLiteral("<p>new</p>"));
    step.setHtmlStatesText(state(bodies.at(0)) + QLatin1Char('#') + state(bodies.at(1)));
    // This value does not survive parsing: the number of texts shown sets the duration, here 6 x
    // 80 = 480.
    step.setBaseDuration(1);
    QVERIFY(step.parseValues(false));
    QCOMPARE(step.duration(), (2 + 4) * 80);
    const QStringList shown = step.htmlStates();
    QCOMPARE(shown.size(), 6);
    QCOMPARE(shown.at(0), QStringLiteral("<p>old</p>"));
    // The old and new texts are shown as given, but a state is a bare body, so the step puts a
    // rich text header before it and closing tags after it.
    QVERIFY(shown.at(1).startsWith(QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"")));
    QVERIFY(shown.at(1).contains(QLatin1String("<meta name=\"qrichtext\" content=\"1\" />")));
    QVERIFY(shown.at(1).endsWith(bodies.at(0) + QStringLiteral("</body></html>")));
    QVERIFY(shown.at(2).endsWith(bodies.at(1) + QStringLiteral("</body></html>")));
    for (int i = 3; i < 6; ++i)
        QCOMPARE(shown.at(i), QStringLiteral("<p>new</p>"));

    // Each state in turn: index (count - 1) x progress.
    const QList<QPair<int, int>> timesAndStates{{0, 0}, {100, 1}, {200, 2}, {300, 3}, {479, 5}};
    for (const auto &timeAndState : timesAndStates) {
        step.setCurrentTime(timeAndState.first);
        QCOMPARE(step.currentValue().toString(), shown.at(timeAndState.second));
    }
}

// A state's packed size says what unpacking it would take; one beyond the bound is not unpacked.
void TstReplayStep::oversizedTextStateIsLeftOut()
{
    QByteArray packed = qCompress(QByteArray("<body>x"));
    // The length prefix is big endian, so this raises its highest byte and the seven byte text
    // claims over two thousand million bytes. The packed data behind it stays as it was.
    packed[0] = char(0x7f);
    BPropertyAnimation step;
    step.setPropertyName(QStringLiteral("htmlText"));
    step.setFromText(QStringLiteral("a"));
    step.setToText(QStringLiteral("b"));
    step.setHtmlStatesText(QString::fromLatin1(packed.toBase64()));
    QVERIFY(step.parseValues(false));
    // The state keeps its place, 1 + 1 + 3 entries, but has no body: the header is followed
    // directly by the closing tags.
    QCOMPARE(step.htmlStates().size(), 5);
    QVERIFY(step.htmlStates().at(1).endsWith(QLatin1String("</style></head></body></html>")));
}

void TstReplayStep::strokeIsRevealedPointByPoint_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("at the start only the first point") << 0 << QList<QPointF>{{0, 0}};
    // Progress 0.5 over three segments is 1.5 segments: the first in full and half of the second,
    // which ends at (10, 5).
    QTest::newRow("half way the second segment half drawn")
        << 500 << QList<QPointF>{{0, 0}, {10, 0}, {10, 5}};
    QTest::newRow("at the end the whole stroke")
        << 1000 << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}

void TstReplayStep::strokeIsRevealedPointByPoint()
{
    QFETCH(int, time);
    QFETCH(QList<QPointF>, points);
    BPath *stroke = addPath(ToolSelection::T_PEN_PEN, square);
    BPropertyAnimation *step = pathStep(stroke, square);
    QVERIFY(step->parseValues(true));
    step->setCurrentTime(time);
    QCOMPARE(pointsOf(step->currentValue().value<QPainterPath>()), points);
}

void TstReplayStep::outlineIsClosedAtTheEnd()
{
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 100, 100));
    BPath *shape = addPath(ToolSelection::T_SHAPE_CIRCLE, circle);
    BPropertyAnimation *step = pathStep(shape, circle);
    QVERIFY(step->parseValues(true));
    step->setCurrentTime(500);
    const QPainterPath half = step->currentValue().value<QPainterPath>();
    // Half the outline, from its start at the right to the far side at the left.
    QVERIFY(half.boundingRect().width() > 90);
    // Half of a circle 100 wide spans 100 x 50, so both limits leave a margin of 10. A full circle
    // would be 100 high and fail here.
    QVERIFY(half.boundingRect().height() < 60);
    step->setCurrentTime(1000);
    const QPainterPath whole = step->currentValue().value<QPainterPath>();
    const int n = whole.elementCount();
    // An ellipse in a QPainterPath is a move and four curves, 13 elements, so a count this high
    // shows that the outline was traced in small pieces.
    QVERIFY(n > 100);
    // The closing piece is a subpath of its own: a move, then an element that ends on the very
    // first point.
    QVERIFY(whole.elementAt(n - 2).isMoveTo());
    QCOMPARE(QPointF(whole.elementAt(n - 1)), QPointF(whole.elementAt(0)));
}

void TstReplayStep::arrowGrowsWithAFullHead()
{
    const QPainterPath arrow = replaystepPolyline({{0, 0}, {100, 0}});
    BPath *line = addPath(ToolSelection::T_LINE_ARROW, arrow, 5);
    BPropertyAnimation *step = pathStep(line, arrow);
    QVERIFY(step->parseValues(true));
    step->setCurrentTime(500);
    const QList<QPointF> points = pointsOf(step->currentValue().value<QPainterPath>());
    // Two elements for the shaft, then two for each stroke of the head, at indices 2 to 3 and 4 to
    // 5. The head has its full size although the shaft has reached only half its length.
    QCOMPARE(points.size(), 6);
    QCOMPARE(points.at(0), QPointF(0, 0));
    QCOMPARE(points.at(1), QPointF(50, 0));
    // Both strokes of the head start at the tip and are pen width + 15 long, behind it.
    for (int i : {2, 4}) {
        QCOMPARE(points.at(i), QPointF(50, 0));
        QCOMPARE(qRound(QLineF(points.at(i), points.at(i + 1)).length()), 20);
        QVERIFY(points.at(i + 1).x() < 50);
    }
    // Opposite signs put the two strokes on different sides of the shaft.
    QVERIFY(points.at(3).y() * points.at(5).y() < 0);
}

void TstReplayStep::shortWaveIsOneCurve()
{
    // With pen width 4 a wave is 24 long, so this line of 10 has no room for a whole one and must
    // still show a curve.
    const QPainterPath wave = replaystepPolyline({{0, 0}, {10, 0}});
    BPath *line = addPath(ToolSelection::T_LINE_WAVE, wave, 4);
    BPropertyAnimation *step = pathStep(line, wave);
    QVERIFY(step->parseValues(true));
    step->setCurrentTime(1000);
    const QPainterPath value = step->currentValue().value<QPainterPath>();
    int curves = 0;
    // A cubic curve is stored as one CurveToElement followed by two data elements, so counting
    // this type counts curves.
    for (int i = 0; i < value.elementCount(); ++i)
        curves += value.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
    QCOMPARE(curves, 1);

    // A long one is many curves of one wave length each: 6 x pen width.
    const QPainterPath longWave = replaystepPolyline({{0, 0}, {240, 0}});
    BPath *longLine = addPath(ToolSelection::T_LINE_WAVE, longWave, 4);
    BPropertyAnimation *longStep = pathStep(longLine, longWave);
    QVERIFY(longStep->parseValues(true));
    longStep->setCurrentTime(1000);
    const QPainterPath longValue = longStep->currentValue().value<QPainterPath>();
    curves = 0;
    for (int i = 0; i < longValue.elementCount(); ++i)
        curves += longValue.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
    // 240 / 24 = 10.
    QCOMPARE(curves, 10);
}

void TstReplayStep::transformIsBlended()
{
    BPropertyAnimation step;
    step.setPropertyName(QStringLiteral("transform"));
    step.setFromText(writeStreamValue(QTransform::fromTranslate(0, 0)));
    step.setToText(writeStreamValue(QTransform(2, 0, 0, 2, 100, 40)));
    step.setBaseDuration(1000);
    QVERIFY(step.parseValues(false));
    step.setCurrentTime(500);
    // Each matrix entry is blended linearly: scale 1 to 2 gives 1.5, and the shift from (0, 0) to
    // (100, 40) gives (50, 20).
    QCOMPARE(step.currentValue().value<QTransform>(), QTransform(1.5, 0, 0, 1.5, 50, 20));
}

void TstReplayStep::brushStrokeGetsOnlyWhatIsNew()
{
    QList<QPointF> points;
    // A zigzag from (0, 0) to (95, 3), whose bounding box has these same two corners.
    for (int i = 0; i < 20; ++i)
        points.append(QPointF(5 * i, i % 2 ? 3 : 0));
    const QPainterPath target = replaystepPolyline(points);
    BPath *brush = addPath(ToolSelection::T_PEN_PAINT_BRUSH, target);
    BPropertyAnimation *step = pathStep(brush, target);
    QVERIFY(step->parseValues(true));
    step->setCurrentTime(500);
    const QPainterPath firstHalf = step->currentValue().value<QPainterPath>();
    // Moving the step also stores its progress in the object on the page, not just in the step's
    // own value.
    QCOMPARE(brush->animationValue(), 0.5);
    // The bounding diagonal, then elements 0 to int(20 x 0.5) raised to the next odd index.
    QCOMPARE(QPointF(firstHalf.elementAt(0)), QPointF(0, 0));
    QCOMPARE(QPointF(firstHalf.elementAt(1)), QPointF(95, 3));
    // int(20 x 0.5) is 10, raised to 11, so elements 0 to 11 make 12, plus the two of the
    // diagonal.
    QCOMPARE(firstHalf.elementCount(), 2 + 12);
    // What this returns depends on the call before: the second value leaves out what the first one
    // covered, so the times must be set in rising order. Elements 10 and 11 appear in both parts.
    step->setCurrentTime(1000);
    const QPainterPath secondHalf = step->currentValue().value<QPainterPath>();
    // From element 10 on; the last one is 19.
    QCOMPARE(secondHalf.elementCount(), 2 + 10);
    QCOMPARE(QPointF(secondHalf.elementAt(2)), points.at(10));
}

void TstReplayStep::pathOfAMissingObjectIsNoValue()
{
    BPropertyAnimation *step = pathStep(nullptr, square);
    // Parsing succeeds without the object; its absence shows only when the step is moved.
    QVERIFY(step->parseValues(true));
    // Must come before the call that logs the message. Qt Test also fails the test if the
    // announced message never arrives.
    QTest::ignoreMessage(QtDebugMsg, "Animation error: unable to find object \"gone\"");
    step->setCurrentTime(500);
    QVERIFY(!step->currentValue().isValid());
}

// The class is declared in a source file, so its moc output has to be included here for the
// Q_OBJECT parts to be defined.
QTEST_MAIN(TstReplayStep)
#include "tst_replaystep.moc"
