// The Subjects page of the session tools panel: its groups, the items and the tool each opens, the
// items of tools the board does not have yet waiting disabled, and the panel hiding once an item is
// clicked.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "document/toolselection.h"
#include "settingsui/customsessionsubmenubutton.h"
#include "settingsui/sessionsubjects.h"
#include "settingsui/sessiontoolsdialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives the Subjects page with real mouse clicks and listens on the shared ToolSelection object
// for the signal each item raises. An item is enabled only when something is connected to its
// signal, and that is looked at when the page shows, so the tests connect a spy, a lambda or a
// whole board before showing it. That makes order matter: the test of a waiting item has to run
// before a test that creates a board. Other tests cover opening and closing the groups, the hiding
// of the surrounding panel and the fitting of long labels.
void sessionsubjectsClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, so moving a declaration
// changes which tests have already left a board's connections behind.
class TstSessionSubjects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Before any board exists: its controller stays for the rest of the program.
    void itemWaitsForItsTool();
    void itemOpensItsTool_data();
    // Runs once per row of the data function with the same name plus _data; Qt Test pairs the two
    // by that name.
    void itemOpensItsTool();
    void groupsAtFirst();
    void groupsOpenIndependently();
    void clickedItemHidesThePanel();
    void toolsTheBoardHasAreEnabled();
    void longLabelsTakeTwoLines_data();
    void longLabelsTakeTwoLines();
};

void TstSessionSubjects::initTestCase()
{
    initProgramSettings();
    // The pixel figures in these tests, such as items of 80 by 96, hold at scale 1, so the scale
    // is fixed before a page is built.
    Settings::instance()->setUiScale(1.0);
}

// Ids start again at 0 in each group, so an item is named by group and id together. The signals
// are bare signatures without the SIGNAL() digit, because the test looks them up in the
// meta-object.
void TstSessionSubjects::itemOpensItsTool_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QByteArray>("signal");
    // Appended to the names of signals that carry a position. The test later recognises them by
    // this ending and then checks the point as well.
    const QByteArray withPoint = QByteArrayLiteral("(QPoint)");
    QTest::newRow("function graph") << int(SessionSubjects::Maths) << 0 << "Function Graph"
                                    << "Subjects/FunctionGraph.png" << QByteArray("showFunctionPlot()");
    QTest::newRow("x/y axis") << int(SessionSubjects::Maths) << 1 << "x/y Axis"
                              << "Subjects/XYaxis.png" << QByteArray("coordinateSystem()");
    QTest::newRow("formula recognition")
        << int(SessionSubjects::Maths) << 2 << "Formula Recognition"
        << "Subjects/FormulaRecognition.png" << QByteArray("formulaRecognition()");
    QTest::newRow("calculator") << int(SessionSubjects::Maths) << 3 << "Calculator"
                                << "Subjects/Calculator.png" << QByteArray("showCalculator()");
    // Icon paths are relative to the SessionTools folder, so this Maths item can take its picture
    // from the PresentationTools folder.
    QTest::newRow("teaching clock, a presentation tool")
        << int(SessionSubjects::Maths) << 4 << "Teaching Clock"
        << "PresentationTools/TeachingClock.png" << QByteArray("showTeachingClock()");
    QTest::newRow("45 set square") << int(SessionSubjects::Geometry) << 0 << "45 Set Square"
                                   << "Subjects/45SetSquare.png"
                                   << QByteArray("showTriangleSquare") + withPoint;
    // Unlike the other instruments of this group, its signal has no point, so the check for the
    // null point is skipped for this row.
    QTest::newRow("30/60 set square") << int(SessionSubjects::Geometry) << 1 << "30/60 Set Square"
                                      << "Subjects/60SetSquare.png" << QByteArray("showSetSquare()");
    QTest::newRow("ruler") << int(SessionSubjects::Geometry) << 2 << "Ruler"
                           << "Subjects/Ruler.png" << QByteArray("showRuler") + withPoint;
    QTest::newRow("protractor") << int(SessionSubjects::Geometry) << 3 << "Protractor"
                                << "Subjects/Protractor.png" << QByteArray("showProtractor") + withPoint;
    QTest::newRow("compass") << int(SessionSubjects::Geometry) << 4 << "Compass"
                             << "Subjects/Compass.png" << QByteArray("showCompass") + withPoint;
    QTest::newRow("protractor 180/360")
        << int(SessionSubjects::Geometry) << 5 << "Protractor 180/360"
        << "Subjects/protractor_180_360.png" << QByteArray("showProtractorToggleable") + withPoint;
    QTest::newRow("geo protractor") << int(SessionSubjects::Geography) << 0 << "Geo Protractor"
                                    << "Subjects/GeoProtractor.png"
                                    << QByteArray("showGeoProtractor") + withPoint;
}

