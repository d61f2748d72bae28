// The instruments as the board's controller opens them over the window, stacked under the menu,
// shown and hidden by the math tools and by page actions, and the lines, arcs and pies they hand
// back: where they land on the page under the view's zoom and scroll, one undo step each, sent on,
// saved and opened again; and a press on the board beside a turned ruler still draws.
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/instrumenthook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"
#include "instrumentinput.h"
#include "objects/pageactions.h"
#include "tools/geometry/compass.h"
#include "tools/geometry/disciplinecontrolicon.h"
#include "tools/geometry/geoprotractor.h"
#include "tools/geometry/protractortoggleable.h"
#include "tools/geometry/ruler.h"
#include "tools/geometry/triangle.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Lets the shared pointers be kept in a QVariant, which the test data columns and QFETCH need. It
// has to stand outside the namespaces.
Q_DECLARE_METATYPE(std::shared_ptr<Action>)

namespace {

// The program's window as far as the instruments see it: a central widget holding the board view
// over all of it and the modern menu as a bar along its top.
struct InstrumentWindow
{
    // The order in which the children of central are made is their stacking order: the view goes
    // in first and the menu after it, so the menu lies above the board. The tests compare the
    // instruments' places with these two.
    InstrumentWindow() : board(QSize(1920, 1080), true)
    {
        window.setGeometry(0, 0, 1920, 1080);
        central = new QWidget(&window);
        central->setGeometry(window.rect());
        board.view->setParent(central);
        board.view->setGeometry(central->rect());
        menu = new QWidget(central);
        menu->setGeometry(0, 0, 1920, 60);
        board.controller->setParent(&window);
        board.controller->setMenus(menu, nullptr);
        window.show();
        // Changing a widget's parent hides it, so the view gets its own show() besides the
        // window's.
        board.view->show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("InstrumentWindow: never shown");
    }
    // Runs before the members are destroyed, which happens in reverse order: board first, window
    // last. The controller is given null menus and loses its parent here, so it is no longer a
    // child of the window when the window deletes its children, the menu among them.
    ~InstrumentWindow()
    {
        board.controller->setMenus(nullptr, nullptr);
        board.controller->setParent(nullptr);
    }

    template <class T> QList<T *> instruments() const { return central->findChildren<T *>(); }

    QWidget window;
    QWidget *central = nullptr;
    QWidget *menu = nullptr;
    Board board;
};

// Gives null both when no widget has the class and when more than one has, so a single non-null
// check proves that there is exactly one. The class name is compared exactly instead of casting,
// because a cast to Protractor also accepts the other protractor kinds.
QWidget *onlyInstrument(const InstrumentWindow &window, const QString &className)
{
    QWidget *found = nullptr;
    for (QWidget *widget : window.window.findChildren<QWidget *>()) {
        if (QString::fromLatin1(widget->metaObject()->className()) != className)
            continue;
        if (found)
            return nullptr;
        found = widget;
    }
    return found;
}

// The middle an instrument is centred on: the ruler's and the set squares' pivot, the compass's
// hinge, the protractor's centre.
QPointF middle(QWidget *instrument)
{
    // The protractors are tried first, as they are not reached through Discipline. The widget must
    // be one of the two kinds. The result is in the parent's coordinates, and since the parent
    // fills the window from its corner, it can be compared with the board's middle.
    if (auto *protractor = qobject_cast<Protractor *>(instrument))
        return protractor->mapToParent(protractor->centre().toPoint());
    auto *discipline = qobject_cast<Discipline *>(instrument);
    return QPointF(discipline->pos()) + discipline->toolCentre();
}

// mapFromScene gives whole pixels, so a position that went to the scene and back may be off by a
// pixel. The tolerances in the tests allow for that.
QPointF sceneToGlobal(const GraphicsView *view, const QPointF &scene)
{
    return QPointF(view->viewport()->mapToGlobal(view->mapFromScene(scene)));
}

// A path's first and last points on the scene.
QLineF sceneEnds(const BPath *path)
{
    // The path must have at least one element. For a line the first and last elements are its two
    // ends, in the order they were drawn, so they can be compared with p1 and p2 separately.
    const QPainterPath shape = path->sceneTransform().map(path->path());
    const QPainterPath::Element first = shape.elementAt(0);
    const QPainterPath::Element last = shape.elementAt(shape.elementCount() - 1);
    return QLineF(first.x, first.y, last.x, last.y);
}

// Emits an instrument's signal by name, without the pointer gesture that would lead to it, so a
// test can choose exact coordinates. The call is direct, and the tests read the page on the next
// line. The types named in Q_ARG have to match the signal's parameters, or invokeMethod returns
// false. A failure leaves only this helper, though it still marks the test as failed.
void emitSignal(QObject *sender, const char *signal, QGenericArgument a, QGenericArgument b = {},
                QGenericArgument c = {})
{
    QVERIFY(QMetaObject::invokeMethod(sender, signal, Qt::DirectConnection, a, b, c));
}

} // namespace

