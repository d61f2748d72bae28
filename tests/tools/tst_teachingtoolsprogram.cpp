// The teaching tools in the real program, each on an X server of its own size, as a teacher meets
// them: the classic shade shows every handle and goes with Esc, its close button and its tile,
// and what opens after it lies above it; the keyboard tile shows the keyboard on the screen; the
// plotter's keypad writes x squared; and at 1366 x 768 and 1920 x 1080 the timer, the
// board-in-board strip, the selection's list and the Draw pop-up keep clear of the bars and of
// one another, and no caption or plot label is cut. With LUMORA_KEEP_SHOTS set, the screen
// shots are kept there.
#include "isolatedfolders.h"
#include "programdriver.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QColor kClassicBar(213, 213, 213);
constexpr int kClassicBarHeight = 65;
// The classic bar's items on a 1920 wide window, and the tiles of its pop-ups.
constexpr int kMathTools = 25;
constexpr int kOthers = 26;
constexpr int kShadeTile = 0;
constexpr int kKeyboardTile = 7;
constexpr int kTimerTile = 11;
constexpr int kReplayTile = 12;
constexpr int kBoardInBoardTile = 13;
constexpr int kFunctionTile = 6;

void keep(const QImage &shot, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMORA_KEEP_SHOTS");
    if (folder.isEmpty() || shot.isNull())
        return;
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool near(QRgb pixel, int r, int g, int b, int tolerance = 8)
{
    return qAbs(qRed(pixel) - r) <= tolerance && qAbs(qGreen(pixel) - g) <= tolerance &&
           qAbs(qBlue(pixel) - b) <= tolerance;
}

bool isShade(QRgb pixel)
{
    return near(pixel, 160, 160, 164, 4);
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// An X server of the size given, for one program; it goes with the test function.
class OwnScreen
{
public:
    explicit OwnScreen(const QSize &size)
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())});
        if (m_server.waitForReadyRead(20000))
            m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~OwnScreen()
    {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Centres of the runs of caption text in a band of rows: two captions are never closer than the
// space between two items, wider than a space between two words.
QVector<int> captionCentres(const QImage &shot, int top, int bottom, int from, int to, int gap = 6)
{
    QVector<int> centres;
    if (shot.isNull())
        return centres;
    int start = -1;
    int last = -1;
    for (int x = from; x < to; ++x) {
        bool text = false;
        for (int y = top; y < bottom && !text; ++y)
            text = qGray(shot.pixel(x, y)) < 185;
        if (!text)
            continue;
        if (start >= 0 && x - last > gap) {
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

// The classic bar's items from their captions, up to the bar's end.
QVector<int> barItems(const QImage &shot)
{
    if (shot.isNull())
        return {};
    int right = shot.width() - 1;
    while (right > 0 && QColor(shot.pixel(right, 55)) != kClassicBar)
        --right;
    return captionCentres(shot, 50, kClassicBarHeight, 0, right);
}

// The tiles of the pop-up under the classic bar, from their captions.
QVector<int> popupTiles(const QImage &shot)
{
    return captionCentres(shot, kClassicBarHeight + 50, kClassicBarHeight + 68, 0, shot.width());
}

bool shadeCovers(const QImage &shot)
{
    if (shot.isNull())
        return false;
    const QPoint middle(shot.width() / 2, shot.height() / 2);
    return isShade(shot.pixel(middle)) && isShade(shot.pixel(middle + QPoint(200, 150))) &&
           isShade(shot.pixel(middle - QPoint(300, 200)));
}

// Dark pixels of a handle's picture inside its square.
int inkIn(const QImage &shot, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += isDark(shot.pixel(x, y)) ? 1 : 0;
    }
    return ink;
}

// The smallest rectangle of pixels of the colour within the area (all of the shot when null), or
// a null one.
QRect extentOf(const QImage &shot, const std::function<bool(QRgb)> &is, int step = 2, QRect area = QRect())
{
    QRect found;
    area = area.isNull() ? shot.rect() : area.intersected(shot.rect());
    for (int y = area.top(); y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += step) {
            if (is(shot.pixel(x, y)))
                found = found.isNull() ? QRect(x, y, 1, 1) : found.united(QRect(x, y, 1, 1));
        }
    }
    return found;
}

// Dark pixels in the outermost columns of the plot's degree-label band under the top ticks: a
// label the edge cut shows there.
int cutLabelInk(const QImage &plot)
{
    int ink = 0;
    const int w = plot.width();
    for (int x : {0, 1, 2, 3, w - 4, w - 3, w - 2, w - 1}) {
        for (int y = 10; y < 26; ++y)
            ink += isDark(plot.pixel(x, y)) ? 1 : 0;
    }
    return ink;
}

bool sameRows(const QImage &a, const QImage &b, int top, int bottom)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

class TstTeachingToolsProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void classicShadeKeyboardTimerAndNotebook();
    void keypadWritesXSquaredAndLabelsStayWhole();
    void panelsKeepClearOfTheBars_data();
    void panelsKeepClearOfTheBars();

private:
    // The program in the classic style, its window as a window manager maximises it.
    QString startClassic(ProgramDriver &driver, const QSize &screen);
    bool openTile(ProgramDriver &driver, int item, int tile, const QString &name);
};

void TstTeachingToolsProgram::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs Xvfb and xdotool");
}

