// Recognition as the teacher meets it on the main board: a stroke of the shape pen becomes the
// shape it was drawn as, selected and undoable, and selected handwriting becomes a text object
// where it was written, read by the program's own engine.
#include "boardfixture.h"
#include "hersheytext.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QPainterPath>
#include <QPointer>
#include <QTest>
#include <QUndoStack>

namespace {

using T = ToolSelection;

QList<QPoint> rectangleStroke()
{
    QList<QPoint> points;
    const QList<QPoint> corners{{150, 120}, {450, 120}, {450, 320}, {150, 320}, {150, 120}};
    for (int c = 1; c < corners.size(); ++c) {
        for (int i = 0; i < 12; ++i)
            points << corners.at(c - 1) + (corners.at(c) - corners.at(c - 1)) * i / 12;
    }
    points << corners.last();
    return points;
}

QList<QPoint> ellipseStroke()
{
    QList<QPoint> points;
    for (int i = 0; i <= 48; ++i) {
        const double a = 2 * M_PI * i / 48;
        points << QPoint(int(300 + 140 * std::cos(a)), int(220 + 90 * std::sin(a)));
    }
    return points;
}

QList<QPoint> risingLineStroke()
{
    QList<QPoint> points;
    for (int i = 0; i <= 10; ++i)
        points << QPoint(100 + 40 * i, 300 - i / 2);
    return points;
}

} // namespace

class TstBoardRecognition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aShapePenStrokeBecomesItsShape_data();
    void aShapePenStrokeBecomesItsShape();
    void aStrokeWithoutExtentIsNotIdentified();
    void aLargeStrokeShowsUntilItsShapeTakesItsPlace();
    void aStrokeOfThePageLeftBecomesItsShapeThere();
    void selectedHandwritingBecomesText();
    void handwritingThatCannotBeReadLeavesAMessage_data();
    void handwritingThatCannotBeReadLeavesAMessage();

private:
    void drawWithShapePen(const QList<QPoint> &points);
    BObjectList writeOnPage(const QString &word, const QPointF &at);

    Board *board = nullptr;
    QStringList messages;
};

void TstBoardRecognition::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstBoardRecognition::init()
{
    board = new Board;
    BoardFixture::setPen(4, Qt::black);
    Settings::instance()->setHrLanguage(QString());
    messages.clear();
    UserMessage::setHandler([this](const QString &text, bool) { messages << text; });
}

void TstBoardRecognition::cleanup()
{
    UserMessage::setHandler(nullptr);
    ToolSelection::instance()->setCurrentTool(T::T_NONE);
    delete board;
    board = nullptr;
}

void TstBoardRecognition::drawWithShapePen(const QList<QPoint> &points)
{
    ToolSelection::instance()->setCurrentTool(T::T_SHAPE_FREE);
    board->press(points.first());
    for (int i = 1; i < points.size(); ++i)
        board->move(points.at(i));
    board->release(points.last());
}

BObjectList TstBoardRecognition::writeOnPage(const QString &word, const QPointF &at)
{
    BObjectList strokes;
    for (const QPainterPath &path : HersheyText::write(word, at, 2.0)) {
        auto *stroke = new BPath(T::T_PEN_PEN);
        stroke->setPath(path, false);
        stroke->finishDrawing();
        board->page()->addObject(stroke);
        strokes << stroke;
    }
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    for (BObject *stroke : strokes)
        frame->addObject(stroke);
    return strokes;
}

void TstBoardRecognition::aShapePenStrokeBecomesItsShape_data()
{
    QTest::addColumn<QList<QPoint>>("stroke");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("box");
    QTest::newRow("a drawn rectangle becomes a rectangle of its box")
        << rectangleStroke() << int(T::T_SHAPE_RECTANGLE) << QRect(QPoint(150, 120), QPoint(450, 320));
    QTest::newRow("a drawn oval becomes an ellipse")
        << ellipseStroke() << int(T::T_SHAPE_ELLIPSE) << QRect(QPoint(160, 130), QPoint(440, 310));
    QTest::newRow("a flat stroke rising to the right becomes a line")
        << risingLineStroke() << int(T::T_LINE_LINE) << QRect(QPoint(100, 295), QPoint(500, 300));
}

void TstBoardRecognition::aShapePenStrokeBecomesItsShape()
{
    QFETCH(QList<QPoint>, stroke);
    QFETCH(int, type);
    QFETCH(QRect, box);
    drawWithShapePen(stroke);
    // The stroke hands itself on after its release has ended.
    QTRY_VERIFY_WITH_TIMEOUT(board->page()->objects().size() == 1 &&
                                 board->page()->objects().first()->objectType() == type,
                             10000);
    BObject *shape = board->page()->objects().first();
    QVERIFY(shape->graphicsItem()->isSelected());
    QCOMPARE(board->controller->selection()->selectedObjects(), BObjectList{shape});
    // The shape fills the stroke's box, give or take the pen.
    const QRectF drawn = shape->graphicsItem()->sceneBoundingRect();
    const QRectF expected(board->view->mapToScene(box.topLeft()), board->view->mapToScene(box.bottomRight()));
    QVERIFY2(qAbs(drawn.left() - expected.left()) < 8 && qAbs(drawn.right() - expected.right()) < 8 &&
                 qAbs(drawn.top() - expected.top()) < 8 && qAbs(drawn.bottom() - expected.bottom()) < 8,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())));
    QVERIFY(messages.isEmpty());
    // One step: undo takes the shape back, and the stroke does not return.
    QCOMPARE(board->commandCount(), 1);
    board->document->undoStack()->undo();
    QVERIFY(board->page()->objects().isEmpty());
}

