// The formula panel behind the keypad's handwriting key: what the teacher writes on its line
// becomes presentation MathML, which comes back to the keypad as text in its own notation; MathML
// from outside is read within bounds and refused with a reason when it cannot be plotted.
#include "isolatedfolders.h"

#include "tools/math/formulablockmode1.h"
#include "tools/math/formularecognition.h"
#include "tools/math/formulascript.h"
#include "tools/math/formulawidget.h"
#include "tools/math/keypadnotation.h"
#include "tools/math/linearformula.h"
#include "tools/math/mathformulainput.h"
#include "tools/math/mathformulainputwin.h"
#include "tools/math/mathinputpanel.h"
#include "widgets/customwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

class TstFormulaRecognition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenFormulasReachTheKeypadNotation_data();
    void writtenFormulasReachTheKeypadNotation();
    void writtenMathMLIsWellFormed_data();
    void writtenMathMLIsWellFormed();
    void lineThatIsNoFormulaIsRefused_data();
    void lineThatIsNoFormulaIsRefused();
    void mathMLFromOutsideIsReadWithinBounds_data();
    void mathMLFromOutsideIsReadWithinBounds();
    void spoofedMathMLNeverCarriesScript_data();
    void spoofedMathMLNeverCarriesScript();
    void handwritingKeyAppendsOneLexeme();
    void refusedFormulaKeepsThePanelOpen();
    void twoCallsMakeOnePanel();
};

void TstFormulaRecognition::initTestCase()
{
    initProgramSettings();
}

void TstFormulaRecognition::writtenFormulasReachTheKeypadNotation_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("keypad");
    QTest::newRow("an implicit product is written out") << "2x"
                                                        << "2*x";
    QTest::newRow("a power and a function") << "2x^2 + sin(x)"
                                            << "2*pow(x,2)+sin(x)";
    QTest::newRow("a function without brackets takes the next operand") << "sinx"
                                                                        << "sin(x)";
    QTest::newRow("a root is a power of one half") << "sqrt(x+1)"
                                                   << "pow(x+1,0.5)";
    QTest::newRow("a logarithm to a base") << "log_2(x)"
                                           << "log(2,x)";
    QTest::newRow("the right-hand side of an equation") << "y = 3x"
                                                        << "3*x";
    QTest::newRow("pi as a word and as a sign") << "2pi + \u03C0"
                                                << "2*pi+pi";
    QTest::newRow("a product of brackets") << "(x+1)(x-1)"
                                           << "(x+1)*(x-1)";
    QTest::newRow("the inverse cotangent") << "arccot(x)"
                                           << "arccot(x)";
}

void TstFormulaRecognition::writtenFormulasReachTheKeypadNotation()
{
    QFETCH(QString, line);
    QFETCH(QString, keypad);
    QString error;
    const QString mathML = LinearFormula::toMathML(line, &error);
    QVERIFY2(!mathML.isEmpty(), qPrintable(error));
    QCOMPARE(KeypadNotation::fromMathML(mathML, &error), keypad);
    QCOMPARE(error, QString());
    // What the keypad then hands on is an expression the plot accepts.
    QCOMPARE(FormulaScript::refusal(FormulaScript::rewrite(keypad)), QString());
}

void TstFormulaRecognition::writtenMathMLIsWellFormed_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("a polynomial") << "3x^2 - 2x + 1";
    QTest::newRow("signs that must be escaped are not there to escape") << "x/2 * (x+1)";
    QTest::newRow("nested roots") << "sqrt(sqrt(x))";
}

// Read back by another reader than ours: well-formed XML in the MathML namespace.
void TstFormulaRecognition::writtenMathMLIsWellFormed()
{
    QFETCH(QString, line);
    const QString mathML = LinearFormula::toMathML(line);
    QXmlStreamReader reader(mathML);
    QString root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && root.isEmpty()) {
            root = reader.name().toString();
            QCOMPARE(reader.namespaceUri().toString(), QStringLiteral("http://www.w3.org/1998/Math/MathML"));
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(root, QStringLiteral("math"));
}

void TstFormulaRecognition::lineThatIsNoFormulaIsRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("an unclosed bracket") << "sin(x";
    QTest::newRow("a closing bracket alone") << "x)";
    QTest::newRow("a power without an exponent") << "x^";
    QTest::newRow("an unknown sign") << "x # 2";
    QTest::newRow("too many brackets inside one another")
        << QString(40, QLatin1Char('(')) + "x" + QString(40, QLatin1Char(')'));
    QTest::newRow("an oversized line") << QString(5000, QLatin1Char('x'));
}

void TstFormulaRecognition::lineThatIsNoFormulaIsRefused()
{
    QFETCH(QString, line);
    QString error;
    QCOMPARE(LinearFormula::toMathML(line, &error), QString());
    QVERIFY(!error.isEmpty());
}

