// The chart tool panel: its buttons choose the chart kind and with it the tool, the round button
// switches the text-entry mode and follows it, closing gives back the tool the teacher had, and
// the panel grows with the interface scale.
#include "isolatedfolders.h"

#include "document/toolselection.h"
#include "recognition/charts/modernannoscriptdialog.h"

#include <QGridLayout>
#include <QTest>

namespace {

using T = ToolSelection;

// Sends real mouse events to the middle of the button instead of calling its slots, so the tests
// take the same way as a user's click.
void click(CustomWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Null when the panel has no such button, so the names in the test data must be the object names
// of the buttons.
CustomWidget *buttonNamed(ModernAnnoscriptDialog &panel, const QString &name)
{
    return panel.findChild<CustomWidget *>(name);
}

} // namespace

// The tests share the one ToolSelection of the process. init and cleanup run around every data
// row, so a tool or mode left by one row does not reach the next.
class TstChartPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingTakesThePieAndClosingGivesBackThePen();
    void aChartButtonChoosesItsTool_data();
    void aChartButtonChoosesItsTool();
    void theRoundButtonFollowsTheTextMode();
    void choosingAKindLeavesTheTextMode();
    void startAndClearBeforeAnyStrokeDoNothing();
    void thePanelGrowsWithTheScale();
};

void TstChartPanel::initTestCase()
{
    initProgramSettings();
}

void TstChartPanel::init()
{
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    // The pen has to be current before a panel is created, because the panel remembers the tool it
    // finds then and the tests expect that to be the pen.
    ToolSelection::instance()->setCurrentTool(T::T_PEN);
}

void TstChartPanel::cleanup()
{
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    ToolSelection::instance()->setCurrentTool(T::T_NONE);
}

void TstChartPanel::openingTakesThePieAndClosingGivesBackThePen()
{
    ModernAnnoscriptDialog panel;
    QCOMPARE(panel.objectName(), QStringLiteral("ModernAnnoscriptDialog"));
    // Creating the panel is enough to choose the pie chart and its tool; it has not been shown
    // yet.
    QVERIFY(panel.pieChart()->isChecked());
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(T::T_ANNOSCRIPT_PIE_CHART));
    QCOMPARE(panel.rememberedTool(), int(T::T_PEN));
    panel.show();
    click(panel.buttonClose());
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(T::T_PEN));
    // The tool is back right after the click, but the panel may take longer to disappear, so this
    // waits up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isVisible(), 10000);
}

void TstChartPanel::aChartButtonChoosesItsTool_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("textButtonShown");
    QTest::newRow("pie") << "pieChart" << int(T::T_ANNOSCRIPT_PIE_CHART) << true;
    QTest::newRow("bar") << "barChart" << int(T::T_ANNOSCRIPT_BAR_CHART) << true;
    QTest::newRow("line") << "lineChart" << int(T::T_ANNOSCRIPT_LINE_CHART) << true;
    QTest::newRow("flow chart hides the round button")
        << "flowChart" << int(T::T_ANNOSCRIPT_FLOW_CHART) << false;
    QTest::newRow("mind map hides the round button") << "mindMap" << int(T::T_ANNOSCRIPT_MIND_MAP) << false;
}

void TstChartPanel::aChartButtonChoosesItsTool()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    QFETCH(bool, textButtonShown);
    ModernAnnoscriptDialog panel;
    panel.show();
    // From a kind that hides the round button, so that showing it again is seen too.
    click(panel.flowChart());
    click(buttonNamed(panel, button));
    QCOMPARE(int(ToolSelection::instance()->currentTool()), tool);
    const QList<CustomWidget *> kinds{panel.pieChart(), panel.lineChart(), panel.barChart(),
                                      panel.flowChart(), panel.mindMap()};
    // Exactly the chosen kind may be checked, so the earlier choice of the flow chart must have
    // been undone, except in the row that chooses it again.
    for (CustomWidget *kind : kinds)
        QCOMPARE(kind->isChecked(), kind->objectName() == button);
    // isVisibleTo asks whether the button would show if the panel did, so the answer does not
    // depend on the state of the panel's window.
    QCOMPARE(panel.buttonText()->isVisibleTo(&panel), textButtonShown);
    // A chart tool chosen from the panel is never the tool it gives back.
    QCOMPARE(panel.rememberedTool(), int(T::T_PEN));
}

