// The on-screen keyboard's register of dialogs: which fields of a dialog it watches, and dialogs
// added, removed and gone.
#include "isolatedfolders.h"

#include "widgets/keyboard/keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// Keyboard::instance() hands every test here the same object, so whatever one test registers or
// opens is still there for the next. That is why the tests take their dialogs out again or hide
// the window before they end.
class TstKeyboardMonitor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void editableInputs_data();
    void editableInputs();
    void dialogsAreAddedOnceAndRemoved();
    void closingForgetsEveryDialog();
    void withoutATouchKeyboardTheProgramsOwnOpens();
};

void TstKeyboardMonitor::initTestCase()
{
    initProgramSettings();
}

void TstKeyboardMonitor::editableInputs_data()
{
    QTest::addColumn<bool>("readOnlyLine");
    QTest::addColumn<bool>("readOnlyText");
    QTest::addColumn<int>("watched");
    QTest::newRow("a line and a text edit") << false << false << 2;
    QTest::newRow("a read-only line is left out") << true << false << 1;
    QTest::newRow("a read-only text edit is left out") << false << true << 1;
    QTest::newRow("nothing editable") << true << true << 0;
}

void TstKeyboardMonitor::editableInputs()
{
    QFETCH(bool, readOnlyLine);
    QFETCH(bool, readOnlyText);
    QFETCH(int, watched);
    QWidget dialog;
    auto *line = new QLineEdit(&dialog);
    line->setReadOnly(readOnlyLine);
    auto *text = new QTextEdit(&dialog);
    text->setReadOnly(readOnlyText);
    // The button is a third child that takes no text. It must not be counted, so the first data
    // row expects 2 of 3 children.
    new QPushButton(QStringLiteral("OK"), &dialog);
    const QList<QWidget *> inputs = Keyboard::editableInputs(&dialog);
    QCOMPARE(inputs.size(), watched);
    QCOMPARE(inputs.contains(line), !readOnlyLine);
    QCOMPARE(inputs.contains(text), !readOnlyText);
}

void TstKeyboardMonitor::dialogsAreAddedOnceAndRemoved()
{
    Keyboard *keyboard = Keyboard::instance();
    QWidget dialog;
    new QLineEdit(&dialog);
    QVERIFY(!keyboard->isMonitored(&dialog));
    keyboard->addToMonitor(&dialog, true);
    // The second call must not leave a second entry behind: the single removeFromMonitor() below
    // has to be enough to make isMonitored() false.
    keyboard->addToMonitor(&dialog, true);
    QVERIFY(keyboard->isMonitored(&dialog));
    keyboard->removeFromMonitor(&dialog);
    QVERIFY(!keyboard->isMonitored(&dialog));
}

void TstKeyboardMonitor::closingForgetsEveryDialog()
{
    Keyboard *keyboard = Keyboard::instance();
    QWidget kept;
    new QLineEdit(&kept);
    keyboard->addToMonitor(&kept, false);
    // This dialog has no field at all and is deleted while still registered, so closeWidget() runs
    // over an entry whose dialog no longer exists.
    auto *gone = new QWidget;
    keyboard->addToMonitor(gone, true);
    delete gone;
    // A deleted dialog is skipped, not touched.
    keyboard->closeWidget();
    // Nobody removed this dialog by hand, so only closeWidget() can have dropped it.
    QVERIFY(!keyboard->isMonitored(&kept));
}

void TstKeyboardMonitor::withoutATouchKeyboardTheProgramsOwnOpens()
{
    // No touch keyboard on the bus here: the program's own window stands in for it.
    Keyboard *keyboard = Keyboard::instance();
    QVERIFY(!keyboard->isSystemKeyboardVisible());
    keyboard->keyboardIconClicked();
    QVERIFY(keyboard->isVisible());
    QVERIFY(keyboard->isSystemKeyboardVisible());
    // Capturing starts after the first click, so the message found below can only come from the
    // second one, made while the keyboard is already open.
    MessageCapture log;
    keyboard->keyboardIconClicked();
    QVERIFY(log.contains(QStringLiteral("OSK icon clicked, osk already executed.")));
    keyboard->hideKeyboard();
    QVERIFY(!keyboard->isVisible());
    QVERIFY(!keyboard->isSystemKeyboardVisible());
}

QTEST_MAIN(TstKeyboardMonitor)
#include "tst_keyboardmonitor.moc"