// Each data row gets a new window and an empty page from init and cleanup. The tool selection is
// one instance for the whole program, so the tool and pen set in one test are still there in the
// next.
class TstInstrumentController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachInstrumentIsMadeOnceUnderTheMenu_data();
    void eachInstrumentIsMadeOnceUnderTheMenu();
    void hidingHidesOnlyItsOwn_data();
    void hidingHidesOnlyItsOwn();
    void pageActionsPlaceAndHide_data();
    void pageActionsPlaceAndHide();
    void lineLandsWhereTheEdgeIs_data();
    void lineLandsWhereTheEdgeIs();
    void arcsCirclesAndPies_data();
    void arcsCirclesAndPies();
    void figureTakesTheToolsPen_data();
    void figureTakesTheToolsPen();
    void protractorsHandOnTheirAngle_data();
    void protractorsHandOnTheirAngle();
    void angleWithoutAnAngleKindAddsNothing();
    void separateLinesOfAnAngle();
    void eachObjectIsOneStepAndSentOn();
    void objectsAreSavedAndOpenedAgain();
    void pressBesideATurnedRulerDraws();

private:
    std::unique_ptr<InstrumentWindow> m_window;
};

void TstInstrumentController::initTestCase()
{
    initProgramSettings();
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    // Set once for all tests; a test that changes the pen or the tool has to put these values back
    // at its end.
    BoardFixture::setPen(4, Qt::blue);
}

void TstInstrumentController::init()
{
    m_window = std::make_unique<InstrumentWindow>();
}

// Runs after a failed test as well, so no instrument or object is carried into the next row.
void TstInstrumentController::cleanup()
{
    m_window.reset();
}

void TstInstrumentController::eachInstrumentIsMadeOnceUnderTheMenu_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("className");
    QTest::newRow("ruler") << int(ToolSelection::MMT_RULER) << "Ruler";
    // Both set squares are of the class Triangle, so the name alone cannot tell these rows apart.
    QTest::newRow("45 degree set square") << int(ToolSelection::MMT_SETQUARD_45) << "Triangle";
    QTest::newRow("30 degree set square") << int(ToolSelection::MMT_SETQUARD_30) << "Triangle";
    QTest::newRow("compass") << int(ToolSelection::MMT_COMPASSES) << "Compass";
    QTest::newRow("protractor") << int(ToolSelection::MMT_PROTRACTOR) << "Protractor";
    QTest::newRow("geo protractor") << int(ToolSelection::MMT_GEOPROTRACTOR) << "GeoProtractor";
    QTest::newRow("toggleable protractor")
        << int(ToolSelection::MMT_PROTRACTOR_TOGGLEABLE) << "ProtractorToggleable";
}

void TstInstrumentController::eachInstrumentIsMadeOnceUnderTheMenu()
{
    QFETCH(int, tool);
    QFETCH(QString, className);
    ToolSelection::instance()->selectMathTool(tool);
    // The second choice has to bring back the instrument made by the first. A second widget of the
    // class would make onlyInstrument return null.
    ToolSelection::instance()->selectMathTool(tool);
    QWidget *instrument = onlyInstrument(*m_window, className);
    QVERIFY(instrument);
    QVERIFY(instrument->isVisible());
    // The menu's sibling, below it.
    QCOMPARE(instrument->parentWidget(), m_window->central);
    // Qt keeps the child widgets in stacking order, the lowest first, so a smaller index means
    // further down: view, instrument, menu.
    const QObjectList order = m_window->central->children();
    QVERIFY(order.indexOf(instrument) < order.indexOf(m_window->menu));
    QVERIFY(order.indexOf(instrument) > order.indexOf(m_window->board.view));
    // From the menu it comes up in the middle of the board.
    QVERIFY2(QLineF(middle(instrument), QPointF(960, 540)).length() <= 1.5,
             qPrintable(QString("%1,%2").arg(middle(instrument).x()).arg(middle(instrument).y())));
}

