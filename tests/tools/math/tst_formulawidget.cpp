// The formula keypad: keys append whole lexemes of a formula as a teacher writes it, the display
// shows it typeset, backspace takes the last lexeme away, the number pad gives log and a^x their
// base exactly as typed and only to the key that asked, and confirming hands the formula on in
// the plotter's notation.
#include "isolatedfolders.h"

#include "tools/math/formulablockmode1.h"
#include "tools/math/formulablockmode2.h"
#include "tools/math/formulanumberwidget.h"
#include "tools/math/formulawidget.h"
#include "widgets/customwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TstFormulaWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysAppendLexemes_data();
    void keysAppendLexemes();
    void applyingWritesThePlottersNotation_data();
    void applyingWritesThePlottersNotation();
    void backspaceRemovesWholeLexemes();
    void presetsAppendWholeFunctions();
    void numberPadDeliversTheBaseAsTyped_data();
    void numberPadDeliversTheBaseAsTyped();
    void numberPadRefusesWhatIsNoNumber_data();
    void numberPadRefusesWhatIsNoNumber();
    void cancelledPadDeliversNothingLater();
    void applyingEmitsTheFormulaAndHides();
    void applyingNothingEmitsNothing();
    void openingTwiceStartsEmptyInFunctionMode();
    void modeSwitchFlipsTheBlocks();
    void functionKeysKeepTheirSize();
    void backspaceSitsAtTheDisplaysRightEnd();

private:
    void press(const QString &key);

    FormulaWidget *m_keypad = nullptr;
};

void TstFormulaWidget::initTestCase()
{
    initProgramSettings();
}

void TstFormulaWidget::init()
{
    m_keypad = new FormulaWidget;
    m_keypad->clearFormula();
    m_keypad->setMode(true);
    m_keypad->initUiState();
    m_keypad->show();
}

void TstFormulaWidget::cleanup()
{
    delete m_keypad;
    m_keypad = nullptr;
}

// A key by name as the teacher sees it: a pad key, a function key, or a key of the number pad
// ("pad:7", "pad:apply").
void TstFormulaWidget::press(const QString &key)
{
    CustomWidget *button = nullptr;
    if (key.startsWith(QLatin1String("pad:"))) {
        const QString name = key.mid(4);
        FormulaNumberWidget *pad = m_keypad->functionBlock()->numberPad();
        button = pad->key(name.size() == 1 && name.at(0).isDigit() ? QStringLiteral("digit%1Button").arg(name)
                                                                   : name + QStringLiteral("Button"));
    } else {
        button = m_keypad->key(key);
        if (!button)
            button = m_keypad->functionBlock()->key(key);
    }
    QVERIFY2(button, qPrintable(key));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void TstFormulaWidget::keysAppendLexemes_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits, brackets, x and pi")
        << QStringList{"digit7Button", "digit8Button", "digit9Button",      "leftBracketButton",
                       "xButton",      "piButton",     "rightBracketButton"}
        << "789(xpi)" << QString::fromUtf8("789(x\u03C0)");
    QTest::newRow("the operators and the dot, printed as on paper")
        << QStringList{"digit1Button", "plusButton",     "digit2Button", "minusButton",
                       "digit3Button", "multiplyButton", "digit4Button", "divideButton",
                       "digit5Button", "dotButton",      "digit6Button", "digit0Button"}
        << "1+2-3*4/5.60" << QString::fromUtf8("1+2\u22123\u00D74/5.60");
    QTest::newRow("every function key opens its bracket")
        << QStringList{"sinButton",    "cosButton",    "tanButton",    "cotButton",
                       "secButton",    "cscButton",    "arcsinButton", "arccosButton",
                       "arctanButton", "arccotButton", "lnButton"}
        << "sin(cos(tan(cot(sec(csc(arcsin(arccos(arctan(arccot(ln("
        << "sin(cos(tan(cot(sec(csc(arcsin(arccos(arctan(arccot(ln(";
    QTest::newRow("x, the power key and 2: x squared")
        << QStringList{"xButton", "powxuButton", "digit2Button"} << "x^2"
        << "x<sup>2</sup>";
    QTest::newRow("the power key alone writes x raised")
        << QStringList{"powxuButton", "digit2Button"} << "x^2"
        << "x<sup>2</sup>";
    QTest::newRow("a power still waiting for its exponent")
        << QStringList{"xButton", "powxuButton"} << "x^" << QString::fromUtf8("x<sup>\u25A1</sup>");
    QTest::newRow("a bracket raised")
        << QStringList{"leftBracketButton",  "xButton",     "plusButton",  "digit1Button",
                       "rightBracketButton", "powxuButton", "digit2Button"}
        << "(x+1)^2"
        << "(x+1)<sup>2</sup>";
    QTest::newRow("a power of 3 through the number pad")
        << QStringList{"powaxButton", "pad:3", "pad:apply", "xButton"} << "3^x"
        << "3<sup>x</sup>";
    QTest::newRow("a power of 3 after a number keeps the two apart")
        << QStringList{"digit2Button", "powaxButton", "pad:3", "pad:apply", "xButton"} << "2*3^x"
        << QString::fromUtf8("2\u00D73<sup>x</sup>");
    QTest::newRow("a logarithm to base 007, kept as typed")
        << QStringList{"logButton", "pad:0", "pad:0", "pad:7", "pad:apply"} << "log_007("
        << "log<sub>007</sub>(";
    QTest::newRow("the clear key empties the display")
        << QStringList{"digit1Button", "sinButton", "clearButton"} << ""
        << "";
}

