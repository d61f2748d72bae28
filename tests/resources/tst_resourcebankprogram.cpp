// The real program under an X server: the resource bank pulled out by its handle shows the user's
// bank, favourites, collections and the remote category; a tile of the user's bank dragged onto
// the board becomes a picture there, as one step that undo takes back; a SMART search shows the
// site's lessons.
#include "bankfixture.h"
#include "isolatedfolders.h"
#include "programdriver.h"

#include "localhttpserver.h"

#include <QColor>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {
// The bank's geometry on a 1920 x 1080 screen at the UI scale of a first start (from the panel's
// 706 pixel width and its rows).
constexpr double Scale = 1920.0 / 1456.0;
QPoint bankPoint(int x, int y)
{
    return QPoint(int(x * Scale), int(y * Scale));
}
const QPoint categoryButtons[] = {bankPoint(61, 100), bankPoint(164, 100), bankPoint(267, 100),
                                  bankPoint(370, 100), bankPoint(473, 100)};
enum { MyComputer, MyItems, Favourites, Collections, Remote };
// The remote sources' row: SMART, ClassFlow, Dropbox and Google Drive, 62 apart.
constexpr int GoogleDriveX = 222;

// The SMART icons' colour, apart from the store's green.
const QColor smartColour(230, 120, 20);

// Pixels of about that colour in the rectangle.
int colouredIn(const QImage &shot, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor c(shot.pixel(x, y));
            count += qAbs(c.red() - colour.red()) < 20 && qAbs(c.green() - colour.green()) < 20 &&
                             qAbs(c.blue() - colour.blue()) < 20
                         ? 1
                         : 0;
        }
    }
    return count;
}

// A search page as SMART's site: its script renders the results and their count.
QByteArray smartSearchPage(int count)
{
    return "<!DOCTYPE html><html><body><div id=\"search-counts\"></div><div id=\"results\"></div><script>\n"
           "for (var i = 0; i < " +
           QByteArray::number(count) +
           "; i++) {\n"
           "  var box = document.createElement('div'); box.className = 'search-resource-container asset';\n"
           "  box.innerHTML = '<div class=\"search-result-title\"><a>Fractions ' + i + '</a></div>' +\n"
           "    '<div class=\"images\"><img src=\"/icons/lesson.png\"></div>' +\n"
           "    '<div class=\"dlLinks\"><a class=\"download\" href=\"/files/fractions' + i + "
           "'.notebook\">Get</a></div>';\n"
           "  document.getElementById('results').appendChild(box);\n"
           "}\n"
           "document.getElementById('search-counts').textContent = '" +
           QByteArray::number(count) + " results';\n</script></body></html>";
}

// A button's colour, read beside its glyph.
QRgb buttonColour(const QImage &shot, QPoint centre)
{
    return shot.pixel(centre - bankPoint(40, 22));
}

bool isCheckedBlue(QRgb pixel)
{
    const QColor colour(pixel);
    return colour.blue() > 200 && colour.red() < 60 && colour.green() > 100 && colour.green() < 170;
}

bool isSaturated(QRgb pixel)
{
    const QColor colour(pixel);
    return colour.hsvSaturation() > 120 && colour.value() > 120;
}

