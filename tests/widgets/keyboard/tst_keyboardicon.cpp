// The keyboard icon beside a focused field of a registered dialog, by keyboard mode, and what a
// click on it opens where the system has no touch keyboard: the program's own keyboard.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "widgets/keyboard/keyboard.h"
#include "widgets/keyboard/keyboardicon.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(Settings::KeyboardMode)

class TstKeyboardIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row.
    void placement_data();
    void placement();
    void focusInOffersByMode_data();
    void focusInOffersByMode();
    void clickingTheIconOpensTheKeyboard();
    void readOnlyFieldOffersNothing();
    void iconFollowsItsField();
    void iconGoesWithItsDialog();
    void explicitRequestByMode_data();
    void explicitRequestByMode();
    void fileDialogNameOpensTheKeyboardAtOnce();
    void requestBesideTheFullScreenBoardOpensTheKeyboard();

private:
    void focusField(QLineEdit *field);
    // The keyboard is the shared instance and outlasts the tests; the dialog and its two fields
    // are made anew by init().
    Keyboard *m_keyboard = nullptr;
    QWidget *m_dialog = nullptr;
    QLineEdit *m_field = nullptr;
    QLineEdit *m_other = nullptr;
};

void TstKeyboardIcon::initTestCase()
{
    initProgramSettings();
    m_keyboard = Keyboard::instance();
}

// Runs before each test and each data row, so the mode goes back to the default here whatever the
// row before has set.
void TstKeyboardIcon::init()
{
    Settings::instance()->setKeyboardMode(Settings::DEFAULT);
    m_dialog = new QWidget;
    m_dialog->setGeometry(200, 200, 360, 140);
    auto *layout = new QVBoxLayout(m_dialog);
    m_other = new QLineEdit(m_dialog);
    m_field = new QLineEdit(m_dialog);
    layout->addWidget(m_other);
    layout->addWidget(m_field);
    // The other field takes the focus first, so that focusing m_field later is a real change. The
    // dialog is registered only after that, which keeps this first focus out of what the tests
    // observe.
    m_other->setFocus();
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    QTRY_COMPARE(QApplication::focusWidget(), m_other);
    m_keyboard->addToMonitor(m_dialog, true);
}

void TstKeyboardIcon::cleanup()
{
    // Unregistered while the dialog still exists. The delete then takes the layout and both fields
    // with it, so m_field and m_other are not valid again until the next init().
    m_keyboard->removeFromMonitor(m_dialog);
    delete m_dialog;
    m_dialog = nullptr;
    // Icon and keyboard belong to the shared instance and would otherwise still be showing when
    // the next test checks their visibility.
    m_keyboard->keyboardIcon()->hide();
    m_keyboard->hide();
}

// Setting the focus on a field that already has it sends no focus event, so the focus must be
// elsewhere before the call.
void TstKeyboardIcon::focusField(QLineEdit *field)
{
    field->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

void TstKeyboardIcon::placement_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QPoint>("place");
    // Right ends meet (right is the last column: 299 - 40 + 40 = 299 + 1), 5 px below.
    QTest::newRow("below the field") << QRect(100, 100, 200, 30) << 1080 << QPoint(259, 134);
    // Below, the icon would start at 1039 + 5 = 1044 and need 40 rows, past the screen's 1080.
    // Above, it starts at 1010 - 5 - 40 = 965.
    QTest::newRow("above it when the screen ends first")
        << QRect(100, 1010, 200, 30) << 1080 << QPoint(259, 965);
    // The field's last row is 1034, so the icon starts at 1039 and covers the rows to 1078, on a
    // screen whose last row is 1079.
    QTest::newRow("exactly room below") << QRect(100, 1005, 200, 30) << 1080 << QPoint(259, 1039);
    // Neither above nor below fits: the icon stays on the screen, at the field's right end.
    QTest::newRow("a field as tall as the screen") << QRect(0, 0, 1920, 1080) << 1080 << QPoint(1879, 0);
    // The field's last column is 2199, which would put the icon at 2159; it is held at 1920 - 40 =
    // 1880 instead.
    QTest::newRow("a field reaching past the right edge")
        << QRect(1800, 100, 400, 30) << 1080 << QPoint(1880, 134);
}

