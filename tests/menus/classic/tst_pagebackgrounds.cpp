// Page backgrounds from the classic style: the picker's tiles and what each puts on the current
// page, and an image object turned into the background with the set-as-background chooser.
#include "boardfixture.h"
#include "classicfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/classic/classicmenubackgroungs.h"
#include "menus/dialogs/itemsetasbackgroundwidget.h"
#include "widgets/customdialogheader.h"

#include <QApplication>
#include <QGridLayout>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

// The data rows hold the rest of the path, such as Box/3a.png, and the tests put this prefix in
// front before comparing.
const QString kFolder = QStringLiteral(":/bg/icons/SessionTools/Backgrounds/");

// The tiles of an area in grid order (row by row).
QList<CustomWidget *> tilesOf(CustomWidget *area)
{
    QList<CustomWidget *> tiles;
    // The cast is unchecked, so the area passed in must be laid out by a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(area->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            // Cells can be empty: 18 tiles in 5 columns fill three rows and leave two cells of the
            // fourth free. Skipping them keeps the size of the list equal to the number of tiles.
            if (QLayoutItem *item = grid->itemAtPosition(row, column))
                tiles << qobject_cast<CustomWidget *>(item->widget());
        }
    }
    return tiles;
}

QString fileOf(CustomWidget *tile)
{
    return tile->property("picturePath").toString();
}

// The controller opens the chooser itself and gives the tests no pointer, so it is searched among
// all widgets of the application. The first chooser found decides the answer, which assumes one
// exists at a time. Null stands for hidden as well as for absent, so the tests can wait for either
// with !shownChooser().
ItemSetAsBackgroundWidget *shownChooser()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *chooser = qobject_cast<ItemSetAsBackgroundWidget *>(widget))
            return chooser->isVisible() ? chooser : nullptr;
    }
    return nullptr;
}

// The object id comes from the width alone, 64 giving img64, so images on one page need different
// widths. Callers read commandCount() after this call, which keeps the adding itself out of their
// counts.
BImage *addImage(Board &board, const QSize &size, const QString &source)
{
    QPixmap picture(size);
    // A new QPixmap has undefined content until it is filled.
    picture.fill(Qt::darkGreen);
    auto *image = new BImage(QStringLiteral("img%1").arg(size.width()));
    image->setPixmap(QPointF(30, 30), picture);
    image->setSourcePath(source);
    board.controller->addObject(image);
    return image;
}

} // namespace

// Covers two ways to a new page background. In the first, a tile of the picker is clicked and the
// page, the undo stack and the picker's visibility are checked. In the second, an image is added
// to a Board and selected, the controller is asked to set it as background, and the chooser it
// opens is found by shownChooser() and clicked. Windows may open and close with a delay, so the
// tests wait for them before they look at the page. Other tests check the picker's layout and the
// chooser on their own.
class TstPageBackgrounds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tilesComeInFileOrder_data();
    void tilesComeInFileOrder();
    void tileSetsTheCurrentPageBackground_data();
    void tileSetsTheCurrentPageBackground();
    void categoryShowsItsArea_data();
    void categoryShowsItsArea();
    void browseAsksForAFile();
    void scaleResizesThePicker_data();
    void scaleResizesThePicker();
    void chooserReportsThePlacement_data();
    void chooserReportsThePlacement();
    void headerCloseChoosesNothing();
    void imageBecomesThePageBackground_data();
    void imageBecomesThePageBackground();
    void twoObjectsShowNoChooser();
};

void TstPageBackgrounds::initTestCase()
{
    initProgramSettings();
}

// scaleResizesThePicker() ends with a scale of 1.25 in the shared settings, and the sizes expected
// elsewhere are those at 1.0.
void TstPageBackgrounds::init()
{
    Settings::instance()->setUiScale(1.0);
}

void TstPageBackgrounds::tilesComeInFileOrder_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("last");
    // Names are compared as text, so 10.png and 10a.png come before 11.png, and 9a.png is last of
    // all. The 43 tiles in 5 columns need nine rows, the last holding three.
    QTest::newRow("Box by name, not by number")
        << 0 << 43 << 5 << QStringList{"Box/0.png", "Box/1.png", "Box/10.png", "Box/10a.png", "Box/11.png"}
        << "Box/9a.png";
    // Unlike Box, this area counts by number: in text order 10.png would follow 1.png and the last
    // tile would be 9.png, not 19.png.
    QTest::newRow("Spot offers twenty")
        << 1 << 20 << 5 << QStringList{"Spot/0.png", "Spot/1.png", "Spot/2.png"} << "Spot/19.png";
    QTest::newRow("Teaching thumbnails by name")
        << 2 << 15 << 3
        << QStringList{"Teaching/miniature/0.png", "Teaching/miniature/1.png", "Teaching/miniature/10.png",
                       "Teaching/miniature/11.png"}
        << "Teaching/miniature/9.png";
    QTest::newRow("Grain offers eighteen")
        << 3 << 18 << 5 << QStringList{"Grain/0.png", "Grain/1.png"} << "Grain/17.png";
}

