// Admitting joins: the class password comparison, the delays an address earns by failing, and
// the queue in which every answer, right or wrong, waits its turn, so that guessing the class
// password with many attempts at once is no faster than one after the other.
#include "classroom/joinguard.h"

#include <QtTest>

namespace {
constexpr qint64 Second = 1000;
// This is 8 x 60 x 60 x 1000 = 28,800,000 ms, which the time for the whole password space has to
// exceed.
constexpr qint64 SchoolDayMs = 8 * 60 * 60 * Second;

// One attempt of a row: from where, when, and whether it guesses wrong.
struct Try
{
    QString address;
    qint64 arrival;
    bool wrong;
};

// Answers the attempts as a teacher does, each as soon as the guard lets it; the answer times
// in the order the attempts were given.
QList<qint64> answerTimes(const QList<Try> &tries)
{
    // The clock is simulated and jumps straight to the next event, an arrival or the moment the
    // guard can answer, so a row that spans 79 seconds runs without waiting. An attempt that the
    // guard refused would keep its -1.
    JoinGuard guard;
    QHash<quint64, int> indexOf;
    QList<qint64> answered;
    for (int i = 0; i < tries.size(); ++i)
        answered.append(-1);
    qint64 now = 0;
    int next = 0;
    while (true) {
        // The tries must be listed in order of arrival, since this loop stops at the first one
        // still to come.
        while (next < tries.size() && tries.at(next).arrival <= now) {
            indexOf.insert(guard.enqueue(tries.at(next).address, now), next);
            ++next;
        }
        // A ticket of 0 means that nothing is due. Each outcome is recorded before the next
        // attempt is taken, because a wrong guess lengthens the wait of what follows from the same
        // address.
        for (JoinGuard::Attempt attempt = guard.takeDue(now); attempt.ticket != 0;
             attempt = guard.takeDue(now)) {
            const int index = indexOf.value(attempt.ticket);
            guard.recordOutcome(attempt.address, tries.at(index).wrong, now);
            answered[index] = now;
        }
        const qint64 wait = guard.msUntilNext(now);
        const qint64 arrival = next < tries.size() ? tries.at(next).arrival : -1;
        if (wait < 0 && arrival < 0)
            return answered;
        // A negative value means that side has nothing left. With 5000 ms to wait at time 0 and an
        // arrival at 100, the clock goes to 100, so the newcomer is queued before the older
        // attempt falls due.
        now = wait < 0 ? arrival : (arrival < 0 ? now + wait : qMin(now + wait, arrival));
    }
}

// How long the whole four-digit space takes: parallel connections from each address, each
// guessing again as soon as it is answered; the password is the last one tried.
qint64 bruteForceMs(int addresses, int connectionsPerAddress)
{
    JoinGuard guard;
    const int space = 10000;
    QStringList names;
    for (int a = 0; a < addresses; ++a)
        names.append(QStringLiteral("10.0.%1.%2").arg(a / 250).arg(a % 250 + 1));
    QHash<QString, int> open;
    int tried = 0;
    int answered = 0;
    qint64 now = 0;
    const auto fill = [&] {
        for (const QString &address : qAsConst(names)) {
            // The call to enqueue stands last in the condition, so a guess counts as tried only
            // once the guard has taken it. A refused guess is offered again at the next fill.
            while (open.value(address) < connectionsPerAddress && tried < space &&
                   guard.enqueue(address, now) != 0) {
                ++open[address];
                ++tried;
            }
        }
    };
    fill();
    while (answered < space) {
        for (JoinGuard::Attempt attempt = guard.takeDue(now); attempt.ticket != 0;
             attempt = guard.takeDue(now)) {
            --open[attempt.address];
            ++answered;
            // The count has already been raised here, so the flag is true for the first 9999
            // answers and false for the 10,000th, the right password.
            guard.recordOutcome(attempt.address, answered < space, now);
        }
        // Refilling comes before asking for the wait, so that the guesses just queued are part of
        // the next due time.
        fill();
        const qint64 wait = guard.msUntilNext(now);
        if (wait < 0)
            break;
        // The step is at least 1 ms, so the clock moves on in each round even when a guess just
        // queued is due at once.
        now += qMax<qint64>(wait, 1);
    }
    return now;
}
} // namespace

