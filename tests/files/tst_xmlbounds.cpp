/*
 * Checks that XmlBounds::problem accepts 64 levels of open elements, names the line of the 65th,
 * and returns an empty text where it has no objection.
 */
#include "files/xmlbounds.h"

#include <QtTest>

// The nesting a document reader takes: a few dozen levels, and what the text says between the
// elements does not count.
class TstXmlBounds : public QObject
{
    Q_OBJECT
private slots:
    void nesting_data();
    void nesting();
};

namespace {
QByteArray nestedText(int depth, const QByteArray &inner = QByteArray())
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<e a=\"x>y\">\n";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}
} // namespace

void TstXmlBounds::nesting_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("problem");

    const QString tooDeep = QStringLiteral("elements nested deeper than 64 levels at line %1");
    QTest::newRow("64 levels are read") << nestedText(64) << QString();
    QTest::newRow("65 levels are refused at the line of the 65th") << nestedText(65) << tooDeep.arg(65);
    QTest::newRow("10,000 levels are refused at the 65th") << nestedText(10000) << tooDeep.arg(65);
    // Counted as elements, the six tags would bring the 64 levels to 70.
    QTest::newRow("tags in comments and sections are no elements")
        << nestedText(64, "<!-- <a><b><c> -->" + QByteArray("<![CDATA[<d><e><f>]]>")) << QString();
    // 10,001 elements, but no more than three are open at once.
    QTest::newRow("siblings do not add up")
        << QByteArray("<r>") + QByteArray("<a><b/></a>").repeated(5000) + "</r>" << QString();
    QTest::newRow("a text that is not well formed is left to its reader")
        << QByteArray("<a><b></a>") << QString();
    QTest::newRow("an empty text is within the bounds") << QByteArray() << QString();
}

void TstXmlBounds::nesting()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, problem);
    QCOMPARE(XmlBounds::problem(xml), problem);
}

QTEST_MAIN(TstXmlBounds)
#include "tst_xmlbounds.moc"