void TstPageBackgrounds::tilesComeInFileOrder()
{
    QFETCH(int, area);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QStringList, first);
    QFETCH(QString, last);
    ClassicMenuBackgroungs picker;
    const QList<CustomWidget *> tiles = tilesOf(picker.areas().at(area));
    QCOMPARE(tiles.size(), count);
    QCOMPARE(static_cast<QGridLayout *>(picker.areas().at(area)->layout())->columnCount(), columns);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(fileOf(tiles.at(i)), kFolder + first.at(i));
    QCOMPARE(fileOf(tiles.last()), kFolder + last);
    // A null icon would be a tile with nothing to show; the message names the file concerned.
    for (CustomWidget *tile : tiles)
        QVERIFY2(!tile->icon().isNull(), qPrintable(fileOf(tile)));
}

void TstPageBackgrounds::tileSetsTheCurrentPageBackground_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("a grid is tiled") << 0 << "Box/3a.png" << int(BgType::TILED) << QSize(120, 120);
    QTest::newRow("a spot pattern is tiled") << 1 << "Spot/7.png" << int(BgType::TILED) << QSize(100, 100);
    QTest::newRow("a grain is tiled") << 3 << "Grain/17.png" << int(BgType::TILED) << QSize(100, 100);
    // The tile names a thumbnail, yet the page must receive the picture at 1920 x 1200. The path
    // stored with the background is still expected to be the thumbnail's.
    QTest::newRow("a teaching page is stretched at full size")
        << 2 << "Teaching/miniature/0.png" << int(BgType::STRETCHED) << QSize(1920, 1200);
    // The exception among the teaching tiles tested here: the 100 x 100 thumbnail itself is used
    // and repeated.
    QTest::newRow("the small teaching 9 is tiled from its thumbnail")
        << 2 << "Teaching/miniature/9.png" << int(BgType::TILED) << QSize(100, 100);
}

void TstPageBackgrounds::tileSetsTheCurrentPageBackground()
{
    QFETCH(int, area);
    QFETCH(QString, tile);
    QFETCH(int, placement);
    QFETCH(QSize, pictureSize);
    Board board;
    // Kept as a copy, to be compared after the undo.
    const PageBackground before = board.page()->background();
    const int commands = board.commandCount();
    ClassicMenuBackgroungs picker(board.view->window());
    picker.show();
    CustomWidget *chosen = nullptr;
    // The tile is found by its file and not by its position, so a change of order in the grid does
    // not affect this test.
    for (CustomWidget *candidate : tilesOf(picker.areas().at(area))) {
        if (fileOf(candidate) == kFolder + tile)
            chosen = candidate;
    }
    QVERIFY(chosen);
    ClassicFixture::click(chosen);
    // The page is read after the picker has closed, as the click may take effect with a delay.
    QTRY_VERIFY(!picker.isVisible());

    const PageBackground after = board.page()->background();
    QCOMPARE(int(after.placement), placement);
    QCOMPARE(after.pixmapPath, kFolder + tile);
    QCOMPARE(after.pixmap.size(), pictureSize);
    // One click must make exactly one undo step, or the single undo below would not bring back the
    // old background.
    QCOMPARE(board.commandCount(), commands + 1);
    QCOMPARE(board.document->undoStack()->undoText(), QStringLiteral("Changing page background"));

    board.document->undo();
    QCOMPARE(board.page()->background().pixmapPath, before.pixmapPath);
    // QPixmap has no comparison operator, so the test checks whether a picture is present and
    // leaves its content aside.
    QCOMPARE(board.page()->background().pixmap.isNull(), before.pixmap.isNull());
    board.document->undoStack()->redo();
    QCOMPARE(board.page()->background().pixmapPath, kFolder + tile);
}

// The names on the buttons are not those of the folders: by the area numbers used above, Grid
// opens Box, Spotted opens Spot, Line opens Teaching and Pattern opens Grain.
void TstPageBackgrounds::categoryShowsItsArea_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("area");
    QTest::newRow("Grid") << "Grid" << 0;
    QTest::newRow("Spotted") << "Spotted" << 1;
    QTest::newRow("Line") << "Line" << 2;
    QTest::newRow("Pattern") << "Pattern" << 3;
}

