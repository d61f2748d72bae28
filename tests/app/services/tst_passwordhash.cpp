// Passwords kept only to be compared: a salted PBKDF2 hash that matches the password it was
// made from, exactly, and nothing else; damaged stored forms never match.
#include "app/services/passwordhash.h"

#include <QtTest>

// The stored form is one text of four parts joined by colons, among them the iterations, the salt
// and the hash. The tests make such texts with hash() and give them to matches(), whole or with
// one part damaged, so they depend on the order of the parts.
class TstPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void damagedStoredFormsNeverMatch_data();
    void damagedStoredFormsNeverMatch();
    void eachHashHasItsOwnSalt();
};

void TstPasswordHash::matches_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("the same password matches") << "Op3n-Sesame"
                                               << "Op3n-Sesame" << true;
    QTest::newRow("other letter case does not") << "Op3n-Sesame"
                                                << "op3n-sesame" << false;
    QTest::newRow("a trailing space does not") << "Op3n-Sesame"
                                               << "Op3n-Sesame " << false;
    QTest::newRow("an empty entry does not") << "Op3n-Sesame"
                                             << "" << false;
    QTest::newRow("a password beyond ASCII matches")
        << QString::fromUtf8("zażółć") << QString::fromUtf8("zażółć") << true;
}

void TstPasswordHash::matches()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    const QString stored = PasswordHash::hash(password);
    QVERIFY(PasswordHash::isHash(stored));
    // The stored text must not carry the password in readable form.
    QVERIFY(!stored.contains(password));
    QCOMPARE(PasswordHash::matches(typed, stored), match);
}

void TstPasswordHash::damagedStoredFormsNeverMatch_data()
{
    QTest::addColumn<QString>("stored");
    // A real hash of "secret" is taken apart so that each damaged row differs from a matching one
    // in a single respect. The rows below need all four parts, since at() must not go past the
    // end.
    const QString good = PasswordHash::hash(QStringLiteral("secret"));
    const QStringList parts = good.split(QLatin1Char(':'));
    QTest::newRow("nothing stored") << QString();
    QTest::newRow("the password itself") << "secret";
    QTest::newRow("a part missing") << QStringList(parts.mid(0, 3)).join(QLatin1Char(':'));
    QTest::newRow("no iterations") << QStringList{parts.at(0), "0", parts.at(2), parts.at(3)}.join(
        QLatin1Char(':'));
    // The number comes from the stored text, so matches() has to refuse it before it starts to
    // compute; otherwise this row would hold up the test.
    QTest::newRow("iterations that would take hours")
        << QStringList{parts.at(0), "2000000000", parts.at(2), parts.at(3)}.join(QLatin1Char(':'));
    // A comparison over the shorter length only would accept these ten characters.
    QTest::newRow("a cut hash")
        << QStringList{parts.at(0), parts.at(1), parts.at(2), parts.at(3).left(10)}.join(QLatin1Char(':'));
    // The salt goes into the hash, so the right password with another salt gives a different
    // result.
    QTest::newRow("another salt")
        << QStringList{parts.at(0), parts.at(1), "AAAAAAAAAAAAAAAAAAAAAA==", parts.at(3)}.join(
               QLatin1Char(':'));
}

void TstPasswordHash::damagedStoredFormsNeverMatch()
{
    QFETCH(QString, stored);
    // The typed password is the right one in each row, so only the stored form can cause the
    // refusal.
    QVERIFY(!PasswordHash::matches(QStringLiteral("secret"), stored));
}

void TstPasswordHash::eachHashHasItsOwnSalt()
{
    const QString first = PasswordHash::hash(QStringLiteral("secret"));
    const QString second = PasswordHash::hash(QStringLiteral("secret"));
    QVERIFY(first != second);
    // The texts differ, yet the second still matches, because the salt needed for comparing is
    // kept inside it.
    QVERIFY(PasswordHash::matches(QStringLiteral("secret"), second));
    // An empty password gives an empty text instead of a hash, and an empty stored text matches
    // nothing, as the "nothing stored" row shows.
    QVERIFY(PasswordHash::hash(QString()).isEmpty());
}

QTEST_MAIN(TstPasswordHash)
#include "tst_passwordhash.moc"