void TstKeyboardIcon::placement()
{
    QFETCH(QRect, field);
    QFETCH(int, screenHeight);
    QFETCH(QPoint, place);
    QCOMPARE(KeyboardIcon::placeFor(field, QSize(40, 40), QRect(0, 0, 1920, screenHeight)), place);
}

void TstKeyboardIcon::focusInOffersByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<QString>("logged");
    QTest::newRow("default: the icon") << int(Settings::DEFAULT) << true << false << QString();
    QTest::newRow("always: the keyboard at once") << int(Settings::ALWYAS_SHOW) << false << true << QString();
    QTest::newRow("never: nothing") << int(Settings::NEVER_SHOW) << false << false << QString();
    // The mode column is an int, so a row can also carry a number that the test then casts to the
    // enum. The expected text has to keep the spelling of the logged message.
    QTest::newRow("a mode of no kind: an error logged")
        << 3 << false << false << QStringLiteral("Error, unsuported keyboard mode.");
}

void TstKeyboardIcon::focusInOffersByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, icon);
    QFETCH(bool, keyboard);
    QFETCH(QString, logged);
    Settings::instance()->setKeyboardMode(Settings::KeyboardMode(mode));
    // The capture starts after the mode is set and before the focus moves, so it covers what the
    // focus change logs.
    MessageCapture log;
    focusField(m_field);
    QCOMPARE(m_keyboard->isIconVisible(), icon);
    QCOMPARE(m_keyboard->isVisible(), keyboard);
    if (icon) {
        // The field's rectangle is taken in global coordinates, as placeFor() compares it with the
        // screen's geometry.
        const QRect field(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
        QCOMPARE(m_keyboard->keyboardIconGeometry().topLeft(),
                 KeyboardIcon::placeFor(field, QSize(40, 40), Settings::instance()->currentScreenGeometry()));
        QCOMPARE(m_keyboard->iconWidget(), m_field);
    }
    if (!logged.isEmpty())
        QVERIFY(log.contains(logged));
}

void TstKeyboardIcon::clickingTheIconOpensTheKeyboard()
{
    focusField(m_field);
    QVERIFY(m_keyboard->isIconVisible());
    QTest::mouseClick(m_keyboard->keyboardIcon(), Qt::LeftButton);
    QVERIFY(!m_keyboard->isIconVisible());
    QTRY_VERIFY(m_keyboard->isVisible());
    // The dialog has to be the active window with the keyboard open, or the field could not hold
    // the focus for typing.
    QTRY_VERIFY(m_dialog->isActiveWindow());
    // The focus that comes back to a field does not offer the icon again.
    focusField(m_other);
    QVERIFY(!m_keyboard->isIconVisible());
}

void TstKeyboardIcon::readOnlyFieldOffersNothing()
{
    // The field is made read-only between the two registrations, so the flag is already set when
    // the dialog is registered again. A field that turns read-only later is not covered here.
    m_keyboard->removeFromMonitor(m_dialog);
    m_field->setReadOnly(true);
    m_keyboard->addToMonitor(m_dialog, true);
    focusField(m_field);
    QVERIFY(!m_keyboard->isIconVisible());
}

