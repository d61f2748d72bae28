// The classic bar, the teacher's panel, the resource bank and the on-screen keyboard are built
// when they are first needed, not with the window; built late, each shows and answers what one
// built with the window would: the classic bar the document's undo state and the class's
// screen-share item, the teacher's panel the classroom tab, a vote opened on the board and the
// painting block, the bank its tab and every menu that opens it, the keyboard the board's button,
// the dialogs that offer it and a saved document.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "classroom/panels/teacherform.h"
#include "document/bobject.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/classic/classicmenu.h"
#include "menus/modern/modernmenunavigation.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "panels/tooldialogs/pulloutwidget.h"
#include "resources/bank/resourcebankdialog.h"
#include "widgets/customwidget.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/keyboard/keyboardicon.h"

#include <QtTest>

class TstPanelsOnDemand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void classicBarBuiltLateShowsTheWindowsState_data();
    void classicBarBuiltLateShowsTheWindowsState();
    void teacherPanelIsBuiltWhenFirstNeeded_data();
    void teacherPanelIsBuiltWhenFirstNeeded();
    void resourceBankIsBuiltWhenFirstOpened_data();
    void resourceBankIsBuiltWhenFirstOpened();
    void keyboardIsMadeWhenFirstNeeded_data();
    void keyboardIsMadeWhenFirstNeeded();

private:
    IsolatedFolders m_folders;
};

void TstPanelsOnDemand::initTestCase()
{
    m_folders.apply();
    QVERIFY(writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
                      "[General]\nstartWindowed=true\nclassicMode=false\n"));
}

void TstPanelsOnDemand::cleanup()
{
    Settings::instance()->setClassicMode(false);
    Settings::instance()->setPaintingBlocked(false);
}

void TstPanelsOnDemand::classicBarBuiltLateShowsTheWindowsState_data()
{
    QTest::addColumn<bool>("addPage");
    QTest::addColumn<bool>("openClass");
    QTest::newRow("nothing done yet: no undo, no screen share") << false << false;
    QTest::newRow("a page added: undo offered") << true << false;
    QTest::newRow("a class open: screen share offered") << false << true;
    QTest::newRow("both") << true << true;
}

void TstPanelsOnDemand::classicBarBuiltLateShowsTheWindowsState()
{
    QFETCH(bool, addPage);
    QFETCH(bool, openClass);
    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.findChild<ClassicMenu *>());
    if (addPage)
        emit OneTouchTool::instance()->addPageRequest();
    if (openClass) {
        // As the teacher's peer reports a class it opened.
        QVERIFY(window.teacher());
        ViewController::instance()->classCreated();
    }

    window.setClassicMode(true);
    auto *bar = window.findChild<ClassicMenu *>();
    QVERIFY(bar);
    QCOMPARE(window.classicMenu(), bar);
    QTRY_VERIFY(bar->isVisible());
    auto *undo = bar->findChild<CustomWidget *>(QStringLiteral("Undo"));
    auto *share = bar->findChild<CustomWidget *>(QStringLiteral("ScreenShare"));
    QVERIFY(undo);
    QVERIFY(share);
    QCOMPARE(undo->isEnabled(), addPage);
    QCOMPARE(share->isVisible(), openClass);

    // The bar goes on following the class as one built with the window does.
    ViewController::instance()->classClosed();
    QVERIFY(!share->isVisible());
}

void TstPanelsOnDemand::teacherPanelIsBuiltWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("need");
    QTest::newRow("the classroom tab pressed") << QStringLiteral("tab");
    QTest::newRow("the file exchange asked for") << QStringLiteral("exchange");
    QTest::newRow("a vote opened on the board") << QStringLiteral("vote");
}

void TstPanelsOnDemand::teacherPanelIsBuiltWhenFirstNeeded()
{
    QFETCH(QString, need);
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PullOutWidget *tab = window.pullOutHandle(PullOutWidget::ClassroomPanel);
    QVERIFY(tab);
    QTRY_VERIFY(tab->isVisible());
    QVERIFY(!window.findChild<TeacherForm *>());

    ViewController *controller = ViewController::instance();
    QString voteId;
    if (need == QLatin1String("tab")) {
        QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    } else if (need == QLatin1String("exchange")) {
        emit ToolSelection::instance()->showFileExchange();
    } else {
        BObject *vote = controller->addSceneItem(QRectF(300, 200, 0, 0), ToolSelection::T_VOTE);
        QVERIFY(vote);
        voteId = vote->objectId();
        controller->selection()->removeSelectedItems();
        QVERIFY(controller->selection()->addObject(vote));
        controller->showVoteSettings();
    }
    auto *panel = window.findChild<TeacherForm *>();
    QVERIFY(panel);
    QCOMPARE(window.findChildren<TeacherForm *>().size(), 1);
    QCOMPARE(tab->controlledWidget(), static_cast<QWidget *>(panel));
    if (need == QLatin1String("tab"))
        QTRY_VERIFY(panel->isVisible());
    if (!voteId.isEmpty())
        QCOMPARE(panel->voteObjectId(), voteId);

    // The panel's requests reach the window as from a panel built with it.
    emit panel->blockPaintingUi(true);
    QVERIFY(Settings::instance()->isPaintingBlocked());
    emit panel->blockPaintingUi(false);
    QVERIFY(!Settings::instance()->isPaintingBlocked());
    // Needed again, it is the same panel.
    window.showTeacherForm();
    QCOMPARE(window.findChildren<TeacherForm *>().size(), 1);
}