void TstInstrumentController::hidingHidesOnlyItsOwn_data()
{
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("the ruler") << "hideRuler" << QStringList{"Ruler"};
    // The 45 and 30 are added to the class name by the test itself, from the set square's acute
    // angle.
    QTest::newRow("the 45 degree set square, not the 30")
        << "hideTriangleSquare" << QStringList{"Triangle 45"};
    QTest::newRow("the compass") << "hideCompass" << QStringList{"Compass"};
    QTest::newRow("the protractor") << "hideProtractor" << QStringList{"Protractor"};
    QTest::newRow("the geo protractor") << "hideGeoProtractor" << QStringList{"GeoProtractor"};
    QTest::newRow("the toggleable protractor")
        << "hideProtractorToggleable" << QStringList{"ProtractorToggleable"};
}

void TstInstrumentController::hidingHidesOnlyItsOwn()
{
    QFETCH(QString, hide);
    QFETCH(QStringList, hidden);
    ToolSelection *tools = ToolSelection::instance();
    // All seven are shown first, so that hiding one can be seen to leave the other six alone.
    for (int tool : {ToolSelection::MMT_RULER, ToolSelection::MMT_SETQUARD_45, ToolSelection::MMT_SETQUARD_30,
                     ToolSelection::MMT_COMPASSES, ToolSelection::MMT_PROTRACTOR,
                     ToolSelection::MMT_GEOPROTRACTOR, ToolSelection::MMT_PROTRACTOR_TOGGLEABLE})
        tools->selectMathTool(tool);
    // The method to call comes from the data row as text. invokeMethod returns false when there is
    // no method of that name, so a mistyped row fails here.
    QVERIFY(QMetaObject::invokeMethod(tools, hide.toLatin1().constData()));
    int shown = 0;
    for (QWidget *widget :
         m_window->central->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QString name = QString::fromLatin1(widget->metaObject()->className());
        if (auto *square = qobject_cast<Triangle *>(widget))
            name += square->acuteAngle() == 45 ? " 45" : " 30";
        // The central widget may have children besides the instruments. Only those of the two
        // instrument base classes are compared and counted.
        if (widget == m_window->menu || widget == m_window->board.view ||
            !(qobject_cast<Discipline *>(widget) || qobject_cast<Protractor *>(widget)))
            continue;
        QCOMPARE(widget->isVisible(), !hidden.contains(name));
        shown += widget->isVisible();
    }
    // Seven shown less one hidden. The count also catches an instrument that was never made or is
    // not a direct child of the central widget, which the loop would pass over silently.
    QCOMPARE(shown, 6);
}

void TstInstrumentController::pageActionsPlaceAndHide_data()
{
    QTest::addColumn<QString>("className");
    // The actions are made when the table is filled, which is before init makes the window of the
    // row. They must therefore find the board when they run, not when they are constructed. The
    // shared pointers keep them alive for as long as the table holds them.
    QTest::addColumn<std::shared_ptr<Action>>("show");
    QTest::addColumn<std::shared_ptr<Action>>("hide");
    QTest::newRow("ruler") << "Ruler" << std::shared_ptr<Action>(new ShowRulerTool(150, 50))
                           << std::shared_ptr<Action>(new HideRulerTool);
    QTest::newRow("set square") << "Triangle" << std::shared_ptr<Action>(new ShowTriangleTool(150, 50))
                                << std::shared_ptr<Action>(new HideTriangleTool);
    QTest::newRow("compass") << "Compass" << std::shared_ptr<Action>(new ShowCompassTool(150, 50))
                             << std::shared_ptr<Action>(new HideCompassTool);
    QTest::newRow("protractor") << "Protractor" << std::shared_ptr<Action>(new ShowProtractorTool(150, 50))
                                << std::shared_ptr<Action>(new HideProtractorTool);
    QTest::newRow("geo protractor") << "GeoProtractor"
                                    << std::shared_ptr<Action>(new ShowGeoProtractorTool(150, 50))
                                    << std::shared_ptr<Action>(new HideGeoProtractorTool);
    QTest::newRow("toggleable protractor")
        << "ProtractorToggleable" << std::shared_ptr<Action>(new ShowProtractorToggleableTool(150, 50))
        << std::shared_ptr<Action>(new HideProtractorToggleableTool);
}

void TstInstrumentController::pageActionsPlaceAndHide()
{
    QFETCH(QString, className);
    QFETCH(std::shared_ptr<Action>, show);
    QFETCH(std::shared_ptr<Action>, hide);
    // The action is run directly, without a page object that triggers it, and the instrument has
    // to exist and be visible as soon as run returns.
    show->run();
    QWidget *instrument = onlyInstrument(*m_window, className);
    QVERIFY(instrument);
    QVERIFY(instrument->isVisible());
    // The page's point is the instrument's top-left corner.
    QCOMPARE(instrument->pos(), QPoint(150, 50));
    hide->run();
    QVERIFY(!instrument->isVisible());
    // Shown again it is the same one.
    show->run();
    // Compared by address: an instrument deleted and made again, or a second one beside the hidden
    // one, fails here.
    QCOMPARE(onlyInstrument(*m_window, className), instrument);
    QVERIFY(instrument->isVisible());
}

