// The program's own keyboard window on a 1920 x 1080 screen: its size and keys, typing into the
// focused field, the latches, long-press letters, the Arabic layout and keys that wait.
#include "isolatedfolders.h"
#include "keyboardfixture.h"

#include "widgets/keyboard/key.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/keyboard/listwidget.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace KeyboardFixture;

// One keyboard serves the whole program, while the window with its field is made anew for each
// test. The keyboard pointer is borrowed from Keyboard::instance(); the window is owned here and
// deleted in cleanup().
class TstOnScreenKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizeAndPlace();
    void keySizes_data();
    void keySizes();
    void typesIntoTheFocusedField();
    void latches_data();
    void latches();
    void longPressOffersAccentedLetters();
    void alternativeReachesTheFieldWhoseFocusWentAway();
    void longPressWithoutAlternativesTypes();
    void longPressEndedOffTheKeyLeavesTheNextClickTyping();
    void alternativesRowStaysInsideTheKeyboard();
    void arabicLayout();
    void keyWaitsWhileNoFieldHasTheFocus();
    void typesIntoAModalFileDialog();

private:
    Keyboard *m_keyboard = nullptr;
    QWidget *m_window = nullptr;
    QLineEdit *m_edit = nullptr;
};

void TstOnScreenKeyboard::initTestCase()
{
    initProgramSettings();
    m_keyboard = Keyboard::instance();
    // Shown once for all the tests, none of which hides it. Waiting for exposure is enough,
    // because this window is not meant to become the active one.
    m_keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_keyboard));
}

void TstOnScreenKeyboard::init()
{
    // The keyboard outlives each test together with its latches and language. Without the reset,
    // the Arabic chosen in arabicLayout() would still be on when a later test expects "b" from the
    // B key.
    reset(m_keyboard);
    m_window = new QWidget;
    m_window->setGeometry(100, 100, 400, 120);
    auto *layout = new QVBoxLayout(m_window);
    m_edit = new QLineEdit(m_window);
    layout->addWidget(m_edit);
    m_window->show();
    m_window->activateWindow();
    // The window has to be active before the field asks for focus: in an inactive window
    // setFocus() is only remembered, and QApplication::focusWidget() would not return the field.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_edit);
}

void TstOnScreenKeyboard::cleanup()
{
    // The field, the layout and anything a test added to the window go with it as its children.
    // m_edit is left pointing at the deleted field until init() sets it again, so nothing may use
    // it in between.
    delete m_window;
    m_window = nullptr;
}

void TstOnScreenKeyboard::sizeAndPlace()
{
    // At factor 1 the window is 940 x 380. The 959 below is the centre of a 1920 px wide QRect, (0
    // + 1919) / 2, so x is 959 - 470 = 489; y is 680, and 680 + 380 leaves 20 px of the 1080.
    QCOMPARE(m_keyboard->sizeFactor(), 1.0);
    QCOMPARE(m_keyboard->size(), QSize(940, 380));
    // Centred, its bottom 20 px above the screen's.
    QCOMPARE(m_keyboard->pos(), QPoint(959 - 470, 1080 - 400));
    QCOMPARE(m_keyboard->keys().size(), 54);
    QVERIFY(m_keyboard->windowFlags() & Qt::ToolTip);
    QCOMPARE(m_keyboard->focusPolicy(), Qt::NoFocus);
}

void TstOnScreenKeyboard::keySizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a character key") << int(Key::Character) << int('Q') << QSize(50, 50);
    // The code -1 stands where the kind alone is enough to find the key; a character key needs its
    // code as well.
    QTest::newRow("the language key") << int(Key::Language) << -1 << QSize(90, 50);
    QTest::newRow("the space bar") << int(Key::Space) << -1 << QSize(400, 50);
}

void TstOnScreenKeyboard::keySizes()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QSize, size);
    Key *k = key(m_keyboard, kind, code);
    QVERIFY(k);
    QCOMPARE(k->size(), size);
    // The window's own policy is not enough, since a click lands on the key: a key that accepted
    // focus would take it from the field being typed into.
    QCOMPARE(k->focusPolicy(), Qt::NoFocus);
}

void TstOnScreenKeyboard::typesIntoTheFocusedField()
{
    // The text mixes both cases, a space and punctuation, so it cannot be typed without using the
    // latches: ! needs shift on the 1 key.
    QVERIFY(type(m_keyboard, QStringLiteral("Hello, World!")));
    QTRY_COMPARE(m_edit->text(), QStringLiteral("Hello, World!"));
    QTest::mouseClick(key(m_keyboard, Key::Backspace), Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QStringLiteral("Hello, World"));
    // The focus stayed with the field: the keyboard never takes it.
    QCOMPARE(QApplication::focusWidget(), m_edit);
}

