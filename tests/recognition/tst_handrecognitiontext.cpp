// The entry from board objects and paths to the handwriting reader: which strokes are read,
// as which points, and where the text they make is to go.
#include "isolatedfolders.h"
#include "scriptedinkengine.h"

#include "app/settings/settings.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "recognition/handwriting/handrecognitiontext.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Describes a pen stroke by its own coordinates and its move apart, so that a test can tell
// whether the reader added the two.
struct Stroke
{
    QRectF box;      // drawn as the diagonal of the box
    QPointF movedBy; // then moved on the board
};

// Returns a new stroke that the caller owns. The path is built at the unmoved box and the shift is
// set only after drawing has finished, so the path keeps its coordinates and the move lives in the
// position alone.
BPath *strokeOf(const Stroke &s)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(s.box.topLeft());
    path.lineTo(s.box.bottomRight());
    stroke->setPath(path, false);
    stroke->finishDrawing();
    stroke->setPos(s.movedBy);
    return stroke;
}

} // namespace

// Lets the boxes column pass through QVariant, which QtTest uses to store and fetch its data.
Q_DECLARE_METATYPE(QList<QRectF>)

class TstHandRecognitionText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    // Runs before every test row and puts the language back, so the one that
    // errorsAreReportedFromTheFirstRequestOn() sets does not reach the test after it.
    void init() { Settings::instance()->setHrLanguage(QString()); }

    void positionIsWhereTheStrokesBegin_data();
    void positionIsWhereTheStrokesBegin();
    void aSelectionWithoutStrokesReadsNothing();
    void everyElementOfAPathIsAPoint();
    void movedStrokesAreReadWhereTheyAreShown();
    void errorsAreReportedFromTheFirstRequestOn();
    void anEmptyPathIsAnsweredAtOnce();
};

void TstHandRecognitionText::positionIsWhereTheStrokesBegin_data()
{
    QTest::addColumn<QList<QRectF>>("boxes");
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<QPointF>("position");
    // The corner need not belong to one stroke: the left 100 comes from the first box, the top 40
    // from the second. With the move (30, -20) of the next row it becomes (130, 20).
    QTest::newRow("two strokes begin at the corner of their united boxes")
        << QList<QRectF>{QRectF(QPointF(100, 50), QPointF(180, 90)),
                         QRectF(QPointF(200, 40), QPointF(260, 95))}
        << QPointF() << QPointF(100, 40);
    // Positions were once taken without the strokes' move on the board.
    QTest::newRow("strokes moved on the board begin where they are shown")
        << QList<QRectF>{QRectF(QPointF(100, 50), QPointF(180, 90)),
                         QRectF(QPointF(200, 40), QPointF(260, 95))}
        << QPointF(30, -20) << QPointF(130, 20);
    // A box without width once added nothing, and a lone "1" was placed at (0, 0).
    QTest::newRow("a lone upright stroke marks its top")
        << QList<QRectF>{QRectF(QPointF(100, 40), QPointF(100, 90))} << QPointF() << QPointF(100, 40);
}

void TstHandRecognitionText::positionIsWhereTheStrokesBegin()
{
    QFETCH(QList<QRectF>, boxes);
    QFETCH(QPointF, moved);
    QFETCH(QPointF, position);
    // The engine is declared before the reader in each test and so outlives it, as locals are
    // destroyed in reverse order. What the reader sends to be read is found in its received list.
    ScriptedInkEngine engine;
    // This vector owns the strokes, while the object list holds bare pointers to them. It must
    // live until the reader is done.
    std::vector<std::unique_ptr<BPath>> strokes;
    BObjectList objects;
    for (const QRectF &box : boxes) {
        strokes.emplace_back(strokeOf({box, moved}));
        objects << strokes.back().get();
    }
    HandRecognitionText reader;
    // The spy has to exist before the request: the answer is counted right after the call, without
    // an event loop in between.
    QSignalSpy answers(&reader, &HandRecognitionText::recognized);
    reader.recognizeObjects(objects);
    QCOMPARE(reader.position(), position);
    QCOMPARE(answers.count(), 1);
    // Each box must arrive as one stroke of its own in the first request, neither joined with
    // another nor left out.
    QCOMPARE(engine.received.first().size(), boxes.size());
}

