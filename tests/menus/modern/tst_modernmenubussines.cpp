// The quick-pen bar: its twelve pens pick their tools and stay lit, a tool chosen elsewhere lights
// the matching pen and lends its width to every pen of that tool, and the close button hides it.
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/modern/modernmenubussines.h"

#include <QSignalSpy>
#include <QtTest>

// One bar serves all the tests and listens to the program's shared tool selection, so widths given
// to its pens can carry over. The rows that expect 6 for the line pens therefore run before the
// test that gives those pens 11.
class TstModernMenuBussines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void holdsGripTwelvePensAndClose();
    void pensPickTheirTools_data();
    void pensPickTheirTools();
    void toolChosenElsewhereLightsTheMatchingPen();
    void otherToolUnlightsEveryPen();
    void closeHidesTheBar();
    void buttonsFollowTheScale();

private:
    // Created in initTestCase with m_window as its parent, which deletes it.
    ModernMenuBussines *m_bar = nullptr;
    // A QWidget member needs a running QApplication, which QTEST_MAIN creates before the test
    // object.
    QWidget m_window;
};

void TstModernMenuBussines::initTestCase()
{
    initProgramSettings();
    Settings *settings = Settings::instance();
    settings->setUiScale(1.0);
    // The widths expected later come from these two default pens, set before the bar is built: 6
    // for arrows and lines, 16 for the highlighter.
    settings->setDefaultToolPen(ToolSelection::T_PEN_PEN, QPen(Qt::black, 6));
    settings->setDefaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER, QPen(Qt::yellow, 16));
    m_window.resize(800, 900);
    m_window.show();
    m_bar = new ModernMenuBussines(&m_window);
}

void TstModernMenuBussines::init()
{
    // Starting from the selection tool means that a click on a pen is a real change of tool.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
    // Needed before each test because one of them closes the bar they share.
    m_bar->showWidget(false, true);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QTRY_VERIFY(m_bar->isVisible());
}

void TstModernMenuBussines::holdsGripTwelvePensAndClose()
{
    QCOMPARE(m_bar->penButtons().size(), 12);
    QVERIFY(m_bar->isVisible());
    QList<CustomWidget *> all = m_bar->penButtons();
    // The grip and the close button join the list so that the icon and size checks cover all
    // fourteen buttons.
    all << m_bar->grip() << m_bar->closeButton();
    for (CustomWidget *button : all) {
        QVERIFY2(!button->property("icon").value<QPixmap>().isNull(), qPrintable(button->objectName()));
        QCOMPARE(button->size(), QSize(35, 35));
    }
    // Top to bottom: grip, the pens, close.
    QVERIFY(m_bar->grip()->y() < m_bar->penButtons().first()->y());
    QVERIFY(m_bar->penButtons().last()->y() < m_bar->closeButton()->y());
}

void TstModernMenuBussines::pensPickTheirTools_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("width");
    QTest::newRow("black double arrow, the hard pen's width")
        << 0 << int(ToolSelection::T_LINE_SEGMENT) << QColor(Qt::black) << 0 << 6;
    QTest::newRow("red arrow") << 3 << int(ToolSelection::T_LINE_ARROW) << QColor(255, 10, 10) << 0 << 6;
    QTest::newRow("blue line") << 5 << int(ToolSelection::T_LINE_LINE) << QColor(0, 51, 153) << 0 << 6;
    QTest::newRow("green line") << 7 << int(ToolSelection::T_LINE_LINE) << QColor(153, 204, 0) << 0 << 6;
    QTest::newRow("yellow highlighter, the highlighter's own width")
        << 9 << int(ToolSelection::T_PEN_HIGHTLIGHTER) << QColor(255, 204, 0, 150) << 0 << 16;
    QTest::newRow("red dotted line") << 11 << int(ToolSelection::T_LINE_DOT) << QColor(255, 10, 10)
                                     << int(Qt::DotLine) << 6;
}