void TstChartPanel::theRoundButtonFollowsTheTextMode()
{
    ModernAnnoscriptDialog panel;
    panel.show();
    click(panel.buttonText());
    QVERIFY(ToolSelection::instance()->isAnnoscriptTextEditActive());
    QVERIFY(panel.buttonText()->isChecked());
    // A second click switches the mode off again, and the button and ToolSelection must agree
    // after each one.
    click(panel.buttonText());
    QVERIFY(!ToolSelection::instance()->isAnnoscriptTextEditActive());
    QVERIFY(!panel.buttonText()->isChecked());
    // Changed elsewhere, the button follows.
    ToolSelection::instance()->setAnnoscriptTextEditActive(true);
    // No events are processed in between, so the button has to follow within the call that changes
    // the mode.
    QVERIFY(panel.buttonText()->isChecked());
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    QVERIFY(!panel.buttonText()->isChecked());
}

void TstChartPanel::choosingAKindLeavesTheTextMode()
{
    ModernAnnoscriptDialog panel;
    panel.show();
    click(panel.buttonText());
    QVERIFY(ToolSelection::instance()->isAnnoscriptTextEditActive());
    // The bar chart differs from the pie chart the panel starts with, so this click changes the
    // tool as well as ending text entry.
    click(panel.barChart());
    QVERIFY(!ToolSelection::instance()->isAnnoscriptTextEditActive());
    QVERIFY(!panel.buttonText()->isChecked());
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(T::T_ANNOSCRIPT_BAR_CHART));
}

void TstChartPanel::startAndClearBeforeAnyStrokeDoNothing()
{
    ModernAnnoscriptDialog panel;
    panel.show();
    click(panel.startRecognitionButton());
    click(panel.buttonClear());
    // With nothing drawn, neither button may change the tool or close the panel: the pie chart
    // chosen on opening stays current.
    QCOMPARE(int(ToolSelection::instance()->currentTool()), int(T::T_ANNOSCRIPT_PIE_CHART));
    QVERIFY(panel.isVisible());
}

void TstChartPanel::thePanelGrowsWithTheScale()
{
    ModernAnnoscriptDialog panel;
    panel.setScale(1.5);
    // One and a half times the 670x85 checked at the end: the width gives 1005, and the height of
    // 127.5 is cut to 127.
    QCOMPARE(panel.size(), QSize(1005, 127));
    for (CustomWidget *button : {panel.pieChart(), panel.lineChart(), panel.barChart(), panel.flowChart(),
                                 panel.mindMap(), panel.startRecognitionButton(), panel.buttonClear()})
        QCOMPARE(button->maximumSize(), QSize(97, 97));
    QCOMPARE(panel.buttonText()->maximumSize(), QSize(45, 45));
    QCOMPARE(panel.buttonClose()->maximumSize(), QSize(60, 60));
    auto *grid = panel.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    // The margins are left, top, right and bottom; the left one is twice the others at either
    // scale, 30 to 15 here and 20 to 10 below.
    QCOMPARE(grid->contentsMargins(), QMargins(30, 15, 15, 15));
    QCOMPARE(grid->horizontalSpacing(), 15);
    // Scaled from the first margins, not from the scaled ones.
    panel.setScale(1.0);
    // Had the scale been applied to the current margins, a factor of 1.0 would have left them at
    // 30 and 15.
    QCOMPARE(grid->contentsMargins(), QMargins(20, 10, 10, 10));
    QCOMPARE(panel.size(), QSize(670, 85));
}

QTEST_MAIN(TstChartPanel)
#include "tst_chartpanel.moc"