void TstInstrumentController::lineLandsWhereTheEdgeIs_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("scroll");
    // A null scroll means the view stays where it is. Zoom and scroll are varied apart, so a
    // failing row tells which of the two is not taken into account.
    QTest::newRow("ruler at zoom 1") << int(ToolSelection::MMT_RULER) << 1.0 << QPoint();
    QTest::newRow("ruler at zoom 2") << int(ToolSelection::MMT_RULER) << 2.0 << QPoint();
    QTest::newRow("ruler at zoom 2, panned") << int(ToolSelection::MMT_RULER) << 2.0 << QPoint(300, 200);
    QTest::newRow("set square at zoom 2, panned")
        << int(ToolSelection::MMT_SETQUARD_45) << 2.0 << QPoint(500, 100);
}

void TstInstrumentController::lineLandsWhereTheEdgeIs()
{
    QFETCH(int, tool);
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    GraphicsView *view = m_window->board.view;
    view->setZoom(zoom, false);
    // Kept to show that scrolling really moves the view. If the scroll bars had no room, the
    // panned rows would only repeat the unpanned ones without anyone noticing.
    const QPointF before = view->mapToScene(QPoint(0, 0));
    if (!scroll.isNull()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + scroll.x());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + scroll.y());
        QVERIFY(view->mapToScene(QPoint(0, 0)) != before);
    }
    // Shown twice, it still hands each line on once.
    ToolSelection::instance()->selectMathTool(tool);
    ToolSelection::instance()->selectMathTool(tool);
    // The window is new for this row and holds a single instrument, so looking for the base class
    // finds the ruler or the set square alike.
    QWidget *instrument = m_window->central->findChild<Discipline *>();
    QVERIFY(instrument);
    BPage *page = m_window->board.page();
    const int objects = page->objects().size();
    // The line is neither level nor upright, so swapped or mixed up coordinates would show. It is
    // about 471.7 pixels long, which at zoom 2 makes 235.8 units on the page.
    const QLineF global(QPointF(700, 400), QPointF(1100, 650));
    emitSignal(instrument, "createLine", Q_ARG(QLineF, global));
    // One more object, not two: a second connection made by the second selectMathTool would add
    // the line twice.
    QCOMPARE(page->objects().size(), objects + 1);
    auto *path = dynamic_cast<BPath *>(page->objects().last());
    QVERIFY(path);
    QCOMPARE(path->objectType(), int(ToolSelection::T_LINE_LINE));
    const QLineF ends = sceneEnds(path);
    // The ends are taken from the page back to the screen and compared there, where one pixel of
    // rounding is the same at each zoom.
    QVERIFY2(QLineF(sceneToGlobal(view, ends.p1()), global.p1()).length() <= 1,
             qPrintable(QString("%1,%2").arg(ends.x1()).arg(ends.y1())));
    QVERIFY2(QLineF(sceneToGlobal(view, ends.p2()), global.p2()).length() <= 1,
             qPrintable(QString("%1,%2").arg(ends.x2()).arg(ends.y2())));
    // Guards the scale on its own: the length on the page is the length on the screen divided by
    // the zoom.
    QVERIFY(qAbs(ends.length() - global.length() / zoom) <= 1);
}

void TstInstrumentController::arcsCirclesAndPies_data()
{
    QTest::addColumn<bool>("pie");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("type");
    QTest::newRow("a quarter is an arc") << false << 90.0 << int(ToolSelection::T_SHAPE_ARC);
    // Together with the next rows this fixes the limit: 359.9 is still an arc, 360 and above is a
    // circle, and the direction makes no difference.
    QTest::newRow("just short of a turn is an arc") << false << 359.9 << int(ToolSelection::T_SHAPE_ARC);
    QTest::newRow("a whole turn is a circle") << false << 360.0 << int(ToolSelection::T_SHAPE_CIRCLE);
    QTest::newRow("a whole turn back is a circle") << false << -360.0 << int(ToolSelection::T_SHAPE_CIRCLE);
    QTest::newRow("more than a turn is a circle") << false << 440.0 << int(ToolSelection::T_SHAPE_CIRCLE);
    QTest::newRow("three quarters of a pie") << true << 270.0 << int(ToolSelection::T_SHAPE_PIE);
    // The rule for circles holds for arcs only; a pie keeps its type at a full turn.
    QTest::newRow("a whole pie stays a pie") << true << 360.0 << int(ToolSelection::T_SHAPE_PIE);
}

