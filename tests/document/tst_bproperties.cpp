// The readable line form of a property map and the look-ups by object id.
#include "document/bproperties.h"

#include <QtTest>

// Writing and reading are tested apart against literal text, so a mistake in one cannot be hidden
// by the other undoing it.
class TstBProperties : public QObject
{
    Q_OBJECT

private slots:
    void propertiesToString_data();
    void propertiesToString();
    void propertiesFromString_data();
    void propertiesFromString();
    void findsPropertiesByObjectId();
};

void TstBProperties::propertiesToString_data()
{
    QTest::addColumn<int>("indent");
    QTest::addColumn<QString>("text");
    QTest::newRow("two spaces of indentation") << 2 << QStringLiteral("  a: 1\n");
    QTest::newRow("no indentation") << 0 << QStringLiteral("a: 1\n");
}

void TstBProperties::propertiesToString()
{
    QFETCH(int, indent);
    QFETCH(QString, text);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::propertiesToString(BProperties{{"a", "1"}}, indent), text);
}

void TstBProperties::propertiesFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<BProperties>("properties");
    QTest::newRow("indented lines") << QStringLiteral("  a: 1\n  objectId: f00d\n")
                                    << BProperties{{"a", "1"}, {"objectId", "f00d"}};
    QTest::newRow("a later equal key replaces the earlier")
        << QStringLiteral("a: 1\na: 2\n") << BProperties{{"a", "2"}};
    // A value has to be followed directly by the line end. After "one" comes a space, so title
    // gets no entry, yet the search goes on within the line and finds "x: two" before the newline.
    QTest::newRow("a value with a space loses its entry but its tail is read")
        << QStringLiteral("title: one x: two\n") << BProperties{{"x", "two"}};
    QTest::newRow("empty value does not parse") << QStringLiteral("a: \n") << BProperties();
    // The \r stands between the value and the \n, so the entry is dropped.
    QTest::newRow("carriage return line ends do not parse") << QStringLiteral("a: 1\r\n") << BProperties();
    QTest::newRow("nothing at all") << QString() << BProperties();
}

void TstBProperties::propertiesFromString()
{
    QFETCH(QString, text);
    QFETCH(BProperties, properties);
    QCOMPARE(::propertiesFromString(text), properties);
}

void TstBProperties::findsPropertiesByObjectId()
{
    // The list holds a duplicate id, a1, and a map with no id at all.
    const BPropertiesList list{
        {{"objectId", "a1"}, {"x", "1"}}, {{"x", "2"}}, {{"objectId", "a1"}, {"x", "3"}}};
    QVERIFY(containsObjectId(list, QStringLiteral("a1")));
    QVERIFY(containsObjectId(list, QString())); // a map without the key has an empty id
    QVERIFY(!containsObjectId(list, QStringLiteral("b2")));
    // With equal ids the first map wins: x is "1" here, not the "3" of the last map.
    QCOMPARE(findPropertiesByObjectId(list, QStringLiteral("a1")).value("x"), QStringLiteral("1"));
    // No match is reported as an empty map.
    QVERIFY(findPropertiesByObjectId(list, QStringLiteral("b2")).isEmpty());
}

QTEST_APPLESS_MAIN(TstBProperties)
#include "tst_bproperties.moc"