QString TstTeachingToolsProgram::startClassic(ProgramDriver &driver, const QSize &screen)
{
    if (!writeFile(driver.folder(QStringLiteral("documents/LumoraTeacher/runClassicMode")), QByteArray()) ||
        !driver.start(QStringLiteral(LUMORA_PROGRAM)))
        return QString();
    const QString window = driver.windowOf(QStringLiteral("Lumora Teacher"));
    if (window.isEmpty())
        return QString();
    driver.xdotool({QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("windowsize"), window, QString::number(screen.width()),
                    QString::number(screen.height())});
    const bool laidOut = driver.waitForShot(
        [&](const QImage &now) {
            return QColor(now.pixel(screen.width() - 200, 30)) == kClassicBar &&
                   barItems(now).size() > kOthers + 2;
        },
        30000, QStringLiteral("classic"));
    return laidOut && driver.waitForRest() ? window : QString();
}

bool TstTeachingToolsProgram::openTile(ProgramDriver &driver, int item, int tile, const QString &name)
{
    const QImage bar = driver.screenShot(name);
    const QVector<int> items = barItems(bar);
    if (items.size() <= item || !driver.click(QPoint(items.at(item), 25)))
        return false;
    QVector<int> tiles;
    if (!driver.waitForShot(
            [&](const QImage &now) {
                tiles = popupTiles(now);
                return tiles.size() > tile;
            },
            20000, name)) {
        qWarning() << "no pop-up with tile" << tile << "under item" << item << tiles;
        return false;
    }
    keep(driver.screenShot(name), name + QStringLiteral("-popup"));
    return driver.click(QPoint(tiles.at(tile), kClassicBarHeight + 30));
}