void TstModernMenuBussines::pensPickTheirTools()
{
    QFETCH(int, index);
    QFETCH(int, tool);
    QFETCH(QColor, color);
    QFETCH(int, penStyle);
    QFETCH(int, width);
    ToolSelection *tools = ToolSelection::instance();
    CustomWidget *pen = m_bar->penButtons().at(index);
    // A real mouse click, so the pen's own handling sets the tool, colour, style and width. The
    // colours compare with their alpha, which is 150 for the yellow highlighter.
    QTest::mouseClick(pen, Qt::LeftButton);
    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().color, color);
    QCOMPARE(tools->currentParams().penStyle, penStyle);
    QCOMPARE(tools->currentParams().width, width);
    // The tool change the click causes leaves the pen lit.
    QVERIFY(pen->isChecked());
    QCOMPARE(m_bar->currentButton(), pen);
}

void TstModernMenuBussines::toolChosenElsewhereLightsTheMatchingPen()
{
    ToolSelection *tools = ToolSelection::instance();
    ToolSelection::ToolParams red;
    red.color = QColor(255, 10, 10, 255);
    red.width = 11;
    // The parameters go in before the tool, so that the bar finds the red colour and the width of
    // 11 when it hears of the tool change.
    tools->setCurrentParams(red, false);
    tools->setCurrentTool(ToolSelection::T_LINE_LINE);
    const QList<CustomWidget *> pens = m_bar->penButtons();
    // Pens 5 and 6 share the line tool and differ in colour, so the tool alone does not decide
    // which one lights up.
    QVERIFY(pens.at(6)->isChecked());
    QVERIFY(!pens.at(5)->isChecked());
    QCOMPARE(m_bar->currentButton(), pens.at(6));
    // Every line pen keeps the width for its next use.
    for (int i : {4, 5, 6, 7})
        QCOMPARE(m_bar->paramsOf(pens.at(i)).width, 11);
    // Pen 0 draws with another tool, T_LINE_SEGMENT, and so keeps its 6. Pen 5 then brings its own
    // blue together with the width of 11 taken over from the red line.
    QCOMPARE(m_bar->paramsOf(pens.at(0)).width, 6);
    QTest::mouseClick(pens.at(5), Qt::LeftButton);
    QCOMPARE(tools->currentParams().width, 11);
    QCOMPARE(tools->currentParams().color, QColor(0, 51, 153));
}

void TstModernMenuBussines::otherToolUnlightsEveryPen()
{
    ToolSelection *tools = ToolSelection::instance();
    QTest::mouseClick(m_bar->penButtons().at(2), Qt::LeftButton);
    QVERIFY(m_bar->penButtons().at(2)->isChecked());
    // A tool that none of the pens stands for: the lit pen goes out and the current button becomes
    // null.
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    for (CustomWidget *pen : m_bar->penButtons())
        QVERIFY(!pen->isChecked());
    QVERIFY(!m_bar->currentButton());
}

void TstModernMenuBussines::closeHidesTheBar()
{
    QSignalSpy visible(m_bar, &CustomWidget::visibleChanged);
    QTest::mouseClick(m_bar->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_bar->isVisible());
    // Checked before last() is read, since that needs a non-empty list. The last signal counts,
    // whatever came before it.
    QVERIFY(!visible.isEmpty());
    QCOMPARE(visible.last().first().toBool(), false);
}

void TstModernMenuBussines::buttonsFollowTheScale()
{
    Settings::instance()->setUiScale(2.0);
    // Called by hand because changing the setting alone sends no request to the bar here.
    scaleChildButtons(m_bar);
    QCOMPARE(m_bar->penButtons().first()->size(), QSize(70, 70));
    QCOMPARE(m_bar->closeButton()->size(), QSize(70, 70));
    // Grip, twelve pens and close make 14 buttons of 70, at least 980 in height.
    QVERIFY(m_bar->height() >= 14 * 70);
    // init does not touch the scale, so it is put back here, and the shared bar's buttons return
    // to 35.
    Settings::instance()->setUiScale(1.0);
    scaleChildButtons(m_bar);
    QCOMPARE(m_bar->grip()->size(), QSize(35, 35));
}

QTEST_MAIN(TstModernMenuBussines)
#include "tst_modernmenubussines.moc"