void TstOnScreenKeyboard::latches_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("typed");
    QTest::newRow("shift stays on until clicked again")
        << QStringList{"SHIFT", "A", "B"} << QStringLiteral("AB");
    // The latch is read at the moment a character key is clicked, so two clicks on shift before A
    // leave no trace.
    QTest::newRow("shift clicked twice is off") << QStringList{"SHIFT", "SHIFT", "A"} << QStringLiteral("a");
    QTest::newRow("caps lock raises letters, not numbers")
        << QStringList{"CAP", "A", "1"} << QStringLiteral("A1");
    QTest::newRow("caps lock and shift: lower letters, shifted numbers")
        << QStringList{"CAP", "SHIFT", "A", "1"} << QStringLiteral("a!");
}

void TstOnScreenKeyboard::latches()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, typed);
    for (const QString &name : clicks) {
        // Any other name is looked up by its first character. "A" finds the key with code 'A'
        // whichever latches are on, because the code does not change with the label.
        Key *k = name == QLatin1String("SHIFT") ? key(m_keyboard, Key::Shift)
                 : name == QLatin1String("CAP") ? key(m_keyboard, Key::CapsLock)
                                                : character(m_keyboard, name.at(0).toLatin1());
        QVERIFY(k);
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // A is the first character clicked in every row, so the first letter of the expected text is
    // also what the A key must show once the clicks are done: "A" for "A1", "a" for "a!".
    QTRY_COMPARE(m_edit->text(), typed);
    // The labels follow the latches.
    QCOMPARE(character(m_keyboard, 'A')->text(), typed.left(1));
}

void TstOnScreenKeyboard::longPressOffersAccentedLetters()
{
    KeyRecorder recorder(m_edit);
    Key *e = character(m_keyboard, 'E');
    // The button is held down until the row is visible. A release before the 400 ms are over would
    // be an ordinary click and type e.
    QTest::mousePress(e, Qt::LeftButton);
    // The key's own 400 ms timer opens the row.
    QTRY_VERIFY(m_keyboard->alternativesRow() && m_keyboard->alternativesRow()->isVisible());
    ListWidget *row = m_keyboard->alternativesRow();
    QCOMPARE(row->itemCount(), 9);
    // The release that ends a long press must type nothing. The events are processed first, so
    // that a wrongly sent e would have reached the field before it is found empty.
    QTest::mouseRelease(e, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->text(), QString());
    // Index 1 is the second of E's letters, after 00E8, which makes it 00E9.
    auto *acute = qobject_cast<CustomWidget *>(row->itemLayout()->itemAt(1)->widget());
    QVERIFY(acute);
    QCOMPARE(acute->text(), QString(QChar(0x00E9)));
    // While the animation runs the row may still be changing, so the click waits for it to end.
    QTRY_VERIFY(!row->isAnimationRunning());
    QTest::mouseClick(acute, Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QString(QChar(0x00E9)));
    // A letter from the row arrives with its own code as the key, 0xE9, and not with that of the E
    // key it was opened from.
    QCOMPARE(recorder.keys.constLast().first, 0xE9);
    QTRY_VERIFY(!row->isVisible());
}

// The row may take the window focus as it opens (a window manager activates it): the letter
// chosen in it still goes to the field.
void TstOnScreenKeyboard::alternativeReachesTheFieldWhoseFocusWentAway()
{
    Key *e = character(m_keyboard, 'E');
    QTest::mousePress(e, Qt::LeftButton);
    QTRY_VERIFY(m_keyboard->alternativesRow() && m_keyboard->alternativesRow()->isVisible());
    ListWidget *row = m_keyboard->alternativesRow();
    QTest::mouseRelease(e, Qt::LeftButton);
    QTRY_VERIFY(!row->isAnimationRunning());
    // Nothing gives the focus back to the field in this test, so the letter can only arrive if the
    // keyboard still knows which field it was typing into.
    m_edit->clearFocus();
    // Where the focus goes next is the platform's choice (the row itself, under load); it is not
    // the field.
    QTRY_VERIFY(QApplication::focusWidget() != m_edit);
    auto *acute = qobject_cast<CustomWidget *>(row->itemLayout()->itemAt(1)->widget());
    QVERIFY(acute);
    QTest::mouseClick(acute, Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QString(QChar(0x00E9)));
}

void TstOnScreenKeyboard::longPressWithoutAlternativesTypes()
{
    Key *f = character(m_keyboard, 'F');
    QTest::mousePress(f, Qt::LeftButton);
    f->longPress(); // what the timer does at 400 ms
    // With no letters to offer, the long press is not consumed, so the release below still counts
    // as the click that types f.
    QVERIFY(!f->isLongPressConsumed());
    QTest::mouseRelease(f, Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QStringLiteral("f"));
}

void TstOnScreenKeyboard::longPressEndedOffTheKeyLeavesTheNextClickTyping()
{
    Key *e = character(m_keyboard, 'E');
    QTest::mousePress(e, Qt::LeftButton);
    e->longPress();
    // Consumed means that the click ending this press is to be swallowed. As the release below
    // happens outside the key, no such click comes and the mark stays set; the next full click
    // must type all the same.
    QVERIFY(e->isLongPressConsumed());
    // Released outside the key: no click ends the long press.
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QVERIFY(e->isLongPressConsumed());
    QTest::mouseClick(e, Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QStringLiteral("e"));
}