void TstInstrumentController::arcsCirclesAndPies()
{
    QFETCH(bool, pie);
    QFETCH(double, span);
    QFETCH(int, type);
    GraphicsView *view = m_window->board.view;
    view->setZoom(2, false);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_COMPASSES);
    auto *compass = m_window->central->findChild<Compass *>();
    QVERIFY(compass);
    BPage *page = m_window->board.page();
    const int objects = page->objects().size();
    // 400 pixels on the screen, which at zoom 2 are 200 units on the page.
    const QRectF global(760, 340, 400, 400);
    if (pie)
        emitSignal(compass, "createPie", Q_ARG(QRectF, global), Q_ARG(double, 0.0), Q_ARG(double, span));
    else
        emitSignal(compass, "createArc", Q_ARG(QRectF, global), Q_ARG(double, 0.0), Q_ARG(double, span));
    QCOMPARE(page->objects().size(), objects + 1);
    auto *path = dynamic_cast<BPath *>(page->objects().last());
    QVERIFY(path);
    QCOMPARE(path->objectType(), type);
    // The figure lies in the rectangle as the board shows it: at zoom 2 it is 200 units across.
    const QRectF shape = path->sceneTransform().map(path->path()).boundingRect();
    // The expected square starts at the scene point under the screen position (760, 340) and has
    // the halved size.
    const QRectF expected(view->mapToScene(view->viewport()->mapFromGlobal(QPoint(760, 340))),
                          QSizeF(200, 200));
    // When the common part of two rectangles equals the first one, the first lies wholly inside
    // the second. The figure may thus be smaller than the square, as a quarter arc is, but may not
    // stick out of it.
    QVERIFY2(
        shape.adjusted(-1, -1, 1, 1).intersected(expected.adjusted(-1, -1, 1, 1)) ==
            shape.adjusted(-1, -1, 1, 1),
        qPrintable(
            QString("%1,%2 %3x%4").arg(shape.x()).arg(shape.y()).arg(shape.width()).arg(shape.height())));
    // A span of 270 or more from 0 touches the right, top, left and bottom of the circle, so the
    // figure fills the 200 units. The quarter arc runs only from the right to the top and takes up
    // one quadrant, 100 by 100.
    if (type != int(ToolSelection::T_SHAPE_ARC) || span > 300)
        QVERIFY(qAbs(shape.width() - 200) <= 1 && qAbs(shape.height() - 200) <= 1);
    else
        QVERIFY(qAbs(shape.width() - 100) <= 1 && qAbs(shape.height() - 100) <= 1);
}

void TstInstrumentController::figureTakesTheToolsPen_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("arc");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<QColor>("expectedColour");
    // The expected width is read from the settings, not written as a number, so the rows for the
    // selection hold for whatever default pen is set.
    const int penWidth = int(Settings::instance()->defaultToolPen(ToolSelection::T_PEN_PEN).pen.widthF());
    QTest::newRow("a line in the pen's red")
        << int(ToolSelection::T_PEN_PEN) << 6 << QColor(Qt::red) << false << 6 << QColor(Qt::red);
    QTest::newRow("an arc in the pen's blue")
        << int(ToolSelection::T_PEN_PEN) << 5 << QColor(Qt::blue) << true << 5 << QColor(Qt::blue);
    // The selection has no pen width: the figure takes the teacher's pen rather than none.
    QTest::newRow("a line while selecting") << int(ToolSelection::T_SELECTION) << 0 << QColor(Qt::black)
                                            << false << penWidth << QColor(Qt::black);
    QTest::newRow("an arc while selecting")
        << int(ToolSelection::T_SELECTION) << 0 << QColor(Qt::black) << true << penWidth << QColor(Qt::black);
}

