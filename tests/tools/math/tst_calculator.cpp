// The pocket calculator: key sequences and the display they leave, the memory, the values it keeps
// behind its rounded results, its form, and "Copy to document" putting the display on the page as
// one text object in one undo step.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "tools/math/calculator.h"
#include "widgets/customdialogheader.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Calculator::key finds a key by its text, so these two must match the face of the key character
// for character. The escapes keep them independent of the encoding the source is read in.
const QString Sqrt = QStringLiteral("\u221A");
const QString Back = QStringLiteral("\u2190");

// Every character a key, then the named keys.
QStringList keys(const QString &typed, const QStringList &named = {})
{
    // Each typed character becomes a key of its own, so a key with a longer name such as "1/x" has
    // to go into the named list: keys("12+", {"1/x"}) gives "1", "2", "+", "1/x". Named keys come
    // after all typed ones; a sequence that mixes them is joined from several lists or written
    // out.
    QStringList out;
    for (const QChar c : typed)
        out << QString(c);
    return out + named;
}

// A missing key fails the test, but the QVERIFY2 returns from this helper alone: the calling test
// goes on with the keys pressed so far, and a display mismatch may be reported after it.
void press(Calculator &calculator, const QStringList &sequence)
{
    for (const QString &text : sequence) {
        CustomWidget *key = calculator.key(text);
        QVERIFY2(key, qPrintable(QStringLiteral("no key ") + text));
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
    }
}

} // namespace

// Most tests build a calculator of their own, press keys and read back display and memory.
// resultReachesThePageAsOneText instead goes through the view controller and gets the one
// calculator that lives under m_main, so what it does there outlasts the test.
class TstCalculator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keysLeaveTheDisplay_data();
    void keysLeaveTheDisplay();
    void memoryKeys_data();
    void memoryKeys();
    void everyKeyOfTheFormIsThere();
    void copyToDocumentSendsTheDisplayUnchanged_data();
    void copyToDocumentSendsTheDisplayUnchanged();
    void resultReachesThePageAsOneText();
    void closingKeepsDisplayAndMemory();

private:
    // Parent of the controller and of the shared calculator. As a member it lives through all the
    // tests, where a local in initTestCase would be gone before the first of them.
    QWidget m_main;
};

void TstCalculator::initTestCase()
{
    initProgramSettings();
    // The form test compares sizes in pixels, such as 330 by 520, which hold for this scale.
    Settings::instance()->setUiScale(1.0);
    m_main.setGeometry(20, 20, 1000, 700);
    Settings::instance()->setMainWindow(&m_main);
    ViewController::instanceWithParent(&m_main);
    m_main.show();
}

