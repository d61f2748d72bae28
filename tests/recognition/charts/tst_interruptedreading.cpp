// A reading of handwriting runs a local event loop that lets the teacher's other input in: another
// tool, the panel's clear button, a cleared page or a second press of the start button while a
// chart's numbers, titles or labels are read. Each leaves no chart half-made, no stroke behind
// and nothing that the interrupted reading still uses.
#include "chartboard.h"
#include "hersheytext.h"
#include "sketch.h"

#include "board/viewcontroller.h"
#include "document/toolselection.h"
#include "objects/mindmap/mindmapmanager.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptrecognizer.h"

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

using T = ToolSelection;

enum class Interruption { OtherTool, ClearButton, ClearedPage, SecondStart };

struct Drawing
{
    QList<QPainterPath> strokes;     // in number mode
    QList<QPainterPath> textStrokes; // then in text-entry mode
    bool readsLastStroke = false;    // the last number stroke is read as it is drawn, not at the start
};

QPainterPath interruptedreadingDigit(const QString &text, const QPointF &centre)
{
    return Sketch::written(text, centre, 2.5).first();
}

// A pie of three sectors about (400, 300), a digit written in each; the last one is read as it
// is drawn.
Drawing pie()
{
    const QPointF centre(400, 300);
    const auto radius = [&](double x, double y) { return Sketch::line(centre, centre + QPointF(x, y)); };
    return {{Sketch::ellipse(centre, 120, 120), radius(0, -120), radius(104, 60), radius(-104, 60),
             interruptedreadingDigit("2", QPointF(344, 268)), interruptedreadingDigit("3", QPointF(456, 268)),
             interruptedreadingDigit("5", QPointF(400, 365))},
            {},
            true};
}

// Three bars on a base, a value over each and a title above: the title is read at the start.
Drawing bars()
{
    const auto bar = [](double x, double top) { return Sketch::line(QPointF(x, 403), QPointF(x, top)); };
    return {{Sketch::line(QPointF(160, 400), QPointF(640, 400)), bar(240, 250), bar(400, 300), bar(560, 200),
             interruptedreadingDigit("3", QPointF(240, 220)), interruptedreadingDigit("5", QPointF(400, 270)),
             interruptedreadingDigit("2", QPointF(560, 170))},
            Sketch::written("Pets", QPointF(400, 120), 2.0)};
}

// Axes, a line of four points with a value at each, and labels under the points.
Drawing lines()
{
    return {
        {Sketch::polyline({QPointF(100, 400), QPointF(500, 402)}),
         Sketch::polyline({QPointF(102, 100), QPointF(100, 401)}),
         Sketch::polyline({QPointF(150, 350), QPointF(250, 200), QPointF(350, 300), QPointF(450, 120)}),
         interruptedreadingDigit("3", QPointF(150, 310)), interruptedreadingDigit("8", QPointF(250, 160)),
         interruptedreadingDigit("5", QPointF(350, 260)), interruptedreadingDigit("9", QPointF(450, 170))},
        Sketch::written("Jan", QPointF(150, 450), 1.4) + Sketch::written("Feb", QPointF(250, 450), 1.4) +
            Sketch::written("Mar", QPointF(350, 450), 1.4) + Sketch::written("Apr", QPointF(450, 450), 1.4)};
}

// Two nodes, each with a title over it, and a connection: the titles are read at the start.
Drawing mindMap()
{
    return {Sketch::written("Sun", QPointF(200, 300), 1.3, 0.3) +
                Sketch::written("Sky", QPointF(500, 300), 1.3, 0.3) +
                QList<QPainterPath>{Sketch::line(QPointF(230, 300), QPointF(475, 300))},
            {}};
}

// Nodes first: their titles' strokes are only titles once the node is there.
Drawing withNodes(Drawing drawing)
{
    drawing.strokes = QList<QPainterPath>{Sketch::ellipse(QPointF(200, 300), 60, 45),
                                          Sketch::ellipse(QPointF(500, 300), 60, 45)} +
                      drawing.strokes;
    return drawing;
}

// Charts on the page and mind maps made so far.
int objectsMade(ChartBoard &board)
{
    MindMapManager *maps = board.board.controller->mindMapManager();
    return board.charts().size() + (maps ? maps->mindMaps().size() : 0);
}

// A page cleared meanwhile takes the strokes off the page but leaves them to undo: what becomes
// of the pending drawing then is not laid down, only that nothing breaks and nothing is made twice.
constexpr int AnyOutcome = -1;

} // namespace