void TstInstrumentController::figureTakesTheToolsPen()
{
    QFETCH(int, tool);
    QFETCH(int, width);
    QFETCH(QColor, colour);
    QFETCH(bool, arc);
    QFETCH(int, expectedWidth);
    QFETCH(QColor, expectedColour);
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(tool);
    // The pen is set after the tool, so the row's width and colour are the last values the test
    // writes before the instrument is opened.
    BoardFixture::setPen(width, colour);
    tools->selectMathTool(arc ? ToolSelection::MMT_COMPASSES : ToolSelection::MMT_RULER);
    QWidget *instrument = m_window->central->findChild<Discipline *>();
    QVERIFY(instrument);
    if (arc)
        emitSignal(instrument, "createArc", Q_ARG(QRectF, QRectF(700, 300, 400, 400)), Q_ARG(double, 0.0),
                   Q_ARG(double, 360.0));
    else
        emitSignal(instrument, "createLine", Q_ARG(QLineF, QLineF(700, 500, 1100, 500)));
    BPage *page = m_window->board.page();
    // The page of a new window is empty, so the figure is its only object.
    QCOMPARE(page->objects().size(), 1);
    auto *path = dynamic_cast<BPath *>(page->objects().first());
    QVERIFY(path);
    QCOMPARE(int(path->pen().widthF()), expectedWidth);
    // rgb() leaves out the alpha value, so only the colour itself is compared.
    QCOMPARE(path->pen().color().rgb(), expectedColour.rgb());
    // And it shows: the page rendered has ink where the figure lies.
    const QRectF shape = path->sceneTransform().map(path->path()).boundingRect().adjusted(-10, -10, 10, 10);
    // A level line has a bounding rectangle without height. The margin of 10 on each side makes
    // the picture 20 pixels high instead of none, and leaves room for the width of the pen.
    QImage image(shape.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->render(&painter, QRectF(image.rect()), shape);
    // The painter has to be finished before the pixels of its image are read.
    painter.end();
    int inked = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            inked += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    // White has a grey value of 255, while red has 87, blue 39 and black 0, so the limit of 200
    // counts all three pens as ink. Requiring more than 100 pixels rules out a figure that leaves
    // only a few specks.
    QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
    // Puts back the tool and pen from initTestCase, as the selection outlives this test's window.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    BoardFixture::setPen(4, Qt::blue);
}

void TstInstrumentController::protractorsHandOnTheirAngle_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("fold");
    QTest::newRow("the protractor folds a reflex angle") << int(ToolSelection::MMT_PROTRACTOR) << true;
    QTest::newRow("the geo protractor does not") << int(ToolSelection::MMT_GEOPROTRACTOR) << false;
    QTest::newRow("nor does the toggleable one") << int(ToolSelection::MMT_PROTRACTOR_TOGGLEABLE) << false;
}

void TstInstrumentController::protractorsHandOnTheirAngle()
{
    QFETCH(int, tool);
    QFETCH(bool, fold);
    // The angle kind registers how it is built; here a stand-in records what it is given.
    QList<QLineF> given;
    QList<bool> folds;
    // The builder holds references to given and folds, so it must not stay registered after this
    // function ends. It returns a plain line as the new object, because the controller needs
    // something it can put on the page.
    InstrumentHook::setAngleBuilder([&](const QList<QLineF> &lines, bool folded) -> BObject * {
        given = lines;
        folds << folded;
        auto *path = new BPath(ToolSelection::T_LINE_LINE, QString(), nullptr, ToolSelection::instance());
        // The QRectF only carries the two end points here: its corners are the points, and its
        // width or height may be negative.
        path->setLine(QRectF(lines.first().p1(), lines.first().p2()));
        path->finishDrawing();
        return path;
    });
    m_window->board.view->setZoom(2, false);
    ToolSelection::instance()->selectMathTool(tool);
    auto *protractor = m_window->central->findChild<Protractor *>();
    QVERIFY(protractor);
    BPage *page = m_window->board.page();
    QUndoStack *undo = m_window->board.document->undoStack();
    // The button's rectangle is in the protractor's own coordinates, so it goes through the
    // transform to give a point on the widget.
    const QPoint ok = protractor->transform().mapRect(protractor->okRect()).center();
    // The protractor is not turned or opened first, so both arms still lie on each other when the
    // angle is handed on.
    InstrumentInput::press(protractor, ok);
    InstrumentInput::release(protractor, ok);
    // Taken out before the results are compared, so that a failed comparison cannot leave it
    // behind. The test for a missing angle kind depends on there being no builder.
    InstrumentHook::setAngleBuilder(nullptr);
    // Comparing with a list of one checks the flag and also that the builder was called just once.
    QCOMPARE(folds, QList<bool>{fold});
    QCOMPARE(page->objects().size(), 1);
    QCOMPARE(undo->count(), 1);
    // The arms reach the angle in scene coordinates: mapped back, they lie where the protractor
    // shows them, from its centre to the left end of its diameter.
    QCOMPARE(given.size(), 2);
    const QPointF centre = protractor->mapToGlobal(protractor->centre().toPoint());
    // Both arms are compared with this same point, since an angle that has not been opened has its
    // two ends together.
    const QPointF leftEnd = protractor->mapToGlobal(QPoint(54 + 24, 399));
    for (const QLineF &arm : given) {
        QVERIFY(QLineF(sceneToGlobal(m_window->board.view, arm.p1()), centre).length() <= 1.5);
        QVERIFY(QLineF(sceneToGlobal(m_window->board.view, arm.p2()), leftEnd).length() <= 1.5);
        // At zoom 2 the 321 px arm is half as long on the page.
        QVERIFY(qAbs(arm.length() - 321 / 2.0) <= 1.5);
    }
}