// Each row starts from a new calculator showing "0". Rows without "=" pin what the display holds
// in the middle of an expression.
void TstCalculator::keysLeaveTheDisplay_data()
{
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<QString>("display");
    QTest::newRow("multiplication before addition") << keys("2+3*4=") << "14";
    QTest::newRow("a third at six digits") << keys("1/3=") << "0.333333";
    // 1234567 + 1 is 1234568, and six significant digits of that are 1.23457e+06.
    QTest::newRow("a result rounded to six digits") << keys("1234567+1=") << "1.23457e+06";
    // The exact 1234569 and the rounded 1234571 would both show as 1.23457e+06, so this row shows
    // that calculating can go on from a display with an exponent in it, not which value was used.
    // The next row tells the two apart.
    QTest::newRow("a rounded result goes on") << keys("1234567+1=+1=") << "1.23457e+06";
    // Going on from the digits shown would give 1234570 - 1234560 = 10. The 8 comes from the kept
    // value 1234568, so the display text must not be the source of the next calculation.
    QTest::newRow("a rounded result goes on as the value it stands for")
        << keys("1234567+1=-1234560=") << "8";
    // Division by zero shows "nan", while the reciprocal key on 0 shows "inf" further down. The
    // two go different ways and must not be merged into one plain floating-point division.
    QTest::newRow("division by zero") << keys("8/0=") << "nan";
    // Percent takes the right number as a share of the left one and then applies the operator at
    // once, without "=": 10% of 200 is 20, and 200 + 20 is 220.
    QTest::newRow("percent added") << keys("200+10%") << "220";
    // The same rule with a product: 10% of 200 is 20, and 200 * 20 is 4000, not the 20 that a
    // plain "times 0.1" would give.
    QTest::newRow("percent multiplied") << keys("200*10%") << "4000";
    // With no left number there is nothing to take a share of, so the result is 0 and not 0.5.
    QTest::newRow("percent with no operator") << keys("50%") << "0";
    // The root replaces the last number alone: 16 becomes 4, and "9+" stays in front of it without
    // being added up.
    QTest::newRow("root of the last number") << keys("9+16", {Sqrt}) << "9+4";
    // Unlike the root, which keeps "9+" above, the reciprocal removes an operator that has no
    // right side yet: 1/12 is 0.0833333.
    QTest::newRow("reciprocal drops the waiting operator")
        << keys("12+", {QStringLiteral("1/x")}) << "0.0833333";
    // In a product the sign goes in front of the first factor, which gives the same value as
    // negating the 3 and avoids two operators side by side.
    QTest::newRow("sign of a product") << keys("12*3", {QStringLiteral("+/-")}) << "-12*3";
    // In a sum the operator itself is turned from plus to minus, again without writing a second
    // sign.
    QTest::newRow("sign of the last sum") << keys("12+34", {QStringLiteral("+/-")}) << "12-34";
    QTest::newRow("sign taken off again") << keys("5", {QStringLiteral("+/-"), QStringLiteral("+/-")}) << "5";
    QTest::newRow("zero then zero") << keys("00") << "0";
    QTest::newRow("zero then five") << keys("05") << "5";
    QTest::newRow("zero then a point") << keys("0.") << "0.";
    // A point with no digit before it gets a zero, so the expression never holds a number that
    // starts with a point.
    QTest::newRow("a point after an operator") << keys("12+.") << "12+0.";
    QTest::newRow("one point a number") << keys("1.5.") << "1.5";
    QTest::newRow("an operator replaces a waiting one") << keys("12+*") << "12*";
    // The sum cannot be worked out yet, because the product binds tighter and its right side is
    // still to come. In the next row "2*3" is complete when the plus arrives and becomes 6.
    QTest::newRow("a product waits for its right side") << keys("2+3*") << "2+3*";
    QTest::newRow("a product is worked out before a sum") << keys("2*3+") << "6+";
    QTest::newRow("equals on a waiting operator") << keys("12+=") << "12+";
    QTest::newRow("equals on a number") << keys("12=") << "12";
    QTest::newRow("clear entry after not a number") << keys("8/0=", {QStringLiteral("CE")}) << "0";
    QTest::newRow("back after not a number") << keys("8/0=", {Back}) << "0";
    QTest::newRow("clear entry of the last number") << keys("12+34", {QStringLiteral("CE")}) << "12+";
    QTest::newRow("clear entry of the only number") << keys("34", {QStringLiteral("CE")}) << "0";
    // Clear entry removes the last number; here the operator comes last, so the display stays as
    // it is.
    QTest::newRow("clear entry of a waiting operator") << keys("12+", {QStringLiteral("CE")}) << "12+";
    QTest::newRow("back to nothing") << keys("7", {Back}) << "0";
    QTest::newRow("clear") << keys("12+3", {QStringLiteral("C")}) << "0";
    QTest::newRow("root of a negative number") << keys("5", {QStringLiteral("+/-"), Sqrt}) << "nan";
    QTest::newRow("reciprocal of zero") << keys("0", {QStringLiteral("1/x")}) << "inf";
    // In this row and the next three the key leaves "inf" as it stands. Back, in the row after
    // them, resets the display to 0.
    QTest::newRow("infinity takes no point")
        << keys("0", {QStringLiteral("1/x"), QStringLiteral(".")}) << "inf";
    QTest::newRow("infinity takes no root") << keys("0", {QStringLiteral("1/x"), Sqrt}) << "inf";
    QTest::newRow("infinity takes no percent")
        << keys("0", {QStringLiteral("1/x"), QStringLiteral("%")}) << "inf";
    QTest::newRow("infinity keeps its sign")
        << keys("0", {QStringLiteral("1/x"), QStringLiteral("+/-")}) << "inf";
    QTest::newRow("back after infinity") << keys("0", {QStringLiteral("1/x"), Back}) << "0";
    // Rounding to six digits is for results. Twelve typed digits stay as typed, where a result of
    // that size would be shown with an exponent.
    QTest::newRow("digits are never cut") << keys("123456789012") << "123456789012";
    // The largest double is about 1.8e308: 309 nines are beyond it.
    QTest::newRow("a typed number beyond the largest double is an overflow")
        << keys(QString(309, QLatin1Char('9')) + "*2=") << "inf";
    // The sign key has to come between the digits and "*2=", so two key lists are joined here. The
    // sign must survive the overflow: minus infinity times 2 is still "-inf".
    QTest::newRow("a negative typed number beyond it too")
        << keys(QString(309, QLatin1Char('9')), {QStringLiteral("+/-")}) + keys("*2=") << "-inf";
    QTest::newRow("an overflow on the right side of a sum") << keys("1+" + QString(309, QLatin1Char('9')) + "=")
                                                            << "inf";
    // The typed number is 1e-401, far below the smallest double of about 4.9e-324. What counts is
    // that the underflow does not end as "nan" or "inf"; the sum is simply 0 + 1.
    QTest::newRow("a typed number too small for a double is 0")
        << keys("0." + QString(400, QLatin1Char('0')) + "1+1=") << "1";
}