void TstSessionSubjects::itemOpensItsTool()
{
    QFETCH(int, group);
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QByteArray, signal);
    // The test stands for the board: it listens for the tool's signal before the page shows.
    ToolSelection *tools = ToolSelection::instance();
    // indexOfSignal() gives -1 for a signature that ToolSelection does not declare. The next check
    // then stops the row and prints the signature, so a renamed signal shows up here and not as a
    // missing click.
    const int index = tools->metaObject()->indexOfSignal(signal.constData());
    QVERIFY2(index >= 0, signal.constData());
    QSignalSpy opened(tools, tools->metaObject()->method(index));
    SessionSubjects page;
    page.resize(420, 700);
    page.show();
    CustomWidget *item = page.item(SessionSubjects::Group(group), id);
    QVERIFY(item);
    QCOMPARE(item->text(), label);
    QCOMPARE(item->size(), QSize(80, 96));
    QCOMPARE(item->property("id").toInt(), id);
    // A QPixmap that cannot load its file is null, so this catches an icon missing from the
    // resources.
    QVERIFY(!QPixmap(QStringLiteral(":/icons/icons/SessionTools/") + icon).isNull());
    // The k-th item of its group lies at row k / 3, column k mod 3.
    auto *grid = static_cast<QGridLayout *>(page.grid(SessionSubjects::Group(group))->layout());
    const int k = page.items(SessionSubjects::Group(group)).indexOf(item);
    // Within a group the id equals the position, so ids must run from 0 without gaps. Compass, id
    // 4, therefore lies at row 4 / 3 = 1, column 4 mod 3 = 1.
    QCOMPARE(k, id);
    // Starting at -1 keeps an item that is not in the grid from passing as row 0, column 0:
    // getItemPosition() leaves the values alone for an invalid index.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, k / 3);
    QCOMPARE(column, k % 3);

    QVERIFY(item->isEnabled());
    QSignalSpy hide(&page, &SessionSubjects::hideWidgetRequest);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A header click toggles its group. Maths is open at first, so clicking its header here would
    // close it and hide the item.
    if (!page.grid(SessionSubjects::Group(group))->isVisible())
        sessionsubjectsClick(page.header(SessionSubjects::Group(group)));
    // Polls while events are handled, as the item must be on screen before it can be clicked.
    QTRY_VERIFY(item->isVisible());
    sessionsubjectsClick(item);
    QCOMPARE(opened.count(), 1);
    // From the menu an instrument comes up in the middle of the board: the null point.
    if (signal.endsWith(QByteArrayLiteral("(QPoint)")))
        QCOMPARE(opened.first().first().toPoint(), QPoint());
    QCOMPARE(hide.count(), 1);
}