void TstFormulaWidget::keysAppendLexemes()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, formula);
    QFETCH(QString, shown);
    for (const QString &key : keys)
        press(key);
    QCOMPARE(m_keypad->formula(), formula);
    QCOMPARE(m_keypad->display()->text(), shown);
}

// What the plotter is handed: its own notation of the formula the keys wrote (powers as pow, a
// logarithm's base first, every product written out).
void TstFormulaWidget::applyingWritesThePlottersNotation_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("plotted");
    QTest::newRow("x squared") << QStringList{"xButton", "powxuButton", "digit2Button"} << "pow(x,2)";
    QTest::newRow("x squared plus one")
        << QStringList{"xButton", "powxuButton", "digit2Button", "plusButton", "digit1Button"}
        << "pow(x,2)+1";
    QTest::newRow("two x cubed") << QStringList{"digit2Button", "powxuButton", "digit3Button"}
                                 << "2*pow(x,3)";
    QTest::newRow("three to the x") << QStringList{"powaxButton", "pad:3", "pad:apply", "xButton"}
                                    << "pow(3,x)";
    QTest::newRow("the logarithm to base 2")
        << QStringList{"logButton", "pad:2", "pad:apply", "xButton", "rightBracketButton"} << "log(2,x)";
    QTest::newRow("two pi x") << QStringList{"digit2Button", "piButton", "xButton"} << "2*pi*x";
    QTest::newRow("a sine") << QStringList{"sinButton", "xButton", "rightBracketButton"} << "sin(x)";
    QTest::newRow("a sine left open is not plotted") << QStringList{"sinButton", "xButton"} << "";
    QTest::newRow("a power without its exponent is not plotted")
        << QStringList{"xButton", "powxuButton", "plusButton", "digit1Button"} << "";
}

void TstFormulaWidget::applyingWritesThePlottersNotation()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, plotted);
    QSignalSpy created(m_keypad, &FormulaWidget::formulaCreated);
    for (const QString &key : keys)
        press(key);
    press(QStringLiteral("applyButton"));
    if (plotted.isEmpty()) {
        // The keypad stays open with what was written, for the teacher to finish it.
        QCOMPARE(created.count(), 0);
        QVERIFY(m_keypad->isVisible());
        QVERIFY(!m_keypad->formula().isEmpty());
        return;
    }
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toString(), plotted);
    QVERIFY(m_keypad->isHidden());
}