void TstHandRecognitionText::aSelectionWithoutStrokesReadsNothing()
{
    ScriptedInkEngine engine;
    BText text(10, 10, 100, 40, QStringLiteral("words"));
    // Being a BPath is not enough to be read: this one has the type of a drawn line and is passed
    // over just like the text.
    BPath line(ToolSelection::T_LINE_LINE);
    line.setLine(QRectF(50, 50, 100, 100));
    HandRecognitionText reader;
    QSignalSpy answers(&reader, &HandRecognitionText::recognized);
    MessageCapture log;
    reader.recognizeObjects({&text, &line});
    QCOMPARE(reader.position(), QPointF(0, 0));
    QCOMPARE(answers.count(), 1);
    // With nothing to read the signal still comes once, with an empty text, so whoever waits for
    // an answer gets one. No engine is made for it.
    QCOMPARE(answers.first().first().toString(), QString());
    QVERIFY(log.contains(QStringLiteral("Info: paths is empty")));
    QCOMPARE(engine.enginesMade, 0);
}

void TstHandRecognitionText::everyElementOfAPathIsAPoint()
{
    ScriptedInkEngine engine;
    QPainterPath curve(QPointF(0, 0));
    curve.cubicTo(QPointF(10, 20), QPointF(30, 40), QPointF(50, 60));
    // The fractions show how points become whole numbers: 70.7 turns into 70, so coordinates are
    // truncated, where rounding would give 71.
    curve.lineTo(70.7, 80.2);
    HandRecognitionText reader;
    reader.recognizePaths({curve});
    // Move-to, both curve controls, the curve's end and the line-to.
    QCOMPARE(engine.received.first(), (QList<InkStroke>{{QPoint(0, 0), QPoint(10, 20), QPoint(30, 40),
                                                         QPoint(50, 60), QPoint(70, 80)}}));
}

// Both strokes have the same path and differ only in their move. The end of the second, (10, 10),
// must arrive as (110, 15), or the two would be read on top of each other.
void TstHandRecognitionText::movedStrokesAreReadWhereTheyAreShown()
{
    ScriptedInkEngine engine;
    std::unique_ptr<BPath> still(strokeOf({QRectF(0, 0, 10, 10), QPointF()}));
    std::unique_ptr<BPath> moved(strokeOf({QRectF(0, 0, 10, 10), QPointF(100, 5)}));
    HandRecognitionText reader;
    reader.recognizeObjects({still.get(), moved.get()});
    QCOMPARE(engine.received.first(),
             (QList<InkStroke>{{QPoint(0, 0), QPoint(10, 10)}, {QPoint(100, 5), QPoint(110, 15)}}));
}

void TstHandRecognitionText::errorsAreReportedFromTheFirstRequestOn()
{
    ScriptedInkEngine engine;
    HandRecognitionText reader;
    QVERIFY(reader.lastError().isNull());
    QVERIFY(!reader.hasError());
    // This language has no recognizer, so the request fails when one is looked up. Before it the
    // error text is null, not merely empty.
    Settings::instance()->setHrLanguage(QStringLiteral("klingon"));
    QSignalSpy answers(&reader, &HandRecognitionText::recognized);
    // A path of a single move-to still counts as a request and gets as far as the language. Only a
    // path without elements takes the way of anEmptyPathIsAnsweredAtOnce().
    reader.recognizePath(QPainterPath(QPointF(3, 3)));
    // A failed request is answered once as well, and the reason is to be fetched from the reader
    // afterwards.
    QCOMPARE(answers.count(), 1);
    QVERIFY(reader.hasError());
    QCOMPARE(
        reader.lastError(),
        QStringLiteral("Error: unable to find recognizer. Recognition for current language not installed."));
}

void TstHandRecognitionText::anEmptyPathIsAnsweredAtOnce()
{
    ScriptedInkEngine engine;
    HandRecognitionText reader;
    QSignalSpy answers(&reader, &HandRecognitionText::recognized);
    MessageCapture log;
    reader.recognizePath(QPainterPath());
    QCOMPARE(answers.count(), 1);
    QVERIFY(log.contains(QStringLiteral("Info: path is empty")));
    // The answer comes before any engine is set up, so an empty path costs nothing and needs no
    // installed language.
    QCOMPARE(engine.enginesMade, 0);
}

QTEST_MAIN(TstHandRecognitionText)
#include "tst_handrecognitiontext.moc"
