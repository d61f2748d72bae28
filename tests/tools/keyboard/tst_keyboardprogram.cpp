// The on-screen keyboard as a teacher at the board meets it: the text bar's keyboard button
// opens it, its keys write "Hello, World!" into a text object, and the same keys name the file
// in the save dialog; the saved lesson holds the text under that name.
#include "isolatedfolders.h"
#include "programdriver.h"
#include "windowfixture.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/bdocumentmanager.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Keys and text bar buttons are light caps (#f4f6f8, lighter when hovered).
bool isCap(QRgb pixel)
{
    return qRed(pixel) >= 0xe0 && qGreen(pixel) >= 0xe6 && qBlue(pixel) >= 0xea && qRed(pixel) < 0xfa;
}

bool isLight(QRgb pixel)
{
    return qGray(pixel) > 150;
}

// Runs of pixels along a line that pass the test, at least minLength long.
QList<QPair<int, int>> runs(int from, int to, int minLength, const std::function<bool(int)> &inside)
{
    QList<QPair<int, int>> found;
    int start = -1;
    for (int i = from; i <= to + 1; ++i) {
        const bool in = i <= to && inside(i);
        if (in && start < 0)
            start = i;
        if (!in && start >= 0) {
            if (i - start >= minLength)
                found.append({start, i - 1});
            start = -1;
        }
    }
    return found;
}

// The text bar's buttons: a row of seven or more light caps with narrow gaps, in the area.
QList<QRect> textBarButtons(const QImage &shot, const QRect &area)
{
    const QRect within = area.intersected(shot.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto caps =
            runs(within.left(), within.right(), 24, [&](int x) { return isCap(shot.pixel(x, y)); });
        QList<QRect> buttons;
        for (const auto &run : caps) {
            if (run.second - run.first <= 40)
                buttons.append(QRect(run.first, y, run.second - run.first + 1, 20));
        }
        if (buttons.size() >= 7)
            return buttons;
    }
    return {};
}

// The keyboard's keys as the screen shows them, row by row, left to right.
QList<QList<QRect>> keysOnScreen(const QImage &shot, const QRect &keyboard)
{
    QList<QList<QRect>> rows;
    const int column = keyboard.left() + 45;
    const auto spans = runs(keyboard.top() + 40, keyboard.bottom(), 25,
                            [&](int y) { return isLight(shot.pixel(column, y)); });
    for (const auto &span : spans) {
        const int y = span.first + 8;
        QList<QRect> keys;
        for (const auto &run :
             runs(keyboard.left(), keyboard.right(), 20, [&](int x) { return isLight(shot.pixel(x, y)); }))
            keys.append(
                QRect(run.first, span.first, run.second - run.first + 1, span.second - span.first + 1));
        rows.append(keys);
    }
    // The space bar, alone in the last row, is not under the column of the first keys.
    const auto space = runs(keyboard.top() + 40, keyboard.bottom(), 25,
                            [&](int y) { return isLight(shot.pixel(keyboard.center().x(), y)); });
    if (!space.isEmpty())
        rows.append({QRect(keyboard.center().x() - 5, space.constLast().first, 10,
                           space.constLast().second - space.constLast().first + 1)});
    return rows;
}

// Where each character's key is: rows as laid out, the first and last keys of rows being the
// wide ones.
class KeyPlaces
{
public:
    explicit KeyPlaces(const QList<QList<QRect>> &rows) : m_rows(rows) {}
    bool complete() const
    {
        return m_rows.size() == 5 && m_rows.at(0).size() == 14 && m_rows.at(1).size() == 14 &&
               m_rows.at(2).size() == 13 && m_rows.at(3).size() == 12;
    }
    QPoint shift() const { return m_rows.at(3).first().center(); }
    QPoint enter() const { return m_rows.at(2).last().center(); }
    QPoint space() const { return m_rows.at(4).first().center(); }
    // A character of the US layout: its key and whether shift is needed.
    bool find(QChar c, QPoint *at, bool *shifted) const
    {
        static const QString plain[] = {QStringLiteral("`1234567890-="), QStringLiteral("qwertyuiop[]\\"),
                                        QStringLiteral("asdfghjkl;'"), QStringLiteral("zxcvbnm,./")};
        static const QString upper[] = {QStringLiteral("~!@#$%^&*()_+"), QStringLiteral("QWERTYUIOP{}|"),
                                        QStringLiteral("ASDFGHJKL:\""), QStringLiteral("ZXCVBNM<>?")};
        // Rows 2 to 4 start with the language, caps lock and shift keys.
        const int lead[] = {0, 1, 1, 1};
        for (int row = 0; row < 4; ++row) {
            for (bool up : {false, true}) {
                const int index = (up ? upper : plain)[row].indexOf(c);
                if (index >= 0) {
                    *at = m_rows.at(row).at(lead[row] + index).center();
                    *shifted = up;
                    return true;
                }
            }
        }
        return false;
    }

private:
    QList<QList<QRect>> m_rows;
};

