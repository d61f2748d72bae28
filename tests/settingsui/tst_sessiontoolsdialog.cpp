// The session tools panel: its menu buttons and pages, the background tiles and what each puts on
// the current page, the groups of the background page, and the quick-pen bar of the presentation
// tools page.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/pagebackground.h"
#include "menus/modern/modernmenubussines.h"
#include "settingsui/customsessionsubmenubutton.h"
#include "settingsui/sessionpresentationtools.h"
#include "settingsui/sessionthemes.h"
#include "settingsui/sessiontoolsdialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QUndoStack>

namespace {

// Puts the whole session tools panel over a real board and works it by mouse clicks, checking the
// panel's own state and what reaches the board. Panel bundles the board and the dialog; a test
// creates one, waits until it is settled and then clicks. Background tiles change the current page
// through an undoable command, while the quick-pen item controls a bar that belongs to the board's
// window. The interface scale lives in the shared Settings object, so it is set before a Panel is
// built and put back after a change.
const QString kFolder = QStringLiteral(":/bg/icons/SessionTools/Backgrounds/");

// The tiles of a group in grid order.
QList<CustomWidget *> tilesOf(QWidget *group)
{
    QList<CustomWidget *> tiles;
    // The cast is unchecked, so the group must be laid out by a QGridLayout. A cell that holds
    // anything but a CustomWidget would come out as a null entry.
    auto *grid = static_cast<QGridLayout *>(group->layout());
    for (int i = 0; i < grid->count(); ++i)
        tiles << qobject_cast<CustomWidget *>(grid->itemAt(i)->widget());
    return tiles;
}

// Clicks the centre of the widget, so that point must be visible and not covered; tests scroll to
// an item or wait for the panel first.
void sessiontoolsdialogClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The panel over a board, shown and settled as a user finds it after pulling it out.
struct Panel
{
    // The dialog is built from the board's window, so the board must be complete by then; the
    // order of the members below sees to that.
    Panel() : dialog(board.view->window())
    {
        // As the pull-out handle places it: along the window's edge, as tall as the window.
        dialog.setGeometry(0, 0, dialog.width(), board.view->window()->height());
        dialog.showWidget(false, true);
        // Only a warning, since a failing QVERIFY would leave this constructor and not the test.
        // The tests poll settled() themselves and fail there.
        if (!QTest::qWaitForWindowExposed(board.view->window()))
            qWarning("Panel: the board was never shown");
    }
    // Both parts are needed: the panel can already be visible while it still slides, and a click
    // aimed at a moving button may miss. Tests poll this with QTRY_VERIFY, which keeps the
    // animation running.
    bool settled() const { return dialog.isVisible() && !dialog.isAnimationRunning(); }

    // Must stay before the dialog: members are built in this order and destroyed in reverse, so
    // the board's window outlives the dialog built on it.
    Board board;
    SessionToolsDialog dialog;
};

} // namespace

// Each test makes its own Panel, so pages, open groups and the quick-pen bar start afresh and one
// test does not depend on the clicks of another.
class TstSessionToolsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuButtonsSwitchPages();
    void everyButtonOfTheRowShowsItsPicture();
    void categoryRowFollowsTheScale_data();
    void categoryRowFollowsTheScale();
    void tileGivesThePageItsBackground_data();
    void tileGivesThePageItsBackground();
    void groupsOpenIndependently();
    void quickPenItemShowsAndHidesTheBar();
    void hideQuickPenWithoutABarDoesNothing();
};

void TstSessionToolsDialog::initTestCase()
{
    initProgramSettings();
    Settings::instance()->setUiScale(1.0);
}

// Takes in the fractional scale 1.5 as well as the whole ones, because the expected sizes are cut
// to whole pixels.
void TstSessionToolsDialog::categoryRowFollowsTheScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 1.5, as on a board of 1920 x 1080") << 1.5;
    QTest::newRow("scale 2, as on a 4K board") << 2.0;
}