// The saturated pixels in the rectangle: a picture's, not the loading dots or the dark ground.
int saturatedIn(const QImage &shot, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            count += isSaturated(shot.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The tiles' icons of the first row (as many as there are tiles, up to four, sharing the row),
// each checked for a picture; -1 when the grid is not shown.
int picturedTiles(const QImage &shot, int columns)
{
    // The grid's dark ground starts below the page row; its tiles start 5 pixels lower.
    int top = -1;
    for (int y = 650; y < 1000 && top < 0; ++y) {
        if (QColor(shot.pixel(700, y)) == QColor(38, 41, 47) &&
            QColor(shot.pixel(700, y - 1)) != QColor(38, 41, 47))
            top = y;
    }
    if (top < 0)
        return -1;
    const int width = (702 - (columns - 1) * 5) / columns;
    int pictured = 0;
    for (int column = 0; column < columns; ++column) {
        const QPoint centre(2 + column * (width + 5) + width / 2, top + 5 + 37);
        pictured += saturatedIn(shot, QRect(centre - QPoint(30, 30), QSize(60, 60))) > 100 ? 1 : 0;
    }
    return pictured;
}

// The screen shot just taken, kept beside the test under that name, to be looked at.
void keepShot(ProgramDriver &driver, const QString &name)
{
    const QString target = QStringLiteral(TEST_BINARY_DIR "/resourcebank-%1.png").arg(name);
    QFile::remove(target);
    QFile::copy(driver.lastShotPath(), target);
}

// A wait that failed keeps its last screen shot beside the test, to be looked at.
bool kept(ProgramDriver &driver, bool ok)
{
    if (!ok) {
        QFile::remove(QStringLiteral(TEST_BINARY_DIR "/resourcebank-failed.png"));
        QFile::copy(driver.lastShotPath(), QStringLiteral(TEST_BINARY_DIR "/resourcebank-failed.png"));
        writeFile(QStringLiteral(TEST_BINARY_DIR "/resourcebank-failed.log"), driver.logText().toUtf8());
    }
    return ok;
}
} // namespace

class TstResourceBankProgram : public QObject
{
    Q_OBJECT
private slots:
    void bankShowsEveryCategoryAndDragsOntoTheBoard();
    void collectionSearchComesToTheFrontWithItsResults();
};

void TstResourceBankProgram::bankShowsEveryCategoryAndDragsOntoTheBoard()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    const QString pictures =
        driver.folder(QStringLiteral("documents/LumoraTeacher/ResourceBank/UserBank/Pictures"));
    BankFixture::writePictures(pictures, {"apple.png", "berry.png", "cherry.png", "damson.png", "elder.png"},
                               QSize(160, 120));
    // The user's own Pictures: a place of the Favourites.
    BankFixture::writePictures(driver.folder(QStringLiteral("home/Pictures")), {"holiday.png", "school.png"},
                               QSize(160, 120));
    // Dropbox's service stands on a loopback port where nothing listens; the ClassFlow store is a
    // server of the test's own with four pictures.
    LocalHttpServer store;
    QVERIFY(store.start());
    QString items;
    for (int i = 0; i < 4; ++i)
        items += QStringLiteral(
                     "%1{\"objectId\": \"p%2\", \"objectType\": \"PNG\", \"url\": \"https://cdn/p%2.png\", "
                     "\"thumbnailPath\": \"t/p%2.png\", \"name\": \"Pond %2\"}")
                     .arg(i ? QStringLiteral(",") : QString())
                     .arg(i);
    store.setBody(QStringLiteral("/rudevaverarudor/store/list"),
                  QStringLiteral("{\"data\": [%1], \"totalElements\": 4}").arg(items).toUtf8());
    store.setBody(QStringLiteral("/rudevaverarudor/resource/downloadResourceFile"),
                  BankFixture::picture(QColor(30, 160, 60), 160, 120));
    // SMART's search page: a page of the test's own whose script puts three lessons into it.
    LocalHttpServer site;
    QVERIFY(site.start());
    site.setBody(QStringLiteral("/search.html"), smartSearchPage(3));
    site.setBody(QStringLiteral("/icons/lesson.png"), BankFixture::picture(smartColour, 160, 120));
    QDir().mkpath(driver.folder(QStringLiteral("documents/LumoraTeacher")));
    {
        QSettings settings(driver.folder(QStringLiteral("documents/LumoraTeacher/settings.data")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("dropboxApiUrl"),
                          QStringLiteral("https://127.0.0.1:%1").arg(closedLoopbackPort()));
        settings.setValue(QStringLiteral("classFlowStoreUrl"), store.url(QString()));
        settings.setValue(QStringLiteral("classFlowMarketplaceUrl"), store.url(QString()));
        settings.setValue(QStringLiteral("smartSearchUrl"), site.url(QStringLiteral("/search.html?q=")));
        // Google's consent page is asked of the same server.
        settings.setValue(QStringLiteral("googleAuthUrl"), store.url(QString()));
    }
    store.setRedirect(QStringLiteral("/o/oauth2/v2/auth"), "https://127.0.0.1:9/consent");
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    const QString board = driver.windowOf(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(!board.isEmpty());
    QVERIFY(driver.waitForBottomMenu(12).size() >= 12);

    QPoint handle;
    QVERIFY(kept(driver, driver.waitForShot(
                             [&handle](const QImage &shot) {
                                 return !(handle = ProgramDriver::edgeTab(shot, 0.37)).isNull();
                             },
                             20000, QStringLiteral("board"))));
    QVERIFY(driver.click(handle));
    QVERIFY(kept(driver, driver.waitForShot(
                             [](const QImage &shot) {
                                 return isCheckedBlue(buttonColour(shot, categoryButtons[MyComputer]));
                             },
                             20000, QStringLiteral("bank-my-computer"))));

    // My Items: the user bank, its folder Pictures and its tiles.
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(categoryButtons[MyItems]));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[MyItems]));
    })));
    QVERIFY(driver.click(bankPoint(8, 216)));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(bankPoint(83, 238)));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) { return picturedTiles(shot, 4) == 4; },
                                            20000, QStringLiteral("bank-my-items"))));
    keepShot(driver, QStringLiteral("my-items"));

    // A tile dragged onto the board: its picture stands where it was dropped.
    const QPoint target(1300, 500);
    QVERIFY(driver.waitForRest());
    const QImage before = driver.screenShot(QStringLiteral("before-drag"));
    const QRect targetArea(target - QPoint(60, 60), QSize(120, 120));
    QCOMPARE(saturatedIn(before, targetArea), 0);
    const int top = [&] {
        for (int y = 650; y < 1000; ++y) {
            if (QColor(before.pixel(700, y)) == QColor(38, 41, 47))
                return y;
        }
        return 0;
    }();
    const QPoint tile(2 + (702 - 15) / 8, top + 5 + 37);
    QStringList drag{QStringLiteral("mousemove"), QString::number(tile.x()), QString::number(tile.y()),
                     QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int i = 1; i <= 30; ++i) {
        const QPoint at = tile + (target - tile) * i / 30;
        drag << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
             << QStringLiteral("sleep") << QStringLiteral("0.03");
    }
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(driver.xdotool(drag));
    QVERIFY(kept(driver,
                 driver.waitForShot([&](const QImage &shot) { return saturatedIn(shot, targetArea) > 500; },
                                    20000, QStringLiteral("dropped"))));
    keepShot(driver, QStringLiteral("dropped"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.logText().count(QStringLiteral("Undo point created for objects:")), 1,
                              20000);
    QVERIFY(driver.keyTo(board, {QStringLiteral("ctrl+z")}));
    QVERIFY(kept(driver,
                 driver.waitForShot([&](const QImage &shot) { return saturatedIn(shot, targetArea) == 0; },
                                    20000, QStringLiteral("undone"))));

    // Favourites: the user's Pictures among the places, and its tiles.
    QVERIFY(driver.click(handle));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[MyItems]));
    })));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(categoryButtons[Favourites]));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[Favourites]));
    })));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(bankPoint(50, 270)));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) { return picturedTiles(shot, 2) == 2; },
                                            20000, QStringLiteral("bank-favourites"))));
    keepShot(driver, QStringLiteral("favourites"));

    // Collections: the primary collection's animals.
    QVERIFY(driver.click(categoryButtons[Collections]));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[Collections]));
    })));
    QVERIFY(driver.click(bankPoint(8, 216)));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(bankPoint(83, 238)));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) { return picturedTiles(shot, 4) == 4; },
                                            20000, QStringLiteral("bank-collections"))));
    keepShot(driver, QStringLiteral("collections"));

    // Remote: the four sources stand ready.
    QVERIFY(driver.click(categoryButtons[Remote]));
    QVERIFY(kept(driver, driver.waitForShot(
                             [](const QImage &shot) {
                                 return isCheckedBlue(buttonColour(shot, categoryButtons[Remote]));
                             },
                             20000, QStringLiteral("bank-remote"))));
    keepShot(driver, QStringLiteral("remote"));

    // Dropbox chosen: its sign-in starts and tells the user that the service cannot be reached.
    QVERIFY(driver.click(bankPoint(160, 185)));
    QVERIFY(driver.waitForLog(QStringLiteral("Setting resource:  \"dbox\"")));
    QVERIFY(driver.waitForLog(QStringLiteral("DropBox error:")));
    driver.screenShot(QStringLiteral("dropbox"));
    keepShot(driver, QStringLiteral("dropbox"));

    // ClassFlow: a search of the store shows its pictures as tiles.
    QVERIFY(driver.click(bankPoint(98, 185)));
    QVERIFY(driver.waitForLog(QStringLiteral("Setting resource:  \"csfw\"")));
    const QRect storeTiles(bankPoint(30, 295), bankPoint(505, 355));
    QVERIFY(kept(driver,
                 driver.waitForShot([&](const QImage &shot) { return saturatedIn(shot, storeTiles) > 2000; },
                                    20000, QStringLiteral("bank-classflow"))));
    keepShot(driver, QStringLiteral("classflow"));
    QVERIFY(store.requests(QStringLiteral("/rudevaverarudor/store/list")) >= 1);

    // SMART: the words typed into the search line find the site's lessons, shown as tiles.
    QVERIFY(driver.click(bankPoint(36, 185)));
    QVERIFY(driver.waitForLog(QStringLiteral("Setting resource:  \"smrt\"")));
    const QPoint searchLine = bankPoint(180, 236);
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(searchLine));
    const QString bank = driver.windowAt(searchLine);
    QVERIFY(!bank.isEmpty());
    QVERIFY(driver.typeTo(bank, QStringLiteral("fractions")));
    QVERIFY(driver.keyTo(bank, {QStringLiteral("Return")}));
    QVERIFY(
        kept(driver, driver.waitForShot(
                         [&](const QImage &shot) { return colouredIn(shot, storeTiles, smartColour) > 1000; },
                         30000, QStringLiteral("bank-smart"))));
    keepShot(driver, QStringLiteral("smart"));
    QCOMPARE(site.lastTarget(QStringLiteral("/search.html")).query(), QStringLiteral("q=fractions"));

    // Google Drive: the first sign-in asks the user to open the consent page in the browser.
    QVERIFY(driver.click(bankPoint(GoogleDriveX, 185)));
    QVERIFY(driver.waitForLog(QStringLiteral("Setting resource:  \"gdrv\"")));
    QVERIFY(driver.waitForLog(QStringLiteral("OAuth2: Auth code required")));
    QVERIFY(driver.waitForWindow(QStringLiteral("^Authorization$")));
    driver.screenShot(QStringLiteral("googledrive"));
    keepShot(driver, QStringLiteral("googledrive"));
    driver.stop();
    const QString log = driver.logText();
    QVERIFY(log.contains(QStringLiteral("No remote resource manager chosen")));
    // One failed request, the sign-in's: nothing was listed before it.
    QCOMPARE(log.count(QStringLiteral("DropBox error:")), 1);
}