// The classic Others tiles: the shade with all five handles; Esc, its close button and its tile
// take it away; the page-replay bar opened over it lies above it; the keyboard shows on the
// screen; the timer and the board-in-board strip leave the bar as it was.
void TstTeachingToolsProgram::classicShadeKeyboardTimerAndNotebook()
{
    const QSize size(1920, 1080);
    OwnScreen screen(size);
    QVERIFY(!screen.display().isEmpty());
    ProgramDriver driver;
    driver.setDisplay(screen.display());
    const QString window = startClassic(driver, size);
    QVERIFY(!window.isEmpty());
    const QImage plain = driver.screenShot(QStringLiteral("plain"));
    const int items = barItems(plain).size();

    // The tile shows the shade over the whole window, every handle drawn.
    QVERIFY(openTile(driver, kOthers, kShadeTile, QStringLiteral("shade")));
    QVERIFY2(driver.waitForShot(shadeCovers, 20000, QStringLiteral("shade")), "no shade");
    const QImage shade = driver.screenShot(QStringLiteral("shade"));
    keep(shade, QStringLiteral("classic-shade"));
    const int w = size.width(), h = size.height();
    const QList<QPair<QString, QRect>> handles = {{"up", QRect(w / 2 - 30, 10, 50, 50)},
                                                  {"down", QRect(w / 2 - 30, h - 60, 50, 50)},
                                                  {"left", QRect(10, h / 2 - 30, 50, 50)},
                                                  {"right", QRect(w - 60, h / 2 - 30, 50, 50)},
                                                  {"close", QRect(w - 40, h - 40, 30, 30)}};
    for (const auto &handle : handles)
        QVERIFY2(inkIn(shade, handle.second) > 30, qPrintable(handle.first));
    // Esc takes it away.
    QVERIFY(driver.keyTo(window, {QStringLiteral("Escape")}));
    QVERIFY2(driver.waitForShot([](const QImage &now) { return !shadeCovers(now); }, 20000,
                                QStringLiteral("escaped")),
             "Esc left the shade");
    // So does its close button.
    QVERIFY(openTile(driver, kOthers, kShadeTile, QStringLiteral("shade-again")));
    QVERIFY(driver.waitForShot(shadeCovers, 20000, QStringLiteral("shade-again")));
    QVERIFY(driver.click(QPoint(w - 25, h - 25)));
    QVERIFY2(driver.waitForShot([](const QImage &now) { return !shadeCovers(now); }, 20000,
                                QStringLiteral("closed")),
             "the close button left the shade");
    // Pulled down by its top handle, the shade uncovers the bar; its tile takes it away.
    QVERIFY(openTile(driver, kOthers, kShadeTile, QStringLiteral("shade-third")));
    QVERIFY(driver.waitForShot(shadeCovers, 20000, QStringLiteral("shade-third")));
    QVERIFY(driver.drag(QPoint(w / 2 - 5, 35), QPoint(w / 2 - 5, 335), 20));
    QVERIFY(driver.waitForShot([&](const QImage &now) { return barItems(now).size() == items; }, 20000,
                               QStringLiteral("pulled")));
    // The page-replay bar opened now lies above the shade.
    QVERIFY(openTile(driver, kOthers, kReplayTile, QStringLiteral("replay")));
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     const QRect bar = extentOf(now, [](QRgb p) { return near(p, 64, 64, 64, 12); });
                     return !bar.isNull() && bar.bottom() > h - 150 && qAbs(bar.center().x() - w / 2) < 100;
                 },
                 20000, QStringLiteral("replay")),
             "the replay bar lies under the shade");
    keep(driver.screenShot(QStringLiteral("replay")), QStringLiteral("classic-replay-over-shade"));
    QVERIFY(openTile(driver, kOthers, kShadeTile, QStringLiteral("shade-tile")));
    QVERIFY2(driver.waitForShot([&](const QImage &now) { return !isShade(now.pixel(w / 2, h / 2)); }, 20000,
                                QStringLiteral("untiled")),
             "the tile left the shade");

    // The keyboard tile shows the keyboard, all of it on the screen.
    QVERIFY(openTile(driver, kOthers, kKeyboardTile, QStringLiteral("keyboard")));
    QVERIFY(driver.waitForWindow(QStringLiteral("On-Screen Keyboard"), 20000));
    const QRect keyboard = driver.windowGeometry(QStringLiteral("On-Screen Keyboard"));
    QVERIFY2(QRect(QPoint(0, 0), size).contains(keyboard), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(keyboard.x())
                                                                          .arg(keyboard.y())
                                                                          .arg(keyboard.width())
                                                                          .arg(keyboard.height())));
    keep(driver.screenShot(QStringLiteral("keyboard")), QStringLiteral("classic-keyboard"));
    QVERIFY(driver.xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                            QStringLiteral("On-Screen Keyboard"), QStringLiteral("windowunmap")}));

    // The timer and the notebook's strip: under the bar, which stays as it was.
    const QImage before = driver.screenShot(QStringLiteral("before-timer"));
    QVERIFY(openTile(driver, kOthers, kTimerTile, QStringLiteral("timer")));
    QRect timer;
    QVERIFY(driver.waitForShot(
        [&](const QImage &now) {
            timer = extentOf(
                now, [](QRgb p) { return near(p, 2, 180, 254, 4); }, 4,
                QRect(60, kClassicBarHeight - 20, w, h));
            return timer.width() > 300;
        },
        20000, QStringLiteral("timer")));
    QVERIFY(openTile(driver, kOthers, kBoardInBoardTile, QStringLiteral("notebook")));
    QVERIFY(driver.waitForRest());
    const QImage both = driver.screenShot(QStringLiteral("notebook"));
    keep(both, QStringLiteral("classic-timer-and-notebook"));
    QVERIFY2(timer.top() > kClassicBarHeight, qPrintable(QString::number(timer.top())));
    QVERIFY2(sameRows(before, both, 0, kClassicBarHeight - 2), "the bar is covered");
    // The strip's whole tool bar shows under the bar: its dark row right under the bar and 48 px
    // further down, beside the handle.
    QVERIFY(isDark(both.pixel(w / 4, kClassicBarHeight + 4)));
    QVERIFY(isDark(both.pixel(w / 4, kClassicBarHeight + 48)));
    QVERIFY2(!QRect(timer).intersects(QRect(0, kClassicBarHeight, w, 52)) || timer.right() > w * 0.95,
             "the timer lies over the notebook's strip");
    driver.stop();
}