void TstPanelsOnDemand::resourceBankIsBuiltWhenFirstOpened_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("its tab pressed") << QStringLiteral("tab");
    QTest::newRow("the modern menu's button") << QStringLiteral("modern");
    QTest::newRow("the classic bar's item") << QStringLiteral("classic");
}

void TstPanelsOnDemand::resourceBankIsBuiltWhenFirstOpened()
{
    QFETCH(QString, opener);
    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PullOutWidget *tab = window.pullOutHandle(PullOutWidget::ResourceBank);
    QVERIFY(tab);
    QTRY_VERIFY(tab->isVisible());
    QVERIFY(!window.findChild<ResourceBankDialog *>());
    QVERIFY(!tab->controlledWidget());

    auto *navigation = window.findChild<ModernMenuNavigation *>();
    QVERIFY(navigation);
    if (opener == QLatin1String("tab")) {
        QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    } else if (opener == QLatin1String("modern")) {
        navigation->showResourceBankDialog();
    } else {
        window.setClassicMode(true);
        ClassicMenu *bar = window.classicMenu();
        QVERIFY(bar);
        auto *item = bar->findChild<CustomWidget *>(QStringLiteral("Resource Bank"));
        QVERIFY(item);
        emit item->clicked();
    }
    auto *bank = window.findChild<ResourceBankDialog *>();
    QVERIFY(bank);
    QTRY_VERIFY(bank->isVisible());
    // Its tab follows it as a tab given the bank at the start does: a press puts it away.
    QCOMPARE(tab->controlledWidget(), static_cast<QWidget *>(bank));
    // The bank makes its folders as it is built, where the settings put the resources.
    const QString resources = Settings::instance()->resourcePath();
    QVERIFY(QFileInfo(resources + QStringLiteral("ResourceBank/UserBank")).isDir());
    QVERIFY(QFileInfo(resources + QStringLiteral("Collections")).isDir());

    if (opener != QLatin1String("classic")) {
        // A press while the bank still slides in is not taken.
        QTRY_VERIFY(!bank->isAnimationRunning());
        QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
        QTRY_VERIFY(!bank->isVisible());
    } else {
        bank->hide();
    }
    // Opened again from any place, it is the same bank.
    navigation->showResourceBankDialog();
    QTRY_VERIFY(bank->isVisible());
    QCOMPARE(window.findChildren<ResourceBankDialog *>().size(), 1);
}

void TstPanelsOnDemand::keyboardIsMadeWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("need");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the board's keyboard button") << QStringLiteral("button") << true;
    QTest::newRow("a panel with fields built") << QStringLiteral("panel") << false;
}

void TstPanelsOnDemand::keyboardIsMadeWhenFirstNeeded()
{
    QFETCH(QString, need);
    QFETCH(bool, shown);
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!Keyboard::existing());
    // A document saved before the keyboard was ever needed makes none.
    emit window.documentSaved();
    QVERIFY(!Keyboard::existing());

    if (need == QLatin1String("button"))
        emit ToolSelection::instance()->showKeyboard();
    else
        window.showTeacherForm();
    Keyboard *keyboard = Keyboard::existing();
    QVERIFY(keyboard);
    QCOMPARE(Keyboard::instance(), keyboard);
    // It belongs to the window as the keyboard made with it did.
    QCOMPARE(keyboard->parentWidget(), static_cast<QWidget *>(&window));
    QCOMPARE(keyboard->keyboardIcon()->parentWidget(), static_cast<QWidget *>(&window));
    if (shown) {
        // The button offers the keyboard: its window, or its icon beside the field in use.
        QTRY_VERIFY(keyboard->isVisible() || keyboard->isIconVisible());
    } else {
        auto *panel = window.findChild<TeacherForm *>();
        QVERIFY(panel);
        QVERIFY(keyboard->isMonitored(panel));
        QVERIFY(!keyboard->isVisible());
    }
    // A saved document puts the keyboard's window away.
    keyboard->show();
    QVERIFY(keyboard->isVisible());
    emit window.documentSaved();
    QTRY_VERIFY(!keyboard->isVisible());
}

QTEST_MAIN(TstPanelsOnDemand)
#include "tst_panelsondemand.moc"