// The collection search window opens over the full-screen board, with the keyboard's focus, and
// shows what the search found.
void TstResourceBankProgram::collectionSearchComesToTheFrontWithItsResults()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    const QString board = driver.windowOf(QStringLiteral("^Lumora Teacher \\("));
    QVERIFY(!board.isEmpty());
    QVERIFY(driver.waitForBottomMenu(12).size() >= 12);
    QPoint handle;
    QVERIFY(kept(driver, driver.waitForShot([&handle](const QImage &shot) {
        return !(handle = ProgramDriver::edgeTab(shot, 0.37)).isNull();
    })));
    QVERIFY(driver.click(handle));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[MyComputer]));
    })));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(categoryButtons[Collections]));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) {
        return isCheckedBlue(buttonColour(shot, categoryButtons[Collections]));
    })));
    QVERIFY(driver.click(bankPoint(8, 216)));
    QVERIFY(driver.waitForRest());
    QVERIFY(driver.click(bankPoint(83, 238)));
    QVERIFY(kept(driver, driver.waitForShot([](const QImage &shot) { return picturedTiles(shot, 4) == 4; })));
    const QPoint searchLine = bankPoint(180, 515);
    QVERIFY(driver.click(searchLine));
    QVERIFY(driver.typeTo(board, QStringLiteral("animal")));
    QVERIFY(driver.keyTo(board, {QStringLiteral("Return")}));

    const QString search = driver.windowOf(QStringLiteral("^TeachingPrimaryCollection$"));
    QVERIFY(!search.isEmpty());
    // The keyboard's focus is the window's, and it stands above the board where it shows.
    QProcess focus;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
            return focus.waitForFinished(10000) &&
                   QString::fromUtf8(focus.readAllStandardOutput()).trimmed() == search;
        }(),
        20000);
    const QRect area = driver.windowGeometry(QStringLiteral("^TeachingPrimaryCollection$"));
    QVERIFY(!area.isNull());
    QCOMPARE(driver.windowAt(area.center()), search);
    // The found animals' pictures in the result table.
    QVERIFY(kept(driver, driver.waitForShot(
                             [&area](const QImage &shot) {
                                 const QRect table(area.left(), area.top() + area.height() * 11 / 20,
                                                   area.width(), area.height() * 3 / 10);
                                 return saturatedIn(shot, table) > 60;
                             },
                             20000, QStringLiteral("collection-search"))));
    keepShot(driver, QStringLiteral("collection-search"));
    QVERIFY(driver.waitForLog(QStringLiteral("Searching DB, expression:")));
    driver.stop();
}

QTEST_MAIN(TstResourceBankProgram)
#include "tst_resourcebankprogram.moc"