// At either edge of the plot no label is cut; x, the power key and 2 make x squared: the parabola
// is drawn and nothing is refused.
void TstTeachingToolsProgram::keypadWritesXSquaredAndLabelsStayWhole()
{
    const QSize size(1920, 1080);
    OwnScreen screen(size);
    QVERIFY(!screen.display().isEmpty());
    ProgramDriver driver;
    driver.setDisplay(screen.display());
    QVERIFY(
        driver.start(QStringLiteral(LUMORA_PROGRAM),
                     {QStringLiteral("--action"), QStringLiteral("mathTool"), QStringLiteral("function")}));
    // The plotter's tool bar: eight buttons at the bottom centre on its dark strip.
    QRect bar;
    QVERIFY(driver.waitForShot(
        [&](const QImage &now) {
            bar = extentOf(
                now, [](QRgb p) { return near(p, 30, 32, 37, 3); }, 3);
            return bar.width() > 500 && bar.bottom() > size.height() - 10;
        },
        30000, QStringLiteral("plotter")));
    QVERIFY(driver.waitForRest());
    const QImage plot = driver.screenShot(QStringLiteral("plotter"));
    QCOMPARE(cutLabelInk(plot), 0);
    // The formula button is the sixth of eight, 60 px and 6 apart, centred in the bar.
    const int first = bar.center().x() - (8 * 60 + 7 * 6) / 2 + 30;
    QVERIFY(driver.click(QPoint(first + 5 * 66, bar.bottom() - 30)));
    // The keypad, 1000 x 480, centred on the window.
    const QPoint keypad((size.width() - 1000) / 2, (size.height() - 480) / 2);
    QVERIFY(driver.waitForShot(
        [&](const QImage &now) { return near(now.pixel(keypad + QPoint(500, 470)), 236, 240, 241, 3); },
        20000, QStringLiteral("keypad")));
    for (const QPoint &key : {QPoint(702, 242), QPoint(76, 400), QPoint(540, 322)})
        QVERIFY(driver.click(keypad + key));
    keep(driver.screenShot(QStringLiteral("keypad")), QStringLiteral("keypad-x-squared"));
    QVERIFY(driver.click(keypad + QPoint(920, 386)));
    // y = x^2 passes (1, 1) and (2, 4): 55.56 px a unit from the middle.
    const QPoint middle(size.width() / 2, size.height() / 2);
    const auto curveNear = [](const QImage &now, const QPoint &at) {
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                if (isDark(now.pixel(at + QPoint(dx, dy))))
                    return true;
            }
        }
        return false;
    };
    const QPoint one = middle + QPoint(55, -55), two = middle + QPoint(111, -222);
    QVERIFY2(!curveNear(plot, two), "the grid has ink where the curve should go");
    QVERIFY2(driver.waitForShot([&](const QImage &now) { return curveNear(now, one) && curveNear(now, two); },
                                20000, QStringLiteral("curve")),
             "no parabola drawn");
    keep(driver.screenShot(QStringLiteral("curve")), QStringLiteral("plotter-x-squared"));
    QVERIFY(!driver.logText().contains(QLatin1String("is not part of a formula")));
    driver.stop();
}