void TstPageBackgrounds::categoryShowsItsArea()
{
    QFETCH(QString, button);
    QFETCH(int, area);
    ClassicMenuBackgroungs picker;
    picker.show();
    CustomWidget *category = picker.headerBar()->findChild<CustomWidget *>(button);
    QVERIFY(category);
    // Twice: the button stays checked and the picker open.
    for (int i = 0; i < 2; ++i) {
        ClassicFixture::click(category);
        QVERIFY(picker.isVisible());
        // All four areas are checked, not just the chosen one, so that exactly one area is visible
        // and exactly one button checked.
        for (int other = 0; other < 4; ++other) {
            QCOMPARE(picker.areas().at(other)->isVisible(), other == area);
            QCOMPARE(picker.categoryButtons().at(other)->isChecked(), other == area);
        }
    }
    CustomWidget *shown = picker.areas().at(area);
    QCOMPARE(picker.width(), picker.headerBar()->width());
    QCOMPARE(picker.height(), picker.headerBar()->height() + shown->height() + 20);
    // The area is centred below the header. With the sizes expected at scale 1.0, the Line area is
    // 240 wide in a picker of 310, which puts it at x = 35; the other areas fill the width and
    // start at 0.
    QCOMPARE(shown->pos(), QPoint((picker.width() - shown->width()) / 2, 65));
}

void TstPageBackgrounds::browseAsksForAFile()
{
    ClassicMenuBackgroungs picker;
    picker.show();
    QSignalSpy spy(&picker, &ClassicMenuBackgroungs::bgFromFileRequest);
    ClassicFixture::click(picker.headerBar()->findChild<CustomWidget *>(QStringLiteral("Browse")));
    QCOMPARE(spy.count(), 1);
    // Asking for a file must leave the picker open on its first area.
    QVERIFY(picker.areas().first()->isVisible());
}

void TstPageBackgrounds::scaleResizesThePicker_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1.0") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.25") << 1.25;
}

void TstPageBackgrounds::scaleResizesThePicker()
{
    QFETCH(double, scale);
    ClassicMenuBackgroungs picker;
    // The scale changes after the picker is built, so the new sizes can come from updateScale()
    // alone.
    Settings::instance()->setUiScale(scale);
    picker.updateScale();
    // Sizes are cut to whole pixels, not rounded. At 1.25 a small tile is 75, while a category
    // button of 50 x 65 becomes 62 x 81.
    const int small = int(60 * scale);
    const int teaching = int(80 * scale);
    // Columns and rows follow from the tile counts: 43 tiles in 5 columns make 9 rows, so the area
    // measures 310 x 540 at scale 1.0. The small-tile areas have 10 extra pixels of width, the
    // teaching area none.
    QCOMPARE(picker.areas().at(0)->size(), QSize(5 * small + 10, 9 * small));
    QCOMPARE(picker.areas().at(1)->size(), QSize(5 * small + 10, 4 * small));
    QCOMPARE(picker.areas().at(2)->size(), QSize(3 * teaching, 5 * teaching));
    QCOMPARE(picker.areas().at(3)->size(), QSize(5 * small + 10, 4 * small));
    for (CustomWidget *tile : tilesOf(picker.areas().at(2)))
        QCOMPARE(tile->size(), QSize(teaching, teaching));
    for (CustomWidget *tile : tilesOf(picker.areas().at(0)))
        QCOMPARE(tile->size(), QSize(small, small));
    for (CustomWidget *button : picker.categoryButtons())
        QCOMPARE(button->size(), QSize(int(50 * scale), int(65 * scale)));
    int widest = 0;
    for (CustomWidget *area : picker.areas())
        widest = qMax(widest, area->width());
    // The header is as wide as the widest area but at least 250 scaled. In these rows the area
    // wins each time: 310 to 250, 385 to 312 and 460 to 375.
    QCOMPARE(picker.headerBar()->width(), qMax(widest, int(250 * scale)));
    picker.showBoxItems();
    QVERIFY(picker.width() >= widest);
}

void TstPageBackgrounds::chooserReportsThePlacement_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::newRow("Fit") << QString() << "wFit" << 0;
    QTest::newRow("Padding") << QString() << "wPadding" << 2;
    QTest::newRow("Centre") << QString() << "wCenter" << 4;
    // A new chooser already reports 0, so the plain Fit row would pass even if the click set
    // nothing. Coming from 4, this row shows that Fit really writes its mode.
    QTest::newRow("Fit after Centre") << "wCenter"
                                      << "wFit" << 0;
}