bool typeWithKeys(ProgramDriver &driver, const KeyPlaces &keys, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (!driver.click(keys.space()))
                return false;
            continue;
        }
        QPoint at;
        bool shifted = false;
        if (!keys.find(c, &at, &shifted))
            return false;
        if (shifted && !driver.click(keys.shift()))
            return false;
        if (!driver.click(at))
            return false;
        if (shifted && !driver.click(keys.shift()))
            return false;
    }
    return true;
}

QString savedPath(const QString &log)
{
    static const QRegularExpression saved(QStringLiteral("File (.*Hello, World!\\.sorvel) has been saved"));
    return saved.match(log).captured(1);
}

} // namespace

class TstKeyboardProgram : public QObject
{
    Q_OBJECT
private slots:
    void typesOnTheBoardAndInADialog();
};

void TstKeyboardProgram::typesOnTheBoardAndInADialog()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM)));
    const QString board = driver.windowOf(QStringLiteral("Lumora Teacher"));
    QVERIFY(!board.isEmpty());
    const QList<QRect> buttons = driver.waitForBottomMenu(12);
    QVERIFY(buttons.size() >= 12);
    const int select = ProgramDriver::checkedButton(driver.screenShot(), buttons);
    QVERIFY(select >= 0);
    // Select, Scroll, Zoom, Pens, Draw, Text.
    QVERIFY(driver.pickButton(buttons, select + 5));
    QVERIFY(driver.click(QPoint(700, 400)));

    QList<QRect> bar;
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     bar = textBarButtons(now, QRect(0, 0, now.width(), 900));
                     return !bar.isEmpty();
                 },
                 30000, QStringLiteral("textbar")),
             "no text bar for the new text");
    // Bold, Italic, Underline, Colour, Keyboard, Delete, More: the keyboard is third from the right.
    QVERIFY(driver.click(bar.at(bar.size() - 3).center()));
    QVERIFY(driver.waitForWindow(QStringLiteral("^On-Screen Keyboard$")));
    const QRect keyboard = driver.windowGeometry(QStringLiteral("^On-Screen Keyboard$"));
    QCOMPARE(keyboard.size(), QSize(940, 380));
    KeyPlaces keys({});
    QVERIFY2(driver.waitForShot(
                 [&](const QImage &now) {
                     keys = KeyPlaces(keysOnScreen(now, keyboard));
                     return keys.complete();
                 },
                 20000, QStringLiteral("keyboard")),
             "the keyboard's keys are not all painted");
    QVERIFY(typeWithKeys(driver, keys, QStringLiteral("Hello, World!")));

    // The save dialog's name field gets the same keys; the keyboard's Enter saves. Home, Save,
    // One Touch, Select.
    QVERIFY(driver.click(buttons.at(select - 2).center()));
    QVERIFY(driver.waitForWindow(QStringLiteral("^Save File$")));
    QVERIFY(driver.waitForRest());
    QVERIFY(typeWithKeys(driver, keys, QStringLiteral("Hello, World!")));
    QVERIFY(driver.click(keys.enter()));
    QString path;
    QVERIFY2(QTest::qWaitFor([&] { return !(path = savedPath(driver.logText())).isEmpty(); }, 60000),
             "the lesson was not saved under the typed name");
    driver.stop();

    std::unique_ptr<BDocumentManager> saved = readDocumentBack(path);
    QVERIFY(saved);
    QStringList texts;
    for (BPage *page : saved->boardDocument()->pages()) {
        for (BObject *object : page->objects()) {
            if (auto *text = dynamic_cast<BText *>(object))
                texts << text->toPlainText();
        }
    }
    QVERIFY2(texts.contains(QStringLiteral("Hello, World!")), qPrintable(texts.join(QLatin1Char('|'))));
}

QTEST_MAIN(TstKeyboardProgram)
#include "tst_keyboardprogram.moc"