void TstInstrumentController::angleWithoutAnAngleKindAddsNothing()
{
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_PROTRACTOR);
    auto *protractor = m_window->central->findChild<Protractor *>();
    QVERIFY(protractor);
    const QPoint ok = protractor->transform().mapRect(protractor->okRect()).center();
    InstrumentInput::press(protractor, ok);
    InstrumentInput::release(protractor, ok);
    // Without a builder there is no object to add, and the undo stack must not get an empty step
    // either. The protractor stays open.
    QVERIFY(m_window->board.page()->objects().isEmpty());
    QCOMPARE(m_window->board.document->undoStack()->count(), 0);
    QVERIFY(protractor->isVisible());
}

void TstInstrumentController::separateLinesOfAnAngle()
{
    BPage *page = m_window->board.page();
    QUndoStack *undo = m_window->board.document->undoStack();
    const int steps = undo->count();
    const QList<QLineF> arms{QLineF(960, 540, 1200, 540), QLineF(960, 540, 960, 300)};
    // Called on the controller directly, with the flag that asks for separate lines. No angle
    // builder is needed, because each arm becomes an ordinary line.
    m_window->board.controller->createAngle(arms, true);
    QCOMPARE(page->objects().size(), 2);
    // Each line can be undone on its own, so two arms make two steps, while an angle made as one
    // object takes one.
    QCOMPARE(undo->count(), steps + 2);
    for (int i = 0; i < 2; ++i) {
        auto *path = dynamic_cast<BPath *>(page->objects().at(i));
        QVERIFY(path);
        QCOMPARE(path->objectType(), int(ToolSelection::T_LINE_LINE));
        const QLineF ends = sceneEnds(path);
        // The far ends differ, to the right and above the shared corner, so comparing them by
        // index also checks that the arms keep their order.
        QVERIFY(QLineF(sceneToGlobal(m_window->board.view, ends.p2()), arms[i].p2()).length() <= 1);
    }
}

void TstInstrumentController::eachObjectIsOneStepAndSentOn()
{
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_RULER);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_COMPASSES);
    auto *ruler = m_window->central->findChild<Ruler *>();
    auto *compass = m_window->central->findChild<Compass *>();
    QVERIFY(ruler && compass);
    BPage *page = m_window->board.page();
    QUndoStack *undo = m_window->board.document->undoStack();
    // How many updates an object causes is left open: the checks ask only that there are some
    // after the line and more after the arc.
    QSignalSpy sent(m_window->board.controller, &ViewController::documentUpdate);
    emitSignal(ruler, "createLine", Q_ARG(QLineF, QLineF(600, 500, 900, 500)));
    QCOMPARE(undo->count(), 1);
    QVERIFY(!sent.isEmpty());
    const int afterLine = sent.count();
    emitSignal(compass, "createArc", Q_ARG(QRectF, QRectF(800, 400, 200, 200)), Q_ARG(double, 0.0),
               Q_ARG(double, 120.0));
    QCOMPARE(undo->count(), 2);
    QVERIFY(sent.count() > afterLine);
    QCOMPARE(page->objects().size(), 2);
    // The arc came last and is undone first, which leaves the line; the second undo empties the
    // page.
    undo->undo();
    QCOMPARE(page->objects().size(), 1);
    QCOMPARE(page->objects().first()->objectType(), int(ToolSelection::T_LINE_LINE));
    undo->undo();
    QVERIFY(page->objects().isEmpty());
}

