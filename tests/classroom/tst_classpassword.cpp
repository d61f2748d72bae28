// Admitting joins: the class password comparison and the slowing down of an address that keeps
// failing.
#include "classroom/joinguard.h"

#include <QtTest>

class TstClassPassword : public QObject
{
    Q_OBJECT

private slots:
    void passwords_data();
    void passwords();
    void failuresSlowAnAddressDown();
    void otherAddressesAreNotSlowed();
    void failuresAreForgotten();
    void theTableStaysBounded();
};

void TstClassPassword::passwords_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("match");
    QTest::newRow("the same text") << "Sommer-2026"
                                   << "Sommer-2026" << true;
    QTest::newRow("both empty") << ""
                                << "" << true;
    QTest::newRow("a prefix") << "Sommer"
                              << "Sommer-2026" << false;
    QTest::newRow("case counts") << "sommer-2026"
                                 << "Sommer-2026" << false;
    QTest::newRow("an empty guess") << ""
                                    << "pw" << false;
    QTest::newRow("non-Latin letters") << QString::fromUtf8("Grüße") << QString::fromUtf8("Grüße") << true;
}

void TstClassPassword::passwords()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(bool, match);
    QCOMPARE(JoinGuard::passwordsMatch(given, expected), match);
}

void TstClassPassword::failuresSlowAnAddressDown()
{
    JoinGuard guard;
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    const QString address = QStringLiteral("10.0.0.7");
    QList<int> delays;
    for (int i = 0; i < 10; ++i) {
        delays.append(guard.answerDelayMs(address, now));
        guard.recordFailure(address, now);
    }
    QCOMPARE(delays, (QList<int>{0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    guard.recordSuccess(address);
    QCOMPARE(guard.answerDelayMs(address, now), 0);
}

void TstClassPassword::otherAddressesAreNotSlowed()
{
    JoinGuard guard;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 6; ++i)
        guard.recordFailure(QStringLiteral("10.0.0.7"), now);
    QVERIFY(guard.answerDelayMs(QStringLiteral("10.0.0.7"), now) > 0);
    QCOMPARE(guard.answerDelayMs(QStringLiteral("10.0.0.8"), now), 0);
}

void TstClassPassword::failuresAreForgotten()
{
    JoinGuard guard;
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < 6; ++i)
        guard.recordFailure(QStringLiteral("10.0.0.7"), now);
    const QDateTime later = now.addMSecs(JoinGuard::ForgetAfterMs + 1);
    QCOMPARE(guard.answerDelayMs(QStringLiteral("10.0.0.7"), later), 0);
    guard.recordFailure(QStringLiteral("10.0.0.7"), later);
    QCOMPARE(guard.answerDelayMs(QStringLiteral("10.0.0.7"), later), 0);
}

void TstClassPassword::theTableStaysBounded()
{
    JoinGuard guard;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < JoinGuard::MaximumAddresses + 200; ++i)
        guard.recordFailure(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), now);
    QCOMPARE(guard.trackedAddresses(), JoinGuard::MaximumAddresses);
    QCOMPARE(guard.answerDelayMs(QStringLiteral("10.9.9.9"), now), 0);
}

QTEST_GUILESS_MAIN(TstClassPassword)
#include "tst_classpassword.moc"
