// The function plotter as the board opens it: one window over the whole main window, made once and
// reset on every request; its screenshot lands on the page 300 wide, centred, as one undo step.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "tools/math/functionplot.h"
#include "tools/math/functionplotgraphicsview.h"
#include "widgets/customwidget.h"

#include <QSlider>
#include <QTest>
#include <QUndoStack>

// The tests share one main window and one plotter, so those that resize the window or open the
// plotter restore the size and hide the plotter at their end. The Board is made anew in each test.
class TstMathWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plotterCoversTheMainWindowEveryTime();
    void screenshotLandsOnThePage_data();
    void screenshotLandsOnThePage();
    void emptyPictureAddsNothing();

private:
    QWidget m_main;
};

void TstMathWindows::initTestCase()
{
    initProgramSettings();
    m_main.setGeometry(20, 20, 1000, 700);
    Settings::instance()->setMainWindow(&m_main);
    ViewController::instanceWithParent(&m_main);
    m_main.show();
}

void TstMathWindows::plotterCoversTheMainWindowEveryTime()
{
    Board board;
    ViewController *controller = ViewController::instance();
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_FUNCTION_GRAPH);
    auto *plot = qobject_cast<FunctionPlot *>(controller->toolWindow(QStringLiteral("FunctionPlot")));
    QVERIFY(plot);
    QCOMPARE(plot->parentWidget(), &m_main);
    QTRY_VERIFY(plot->isVisible());
    QCOMPARE(plot->geometry(), m_main.geometry());

    // Moved away from the default of 80, so that the reset on the next request can be seen.
    plot->scaleSlider()->setValue(10);
    emit plot->button(QStringLiteral("closeButton"))->clicked();
    QVERIFY(plot->isHidden());
    // The second request must use the window's geometry at that moment: the plotter, still the
    // same object, has to follow to the new place and size.
    m_main.setGeometry(60, 40, 900, 640);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_FUNCTION_GRAPH);
    QCOMPARE(controller->toolWindow(QStringLiteral("FunctionPlot")), plot);
    QTRY_VERIFY(plot->isVisible());
    QCOMPARE(plot->geometry(), m_main.geometry());
    QCOMPARE(plot->view()->size(), QSize(900, 640));
    QCOMPARE(plot->scaleSlider()->value(), 80);
    QCOMPARE(m_main.findChildren<FunctionPlot *>().size(), 1);
    plot->hide();
    m_main.setGeometry(20, 20, 1000, 700);
}

void TstMathWindows::screenshotLandsOnThePage_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("a wide window") << QSize(1000, 700);
    QTest::newRow("a narrow window") << QSize(640, 700);
}

void TstMathWindows::screenshotLandsOnThePage()
{
    QFETCH(QSize, window);
    Board board;
    m_main.resize(window);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_FUNCTION_GRAPH);
    auto *plot =
        qobject_cast<FunctionPlot *>(ViewController::instance()->toolWindow(QStringLiteral("FunctionPlot")));
    QVERIFY(plot);
    plot->view()->createPlot(QStringLiteral("sin(x)"));
    BPage *page = board.page();
    // Both counts are taken after the curve is plotted and just before the click, so the
    // differences below belong to the screenshot alone.
    const int objects = page->objects().size();
    const int steps = board.commandCount();
    emit plot->button(QStringLiteral("screenshotButton"))->clicked();

    QCOMPARE(page->objects().size(), objects + 1);
    auto *image = dynamic_cast<BImage *>(page->objects().last());
    QVERIFY(image);
    QCOMPARE(image->objectType(), int(ToolSelection::T_IMAGE));
    // The wide window gives 700/1000 = 0.7, so the picture is 300 × 210 with its top 105 above the
    // view's middle. The narrow one gives 700/640 = 1.09375, so it is taller than wide, about 300
    // × 328.
    const double ratio = double(window.height()) / window.width();
    // The image's own bounds are mapped through its scene transform, so the size is measured as it
    // appears on the page, scaling included.
    const QRectF placed = image->graphicsItem()->sceneTransform().mapRect(image->imageBounds());
    QVERIFY2(qAbs(placed.width() - 300) < 0.5, qPrintable(QString::number(placed.width())));
    QVERIFY2(qAbs(placed.height() - 300 * ratio) < 0.5, qPrintable(QString::number(placed.height())));
    const QSize view = board.view->size();
    QVERIFY(qAbs(placed.left() - (view.width() * 0.5 - 150)) < 0.5);
    QVERIFY(qAbs(placed.top() - (view.height() * 0.5 - ratio * 150)) < 0.5);
    QCOMPARE(board.commandCount(), steps + 1);
    QVERIFY(plot->isVisible());

    // A single undo has to take the picture away completely; placing and scaling it as separate
    // steps would leave it on the page here.
    board.document->undoStack()->undo();
    QCOMPARE(page->objects().size(), objects);
    board.document->undoStack()->redo();
    QCOMPARE(page->objects().size(), objects + 1);
    plot->hide();
    m_main.resize(1000, 700);
}

void TstMathWindows::emptyPictureAddsNothing()
{
    Board board;
    const int objects = board.page()->objects().size();
    const int steps = board.commandCount();
    // A default-constructed pixmap is null. Handing it to createImage() directly must add neither
    // an object nor an undo step, which would otherwise be an undo without visible effect.
    QPixmap nothing;
    ViewController::instance()->createImage(nothing);
    QCOMPARE(board.page()->objects().size(), objects);
    QCOMPARE(board.commandCount(), steps);
}

QTEST_MAIN(TstMathWindows)
#include "tst_mathwindows.moc"