// The four category buttons are 120 pixels square times the scale, once, side by side inside the
// panel, each with its two-line caption inside it.
void TstSessionToolsDialog::categoryRowFollowsTheScale()
{
    QFETCH(double, scale);
    Settings *settings = Settings::instance();
    // The first start at that scale: the ratio is the scale itself.
    settings->setUiScale(scale);
    // Both values have to be set before the Panel below is built, since the dialog is measured as
    // it comes up, without a later change of scale.
    settings->setScaleRatio(scale);
    Panel panel;
    QTRY_VERIFY(panel.settled());
    SessionToolsDialog &dialog = panel.dialog;
    // At scale 1.5 this is 765 pixels. Four buttons of 180 take 720 of them, so the row fits with
    // 45 to spare.
    QCOMPARE(dialog.width(), int(510 * scale));
    // A null rectangle intersects nothing, so the first button passes the overlap check without a
    // special case.
    QRect previous;
    for (CustomWidget *button : {dialog.themesButton(), dialog.subjectsButton(), dialog.presentationButton(),
                                 dialog.customToolsButton()}) {
        // A button's own position is relative to its parent, so it is mapped to the dialog to
        // compare buttons with each other and with the panel's edges.
        const QRect at(button->mapTo(&dialog, QPoint()), button->size());
        QCOMPARE(at.size(), QSize(int(120 * scale), int(120 * scale)));
        QVERIFY2(dialog.rect().contains(at), qPrintable(button->objectName()));
        // Compares each button with the one just before it, which is enough for a row laid out
        // from one side to the other.
        QVERIFY(!at.intersects(previous));
        previous = at;
        const QFontMetrics metrics(button->textFont());
        // Each line of the caption is measured by itself, because the line break splits the text
        // and only the wider line has to fit.
        for (const QString &line : button->text().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= at.width(), qPrintable(line));
    }
    // Settings outlives this test, so the scale returns to 1 for the tests that run after it.
    settings->setUiScale(1.0);
    settings->setScaleRatio(1.0);
}

void TstSessionToolsDialog::menuButtonsSwitchPages()
{
    Panel panel;
    QTRY_VERIFY(panel.settled());
    SessionToolsDialog &dialog = panel.dialog;
    CustomWidget *themes = dialog.themesButton();
    CustomWidget *presentation = dialog.presentationButton();
    // The themes page is the one shown when the panel first opens.
    QCOMPARE(dialog.currentPage(), static_cast<QWidget *>(dialog.themesPage()));
    QVERIFY(themes->isChecked());
    // A checked button takes its text colour from the checked background colour and an unchecked
    // one from the plain background colour; the checks below see both buttons swap.
    QCOMPARE(themes->textColor(), themes->backgroundColorChecked());

    sessiontoolsdialogClick(presentation);
    QCOMPARE(dialog.currentPage(), static_cast<QWidget *>(dialog.presentationPage()));
    QVERIFY(presentation->isChecked());
    QVERIFY(!themes->isChecked());
    QCOMPARE(themes->textColor(), themes->backgroundColor());
    QCOMPARE(presentation->textColor(), presentation->backgroundColorChecked());

    // The button of the page shown changes nothing.
    sessiontoolsdialogClick(presentation);
    // A plain toggle would be unchecked by the second click and leave the page without a marked
    // button.
    QVERIFY(presentation->isChecked());
    QCOMPARE(dialog.currentPage(), static_cast<QWidget *>(dialog.presentationPage()));
    QVERIFY(dialog.isVisible());
}

void TstSessionToolsDialog::everyButtonOfTheRowShowsItsPicture()
{
    Panel panel;
    QTRY_VERIFY(panel.settled());
    // Without this an empty list would pass, as the loop below would have nothing to check.
    QVERIFY(!panel.dialog.menuButtons().isEmpty());
    for (CustomWidget *button : panel.dialog.menuButtons()) {
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        // Trimmed because a caption may carry a blank second line, as "Subjects" does; a caption
        // of nothing but blanks must fail.
        QVERIFY2(!button->text().trimmed().isEmpty(), qPrintable(button->objectName()));
    }
    // Items keep the size of their tile, whatever their label.
    for (CustomWidget *item : panel.dialog.presentationPage()->items()) {
        QVERIFY2(!item->icon().isNull(), qPrintable(item->text()));
        QCOMPARE(item->size(), QSize(80, 96));
    }
    for (CustomSessionSubmenuButton *header : panel.dialog.themesPage()->headers())
        QVERIFY2(!header->arrow()->icon().isNull(), qPrintable(header->titleLabel()->text()));
}