// A stroke whose box rounds to nothing (a pen put down and lifted in place) has no shape; the
// stroke still goes.
void TstBoardRecognition::aStrokeWithoutExtentIsNotIdentified()
{
    auto *stroke = new BPath(T::T_SHAPE_FREE);
    QPainterPath path(QPointF(200.2, 200.2));
    path.lineTo(200.4, 200.3);
    stroke->setPath(path, false);
    board->page()->addItem(stroke->graphicsItem());
    QPointer<BPath> watched(stroke);
    board->controller->doShapeDetection(path, 500, stroke);
    QCOMPARE(messages, QStringList{QStringLiteral("Can not identify.")});
    QVERIFY(board->page()->objects().isEmpty());
    QVERIFY(!stroke->graphicsItem()->scene());
    QCOMPARE(board->commandCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
}

namespace {

// An oval stroke of the shape pen, as the pen leaves it on the page (300 x 180 in the scene).
BPath *ovalOnPage(BPage *page)
{
    auto *stroke = new BPath(T::T_SHAPE_FREE);
    QPainterPath path;
    for (int i = 0; i <= 48; ++i) {
        const double a = 2 * M_PI * i / 48;
        const QPointF point(300 + 150 * std::cos(a), 220 + 90 * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    stroke->setPath(path, false);
    page->addItem(stroke->graphicsItem());
    return stroke;
}

} // namespace

// Worked out beside the board: the pen's stroke shows until the ellipse replaces it, in one step.
void TstBoardRecognition::aLargeStrokeShowsUntilItsShapeTakesItsPlace()
{
    BPath *stroke = ovalOnPage(board->page());
    QPointer<BPath> watched(stroke);
    board->controller->doShapeDetection(stroke->path(), 500, stroke);
    QCOMPARE(stroke->graphicsItem()->scene(), board->page());
    QVERIFY(board->page()->objects().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(board->page()->objects().size() == 1, 10000);
    QCOMPARE(board->page()->objects().first()->objectType(), int(T::T_SHAPE_ELLIPSE));
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
    QCOMPARE(board->commandCount(), 1);
    QVERIFY(messages.isEmpty());
}

// A page turned while its stroke is still being recognised: the shape lands on the page it was
// drawn on, before the turn, and nothing reaches the page turned to.
void TstBoardRecognition::aStrokeOfThePageLeftBecomesItsShapeThere()
{
    BPage *first = board->page();
    BPath *stroke = ovalOnPage(first);
    board->controller->doShapeDetection(stroke->path(), 500, stroke);
    BPage *second = board->document->addPage(QString(), QStringLiteral("Default"));
    QVERIFY(second);
    board->controller->setPage(second);
    QCOMPARE(first->objects().size(), 1);
    QCOMPARE(first->objects().first()->objectType(), int(T::T_SHAPE_ELLIPSE));
    QVERIFY(!stroke->graphicsItem()->scene());
    QCoreApplication::processEvents();
    QVERIFY(second->objects().isEmpty());
}

void TstBoardRecognition::selectedHandwritingBecomesText()
{
    const BObjectList strokes = writeOnPage(QStringLiteral("hello"), QPointF(120, 200));
    QRectF written;
    for (BObject *stroke : strokes)
        written = written.united(stroke->graphicsItem()->sceneBoundingRect());
    const int before = board->page()->objects().size();
    board->controller->itemRecognizeHandwriting();
    QCOMPARE(board->page()->objects().size(), before + 1);
    auto *text = dynamic_cast<BText *>(board->page()->objects().last());
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QStringLiteral("hello"));
    QVERIFY(text->isFromRecognition());
    // Where the strokes began, in the text colour of the settings.
    QVERIFY(qAbs(text->graphicsItem()->transform().dx() - written.left()) < 4);
    QVERIFY(qAbs(text->graphicsItem()->transform().dy() - written.top()) < 4);
    QCOMPARE(text->defaultTextColor(), Settings::instance()->textColor());
    QVERIFY(messages.isEmpty());
}

void TstBoardRecognition::handwritingThatCannotBeReadLeavesAMessage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withStrokes");
    QTest::addColumn<QString>("message");
    // The board keeps one reader: the row without strokes comes first, while the reader's last
    // request succeeded.
    QTest::newRow("a selection without strokes") << QString() << false << "Text not recognized.";
    QTest::newRow("a language that is not installed")
        << "fra" << true
        << "Recognition error. Error: unable to find recognizer. Recognition for current language not "
           "installed.";
}

void TstBoardRecognition::handwritingThatCannotBeReadLeavesAMessage()
{
    QFETCH(QString, language);
    QFETCH(bool, withStrokes);
    QFETCH(QString, message);
    Settings::instance()->setHrLanguage(language);
    if (withStrokes)
        writeOnPage(QStringLiteral("12"), QPointF(100, 100));
    const int before = board->page()->objects().size();
    board->controller->itemRecognizeHandwriting();
    QCOMPARE(messages, QStringList{message});
    QCOMPARE(board->page()->objects().size(), before);
}

QTEST_MAIN(TstBoardRecognition)
#include "tst_boardrecognition.moc"