void TstCalculator::keysLeaveTheDisplay()
{
    QFETCH(QStringList, sequence);
    QFETCH(QString, display);
    Calculator calculator;
    calculator.show();
    QCOMPARE(calculator.displayText(), QStringLiteral("0"));
    press(calculator, sequence);
    QCOMPARE(calculator.displayText(), display);
}

// The memory column is the stored number, the last one tells whether the memory counts as in use.
// A memory not in use reads as 0.
void TstCalculator::memoryKeys_data()
{
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<QString>("display");
    QTest::addColumn<double>("memory");
    QTest::addColumn<bool>("shown");
    // Storing works the sum out first, so both the display and the memory hold 8.
    QTest::newRow("store a sum") << keys("5+3", {QStringLiteral("MS")}) << "8" << 8.0 << true;
    // With no right side yet, the number before the operator is added, and the display keeps its
    // waiting plus.
    QTest::newRow("add a waiting sum") << keys("12+", {QStringLiteral("M+")}) << "12+" << 12.0 << true;
    // The unused memory counts as 0, so subtracting 4 leaves -4.
    QTest::newRow("subtract a number") << keys("4", {QStringLiteral("M-")}) << "4" << -4.0 << true;
    // Recall with nothing stored does not put a 0 over the typed 7.
    QTest::newRow("recall before any store") << keys("7", {QStringLiteral("MR")}) << "7" << 0.0 << false;
    QTest::newRow("recall after clear")
        << keys("7", {QStringLiteral("MS"), QStringLiteral("MC"), QStringLiteral("C"), QStringLiteral("MR")})
        << "0" << 0.0 << false;
    QTest::newRow("recall replaces the display")
        << keys("1/3", {QStringLiteral("MS"), QStringLiteral("C"), QStringLiteral("MR")}) << "0.333333"
        << 1.0 / 3 << true;
    // Written out because the memory keys stand in the middle of the typed ones. 0.333333 * 3
    // would show 0.999999, so the "1" shows that recall brings back the full value behind the
    // rounded display.
    QTest::newRow("recalled rounded value goes on exact")
        << QStringList{QStringLiteral("1"),  QStringLiteral("/"), QStringLiteral("3"),
                       QStringLiteral("MS"), QStringLiteral("C"), QStringLiteral("MR"),
                       QStringLiteral("*"),  QStringLiteral("3"), QStringLiteral("=")}
        << "1" << 1.0 / 3 << true;
    QTest::newRow("clear keeps the memory")
        << keys("9", {QStringLiteral("MS"), QStringLiteral("C")}) << "0" << 9.0 << true;
}

void TstCalculator::memoryKeys()
{
    QFETCH(QStringList, sequence);
    QFETCH(QString, display);
    QFETCH(double, memory);
    QFETCH(bool, shown);
    Calculator calculator;
    calculator.show();
    press(calculator, sequence);
    QCOMPARE(calculator.displayText(), display);
    // For doubles QCOMPARE allows a relative difference of about 1e-12. That is tight enough to
    // tell 1.0 / 3 from the 0.333333 on the display.
    QCOMPARE(calculator.memoryValue(), memory);
    QCOMPARE(calculator.memoryInUse(), shown);
}

void TstCalculator::everyKeyOfTheFormIsThere()
{
    Calculator calculator;
    // The calculator is not shown in this test, so its size has to be right from construction on.
    QCOMPARE(calculator.size(), QSize(330, 520));
    const QStringList texts{"MC", "MR", "MS", "M+", "M-", Back,  "CE", "C", "+/-", Sqrt, "7", "8", "9", "/",
                            "%",  "4",  "5",  "6",  "*",  "1/x", "1",  "2", "3",   "-",  "=", "0", ".", "+"};
    // Guards the list itself: a text dropped from it would otherwise go untested without notice.
    QCOMPARE(texts.size(), 28);
    for (const QString &text : texts) {
        CustomWidget *key = calculator.key(text);
        QVERIFY2(key, qPrintable(text));
        // Every key face is a picture of the program's own.
        const QString face = key->property("keyText").toString();
        QCOMPARE(face, text);
    }
    QCOMPARE(calculator.key(QStringLiteral("0"))->minimumWidth(), 108);
    QCOMPARE(calculator.key(QStringLiteral("="))->height(), 108);
    QCOMPARE(calculator.addToSceneButton()->text(), QStringLiteral("Copy to document"));
    QCOMPARE(calculator.addToSceneButton()->height(), 30);
    auto *screen = calculator.findChild<QLabel *>(QStringLiteral("screenLabel"));
    QVERIFY(screen);
    QCOMPARE(screen->font().pixelSize(), 28);
    QVERIFY(screen->font().bold());
}

