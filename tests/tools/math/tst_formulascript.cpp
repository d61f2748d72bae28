// The keypad's notation rewritten for the plot's script engine, and the check that keeps anything
// but an expression of x out of it.
#include "tools/math/formulascript.h"

#include <QTest>

class TstFormulaScript : public QObject
{
    Q_OBJECT
private slots:
    void rewritesTheKeypadNotation_data();
    void rewritesTheKeypadNotation();
    void allowsExpressionsOfX_data();
    void allowsExpressionsOfX();
    void refusesWhatIsNotAnExpressionOfX_data();
    void refusesWhatIsNotAnExpressionOfX();
    void definesTheFunctionF();
};

void TstFormulaScript::rewritesTheKeypadNotation_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("script");
    QTest::newRow("spaces go") << " 2 * x "
                               << "2*x";
    QTest::newRow("sin becomes Math.sin") << "sin(x)"
                                          << "Math.sin(x)";
    QTest::newRow("cos becomes Math.cos") << "cos(x)"
                                          << "Math.cos(x)";
    QTest::newRow("tan becomes Math.tan") << "tan(x)"
                                          << "Math.tan(x)";
    QTest::newRow("cot is the reciprocal of tan") << "cot(x)"
                                                  << "1/Math.tan(x)";
    QTest::newRow("sec is the reciprocal of cos") << "sec(x)"
                                                  << "1/Math.cos(x)";
    QTest::newRow("csc is the reciprocal of sin, not rewritten twice") << "csc(x)"
                                                                       << "1/Math.sin(x)";
    QTest::newRow("ln is the natural logarithm") << "ln(x)"
                                                 << "Math.log(x)";
    QTest::newRow("pow becomes Math.pow") << "pow(x,2)"
                                          << "Math.pow(x,2)";
    QTest::newRow("pi becomes Math.PI") << "2*pi"
                                        << "2*Math.PI";
    QTest::newRow("a logarithm to base 2") << "log(2,x)"
                                           << "1/Math.log(2)*Math.log(x)";
    QTest::newRow("a logarithm to a decimal base kept as typed") << "log(007,x)"
                                                                 << "1/Math.log(007)*Math.log(x)";
    QTest::newRow("a logarithm whose base is not a number stays") << "log(x,2)"
                                                                  << "log(x,2)";
    QTest::newRow("arcsin") << "arcsin(x)"
                            << "Math.asin(x)";
    QTest::newRow("arccos") << "arccos(x)"
                            << "Math.acos(x)";
    QTest::newRow("arctan") << "arctan(x)"
                            << "Math.atan(x)";
    QTest::newRow("arccot goes to a helper of its own") << "arccot(x)"
                                                        << "arcctg(x)";
    QTest::newRow("an implicit product reaches the script unchanged") << "2x"
                                                                      << "2x";
    QTest::newRow("a caret reaches the script unchanged") << "x^2"
                                                          << "x^2";
    QTest::newRow("keys in a row") << "2sin(x"
                                   << "2Math.sin(x";
}

void TstFormulaScript::rewritesTheKeypadNotation()
{
    QFETCH(QString, formula);
    QFETCH(QString, script);
    QCOMPARE(FormulaScript::rewrite(formula), script);
}

void TstFormulaScript::allowsExpressionsOfX_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("a product") << "2*x";
    QTest::newRow("every function of the keypad")
        << "sin(x)+cos(x)-tan(x)*cot(x)/sec(x)+csc(x)+arcsin(x)+arccos(x)+arctan(x)+arccot(x)+ln(x)";
    QTest::newRow("powers and logarithms") << "pow(x,2)+pow(3,x)+log(2,x)+log(10.5,x)";
    QTest::newRow("pi and decimals") << "0.5*pi*x";
    // Not an expression a script can run, but nothing else either: it fails in the engine.
    QTest::newRow("an implicit product passes the check and fails to compile") << "2x";
}

void TstFormulaScript::allowsExpressionsOfX()
{
    QFETCH(QString, formula);
    QCOMPARE(FormulaScript::refusal(FormulaScript::rewrite(formula)), QString());
}

void TstFormulaScript::refusesWhatIsNotAnExpressionOfX_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("named");
    QTest::newRow("a loop after a closed body") << "x;}while(1){"
                                                << ";";
    QTest::newRow("a loop as an expression") << "(function(){while(true){}})()"
                                             << "function";
    QTest::newRow("an assignment") << "x=1"
                                   << "=";
    QTest::newRow("a call to a name not listed") << "sqrt(x)"
                                                 << "sqrt";
    QTest::newRow("a global object") << "this.f"
                                     << "this";
    QTest::newRow("a Math name not listed") << "Math.random()"
                                            << "Math.random";
    QTest::newRow("a string") << "\"x\""
                              << "\"";
    QTest::newRow("an array literal") << "[x]"
                                      << "[";
    QTest::newRow("a property of a listed name") << "Math.sin.constructor"
                                                 << "constructor";
    QTest::newRow("a name that begins like a listed one") << "xx"
                                                          << "x";
    QTest::newRow("a caret") << "x^2"
                             << "^";
    QTest::newRow("a control character") << QString("x") + QChar(0) << QString(QChar(0));
    QTest::newRow("a comment that swallows the bracket") << "x//"
                                                         << "/";
    QTest::newRow("a block comment") << "x/**/"
                                     << "/";
    QTest::newRow("a regular expression called on a number") << "/(1+1+)+x/(111111111111111111111)"
                                                             << "/";
}

void TstFormulaScript::refusesWhatIsNotAnExpressionOfX()
{
    QFETCH(QString, formula);
    QFETCH(QString, named);
    const QString reason = FormulaScript::refusal(FormulaScript::rewrite(formula));
    QVERIFY2(!reason.isEmpty(), qPrintable(formula));
    QVERIFY2(reason.contains(named), qPrintable(reason));
}

void TstFormulaScript::definesTheFunctionF()
{
    QCOMPARE(FormulaScript::definition(QStringLiteral("Math.sin(x)")),
             QStringLiteral("function f(x) { return Math.sin(x); }"));
}

QTEST_MAIN(TstFormulaScript)
#include "tst_formulascript.moc"