void TstFormulaWidget::backspaceRemovesWholeLexemes()
{
    press(QStringLiteral("backspace"));
    QCOMPARE(m_keypad->formula(), QString());
    for (const QString &key : {QStringLiteral("digit2Button"), QStringLiteral("sinButton"),
                               QStringLiteral("xButton"), QStringLiteral("rightBracketButton")})
        press(key);
    QCOMPARE(m_keypad->formula(), QStringLiteral("2sin(x)"));
    press(QStringLiteral("backspace"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("2sin(x"));
    press(QStringLiteral("backspace"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("2sin("));
    press(QStringLiteral("backspace"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("2"));
    // A logarithm goes with its base at once.
    press(QStringLiteral("logButton"));
    press(QStringLiteral("pad:5"));
    press(QStringLiteral("pad:apply"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("2log_5("));
    QCOMPARE(m_keypad->display()->text(), QStringLiteral("2log<sub>5</sub>("));
    press(QStringLiteral("backspace"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("2"));
    QCOMPARE(m_keypad->display()->text(), QStringLiteral("2"));
}

void TstFormulaWidget::presetsAppendWholeFunctions()
{
    m_keypad->setMode(false);
    const QList<QToolButton *> buttons = m_keypad->presetBlock()->buttons();
    QCOMPARE(buttons.size(), 10);
    QCOMPARE(buttons.first()->text(), QStringLiteral("y = sin(x)"));
    QCOMPARE(buttons.last()->text(), QStringLiteral("y = arccot(x)"));
    const QStringList expected{"sin(x)", "cos(x)",    "tan(x)",    "cot(x)",    "sec(x)",
                               "csc(x)", "arcsin(x)", "arccos(x)", "arctan(x)", "arccot(x)"};
    for (int i = 0; i < buttons.size(); ++i) {
        m_keypad->clearFormula();
        buttons.at(i)->click();
        QCOMPARE(m_keypad->formula(), expected.at(i));
        QCOMPARE(m_keypad->lexemes().size(), 1);
    }
}

void TstFormulaWidget::numberPadDeliversTheBaseAsTyped_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("digits");
    QTest::addColumn<QString>("formula");
    QTest::newRow("leading zeros are kept") << "logButton" << QStringList{"0", "0", "7"} << "log_007(";
    QTest::newRow("a decimal base") << "logButton" << QStringList{"2", "dot", "5"} << "log_2.5(";
    QTest::newRow("a trailing dot is a number") << "powaxButton" << QStringList{"3", "dot"} << "3.^";
    QTest::newRow("a leading dot is a number") << "powaxButton" << QStringList{"dot", "5"} << ".5^";
}

void TstFormulaWidget::numberPadDeliversTheBaseAsTyped()
{
    QFETCH(QString, opener);
    QFETCH(QStringList, digits);
    QFETCH(QString, formula);
    FormulaNumberWidget *pad = m_keypad->functionBlock()->numberPad();
    press(opener);
    QVERIFY(pad->isVisible());
    QCOMPARE(pad->display()->text(), QStringLiteral("a = "));
    // Centred on the keypad.
    const QPoint keypadCentre = m_keypad->mapToGlobal(QPoint(0, 0)) + QPoint(500, 240);
    QCOMPARE(pad->pos(), keypadCentre - QPoint(190, 210));
    for (const QString &digit : digits)
        press(QStringLiteral("pad:") + digit);
    press(QStringLiteral("pad:apply"));
    QVERIFY(pad->isHidden());
    QCOMPARE(m_keypad->formula(), formula);
}

void TstFormulaWidget::numberPadRefusesWhatIsNoNumber_data()
{
    QTest::addColumn<QStringList>("digits");
    QTest::newRow("an empty entry") << QStringList{};
    QTest::newRow("a lone dot") << QStringList{"dot"};
    QTest::newRow("two dots") << QStringList{"1", "dot", "2", "dot", "3"};
}

void TstFormulaWidget::numberPadRefusesWhatIsNoNumber()
{
    QFETCH(QStringList, digits);
    FormulaNumberWidget *pad = m_keypad->functionBlock()->numberPad();
    QSignalSpy numbers(pad, &FormulaNumberWidget::numberCreated);
    press(QStringLiteral("logButton"));
    for (const QString &digit : digits)
        press(QStringLiteral("pad:") + digit);
    press(QStringLiteral("pad:apply"));
    QCOMPARE(numbers.count(), 0);
    QVERIFY(pad->isVisible());
    QCOMPARE(m_keypad->formula(), QString());
    // The clear key starts the entry again.
    press(QStringLiteral("pad:clear"));
    QCOMPARE(pad->display()->text(), QStringLiteral("a = "));
    press(QStringLiteral("pad:8"));
    press(QStringLiteral("pad:apply"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("log_8("));
}

void TstFormulaWidget::cancelledPadDeliversNothingLater()
{
    FormulaNumberWidget *pad = m_keypad->functionBlock()->numberPad();
    press(QStringLiteral("logButton"));
    press(QStringLiteral("pad:2"));
    press(QStringLiteral("pad:cancel"));
    QVERIFY(pad->isHidden());
    QCOMPARE(m_keypad->formula(), QString());
    press(QStringLiteral("powaxButton"));
    press(QStringLiteral("pad:5"));
    press(QStringLiteral("pad:apply"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("5^"));
    QCOMPARE(m_keypad->lexemes(), QStringList{QStringLiteral("5^")});
    // Opened by log again without cancelling the a^x: the number goes to log only.
    press(QStringLiteral("powaxButton"));
    press(QStringLiteral("logButton"));
    press(QStringLiteral("pad:3"));
    press(QStringLiteral("pad:apply"));
    QCOMPARE(m_keypad->formula(), QStringLiteral("5^log_3("));
}

void TstFormulaWidget::applyingEmitsTheFormulaAndHides()
{
    QSignalSpy created(m_keypad, &FormulaWidget::formulaCreated);
    press(QStringLiteral("sinButton"));
    press(QStringLiteral("xButton"));
    press(QStringLiteral("rightBracketButton"));
    press(QStringLiteral("applyButton"));
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toString(), QStringLiteral("sin(x)"));
    QVERIFY(m_keypad->isHidden());
    // The lexemes stay until the keypad is opened again.
    QCOMPARE(m_keypad->formula(), QStringLiteral("sin(x)"));

    m_keypad->show();
    press(QStringLiteral("digit1Button"));
    press(QStringLiteral("cancelButton"));
    QCOMPARE(created.count(), 1);
    QVERIFY(m_keypad->isHidden());
}

void TstFormulaWidget::applyingNothingEmitsNothing()
{
    QSignalSpy created(m_keypad, &FormulaWidget::formulaCreated);
    press(QStringLiteral("applyButton"));
    QCOMPARE(created.count(), 0);
    QVERIFY(m_keypad->isHidden());
}

void TstFormulaWidget::openingTwiceStartsEmptyInFunctionMode()
{
    for (int opening = 0; opening < 2; ++opening) {
        m_keypad->hide();
        m_keypad->clearFormula();
        m_keypad->setMode(true);
        m_keypad->initUiState();
        m_keypad->show();
        QCOMPARE(m_keypad->display()->text(), QString());
        QVERIFY(m_keypad->functionBlock()->isVisible());
        QVERIFY(m_keypad->presetBlock()->isHidden());
        QVERIFY(!m_keypad->key(QStringLiteral("modeButton"))->isChecked());
        press(QStringLiteral("cosButton"));
        press(QStringLiteral("modeButton"));
    }
}

void TstFormulaWidget::modeSwitchFlipsTheBlocks()
{
    CustomWidget *mode = m_keypad->key(QStringLiteral("modeButton"));
    QVERIFY(!mode->isChecked());
    press(QStringLiteral("modeButton"));
    QVERIFY(mode->isChecked());
    QVERIFY(m_keypad->functionBlock()->isHidden());
    QVERIFY(m_keypad->presetBlock()->isVisible());
    press(QStringLiteral("modeButton"));
    QVERIFY(!mode->isChecked());
    QVERIFY(m_keypad->functionBlock()->isVisible());
    QVERIFY(m_keypad->presetBlock()->isHidden());
}

// Every function key keeps its 70 px square, the handwriting key fills the rest of its row.
void TstFormulaWidget::functionKeysKeepTheirSize()
{
    FormulaBlockMode1 *block = m_keypad->functionBlock();
    QTRY_VERIFY(block->isVisible());
    for (const char *name : {"sinButton", "cosButton", "tanButton", "cotButton", "secButton", "cscButton",
                             "arcsinButton", "arccosButton", "arctanButton", "arccotButton", "logButton",
                             "lnButton", "powxuButton", "powaxButton"}) {
        CustomWidget *key = block->key(QLatin1String(name));
        QVERIFY2(key, name);
        QCOMPARE(key->size(), QSize(70, 70));
    }
    CustomWidget *xu = block->key(QStringLiteral("powxuButton"));
    CustomWidget *ax = block->key(QStringLiteral("powaxButton"));
    CustomWidget *reco = block->key(QStringLiteral("recoButton"));
    QCOMPARE(reco->height(), 70);
    QVERIFY(!xu->geometry().intersects(ax->geometry()));
    QVERIFY(!ax->geometry().intersects(reco->geometry()));
    QCOMPARE(reco->y(), xu->y());
}

void TstFormulaWidget::backspaceSitsAtTheDisplaysRightEnd()
{
    CustomWidget *backspace = m_keypad->key(QStringLiteral("backspace"));
    QWidget *frame = backspace->parentWidget();
    QCOMPARE(backspace->size(), QSize(70, 70));
    QCOMPARE(backspace->pos(), QPoint(int(frame->width() - 1.5 * 70), (frame->height() - 70) / 2));
    QCOMPARE(m_keypad->display()->minimumSize(), frame->size());
}

QTEST_MAIN(TstFormulaWidget)
#include "tst_formulawidget.moc"