void TstCalculator::copyToDocumentSendsTheDisplayUnchanged_data()
{
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<QString>("text");
    QTest::newRow("an unfinished expression") << keys("12+3") << "12+3";
    QTest::newRow("not a number") << keys("8/0=") << "nan";
    QTest::newRow("a result") << keys("2+3*4=") << "14";
}

void TstCalculator::copyToDocumentSendsTheDisplayUnchanged()
{
    QFETCH(QStringList, sequence);
    QFETCH(QString, text);
    Calculator calculator;
    calculator.show();
    press(calculator, sequence);
    // Set up after the key presses, so the count covers the click on the copy button alone.
    QSignalSpy sent(&calculator, &Calculator::addTextToScene);
    QTest::mouseClick(calculator.addToSceneButton(), Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().toString(), text);
    QCOMPARE(calculator.displayText(), text);
}

void TstCalculator::resultReachesThePageAsOneText()
{
    Board board;
    ViewController *controller = ViewController::instance();
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_CALCULATOR);
    // The cast gives null when there is no such window or it has another type, and the check below
    // stops the test before the pointer is used.
    auto *calculator = qobject_cast<Calculator *>(controller->toolWindow(QStringLiteral("Calculator")));
    QVERIFY(calculator);
    QCOMPARE(calculator->parentWidget(), &m_main);
    QTRY_VERIFY(calculator->isVisible());
    press(*calculator, keys("2+3*4="));
    BPage *page = board.page();
    // Object and undo counts are compared with what was there before the click, so the test does
    // not depend on an empty page or undo stack.
    const int objects = page->objects().size();
    const int steps = board.commandCount();
    QTest::mouseClick(calculator->addToSceneButton(), Qt::LeftButton);
    QCOMPARE(page->objects().size(), objects + 1);
    auto *text = dynamic_cast<BText *>(page->objects().last());
    QVERIFY(text);
    QCOMPARE(text->objectType(), int(ToolSelection::T_TEXT));
    QCOMPARE(text->toPlainText(), QStringLiteral("14"));
    // Its top-left at the viewport's centre, the last pixel counted as the right and bottom edge.
    const QSize viewport = board.view->viewport()->size();
    const QPointF at = text->graphicsItem()->sceneTransform().map(QPointF(0, 0));
    // The division is between integers: a viewport 800 wide gives 799 / 2 = 399, not 399.5.
    // Dividing as floating point would miss by half a pixel for even sizes.
    QCOMPARE(at, QPointF((viewport.width() - 1) / 2, (viewport.height() - 1) / 2));
    QCOMPARE(board.commandCount(), steps + 1);
    board.document->undoStack()->undo();
    QCOMPARE(page->objects().size(), objects);
    board.document->undoStack()->redo();
    QCOMPARE(page->objects().size(), objects + 1);
    // One calculator for every request, with the display it kept.
    calculator->close();
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_CALCULATOR);
    QCOMPARE(controller->toolWindow(QStringLiteral("Calculator")), calculator);
    QCOMPARE(m_main.findChildren<Calculator *>().size(), 1);
    QCOMPARE(calculator->displayText(), QStringLiteral("14"));
    QTest::mouseClick(calculator->addToSceneButton(), Qt::LeftButton);
    // The first text is back after the redo, so the second copy makes two more than at the start.
    QCOMPARE(page->objects().size(), objects + 2);
    // The calculator belongs to m_main and outlives this test, so it is put away here.
    calculator->hide();
}

void TstCalculator::closingKeepsDisplayAndMemory()
{
    Calculator calculator;
    calculator.show();
    press(calculator, keys("42", {QStringLiteral("MS")}));
    emit calculator.header()->hideWidgetRequest();
    QVERIFY(calculator.isHidden());
    // Shown again before Ctrl+W; otherwise the isHidden check at the end would hold whether or not
    // the shortcut did anything.
    calculator.show();
    QCOMPARE(calculator.displayText(), QStringLiteral("42"));
    QCOMPARE(calculator.memoryValue(), 42.0);
    QTest::keyClick(&calculator, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(calculator.isHidden());
}

QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
