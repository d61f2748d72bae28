// On a 1280 x 720 screen the keyboard shrinks by 720 / 1080, whatever the user's UI scale.
#include "isolatedfolders.h"
#include "keyboardfixture.h"

#include "widgets/keyboard/key.h"
#include "widgets/keyboard/keyboard.h"

#include <QTest>

using namespace KeyboardFixture;

class TstSmallScreenKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void shrinksWithTheScreen_data();
    void shrinksWithTheScreen();
    void staysCentredAboveTheBottom();
};

void TstSmallScreenKeyboard::shrinksWithTheScreen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    // k = int(50 x 2/3) = 33; the language key int(90 x 2/3) = 60, the space bar 266.
    QTest::newRow("a character key") << int(Key::Character) << QSize(33, 33);
    QTest::newRow("the language key") << int(Key::Language) << QSize(60, 33);
    QTest::newRow("the space bar") << int(Key::Space) << QSize(266, 33);
}

void TstSmallScreenKeyboard::shrinksWithTheScreen()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    Keyboard *keyboard = Keyboard::instance();
    keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(keyboard));
    QCOMPARE(keyboard->size(), QSize(626, 253));
    QCOMPARE(key(keyboard, kind)->size(), size);
}

void TstSmallScreenKeyboard::staysCentredAboveTheBottom()
{
    Keyboard *keyboard = Keyboard::instance();
    // x = int(639 - 470 x 2/3), y = int(720 - 400 x 2/3).
    QCOMPARE(keyboard->pos(), QPoint(325, 453));
}

QTEST_MAIN(TstSmallScreenKeyboard)
#include "tst_smallscreenkeyboard.moc"