void TstPageBackgrounds::chooserReportsThePlacement()
{
    QFETCH(QString, earlier);
    QFETCH(QString, button);
    ItemSetAsBackgroundWidget chooser;
    QCOMPARE(chooser.selectedMode(), 0);
    chooser.setImageId(QStringLiteral("abc"));
    if (!earlier.isEmpty()) {
        // An earlier click hides the chooser, so it is shown again before the click under test.
        // The signal is connected in between, which keeps the earlier report out of the list.
        chooser.show();
        ClassicFixture::click(chooser.findChild<CustomWidget *>(earlier));
    }
    chooser.show();
    bool hiddenWhenReported = false;
    QStringList ids;
    connect(&chooser, &ItemSetAsBackgroundWidget::setAsBackground, [&](const QString &id) {
        ids << id;
        // Visibility is noted inside the handler, at the moment of the report. Checked after the
        // click, it could not show whether hiding came before or after the signal.
        hiddenWhenReported = !chooser.isVisible();
    });
    ClassicFixture::click(chooser.findChild<CustomWidget *>(button));
    QCOMPARE(ids, QStringList{QStringLiteral("abc")});
    QVERIFY(hiddenWhenReported);
    QTEST(chooser.selectedMode(), "mode");
}

void TstPageBackgrounds::headerCloseChoosesNothing()
{
    Board board;
    BImage *image = addImage(board, QSize(40, 30), QString());
    board.controller->selection()->addObject(image);
    const int commands = board.commandCount();
    board.controller->setAsBackground();
    QTRY_VERIFY(shownChooser());
    ItemSetAsBackgroundWidget *chooser = shownChooser();
    QSignalSpy spy(chooser, &ItemSetAsBackgroundWidget::setAsBackground);
    // Sends the header's own signal, as its close button would, so the test does not depend on
    // where that button lies.
    emit chooser->header()->hideWidgetRequest();
    QTRY_VERIFY(!chooser->isVisible());
    QCOMPARE(spy.count(), 0);
    QVERIFY(board.page()->objects().contains(image));
    // Closing must leave nothing to undo: the image stays on the page and the number of commands
    // is the same as before.
    QCOMPARE(board.commandCount(), commands);
}

// Pairs each button with the placement stored on the page: wFit with STRETCHED, wPadding with
// TILED and wCenter with CENTER.
void TstPageBackgrounds::imageBecomesThePageBackground_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("placement");
    QTest::newRow("fitted") << "wFit" << int(BgType::STRETCHED);
    QTest::newRow("padded") << "wPadding" << int(BgType::TILED);
    QTest::newRow("centred") << "wCenter" << int(BgType::CENTER);
}

void TstPageBackgrounds::imageBecomesThePageBackground()
{
    QFETCH(QString, button);
    QFETCH(int, placement);
    Board board;
    BImage *image = addImage(board, QSize(64, 48), QStringLiteral("/tmp/lesson picture.png"));
    // The id is copied while the image is on the page, because after the conversion the object can
    // be looked up by id alone.
    const QString id = image->objectId();
    board.controller->selection()->addObject(image);
    const PageBackground before = board.page()->background();
    const int commands = board.commandCount();
    board.controller->setAsBackground();
    QTRY_VERIFY(shownChooser());
    ClassicFixture::click(shownChooser()->findChild<CustomWidget *>(button));
    QTRY_VERIFY(!shownChooser());

    QVERIFY(!board.page()->findObject(id));
    const PageBackground after = board.page()->background();
    QCOMPARE(int(after.placement), placement);
    QCOMPARE(after.pixmap.size(), QSize(64, 48));
    QCOMPARE(after.pixmapPath, QStringLiteral("/tmp/lesson picture.png"));
    // Two commands are expected: the image is taken off the page, then the background is changed.
    QCOMPARE(board.commandCount(), commands + 2);
    QVERIFY(board.controller->selection()->selectedObjects().isEmpty());

    // The steps come back in reverse order. The first undo restores the background while the image
    // is still missing, and the second returns the image.
    board.document->undo();
    QCOMPARE(board.page()->background().pixmap.isNull(), before.pixmap.isNull());
    QVERIFY(!board.page()->findObject(id));
    board.document->undo();
    QVERIFY(board.page()->findObject(id));
}

void TstPageBackgrounds::twoObjectsShowNoChooser()
{
    Board board;
    // Counted before the images are added, hence the + 2 at the end, which shows that both are
    // still there.
    const int objects = board.page()->objects().size();
    BImage *one = addImage(board, QSize(20, 20), QString());
    BImage *two = addImage(board, QSize(30, 30), QString());
    board.controller->selection()->addObject(one);
    board.controller->selection()->addObject(two);
    // Created just before the call, so the count of one belongs to setAsBackground() and not to
    // the preparations.
    MessageCapture capture;
    board.controller->setAsBackground();
    QCOMPARE(capture.count(QStringLiteral("One object should be selected only. Error.")), 1);
    QVERIFY(!shownChooser());
    QCOMPARE(board.page()->objects().size(), objects + 2);
}

QTEST_MAIN(TstPageBackgrounds)
#include "tst_pagebackgrounds.moc"
