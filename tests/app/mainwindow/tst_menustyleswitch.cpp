// Switching between the modern and the classic style while the program runs: the menus swap
// without a restart, the tool stays, and a right click on the board opens the classic object menu
// only in the classic style.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/classic/classicappmenu.h"
#include "menus/classic/classicmenu.h"
#include "menus/modern/modernmenu.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Watches for the next pop-up menu while the code under test runs its modal loop, notes which
// one it was and closes it.
class PopupCatcher : public QObject
{
public:
    PopupCatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                m_caught = menu;
                menu->close();
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    QMenu *caught() const { return m_caught; }

private:
    QTimer m_timer;
    QMenu *m_caught = nullptr;
};

} // namespace

class TstMenuStyleSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void switchSwapsTheMenusAndKeepsTheTool_data();
    void switchSwapsTheMenusAndKeepsTheTool();
    void rightClickOpensTheClassicMenuOnlyInTheClassicStyle();

private:
    IsolatedFolders m_folders;
};

void TstMenuStyleSwitch::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

void TstMenuStyleSwitch::switchSwapsTheMenusAndKeepsTheTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("highlighter") << int(ToolSelection::T_PEN_HIGHTLIGHTER);
    QTest::newRow("select") << int(ToolSelection::T_SELECTION);
    QTest::newRow("text") << int(ToolSelection::T_TEXT);
}

void TstMenuStyleSwitch::switchSwapsTheMenusAndKeepsTheTool()
{
    QFETCH(int, tool);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *modern = window.findChild<ModernMenu *>();
    QVERIFY(modern);
    // The classic bar is built when it is first shown.
    QVERIFY(!window.findChild<ClassicMenu *>());
    QVERIFY(modern->isVisible());
    ToolSelection::instance()->setCurrentTool(tool);

    window.setClassicMode(true);
    QVERIFY(Settings::instance()->classicMode());
    auto *classic = window.findChild<ClassicMenu *>();
    QVERIFY(classic);
    QTRY_VERIFY(classic->isVisible());
    QVERIFY(!modern->isVisible());
    QCOMPARE(classic->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(classic->height(), 65);
    QCOMPARE(ToolSelection::instance()->currentTool(), tool);

    window.setClassicMode(false);
    QVERIFY(!Settings::instance()->classicMode());
    QTRY_VERIFY(modern->isVisible());
    QVERIFY(!classic->isVisible());
    QCOMPARE(ToolSelection::instance()->currentTool(), tool);
}

void TstMenuStyleSwitch::rightClickOpensTheClassicMenuOnlyInTheClassicStyle()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphicsView *view = ViewController::instance()->view();
    QVERIFY(view);

    window.setClassicMode(true);
    {
        PopupCatcher catcher;
        emit view->customContextMenuRequested(QPoint(200, 200));
        QCOMPARE(catcher.caught(), ClassicAppMenu::instance(nullptr));
    }
    window.setClassicMode(false);
    {
        PopupCatcher catcher;
        emit view->customContextMenuRequested(QPoint(200, 200));
        QCoreApplication::processEvents();
        QVERIFY(!catcher.caught());
    }
}

QTEST_MAIN(TstMenuStyleSwitch)
#include "tst_menustyleswitch.moc"