// An empty tile name means the tile is found by its colour, otherwise by its picture path. An
// invalid QColor() means that the colour of the page is not checked.
void TstSessionToolsDialog::tileGivesThePageItsBackground_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("placement");
    QTest::newRow("the white tile makes the page white")
        << "solid" << QString() << QColor(255, 255, 255) << QString() << int(BgType::TILED);
    QTest::newRow("a grid is tiled") << "grid"
                                     << "Box/3a.png" << QColor() << "Box/3a.png" << int(BgType::TILED);
    // The tile shows a miniature, but the page must get the full picture of the same name from the
    // folder above, so the two paths differ.
    QTest::newRow("lined paper 8 repeats over the page")
        << "lined"
        << "Teaching/miniature/8.png" << QColor() << "Teaching/8.png" << int(BgType::TILED);
    // Same folder as lined paper 8 but another placement, so the placement goes with the single
    // picture and not with the group.
    QTest::newRow("lined paper 3 is stretched over the page")
        << "lined"
        << "Teaching/miniature/3.png" << QColor() << "Teaching/3.png" << int(BgType::STRETCHED);
    QTest::newRow("a meeting template is stretched at full size")
        << "meetings"
        << "Meetings/miniature/SWOT.png" << QColor() << "Meetings/SWOT.png" << int(BgType::STRETCHED);
    QTest::newRow("a pattern is tiled") << "patterned"
                                        << "Grain/17.png" << QColor() << "Grain/17.png" << int(BgType::TILED);
}

void TstSessionToolsDialog::tileGivesThePageItsBackground()
{
    QFETCH(QString, group);
    QFETCH(QString, tile);
    QFETCH(QColor, colour);
    QFETCH(QString, picture);
    QFETCH(int, placement);
    Panel panel;
    QTRY_VERIFY(panel.settled());
    Board &board = panel.board;
    // Counted before the click, so the test can show that one choice adds exactly one command to
    // the undo history.
    const int commands = board.commandCount();
    const PageBackground before = board.page()->background();
    SessionThemes *page = panel.dialog.themesPage();
    // A group name the page does not know has to stop the test here, before the index is used to
    // fetch a header.
    QVERIFY(page->groupIndex(group) >= 0);
    CustomSessionSubmenuButton *header = page->headers().at(page->groupIndex(group));
    // The solid group is open at first, and a click on its header would close it and hide the
    // tile.
    if (!header->isChecked())
        sessiontoolsdialogClick(header);
    QVERIFY(page->tiles(group)->isVisible());
    // The page lays out its opened group before the user looks for the tile.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    CustomWidget *chosen = nullptr;
    for (CustomWidget *candidate : tilesOf(page->tiles(group))) {
        // The solid tile is matched by background colour and the others by the picturePath
        // property, which holds the full resource path of the tile's own picture.
        if (tile.isEmpty() ? candidate->backgroundColor() == colour
                           : candidate->property("picturePath").toString() == kFolder + tile)
            chosen = candidate;
    }
    QVERIFY(chosen);
    // The user scrolls the page to the tile first.
    auto *area = page->findChild<QScrollArea *>();
    QVERIFY(area);
    area->ensureWidgetVisible(chosen);
    // The click lands on the centre of the tile, so the test waits until the scrolled area really
    // shows that point; being inside the page is not enough.
    QTRY_VERIFY(chosen->visibleRegion().boundingRect().contains(chosen->rect().center()));
    sessiontoolsdialogClick(chosen);

    const PageBackground after = board.page()->background();
    if (colour.isValid())
        QCOMPARE(after.color, colour);
    QCOMPARE(int(after.placement), placement);
    // A plain colour must leave the path empty, so that no earlier picture stays on the page; the
    // next check asks the same of the loaded pixmap.
    QCOMPARE(after.pixmapPath, picture.isEmpty() ? QString() : kFolder + picture);
    QCOMPARE(after.pixmap.isNull(), picture.isEmpty());
    QCOMPARE(board.commandCount(), commands + 1);
    QCOMPARE(board.document->undoStack()->undoText(), QStringLiteral("Changing page background"));
    // Choosing a background leaves the panel open for the next choice.
    QVERIFY(panel.dialog.isVisible());
    // A single undo must bring back both the earlier picture path and the earlier colour, which
    // shows that the command kept the old background.
    board.document->undo();
    QCOMPARE(board.page()->background().pixmapPath, before.pixmapPath);
    QCOMPARE(board.page()->background().color, before.color);
}

