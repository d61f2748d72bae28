// The real program in the classic style under an X server: the tool bar along the top edge, a pen
// picked from the bar draws on the board, a right click opens the object context menu, and a
// narrower window sends the items that no longer fit to the More pop-up. With
// LUMORA_KEEP_SHOTS set, the screen shots are kept in that folder for a person to look at.
#include "isolatedfolders.h"
#include "programdriver.h"

#include <QDir>
#include <QtTest>

namespace {

const QColor kBar(213, 213, 213);
const QColor kChecked(232, 255, 255);
constexpr int kBarHeight = 65;
// Items are as wide as their captions need, at least the 50 of their icon, with 2 between them;
// the hidden ScreenShare item takes no place.
constexpr int kSelectIndex = 12;
constexpr int kPensIndex = 13;

bool isBar(QRgb pixel)
{
    return QColor(pixel) == kBar;
}

// The bar colour fills the top rows between the last items and Switch, and stops at the bar's edge.
bool barAlongTheTop(const QImage &shot)
{
    if (shot.isNull())
        return false;
    const int x = shot.width() - 60; // between the last items and Switch
    for (int y = 0; y < kBarHeight; ++y) {
        if (!isBar(shot.pixel(x, y)))
            return false;
    }
    return !isBar(shot.pixel(x, kBarHeight + 2));
}

// The centre of each item along the bar, found from its caption: the captions' text (grey for a
// disabled item) stands in the bottom rows, one run of text per item, and two captions are never
// closer than the margins and spacing between two items, wider than a space between two words.
QVector<int> itemCentres(const QImage &shot)
{
    QVector<int> centres;
    if (shot.isNull())
        return centres;
    // The bar ends where its colour ends; right of it lies the desktop.
    int right = shot.width() - 1;
    while (right > 0 && !isBar(shot.pixel(right, 55)))
        --right;
    int start = -1;
    int last = -1;
    for (int x = 0; x < right; ++x) {
        bool text = false;
        for (int y = 50; y < kBarHeight && !text; ++y)
            text = qGray(shot.pixel(x, y)) < 185;
        if (!text)
            continue;
        if (start >= 0 && x - last > 6) {
            centres << (start + last) / 2;
            start = -1;
        }
        if (start < 0)
            start = x;
        last = x;
    }
    if (start >= 0)
        centres << (start + last) / 2;
    return centres;
}

QPoint itemCentre(const QImage &shot, int index)
{
    return QPoint(itemCentres(shot).value(index, -100), 20);
}

// An item's icon shows a drawing: dark pixels inside the 50-wide square over its caption.
bool iconDrawn(const QImage &shot, int centre)
{
    for (int y = 2; y < 50; y += 2) {
        for (int x = qMax(0, centre - 23); x < qMin(shot.width(), centre + 23); x += 2) {
            if (qGray(shot.pixel(x, y)) < 120)
                return true;
        }
    }
    return false;
}

// How many of the first items of the bar show a drawing.
int itemsWithIcons(const QImage &shot, int count)
{
    int drawn = 0;
    for (int centre : itemCentres(shot).mid(0, count))
        drawn += iconDrawn(shot, centre) ? 1 : 0;
    return drawn;
}

// The checked colour fills the item: it shows at the bottom left of its icon square, beside a
// short caption.
bool itemChecked(const QImage &shot, int index)
{
    const int centre = itemCentre(shot, index).x();
    return centre > 23 && QColor(shot.pixel(centre - 23, 62)) == kChecked;
}

int inkAlong(const QImage &shot, const QImage &before, const QPoint &from, const QPoint &to)
{
    int ink = 0;
    for (int i = 2; i < 28; ++i) {
        const QPoint at = from + (to - from) * i / 30;
        bool found = false;
        for (int dy = -3; dy <= 3 && !found; ++dy)
            found = shot.pixel(at.x(), at.y() + dy) != before.pixel(at.x(), at.y() + dy);
        ink += found ? 1 : 0;
    }
    return ink;
}

// The bar ends at the window's right edge: its colour just left of the edge, none right of it.
bool barEndsAt(const QImage &shot, int right)
{
    if (shot.isNull())
        return false;
    return isBar(shot.pixel(right - 60, 30)) && !isBar(shot.pixel(right + 10, 30));
}

// The More pop-up lies under the bar: bar colour fills a band below it, with item icons drawn in it.
bool moreShown(const QImage &shot)
{
    if (shot.isNull())
        return false;
    const int y = kBarHeight + 35;
    int bar = 0;
    for (int x = 0; x < 600; x += 4)
        bar += isBar(shot.pixel(x, y)) ? 1 : 0;
    int dark = 0;
    for (int x = 2; x < 600; x += 2) {
        for (int dy = 0; dy < 45; dy += 3)
            dark += qGray(shot.pixel(x, kBarHeight + 8 + dy)) < 120 ? 1 : 0;
    }
    return bar > 60 && dark > 20;
}

void keep(const QImage &shot, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMORA_KEEP_SHOTS");
    if (folder.isEmpty() || shot.isNull())
        return;
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TstClassicProgram : public QObject
{
    Q_OBJECT
private slots:
    void barPenAndContextMenu();
    void narrowWindowSendsItemsToMore();
};

void TstClassicProgram::barPenAndContextMenu()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    // The marker file starts the program in the classic style.
    QVERIFY(writeFile(driver.folder(QStringLiteral("documents/LumoraTeacher/runClassicMode")), QByteArray()));
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    QVERIFY(driver.waitForWindow(QStringLiteral("Lumora Teacher")));
    const bool barShown = driver.waitForShot(barAlongTheTop, 30000, QStringLiteral("bar"));
    const QImage bar = driver.screenShot(QStringLiteral("bar"));
    keep(bar, QStringLiteral("classic-bar"));
    QVERIFY2(barShown, "no classic bar along the top");
    // The items stand before More, the maker item and Switch; Undo and Redo are greyed while
    // there is nothing to undo, the others are drawn dark.
    const int items = int(itemCentres(bar).size()) - 3;
    QVERIFY2(items > kPensIndex, qPrintable(QString::number(items)));
    QCOMPARE(itemsWithIcons(bar, items), items - 2);

    // Pens: the item is checked and its pop-up opens under it.
    QVERIFY(driver.click(itemCentre(bar, kPensIndex)));
    QVERIFY(driver.waitForShot([](const QImage &now) { return itemChecked(now, kPensIndex); }, 20000,
                               QStringLiteral("pens")));
    const QImage popup = driver.screenShot(QStringLiteral("pens-popup"));
    keep(popup, QStringLiteral("classic-pens-popup"));

    // A second click on the item closes its pop-up; the pen stays the tool and draws. (A click
    // on the board would draw: the window fills the screen.)
    QVERIFY(driver.click(itemCentre(bar, kPensIndex)));
    const QPoint from(300, 320);
    const QPoint to(560, 440);
    QImage before;
    QVERIFY(driver.waitForShot(
        [&](const QImage &now) {
            before = now;
            return !now.isNull() && itemChecked(now, kPensIndex);
        },
        20000, QStringLiteral("before")));
    QVERIFY(driver.drag(from, to));
    QVERIFY(driver.waitForShot([&](const QImage &now) { return inkAlong(now, before, from, to) >= 22; },
                               20000, QStringLiteral("drawn")));

    // With Select from the bar, select everything; the right click opens the object menu there.
    QVERIFY(driver.click(itemCentre(bar, kSelectIndex)));
    QVERIFY(driver.waitForShot([](const QImage &now) { return itemChecked(now, kSelectIndex); }, 20000,
                               QStringLiteral("select")));
    // Nothing is selected: the menu offers only "Select All", one row at the pointer.
    const QImage empty = driver.screenShot(QStringLiteral("empty"));
    // The lowest row of a menu at the pointer: the lowest changed pixel right of it, or 0.
    const auto menuBottomAt = [](const QPoint &at, const QImage &now, const QImage &then) {
        int bottom = 0;
        for (int y = at.y(); y < now.height(); y += 2) {
            for (int x = at.x() + 40; x < at.x() + 300; x += 2) {
                if (now.pixel(x, y) != then.pixel(x, y))
                    bottom = y;
            }
        }
        return bottom;
    };
    const auto menuBottom = [&](const QImage &now, const QImage &then) {
        return menuBottomAt(QPoint(700, 300), now, then);
    };
    const auto rightClick = [&](const QPoint &at) {
        return driver.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("3")});
    };
    QVERIFY(rightClick(QPoint(700, 300)));
    QVERIFY(driver.waitForShot([&](const QImage &now) { return menuBottom(now, empty) > 320; }, 20000,
                               QStringLiteral("select-all")));
    QVERIFY(menuBottom(driver.screenShot(QStringLiteral("select-all")), empty) < 360);
    QVERIFY(driver.click(QPoint(760, 317)));
    QVERIFY(driver.waitForShot([&](const QImage &now) { return menuBottom(now, empty) == 0; }, 20000,
                               QStringLiteral("closed")));
    // A right click on the selected stroke keeps it selected: the menu is the stroke's long list.
    const QImage selected = driver.screenShot(QStringLiteral("selected"));
    const QPoint onStroke = (from + to) / 2;
    QVERIFY(rightClick(onStroke));
    const bool menuShown = driver.waitForShot(
        [&](const QImage &now) { return menuBottomAt(onStroke, now, selected) > onStroke.y() + 200; }, 20000,
        QStringLiteral("context"));
    keep(driver.screenShot(QStringLiteral("context")), QStringLiteral("classic-context-menu"));
    QVERIFY2(menuShown, "no object menu at the pointer");
    driver.stop();
}