void TstSessionSubjects::groupsAtFirst()
{
    SessionSubjects page;
    page.resize(420, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // These counts, 5 + 6 + 1, match the twelve rows of itemOpensItsTool_data(); a new item needs
    // a change in both places.
    QCOMPARE(page.items(SessionSubjects::Maths).size(), 5);
    QCOMPARE(page.items(SessionSubjects::Geometry).size(), 6);
    QCOMPARE(page.items(SessionSubjects::Geography).size(), 1);
    // Only Maths is open at first.
    for (int group = SessionSubjects::Maths; group <= SessionSubjects::Geography; ++group) {
        QVERIFY(page.header(SessionSubjects::Group(group))->isVisible());
        // One comparison covers both cases: it expects true for Maths and false for the other
        // groups.
        QCOMPARE(page.grid(SessionSubjects::Group(group))->isVisible(), group == SessionSubjects::Maths);
    }
}

void TstSessionSubjects::groupsOpenIndependently()
{
    SessionSubjects page;
    page.resize(420, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Opening a second group must leave the first open, and closing Maths afterwards must leave
    // Geography as it is.
    sessionsubjectsClick(page.header(SessionSubjects::Geography));
    QTRY_VERIFY(page.grid(SessionSubjects::Geography)->isVisible());
    QVERIFY(page.grid(SessionSubjects::Maths)->isVisible());
    sessionsubjectsClick(page.header(SessionSubjects::Maths));
    QTRY_VERIFY(!page.grid(SessionSubjects::Maths)->isVisible());
    QVERIFY(page.grid(SessionSubjects::Geography)->isVisible());
    QVERIFY(!page.grid(SessionSubjects::Geometry)->isVisible());
}

void TstSessionSubjects::clickedItemHidesThePanel()
{
    // Declared before the dialog, which is built on the board's window, so the dialog is destroyed
    // first.
    Board board;
    SessionToolsDialog dialog(board.view->window());
    dialog.setGeometry(0, 0, dialog.width(), board.view->window()->height());
    dialog.showWidget(false, true);
    // While the panel slides in its widgets are still moving, so the clicks wait until it has come
    // to rest.
    QTRY_VERIFY(dialog.isVisible() && !dialog.isAnimationRunning());
    // The second line of the caption is a single space, so the text has two lines although only
    // one shows.
    QCOMPARE(dialog.subjectsButton()->text(), QStringLiteral("Subjects\n "));
    sessionsubjectsClick(dialog.subjectsButton());
    // QCOMPARE needs the same type on both sides, hence the cast of the page to QWidget.
    QCOMPARE(dialog.currentPage(), static_cast<QWidget *>(dialog.subjectsPage()));
    CustomWidget *ruler = dialog.subjectsPage()->item(SessionSubjects::Geometry, 2);
    QVERIFY(ruler);
    // Geometry is closed at first, so the ruler exists but is hidden until this click opens its
    // group.
    sessionsubjectsClick(dialog.subjectsPage()->header(SessionSubjects::Geometry));
    QTRY_VERIFY(ruler->isVisible());
    QVERIFY(ruler->isEnabled());
    QSignalSpy opened(ToolSelection::instance(), &ToolSelection::showRuler);
    sessionsubjectsClick(ruler);
    QCOMPARE(opened.count(), 1);
    // The item asks for the hiding at once, but the panel may take time to go, so this polls.
    QTRY_VERIFY(!dialog.isVisible());
}

// No spy is connected in this test, so the enabled items owe their state to connections made by
// the board itself.
void TstSessionSubjects::toolsTheBoardHasAreEnabled()
{
    Board board;
    SessionSubjects page;
    page.show();
    // The board opens the instruments, the function plotter, the coordinate dialog, formula
    // recognition, the calculator and the teaching clock.
    for (int id = 0; id <= 4; ++id)
        QVERIFY2(page.item(SessionSubjects::Maths, id)->isEnabled(), qPrintable(QString::number(id)));
    for (CustomWidget *item : page.items(SessionSubjects::Geometry))
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    QVERIFY(page.item(SessionSubjects::Geography, 0)->isEnabled());
}

void TstSessionSubjects::itemWaitsForItsTool()
{
    SessionSubjects page;
    page.resize(420, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    CustomWidget *clock = page.item(SessionSubjects::Maths, 4);
    // Nothing is connected to showTeachingClock yet, so the item is disabled, and the click below
    // must neither reach it nor hide the page.
    QVERIFY(!clock->isEnabled());
    QSignalSpy hide(&page, &SessionSubjects::hideWidgetRequest);
    sessionsubjectsClick(clock);
    QCOMPARE(hide.count(), 0);
    // Once something opens the teaching clock, the item is there the next time the page shows.
    int opened = 0;
    // A plain QObject stands in as the receiver. It is declared after the counter and so destroyed
    // before it, which cuts the connection before the lambda's reference to the counter could
    // dangle.
    QObject board;
    connect(ToolSelection::instance(), &ToolSelection::showTeachingClock, &board, [&opened] { ++opened; });
    // Connecting alone does not enable the item; the page has to be hidden and shown again to
    // notice the listener.
    page.hide();
    page.show();
    QVERIFY(clock->isEnabled());
    QTRY_VERIFY(clock->isVisible());
    sessionsubjectsClick(clock);
    QCOMPARE(opened, 1);
    QCOMPARE(hide.count(), 1);
}

// The three rows cover the outcomes of fitting a label: it fits on one line, it needs two, or it
// fits on one line in a smaller font.
void TstSessionSubjects::longLabelsTakeTwoLines_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("twoLines");
    QTest::newRow("Calculator fits on one line") << int(SessionSubjects::Maths) << 3 << false;
    QTest::newRow("Formula Recognition takes two") << int(SessionSubjects::Maths) << 2 << true;
    QTest::newRow("30/60 Set Square fits on one line, a little smaller")
        << int(SessionSubjects::Geometry) << 1 << false;
}

// A label too wide for its item at a readable size breaks between its words instead of shrinking
// to a few pixels; each line fits the item, and both stay under the picture.
void TstSessionSubjects::longLabelsTakeTwoLines()
{
    QFETCH(int, group);
    QFETCH(int, id);
    QFETCH(bool, twoLines);
    // The page is never shown here, so the label has to be fitted by the time the page is built.
    SessionSubjects page;
    CustomWidget *item = page.item(SessionSubjects::Group(group), id);
    QVERIFY(item);
    auto *label = item->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->wordWrap(), twoLines);
    QFont font = item->textFont();
    // Measures at the pixel size the item reports after fitting, so the widths below belong to the
    // shrunken text.
    font.setPixelSize(item->textPixelSize());
    const QFontMetrics metrics(font);
    QVERIFY2(item->textPixelSize() >= 8, qPrintable(QString::number(item->textPixelSize())));
    // Wrapping breaks only between words, so the widest single word must fit the item even when
    // the label takes two lines.
    for (const QString &word : item->text().split(QLatin1Char(' ')))
        QVERIFY(metrics.horizontalAdvance(word) <= item->width());
    // Two lines may take up the lowest fifth of the item. At a height of 96 that is 19.2 pixels,
    // so one line may be at most 9.6 high.
    if (twoLines)
        QVERIFY(2 * metrics.lineSpacing() <= item->height() * 0.2);
    else
        QVERIFY(metrics.horizontalAdvance(item->text()) <= item->width());
}

QTEST_MAIN(TstSessionSubjects)
#include "tst_sessionsubjects.moc"