void TstOnScreenKeyboard::alternativesRowStaysInsideTheKeyboard()
{
    Key *backslash = character(m_keyboard, '\\');
    const QList<uint> nine{0xE8, 0xE9, 0xEA, 0xEB, 0x113, 0x115, 0x117, 0x119, 0x11B};
    // The signal is sent by hand with E's nine letters, which puts a wide row at the last key of
    // its line, where it would run past the window's right edge if it were not moved back.
    emit backslash->showAlternativeRequest(nine);
    ListWidget *row = m_keyboard->alternativesRow();
    QVERIFY(row);
    QTRY_VERIFY(!row->isAnimationRunning());
    // Nine letters of 40 px, eight gaps of 5 px and 10 px more make 410. In a window 940 px wide
    // the row therefore starts at x = 530. The 1 added below is needed because QRect::right() is
    // the last pixel inside.
    QCOMPARE(row->width(), 9 * 40 + 8 * 5 + 10);
    QCOMPARE(row->geometry().right() + 1, m_keyboard->width());
    // Over the key, higher by the header's height.
    QCOMPARE(row->y(), backslash->y());
    // No letter is picked here, so nothing else in the test closes the row, and it belongs to the
    // shared keyboard.
    row->hide();
}

void TstOnScreenKeyboard::arabicLayout()
{
    KeyRecorder recorder(m_edit);
    const QString arabic = QString::fromUtf8("العربية");
    QTest::mouseClick(key(m_keyboard, Key::Language), Qt::LeftButton);
    ListWidget *list = m_keyboard->languageList();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->itemCount(), 3);
    auto *row = qobject_cast<CustomWidget *>(list->itemLayout()->itemAt(1)->widget());
    QCOMPARE(row->text(), arabic);
    QTRY_VERIFY(!list->isAnimationRunning());
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(key(m_keyboard, Key::Language)->text(), arabic);
    Key *q = character(m_keyboard, 'Q');
    QCOMPARE(q->text(), QString(QChar(0x0636)));
    // The focus is put back by hand, whatever the click in the list did to it, so that the check
    // below is about the layout alone.
    m_window->activateWindow();
    m_edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_edit);
    QTest::mouseClick(q, Qt::LeftButton);
    QTRY_COMPARE(m_edit->text(), QString(QChar(0x0636)));
    // The event carries the Arabic letter as its text but the Latin key code 0x51 as its key,
    // unlike a letter from the long-press row, which reports its own code.
    QCOMPARE(recorder.keys.constLast().first, 0x51);
}

void TstOnScreenKeyboard::keyWaitsWhileNoFieldHasTheFocus()
{
    auto *area = new QScrollArea(m_window);
    // The scroll area can hold the focus but takes no text, so there is a focus widget and still
    // nowhere to type.
    area->setFocusPolicy(Qt::StrongFocus);
    m_window->layout()->addWidget(area);
    area->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), area);
    QTest::mouseClick(character(m_keyboard, 'A'), Qt::LeftButton);
    QVERIFY(m_keyboard->hasPendingEvent());
    // The second key replaces the first one; there is room for one waiting key, not a queue. That
    // is why the field ends up with "b" and not "ab".
    QTest::mouseClick(character(m_keyboard, 'B'), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->text(), QString());
    // With the focus followed, the field that takes it gets the newest waiting key.
    m_keyboard->connectFocusChanged();
    m_edit->setFocus();
    QTRY_COMPARE(m_edit->text(), QStringLiteral("b"));
    // The waiting key is used up once delivered, so a later change of focus does not type it
    // again.
    QVERIFY(!m_keyboard->hasPendingEvent());
}

void TstOnScreenKeyboard::typesIntoAModalFileDialog()
{
    // A save dialog waits modally for its name: the keyboard still types into it.
    QFileDialog dialog(m_window, QStringLiteral("Save File"), IsolatedFolders::forProgram().root());
    // Only Qt's own dialog has a QLineEdit to find; a native one is not made of widgets. The
    // dialog is a local child of m_window and is destroyed before cleanup() deletes that window,
    // so it is not deleted twice.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Shown with show() and not exec(), which would block here until the dialog closes. It is
    // still application-modal, and that normally keeps input from the program's other windows.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *name = nullptr;
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        // The file name field is a direct child of the dialog; line edits nested in other widgets
        // are passed over.
        if (edit->parentWidget() == &dialog)
            name = edit;
    }
    QVERIFY(name);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    QVERIFY(type(m_keyboard, QStringLiteral("Hello, World!")));
    QTRY_COMPARE(name->text(), QStringLiteral("Hello, World!"));
}

QTEST_MAIN(TstOnScreenKeyboard)
#include "tst_onscreenkeyboard.moc"
