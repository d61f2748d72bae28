// The pull-out handles on the window's edge stay in reach when something opens over the board:
// the start menu opens beside them and a tool's pop-up in a band they keep clear of; where a
// pop-up would still meet one, the pop-up lies over it. The handles keep their places while
// either is open.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/modern/moderndialoghome.h"
#include "menus/modern/modernmenu.h"
#include "menus/modern/modernmenubutton.h"
#include "menus/modern/modernmenunavigation.h"
#include "menus/modern/modernmenutools.h"
#include "panels/tooldialogs/customtooldialog.h"
#include "panels/tooldialogs/moderndialogcolorline.h"
#include "panels/tooldialogs/moderndialogpen.h"
#include "panels/tooldialogs/pulloutwidget.h"

#include <QtTest>

namespace {

QList<PullOutWidget *> shownHandles(MainWindow &window)
{
    QList<PullOutWidget *> handles;
    for (int kind : {PullOutWidget::ResourceBank, PullOutWidget::SessionTools, PullOutWidget::DesktopMode,
                     PullOutWidget::ClassroomPanel}) {
        PullOutWidget *handle = window.pullOutHandle(kind);
        if (handle && handle->isVisible())
            handles << handle;
    }
    return handles;
}

QList<QRect> placesOf(const QList<PullOutWidget *> &handles)
{
    QList<QRect> places;
    for (PullOutWidget *handle : handles)
        places << handle->geometry();
    return places;
}

// Where the pop-up and a handle meet, what the user sees (and presses) is the pop-up. Returns how
// many handles it meets.
int checkPopupOver(MainWindow &window, QWidget *popup, const QList<PullOutWidget *> &handles)
{
    QWidget *central = window.centralWidget();
    const QRect area(popup->mapTo(central, QPoint()), popup->size());
    int met = 0;
    for (PullOutWidget *handle : handles) {
        const QRect both = area & handle->geometry();
        if (both.isEmpty())
            continue;
        ++met;
        QWidget *seen = central->childAt(both.center());
        if (seen != popup && !popup->isAncestorOf(seen)) {
            qWarning() << handle->objectName() << "lies over the pop-up at" << both.center();
            return -1;
        }
    }
    return met;
}

} // namespace

class TstPullOutHandles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folders.apply(); }
    void popupsLieOverTheHandles_data();
    void popupsLieOverTheHandles();

private:
    IsolatedFolders m_folders;
};

void TstPullOutHandles::popupsLieOverTheHandles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("position");
    QTest::newRow("a laptop with the menu at the bottom") << QSize(1366, 768) << 0;
    QTest::newRow("a board with the menu at the bottom") << QSize(1920, 1080) << 0;
    QTest::newRow("a laptop with the menu at the top") << QSize(1366, 768) << 1;
}

void TstPullOutHandles::popupsLieOverTheHandles()
{
    QFETCH(QSize, size);
    QFETCH(int, position);
    Settings::instance()->setModernMenuPos(position);
    Settings::instance()->setAutoHideModernToolDialogs(false);
    MainWindow window;
    window.setClassicMode(false);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *menu = window.findChild<ModernMenu *>();
    QVERIFY(menu);
    QTRY_VERIFY(!shownHandles(window).isEmpty());
    const QList<PullOutWidget *> handles = shownHandles(window);
    const QList<QRect> places = placesOf(handles);

    ModernDialogHome *home = menu->navigationPanel()->homeDialog();
    menu->navigationPanel()->showHomeDialog();
    QTRY_VERIFY(home->isVisible() && !home->isAnimationRunning());
    // The start menu opens beside the handles' edge, next to them and over none.
    QCOMPARE(checkPopupOver(window, home, handles), 0);
    QCOMPARE(placesOf(handles), places);
    home->hideWidget();
    QTRY_VERIFY(!home->isVisible());

    // A pen pop-up open by the menu leaves the handles where they were, and meets none of them.
    ModernMenuTools *tools = menu->findChild<ModernMenuTools *>();
    QVERIFY(tools);
    emit tools->pensButton()->buttonClicked();
    QTRY_VERIFY(tools->penDialog()->isVisible() && !tools->penDialog()->isAnimationRunning());
    QCOMPARE(checkPopupOver(window, tools->penDialog(), handles), 0);
    if (tools->penDialog()->colorLine() && tools->penDialog()->colorLine()->isVisible())
        QCOMPARE(checkPopupOver(window, tools->penDialog()->colorLine(), handles), 0);
    QCOMPARE(placesOf(handles), places);
}

QTEST_MAIN(TstPullOutHandles)
#include "tst_pullouthandles.moc"