void TstClassicProgram::narrowWindowSendsItemsToMore()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(writeFile(driver.folder(QStringLiteral("documents/LumoraTeacher/runClassicMode")), QByteArray()));
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    QVERIFY(driver.waitForWindow(QStringLiteral("Lumora Teacher")));
    QVERIFY2(driver.waitForShot(barAlongTheTop, 30000, QStringLiteral("wide")),
             "no classic bar along the top");
    const QImage wide = driver.screenShot(QStringLiteral("wide"));
    // Every item fits the wide window: no More pop-up is open yet.
    QVERIFY(!moreShown(wide));

    // 800 wide: the first items stay, More stands after them, then the maker item and Switch.
    constexpr int kNarrow = 800;
    QVERIFY(
        driver.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("Lumora Teacher"), QStringLiteral("windowmove"), QStringLiteral("%1"),
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("windowsize"),
                        QStringLiteral("%1"), QString::number(kNarrow), QStringLiteral("700")}));
    const bool narrowed = driver.waitForShot([](const QImage &now) { return barEndsAt(now, kNarrow); }, 30000,
                                             QStringLiteral("narrow"));
    const QImage narrow = driver.screenShot(QStringLiteral("narrow"));
    keep(narrow, QStringLiteral("classic-bar-narrow"));
    QVERIFY2(narrowed, "the bar did not follow the narrower window");
    // Every item left in the bar before More, the maker item and Switch shows a drawing except
    // the greyed Undo and Redo.
    const QVector<int> centres = itemCentres(narrow);
    QVERIFY2(centres.size() > 8, qPrintable(QString::number(centres.size())));
    QVERIFY(centres.last() < kNarrow);
    const int left = int(centres.size()) - 3;
    QCOMPARE(itemsWithIcons(narrow, left), left - 2);
    QVERIFY(driver.click(QPoint(centres.at(centres.size() - 3), 20)));
    const bool opened = driver.waitForShot(moreShown, 20000, QStringLiteral("more"));
    keep(driver.screenShot(QStringLiteral("more")), QStringLiteral("classic-more-popup"));
    QVERIFY2(opened, "More did not open its pop-up under the bar");
    driver.stop();
}

QTEST_MAIN(TstClassicProgram)
#include "tst_classicprogram.moc"