void TstInstrumentController::objectsAreSavedAndOpenedAgain()
{
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_RULER);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_COMPASSES);
    auto *ruler = m_window->central->findChild<Ruler *>();
    auto *compass = m_window->central->findChild<Compass *>();
    QVERIFY(ruler && compass);
    // Four objects in a fixed order: line, arc of 120, full circle and a pie going backwards. The
    // list of types after loading follows the same order.
    emitSignal(ruler, "createLine", Q_ARG(QLineF, QLineF(600, 500, 900, 500)));
    emitSignal(compass, "createArc", Q_ARG(QRectF, QRectF(800, 400, 200, 200)), Q_ARG(double, 30.0),
               Q_ARG(double, 120.0));
    emitSignal(compass, "createArc", Q_ARG(QRectF, QRectF(800, 400, 200, 200)), Q_ARG(double, 0.0),
               Q_ARG(double, 360.0));
    emitSignal(compass, "createPie", Q_ARG(QRectF, QRectF(300, 300, 200, 200)), Q_ARG(double, 0.0),
               Q_ARG(double, -90.0));
    BPage *page = m_window->board.page();
    QCOMPARE(page->objects().size(), 4);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("instruments.sorvel"));
    SorvelFile writer;
    writer.setDocument(m_window->board.document);
    QVERIFY(writer.save(file));
    // Declared before the reader that is given its address, so the document is destroyed after it.
    BDocument reopened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&reopened);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(file);
    // Checked straight after load, with no waiting, so loading has to be finished when the call
    // returns.
    QCOMPARE(loaded.count(), 1);
    const BObjectList again = reopened.page(0)->objects();
    QCOMPARE(again.size(), 4);
    const QList<int> types{ToolSelection::T_LINE_LINE, ToolSelection::T_SHAPE_ARC,
                           ToolSelection::T_SHAPE_CIRCLE, ToolSelection::T_SHAPE_PIE};
    for (int i = 0; i < 4; ++i) {
        auto *original = dynamic_cast<BPath *>(page->objects().at(i));
        auto *copy = dynamic_cast<BPath *>(again.at(i));
        QVERIFY(original && copy);
        QCOMPARE(copy->objectType(), types[i]);
        // The outlines are compared on the scene, not as bare paths, so the result does not depend
        // on how the file divides a figure between its position and its path.
        const QRectF a = original->sceneTransform().map(original->path()).boundingRect();
        const QRectF b = copy->sceneTransform().map(copy->path()).boundingRect();
        QVERIFY2(QLineF(a.topLeft(), b.topLeft()).length() < 0.5 &&
                     QLineF(a.bottomRight(), b.bottomRight()).length() < 0.5,
                 qPrintable(QString::number(i)));
    }
}

void TstInstrumentController::pressBesideATurnedRulerDraws()
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_RULER);
    auto *ruler = m_window->central->findChild<Ruler *>();
    QVERIFY(ruler);
    // Fixes the geometry on which the points below are based. The square runs from (460, 130) to
    // (1160, 830), so (500, 170) is 40 pixels inside its corner.
    QCOMPARE(ruler->geometry(), QRect(460, 130, 700, 700));
    InstrumentInput::turnHandle(ruler->rotateHandle(), ruler->mapToGlobal(ruler->pivot().toPoint()), 40);
    // The angle may be given as 40 in either direction or as the rest of a full turn, 320. The 2
    // degrees allow for pointer positions in whole pixels.
    QVERIFY(qAbs(qAbs(ruler->rotation()) - 40) < 2 || qAbs(qAbs(ruler->rotation()) - 320) < 2);
    BPage *page = m_window->board.page();
    const int objects = page->objects().size();
    // Inside the ruler's square, well away from its turned body.
    QWindow *window = m_window->window.windowHandle();
    // childAt takes masks into account, so it finds the board through the empty part of the
    // ruler's square.
    QCOMPARE(m_window->window.childAt(QPoint(500, 170)), m_window->board.view->viewport());
    // These events go to the window and not to a chosen widget, so Qt itself finds the receiver
    // under the pointer. Sent straight to the view, they would arrive even if the ruler were in
    // the way.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(500, 170));
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window, QPoint(500 + 10 * i, 170 + 5 * i));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 220));
    // Tries again for a while, because the stroke need not be on the page at the moment the
    // release returns.
    QTRY_COMPARE(page->objects().size(), objects + 1);
    // A press on the ruler's body is the ruler's.
    const QPoint body = m_window->central->mapTo(
        &m_window->window, ruler->mapToParent(ruler->transform().map(ruler->bodyRect().center()).toPoint()));
    // The middle of the body is taken from the ruler's own coordinates through its rotation to the
    // widget, then to the central widget and the window. This is the counterpart of the check
    // above: a mask that let everything through would pass there and fail here.
    QVERIFY(m_window->window.childAt(body) != m_window->board.view->viewport());
}

INSTRUMENT_TEST_MAIN(TstInstrumentController)
#include "tst_instrumentcontroller.moc"