void TstFormulaRecognition::mathMLFromOutsideIsReadWithinBounds_data()
{
    QTest::addColumn<QString>("mathML");
    QTest::addColumn<QString>("keypad");
    const QString m = QStringLiteral("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">%1</math>");
    QTest::newRow("a fraction") << m.arg("<mfrac><mi>x</mi><mn>2</mn></mfrac>") << "(x)/(2)";
    QTest::newRow("a prefixed panel's output") << "<m:math "
                                                  "xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</"
                                                  "m:mi><m:mo>+</m:mo><m:mn>1</m:mn></m:math>"
                                               << "x+1";
    QTest::newRow("a decimal comma") << m.arg("<mn>2,5</mn><mi>x</mi>") << "2.5*x";
    QTest::newRow("truncated") << m.arg("<mi>x</mi>").left(40) << "";
    QTest::newRow("malformed") << "<math><mi>x</mo></math>"
                               << "";
    QTest::newRow("two roots") << "<math><mi>x</mi></math><math><mi>x</mi></math>"
                               << "";
    QTest::newRow("oversized") << m.arg(QStringLiteral("<mi>x</mi><mo>+</mo>").repeated(5000) + "<mi>x</mi>")
                               << "";
    QTest::newRow("nested too deep") << m.arg(QStringLiteral("<mrow>").repeated(200) + "<mi>x</mi>" +
                                              QStringLiteral("</mrow>").repeated(200))
                                     << "";
    QTest::newRow("an entity that expands a billion times")
        << "<!DOCTYPE math [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
           "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
           "<math><mi>&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</mi></math>"
        << "";
    QTest::newRow("an absolute value") << m.arg("<mfenced open=\"|\" close=\"|\"><mi>x</mi></mfenced>") << "";
    QTest::newRow("a subscript that is no logarithm") << m.arg("<msub><mi>x</mi><mn>1</mn></msub>") << "";
    QTest::newRow("a function without its argument") << m.arg("<mi>sin</mi>") << "";
    QTest::newRow("a letter other than x") << m.arg("<mi>a</mi>") << "";
    QTest::newRow("empty") << m.arg("") << "";
}

void TstFormulaRecognition::mathMLFromOutsideIsReadWithinBounds()
{
    QFETCH(QString, mathML);
    QFETCH(QString, keypad);
    QString error;
    QCOMPARE(KeypadNotation::fromMathML(mathML, &error), keypad);
    QCOMPARE(error.isEmpty(), !keypad.isEmpty());
}

void TstFormulaRecognition::spoofedMathMLNeverCarriesScript_data()
{
    QTest::addColumn<QString>("mathML");
    const QString m = QStringLiteral("<math>%1</math>");
    QTest::newRow("a name that is script") << m.arg("<mi>alert</mi><mo>(</mo><mi>x</mi><mo>)</mo>");
    QTest::newRow("an operator that closes the body") << m.arg("<mi>x</mi><mo>;}while(1){</mo>");
    QTest::newRow("a number that is script") << m.arg("<mn>1;while(1){}</mn>");
    QTest::newRow("text in the formula") << m.arg("<mtext>x;}while(1){</mtext>");
    QTest::newRow("an element the keypad does not know") << m.arg("<script>while(1){}</script>");
    QTest::newRow("a CDATA section") << m.arg("<mi><![CDATA[x;}while(1){]]></mi>");
}

void TstFormulaRecognition::spoofedMathMLNeverCarriesScript()
{
    QFETCH(QString, mathML);
    QString error;
    QCOMPARE(KeypadNotation::fromMathML(mathML, &error), QString());
    QVERIFY(!error.isEmpty());
}

void TstFormulaRecognition::handwritingKeyAppendsOneLexeme()
{
    FormulaWidget keypad;
    keypad.show();
    keypad.addFormulaElement(QStringLiteral("1+"));
    FormulaBlockMode1 *block = keypad.functionBlock();
    CustomWidget *reco = block->key(QStringLiteral("recoButton"));
    QVERIFY(reco);
    QTest::mouseClick(reco, Qt::LeftButton, Qt::NoModifier, reco->rect().center());
    MathFormulaInput *input = block->recognition()->input();
    QVERIFY(input);
    MathInputPanel *panel = input->window()->control();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(!panel->formulaEdit()->text().size());
    QTest::keyClicks(panel->formulaEdit(), QStringLiteral("2x^2 + sin(x)"));
    QSignalSpy images(block->recognition(), &FormulaRecognition::detectedImges);
    panel->insertButton()->click();
    // The keypad's line shows the formula as written, not the plotter's notation of it.
    QCOMPARE(keypad.lexemes(), QStringList({QStringLiteral("1+"), QStringLiteral("2x^2+sin(x)")}));
    QCOMPARE(images.count(), 0);
    QVERIFY(panel->isHidden());
}

void TstFormulaRecognition::refusedFormulaKeepsThePanelOpen()
{
    FormulaWidget keypad;
    keypad.show();
    FormulaRecognition *recognition = keypad.functionBlock()->recognition();
    recognition->showFormula();
    MathInputPanel *panel = recognition->input()->window()->control();
    QSignalSpy formulas(recognition, &FormulaRecognition::detectedFormula);
    // sqrt is written as a power, but an absolute value or an unknown name has no keypad form.
    panel->setFormulaText(QStringLiteral("2y + 1"));
    panel->insert();
    QCOMPARE(formulas.count(), 0);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->message()->isVisible());
    QVERIFY2(panel->message()->text().contains(QLatin1String("\"y\"")), qPrintable(panel->message()->text()));
    panel->setFormulaText(QStringLiteral("sin("));
    panel->insert();
    QCOMPARE(formulas.count(), 0);
    QVERIFY(panel->isVisible());
    QCOMPARE(keypad.formula(), QString());
    panel->closeButton()->click();
    QVERIFY(panel->isHidden());
}

void TstFormulaRecognition::twoCallsMakeOnePanel()
{
    FormulaRecognition recognition;
    recognition.setTextResults(true);
    recognition.showFormula();
    MathFormulaInput *input = recognition.input();
    MathInputPanel *panel = input->window()->control();
    recognition.showFormula();
    QCOMPARE(recognition.input(), input);
    QCOMPARE(input->window()->control(), panel);
    QCOMPARE(recognition.findChildren<MathFormulaInput *>().size(), 1);
    input->hide();
}

QTEST_MAIN(TstFormulaRecognition)
#include "tst_formularecognition.moc"