void TstTeachingToolsProgram::panelsKeepClearOfTheBars_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// The modern style on the screen: the timer stands over no bar or tab, the notebook's strip shows
// its whole tool bar, the selection's list of an image ends above the bottom bar, the Draw pop-up's
// solids keep their captions apart, and the plotter cuts no label at its edges.
void TstTeachingToolsProgram::panelsKeepClearOfTheBars()
{
    QFETCH(QSize, size);
    const QString tag = QString::number(size.width());
    OwnScreen screen(size);
    QVERIFY(!screen.display().isEmpty());
    {
        ProgramDriver driver;
        driver.setDisplay(screen.display());
        QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM),
                             {QStringLiteral("--action"), QStringLiteral("miniTool"), QStringLiteral("timer"),
                              QStringLiteral("--action"), QStringLiteral("miniTool"),
                              QStringLiteral("boardInBoard")}));
        const QList<QRect> buttons = driver.waitForBottomMenu(10);
        QVERIFY(buttons.size() >= 10);
        const int barTop = buttons.first().top() - 2;
        // Right of the tabs at the left edge, under the notebook's strip (its pen is blue) and down
        // to the bar, whose checked button is blue too: reaching the bar, the timer's blue joins
        // the bar's rows.
        const auto timerIn = [&](const QImage &now) {
            return extentOf(
                now, [](QRgb p) { return near(p, 2, 180, 254, 4); }, 4,
                QRect(60, 140, size.width(), barTop - 139));
        };
        QVERIFY(driver.waitForShot(
            [&](const QImage &now) {
                return timerIn(now).width() > 300 && isDark(now.pixel(size.width() / 4, 4));
            },
            30000, QStringLiteral("panels")));
        QVERIFY(driver.waitForRest());
        const QImage shot = driver.screenShot(QStringLiteral("panels"));
        keep(shot, QStringLiteral("panels-") + tag);
        const QRect timer = timerIn(shot);
        QVERIFY(timer.width() > 300);
        QVERIFY2(timer.bottom() < barTop - 1,
                 qPrintable(QStringLiteral("%1 %2").arg(timer.bottom()).arg(barTop)));
        // The notebook's strip at the top: its whole tool bar (52 px) over the handle.
        QVERIFY(isDark(shot.pixel(size.width() / 4, 4)));
        QVERIFY(isDark(shot.pixel(size.width() / 4, 48)));
        driver.stop();
    }
    {
        ProgramDriver driver;
        driver.setDisplay(screen.display());
        const QString picture = driver.folder(QStringLiteral("picture.png"));
        QImage image(500, 300, QImage::Format_RGB32);
        image.fill(QColor(250, 200, 60));
        QVERIFY(image.save(picture));
        QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM),
                             {QStringLiteral("--action"), QStringLiteral("add_file"), picture}));
        const QList<QRect> buttons = driver.waitForBottomMenu(10);
        QVERIFY(buttons.size() >= 10);
        const int barTop = buttons.first().top() - 2;
        // A click on the image selects it; the selection's dark menu stands beside it (right of
        // the dark tabs at the left edge), and its lower button opens the list.
        QRect yellow;
        QVERIFY(driver.waitForShot(
            [&](const QImage &now) {
                yellow = extentOf(
                    now, [](QRgb p) { return near(p, 250, 200, 60, 6); }, 4);
                return yellow.width() > 100 && yellow.height() > 100;
            },
            30000, QStringLiteral("image")));
        QVERIFY(driver.waitForRest());
        QVERIFY(driver.click(yellow.center()));
        QRect menu;
        QVERIFY(driver.waitForShot(
            [&](const QImage &now) {
                menu = extentOf(
                    now, [](QRgb p) { return near(p, 38, 41, 47, 6); }, 2,
                    QRect(60, 0, size.width(), barTop - 4));
                return menu.height() > 60 && menu.width() > 30;
            },
            30000, QStringLiteral("selected")));
        QVERIFY(driver.waitForRest());
        const QImage closed = driver.screenShot(QStringLiteral("selected"));
        QVERIFY(driver.click(QPoint(menu.center().x(), menu.bottom() - 20)));
        QVERIFY(driver.waitForShot([&](const QImage &now) { return !sameRows(now, closed, 0, barTop); },
                                   20000, QStringLiteral("list")));
        QVERIFY(driver.waitForRest());
        const QImage list = driver.screenShot(QStringLiteral("list"));
        keep(list, QStringLiteral("selection-list-") + tag);
        QVERIFY2(sameRows(list, closed, barTop, size.height()), "the list lies over the bottom bar");

        // The list is whole on the screen: at its middle row it ends before the screen's edge, or
        // its dark border stands in the last columns; a list cut off by the edge has none there.
        const QRect changed = [&] {
            QRect box;
            for (int y = 0; y < barTop; y += 2) {
                for (int x = 0; x < size.width(); ++x) {
                    if (list.pixel(x, y) != closed.pixel(x, y))
                        box = box.isNull() ? QRect(x, y, 1, 1) : box.united(QRect(x, y, 1, 1));
                }
            }
            return box;
        }();
        QVERIFY(!changed.isNull());
        const int middle = changed.center().y();
        const auto bordered = [&] {
            for (int x = size.width() - 3; x < size.width(); ++x) {
                if (qGray(list.pixel(x, middle)) < 150) // the grey border over white
                    return true;
            }
            return false;
        };
        const QPoint edge(size.width() - 1, middle);
        QVERIFY2(list.pixel(edge) == closed.pixel(edge) || bordered(),
                 "the list runs off the screen's right edge");

        // The Draw pop-up's solids: nine captions, none run into its neighbour. A click on the
        // empty board closes the list and the selection first. The bar is read again then: the
        // picture may have been selected when it was first read, and a selection's Copy and Cut
        // make the strip scroll on a narrow screen, its buttons moved right of the arrow's room.
        QVERIFY(driver.click(QPoint(size.width() / 4, 200)));
        QVERIFY(driver.waitForRest());
        const QList<QRect> idle = ProgramDriver::bottomMenuButtons(driver.screenShot(QStringLiteral("idle")));
        QVERIFY(idle.size() >= 10);
        QVERIFY(driver.pickButton(idle, 7));
        const QImage draw = driver.screenShot(QStringLiteral("draw"));
        // The family bar's checked button (the shapes) at the left of the tool row; the solids'
        // button follows it.
        const QRect row(0, barTop - 50, size.width() / 2, 44);
        const QRect families = extentOf(
            draw, [](QRgb p) { return near(p, 2, 180, 254, 10); }, 1, row);
        QVERIFY(!families.isNull());
        QVERIFY(driver.click(QPoint(families.right() + families.width() / 2 + 4, families.center().y())));
        QVERIFY(driver.waitForRest());
        const QImage solids = driver.screenShot(QStringLiteral("solids"));
        keep(solids, QStringLiteral("draw-solids-") + tag);
        const QVector<int> captions =
            captionCentres(solids, barTop - 22, barTop - 6, families.right() + 60, size.width() * 3 / 4, 4);
        QVERIFY2(captions.size() >= 9, qPrintable(QString::number(captions.size())));
        driver.stop();
    }
    // The plot of 1920 x 1080 is looked at by the keypad's test.
    if (size.width() != 1920) {
        ProgramDriver driver;
        driver.setDisplay(screen.display());
        QVERIFY(driver.start(
            QStringLiteral(LUMORA_PROGRAM),
            {QStringLiteral("--action"), QStringLiteral("mathTool"), QStringLiteral("function")}));
        QVERIFY(driver.waitForShot(
            [&](const QImage &now) {
                const QRect bar = extentOf(
                    now, [](QRgb p) { return near(p, 30, 32, 37, 3); }, 3);
                return bar.width() > 500;
            },
            30000, QStringLiteral("plotter")));
        QVERIFY(driver.waitForRest());
        const QImage plot = driver.screenShot(QStringLiteral("plotter"));
        keep(plot, QStringLiteral("plotter-") + tag);
        QCOMPARE(cutLabelInk(plot), 0);
        driver.stop();
    }
}

QTEST_MAIN(TstTeachingToolsProgram)
#include "tst_teachingtoolsprogram.moc"