// Try is not a metatype itself, so its list has to be declared before a data column and QFETCH can
// carry it.
Q_DECLARE_METATYPE(QList<Try>)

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
    void answersWaitTheirTurn_data();
    void answersWaitTheirTurn();
    void waitingAttemptsAreBounded();
    void anIpv6HostCountsAsOne();
    void guessingTheWholeSpaceTakesMoreThanASchoolDay_data();
    void guessingTheWholeSpaceTakesMoreThanASchoolDay();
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
    const qint64 now = 1000;
    const QString address = QStringLiteral("10.0.0.7");
    QList<int> delays;
    for (int i = 0; i < 10; ++i) {
        // The delay is read before the failure is recorded, so entry i is the delay after i
        // failures. From the third failure on it doubles from 1000 ms; after eight it would be
        // 32,000 and is held at 30,000.
        delays.append(guard.addressDelayMs(address, now));
        guard.recordOutcome(address, true, now);
    }
    QCOMPARE(delays, (QList<int>{0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    // A right guess after many wrong ones leaves them counted.
    guard.recordOutcome(address, false, now);
    QCOMPARE(guard.addressDelayMs(address, now), 30000);
    QCOMPARE(guard.failures(address, now), 10);
}

void TstClassPassword::otherAddressesAreNotSlowed()
{
    JoinGuard guard;
    // Six failures go past the three free ones and earn 8000 ms, so a zero for the other address
    // shows that the count belongs to one address.
    for (int i = 0; i < 6; ++i)
        guard.recordOutcome(QStringLiteral("10.0.0.7"), true, 0);
    QVERIFY(guard.addressDelayMs(QStringLiteral("10.0.0.7"), 0) > 0);
    QCOMPARE(guard.addressDelayMs(QStringLiteral("10.0.0.8"), 0), 0);
}

void TstClassPassword::failuresAreForgotten()
{
    JoinGuard guard;
    for (int i = 0; i < 6; ++i)
        guard.recordOutcome(QStringLiteral("10.0.0.7"), true, 0);
    // One millisecond past the limit both counts are gone, the address's and the class's. The
    // failure recorded next therefore starts again at one, not at seven, and is free of delay.
    const qint64 later = JoinGuard::ForgetAfterMs + 1;
    QCOMPARE(guard.addressDelayMs(QStringLiteral("10.0.0.7"), later), 0);
    QCOMPARE(guard.classFailures(later), 0);
    guard.recordOutcome(QStringLiteral("10.0.0.7"), true, later);
    QCOMPARE(guard.addressDelayMs(QStringLiteral("10.0.0.7"), later), 0);
    QCOMPARE(guard.failures(QStringLiteral("10.0.0.7"), later), 1);
}

void TstClassPassword::theTableStaysBounded()
{
    JoinGuard guard;
    // Failure i happens at time i, which gives the addresses a strict order of age: the first 200
    // are the ones to be dropped.
    for (int i = 0; i < JoinGuard::MaximumAddresses + 200; ++i)
        guard.recordOutcome(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), true, i);
    QCOMPARE(guard.trackedAddresses(), JoinGuard::MaximumAddresses);
    // The oldest failures made room; the newest are still counted.
    QCOMPARE(guard.failures(QStringLiteral("10.1.0.0"), 2000), 0);
    // This address belongs to i = 4 x 256 + 199 = 1223, the last one recorded if MaximumAddresses
    // is 1024. The literal has to follow when that constant changes.
    QCOMPARE(guard.failures(QStringLiteral("10.1.4.199"), 2000), 1);
    QCOMPARE(guard.addressDelayMs(QStringLiteral("10.9.9.9"), 2000), 0);
}

void TstClassPassword::answersWaitTheirTurn_data()
{
    QTest::addColumn<QList<Try>>("tries");
    QTest::addColumn<QList<qint64>>("answers");
    const QString a = QStringLiteral("10.0.0.7");
    const QString b = QStringLiteral("10.0.0.8");
    const QString c = QStringLiteral("10.0.0.9");

    QTest::newRow("students who type the password are let in at once, from one computer or many")
        << QList<Try>{{a, 0, false}, {a, 0, false}, {b, 0, false}, {c, 10, false}}
        << QList<qint64>{0, 0, 0, 10};
    // Three free failures, then the delays of 1 and 2 s; each next answer waits the whole
    // delay and the class's turn of 5 s for an address that failed.
    QTest::newRow("five guesses sent at once are answered one after the other")
        << QList<Try>{{a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true}}
        << QList<qint64>{0, 5 * Second, 10 * Second, 15 * Second, 20 * Second};
    // The last guess is right and is still answered at 20 s, exactly as in the row above, so the
    // waiting time tells a guesser nothing about the answer.
    QTest::newRow("a right guess waits as long as a wrong one")
        << QList<Try>{{a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, false}}
        << QList<qint64>{0, 5 * Second, 10 * Second, 15 * Second, 20 * Second};
    // Up to the sixth answer the turn of 5 s outweighs the address's own delay. After six, seven
    // and eight failures the delays are 8, 16 and 30 s, which gives 25 + 8 = 33, 33 + 16 = 49 and
    // 49 + 30 = 79.
    QTest::newRow("after its delays an address waits the longest delay for each answer")
        << QList<Try>{{a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true},
                      {a, 0, true}, {a, 0, true}, {a, 0, true}, {a, 0, true}}
        << QList<qint64>{0,           5 * Second,  10 * Second, 15 * Second, 20 * Second,
                         25 * Second, 33 * Second, 49 * Second, 79 * Second};
    QTest::newRow("a guesser does not slow the students of other computers")
        << QList<Try>{{a, 0, true}, {a, 0, true}, {b, 100, false}, {c, 200, false}}
        << QList<qint64>{0, 5 * Second, 100, 200};
    // Neither address had failed at time 0, so both first guesses are answered at once. The next
    // two share one row of turns, at 5 s and 10 s, although they come from different addresses.
    QTest::newRow("computers that failed share the class's turns")
        << QList<Try>{{a, 0, true}, {b, 0, true}, {a, 10, true}, {b, 10, true}}
        << QList<qint64>{0, 0, 5 * Second, 10 * Second};
}

void TstClassPassword::answersWaitTheirTurn()
{
    QFETCH(QList<Try>, tries);
    QFETCH(QList<qint64>, answers);
    QCOMPARE(answerTimes(tries), answers);
}

void TstClassPassword::waitingAttemptsAreBounded()
{
    JoinGuard guard;
    // Attempts that cannot be answered yet: the address failed enough to wait.
    for (int i = 0; i < 6; ++i)
        guard.recordOutcome(QStringLiteral("10.0.0.7"), true, 0);
    QList<quint64> tickets;
    for (int i = 0; i < JoinGuard::MaximumWaitingPerAddress; ++i)
        tickets.append(guard.enqueue(QStringLiteral("10.0.0.7"), 0));
    QVERIFY(!tickets.contains(0));
    QCOMPARE(guard.enqueue(QStringLiteral("10.0.0.7"), 0), quint64(0));
    // An attempt whose connection ended gives up its place and is never answered.
    guard.cancel(tickets.first());
    QCOMPARE(guard.waiting(), JoinGuard::MaximumWaitingPerAddress - 1);
    const quint64 next = guard.enqueue(QStringLiteral("10.0.0.7"), 0);
    QVERIFY(next != 0);
    // The cancelled first ticket is passed over and the second, now the oldest, comes out. The
    // time chosen is late enough for the delay to be over but still short of forgetting the
    // failures.
    QCOMPARE(guard.takeDue(JoinGuard::ForgetAfterMs / 2).ticket, tickets.at(1));
    guard.recordOutcome(QStringLiteral("10.0.0.7"), true, JoinGuard::ForgetAfterMs / 2);
    // Taking an attempt freed one place, so one less than the maximum is left: the tickets from
    // the third on, and in the last round the one that took the cancelled place.
    for (int i = 0; i < JoinGuard::MaximumWaitingPerAddress - 1; ++i)
        guard.cancel(i + 2 < tickets.size() ? tickets.at(i + 2) : next);
    QCOMPARE(guard.waiting(), 0);
    QCOMPARE(guard.msUntilNext(0), qint64(-1));
    int accepted = guard.waiting();
    // Eight attempts in a row share an address, so i = 8 moves on to the next one. That keeps each
    // address within its own limit, as long as this is at least eight, and leaves the limit on the
    // whole queue to be reached.
    for (int i = 0; accepted < JoinGuard::MaximumWaiting; ++i, ++accepted) {
        const QString address = QStringLiteral("10.2.%1.%2").arg(i / 8 / 250).arg(i / 8 % 250);
        guard.recordOutcome(address, true, 0);
        QVERIFY(guard.enqueue(address, 0) != 0);
    }
    // This address has nothing waiting, so the refusal can come only from the limit on the whole
    // queue.
    QCOMPARE(guard.enqueue(QStringLiteral("10.3.0.1"), 0), quint64(0));
    // A new class forgets what waited.
    guard.startClass();
    QCOMPARE(guard.waiting(), 0);
    QVERIFY(guard.enqueue(QStringLiteral("10.3.0.1"), 0) != 0);
}

void TstClassPassword::anIpv6HostCountsAsOne()
{
    JoinGuard guard;
    // The six hosts differ only in the last group. They are counted together by the first four
    // groups, so another host of 2001:db8:1:2 shares their failures and one of 2001:db8:1:3 does
    // not.
    for (int i = 0; i < 6; ++i)
        guard.recordOutcome(QStringLiteral("2001:db8:1:2::%1").arg(i + 1), true, 0);
    QCOMPARE(guard.failures(QStringLiteral("2001:db8:1:2:aaaa::9"), 0), 6);
    QCOMPARE(guard.failures(QStringLiteral("2001:db8:1:3::1"), 0), 0);
    QCOMPARE(JoinGuard::addressKey(QStringLiteral("10.0.0.7")), QStringLiteral("10.0.0.7"));
}

void TstClassPassword::guessingTheWholeSpaceTakesMoreThanASchoolDay_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("connections");
    QTest::newRow("one computer, one connection") << 1 << 1;
    QTest::newRow("one computer, as many connections as it may hold")
        << 1 << JoinGuard::MaximumWaitingPerAddress;
    QTest::newRow("sixty computers, eight connections each") << 60 << 8;
    // A thousand first guesses are free of the class's turns. The other 9000, at one per 5 s,
    // would take 45,000 s or 12.5 hours.
    QTest::newRow("a thousand computers") << 1000 << 2;
}

void TstClassPassword::guessingTheWholeSpaceTakesMoreThanASchoolDay()
{
    QFETCH(int, addresses);
    QFETCH(int, connections);
    const qint64 took = bruteForceMs(addresses, connections);
    QVERIFY2(took > SchoolDayMs, qPrintable(QStringLiteral("%1 h").arg(double(took) / 3600000.0)));
}

QTEST_GUILESS_MAIN(TstClassPassword)
#include "tst_classpassword.moc"