void TstSessionToolsDialog::groupsOpenIndependently()
{
    Panel panel;
    QTRY_VERIFY(panel.settled());
    SessionThemes *page = panel.dialog.themesPage();
    // The order of the headers is the order of the groups: index 0 is Solid Colour and index 1 is
    // Grid, which the title checks confirm before they are clicked.
    const QList<CustomSessionSubmenuButton *> headers = page->headers();
    QCOMPARE(headers.first()->titleLabel()->text(), QStringLiteral("Solid Colour"));
    QVERIFY(page->tiles(QStringLiteral("solid"))->isVisible());
    QVERIFY(!page->tiles(QStringLiteral("grid"))->isVisible());
    // The line belongs to the open state of its group: hidden while Grid is closed and shown once
    // it opens.
    QVERIFY(!page->lineUnder(QStringLiteral("grid"))->isVisible());
    QVERIFY(headers.first()->arrow()->isChecked());

    CustomSessionSubmenuButton *grid = headers.at(1);
    QCOMPARE(grid->titleLabel()->text(), QStringLiteral("Grid"));
    sessiontoolsdialogClick(grid);
    QVERIFY(grid->isChecked());
    QVERIFY(grid->arrow()->isChecked());
    QVERIFY(page->tiles(QStringLiteral("grid"))->isVisible());
    QVERIFY(page->lineUnder(QStringLiteral("grid"))->isVisible());
    QVERIFY(page->tiles(QStringLiteral("solid"))->isVisible());

    // Clicking the header of an open group closes it. Grid must stay open, as the groups do not
    // share one selection.
    sessiontoolsdialogClick(headers.first());
    QVERIFY(!page->tiles(QStringLiteral("solid"))->isVisible());
    QVERIFY(!headers.first()->arrow()->isChecked());
    QVERIFY(page->tiles(QStringLiteral("grid"))->isVisible());
}

void TstSessionToolsDialog::quickPenItemShowsAndHidesTheBar()
{
    Panel panel;
    QTRY_VERIFY(panel.settled());
    sessiontoolsdialogClick(panel.dialog.presentationButton());
    SessionPresentationTools *page = panel.dialog.presentationPage();
    CustomWidget *item = page->item(15);
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Quick Pen"));
    // The bar does not exist until the first click on the item; quickPen() is null until then.
    QVERIFY(!page->quickPen());

    // Scrolled to, as a user does on a panel shorter than its list.
    for (QWidget *up = item->parentWidget(); up; up = up->parentWidget()) {
        // Climbs from the item through its parents to the nearest scroll area, so the test does
        // not need to know how the page is nested.
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(item);
            break;
        }
    }
    sessiontoolsdialogClick(item);
    QVERIFY(page->quickPen());
    // The bar is a child of the board's window and not of the panel, so it stays on screen when
    // the panel hides.
    QWidget *top = panel.board.view->window();
    QCOMPARE(page->quickPen()->parentWidget(), top);
    QTRY_VERIFY(page->quickPen()->isVisible());
    QVERIFY(item->isChecked());
    QTRY_VERIFY(!panel.dialog.isVisible());
    // The bar comes up three quarters of the way across the window: in one 1000 pixels wide its
    // left edge is at 750.
    QCOMPARE(page->quickPen()->x(), int(0.75 * top->width()));

    // Clicking the item hides the panel whether the bar comes or goes, so the panel has to be
    // shown again before each further click.
    panel.dialog.showWidget(false, true);
    QTRY_VERIFY(panel.settled());
    // Waits for the bar to finish sliding in, so that the next click hides a bar at rest.
    QTRY_VERIFY(!page->quickPen()->isAnimationRunning());
    sessiontoolsdialogClick(item);
    QTRY_VERIFY(!page->quickPen()->isVisible());
    QVERIFY(!item->isChecked());
    QTRY_VERIFY(!panel.dialog.isVisible());

    // Switching to the classic style hides a shown bar through the panel.
    panel.dialog.showWidget(false, true);
    QTRY_VERIFY(panel.settled());
    sessiontoolsdialogClick(item);
    QTRY_VERIFY(page->quickPen()->isVisible() && !page->quickPen()->isAnimationRunning());
    // Going through the panel must also uncheck the item; otherwise the item would still be marked
    // while its bar is gone.
    panel.dialog.hideQuickPen();
    QTRY_VERIFY(!page->quickPen()->isVisible());
    QVERIFY(!item->isChecked());
}

void TstSessionToolsDialog::hideQuickPenWithoutABarDoesNothing()
{
    Panel panel;
    QTRY_VERIFY(panel.settled());
    panel.dialog.hideQuickPen();
    // Hiding must not create the bar just to hide it, so the pointer stays null. The panel stays
    // open too, unlike after a click on the item.
    QVERIFY(!panel.dialog.presentationPage()->quickPen());
    QVERIFY(panel.dialog.isVisible());
}

QTEST_MAIN(TstSessionToolsDialog)
#include "tst_sessiontoolsdialog.moc"