void TstKeyboardIcon::iconFollowsItsField()
{
    focusField(m_field);
    QVERIFY(m_keyboard->isIconVisible());
    const QPoint before = m_keyboard->keyboardIconGeometry().topLeft();
    m_dialog->resize(460, 140);
    QTRY_VERIFY(m_field->width() > 340);
    // Measured after the dialog has grown, so the expected place comes from the field's new right
    // end. The icon may follow later, which is why its place is compared with retries.
    const QRect field(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
    QTRY_COMPARE(m_keyboard->keyboardIconGeometry().topLeft(),
                 KeyboardIcon::placeFor(field, QSize(40, 40), Settings::instance()->currentScreenGeometry()));
    // Without this, the comparison above would also pass for an icon that stayed put beside a
    // field whose end had not moved.
    QVERIFY(m_keyboard->keyboardIconGeometry().topLeft() != before);
}

// A dialog closed while its field holds the focus leaves no icon behind on the board, also when
// no focus change follows (no other window takes the activation, as under a bare X server).
void TstKeyboardIcon::iconGoesWithItsDialog()
{
    focusField(m_field);
    QVERIFY(m_keyboard->isIconVisible());
    // Nothing is told of the focus: the window just goes.
    m_field->removeEventFilter(m_keyboard);
    m_dialog->hide();
    // Put back once the window is hidden, so that cleanup() unregisters the field with its filter
    // in place.
    m_field->installEventFilter(m_keyboard);
    QTRY_VERIFY(!m_keyboard->isIconVisible());
}

void TstKeyboardIcon::explicitRequestByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("default: the icon beside the focused field") << int(Settings::DEFAULT) << true << false;
    QTest::newRow("always: the keyboard") << int(Settings::ALWYAS_SHOW) << false << true;
    QTest::newRow("never: nothing") << int(Settings::NEVER_SHOW) << false << false;
}

void TstKeyboardIcon::explicitRequestByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, icon);
    QFETCH(bool, keyboard);
    // The field gets the focus in the mode that offers nothing, so the focus itself shows neither
    // icon nor keyboard. What appears after the mode is switched comes from showKeyboard() alone.
    Settings::instance()->setKeyboardMode(Settings::NEVER_SHOW);
    focusField(m_field);
    Settings::instance()->setKeyboardMode(Settings::KeyboardMode(mode));
    m_keyboard->showKeyboard();
    QCOMPARE(m_keyboard->isIconVisible(), icon);
    QCOMPARE(m_keyboard->isVisible(), keyboard);
}

void TstKeyboardIcon::fileDialogNameOpensTheKeyboardAtOnce()
{
    QFileDialog dialog(nullptr, QStringLiteral("Save"), IsolatedFolders::forProgram().root());
    // A native dialog would have no Qt line edit to find and focus.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Shown with show() rather than exec(), which would block the test in its own event loop.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *name = nullptr;
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        // The search goes through all levels, but the name field is a direct child of the dialog;
        // an edit deeper down, such as an item editor in the file list, has another parent.
        if (edit->parentWidget() == &dialog)
            name = edit;
    }
    QVERIFY(name);
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    m_keyboard->focusChanged(nullptr, nullptr); // no target left from earlier requests
    m_keyboard->showKeyboard();
    // The mode is still the default from init(), in which the same request beside an ordinary
    // field gives the icon.
    QVERIFY(!m_keyboard->isIconVisible());
    QTRY_VERIFY(m_keyboard->isVisible());
}

// The board fills the screen: an icon beside it would lie above the screen's top; the keyboard
// itself opens instead, on the screen.
void TstKeyboardIcon::requestBesideTheFullScreenBoardOpensTheKeyboard()
{
    const QRect screen = Settings::instance()->currentScreenGeometry();
    QWidget window;
    window.setGeometry(screen);
    auto *board = new QWidget(&window);
    board->setFocusPolicy(Qt::StrongFocus);
    board->setGeometry(window.rect());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    board->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), board);
    m_keyboard->focusChanged(nullptr, nullptr); // no target left from earlier requests
    m_keyboard->showKeyboard();
    QVERIFY(!m_keyboard->isIconVisible());
    QTRY_VERIFY(m_keyboard->isVisible());
    // The frame geometry includes any window decoration, so that has to fit on the screen as well.
    QVERIFY(screen.contains(m_keyboard->frameGeometry()));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TstKeyboardIcon)
#include "tst_keyboardicon.moc"