Q_DECLARE_METATYPE(Drawing)
Q_DECLARE_METATYPE(Interruption)

class TstInterruptedReading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void inputDuringAReading_data();
    void inputDuringAReading();
};

void TstInterruptedReading::initTestCase()
{
    initProgramSettings();
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
}

void TstInterruptedReading::inputDuringAReading_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<Interruption>("interruption");
    QTest::addColumn<int>("made");
    QTest::addColumn<bool>("pending"); // the drawing is still there to be built

    const struct
    {
        const char *name;
        int tool;
        Drawing drawing;
    } kinds[] = {{"pie digit", T::T_ANNOSCRIPT_PIE_CHART, pie()},
                 {"bar chart title", T::T_ANNOSCRIPT_BAR_CHART, bars()},
                 {"line chart labels", T::T_ANNOSCRIPT_LINE_CHART, lines()},
                 {"mind map titles", T::T_ANNOSCRIPT_MIND_MAP, withNodes(mindMap())}};
    const struct
    {
        const char *name;
        Interruption interruption;
        int made;
    } interruptions[] = {{"another tool", Interruption::OtherTool, 0},
                         {"the clear button", Interruption::ClearButton, 0},
                         {"a cleared page", Interruption::ClearedPage, AnyOutcome},
                         {"a second start", Interruption::SecondStart, 1}};
    for (const auto &kind : kinds) {
        for (const auto &input : interruptions) {
            // A pie digit is read as it is drawn: a start meanwhile is turned away and the pie
            // stays pending with its digit.
            const bool pending =
                kind.drawing.readsLastStroke && input.interruption == Interruption::SecondStart;
            QTest::addRow("%s, %s", kind.name, input.name)
                << kind.tool << kind.drawing << input.interruption << (pending ? 0 : input.made) << pending;
        }
    }
}

void TstInterruptedReading::inputDuringAReading()
{
    QFETCH(int, tool);
    QFETCH(Drawing, drawing);
    QFETCH(Interruption, interruption);
    QFETCH(int, made);
    QFETCH(bool, pending);
    ChartBoard board(tool);
    const int before = objectsMade(board);
    QList<QPainterPath> first = drawing.strokes;
    const QPainterPath last = drawing.readsLastStroke ? first.takeLast() : QPainterPath();
    QCOMPARE(board.draw(first), first.size());
    board.write(drawing.textStrokes);
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    QCOMPARE(board.hints(), QStringList());
    QPointer<AnnoscriptRecognizer> recogniser = Annoscript::instance()->currentRecognizer();
    QVERIFY(recogniser);

    // Comes in with the first events the reading's loop lets through.
    bool duringReading = false;
    QTimer::singleShot(0, [&] {
        duringReading = recogniser && recogniser->isReading();
        switch (interruption) {
        case Interruption::OtherTool:
            ToolSelection::instance()->setCurrentTool(T::T_PEN);
            break;
        case Interruption::ClearButton:
            recogniser->clear();
            break;
        case Interruption::ClearedPage:
            board.board.controller->clearPage();
            break;
        case Interruption::SecondStart:
            recogniser->buildChart();
            break;
        }
    });
    if (drawing.readsLastStroke) {
        const bool kept = board.draw(last);
        if (made != AnyOutcome)
            QCOMPARE(kept, pending);
    } else {
        board.build();
    }
    QVERIFY(duringReading);
    QVERIFY(recogniser);
    QVERIFY(!recogniser->isReading());
    const int madeNow = objectsMade(board) - before;
    if (made == AnyOutcome) {
        QVERIFY(madeNow <= 1);
    } else {
        QCOMPARE(madeNow, made);
        QCOMPARE(board.strokesShown(), pending ? drawing.strokes.size() : 0);
    }

    // Nothing else of the drawing is left: the tool again and a start make only a pending one.
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    // Selecting the chart tool anew would drop what is pending.
    if (ToolSelection::instance()->currentTool() != tool)
        ToolSelection::instance()->setCurrentTool(tool);
    board.build();
    if (made == AnyOutcome)
        QVERIFY(objectsMade(board) - before <= 1);
    else
        QCOMPARE(objectsMade(board) - before, made + (pending ? 1 : 0));
}

QTEST_MAIN(TstInterruptedReading)
#include "tst_interruptedreading.moc"
