// New ids never repeat one in use: the generator draws again while the drawn id is held.
#include "app/services/uniqueids.h"

#include <QRegularExpression>
#include <QtTest>

// Held ids belong to the static UniqueIds interface, not to this object, so they outlive a test
// function. Each test therefore releases what it claimed; an id left behind would change the
// counts and clashes the next test sees.
class TstUniqueIds : public QObject
{
    Q_OBJECT

private slots:
    void drawsAgainWhileTheIdIsHeld_data();
    void drawsAgainWhileTheIdIsHeld();
    void anIdHeldTwiceStaysTakenUntilReleasedTwice();
    void kindsHoldTheirIdsApart();
    void crowdedKindDrawsLonger_data();
    void crowdedKindDrawsLonger();
};

void TstUniqueIds::drawsAgainWhileTheIdIsHeld_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("object ids") << int(UniqueIds::Object) << QString();
    QTest::newRow("page ids keep their prefix") << int(UniqueIds::Page) << QStringLiteral("page.");
    QTest::newRow("peer ids") << int(UniqueIds::Peer) << QString();
}

void TstUniqueIds::drawsAgainWhileTheIdIsHeld()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    const auto k = UniqueIds::Kind(kind);
    // Ids of one hexadecimal character: with fifteen of the sixteen held, only one is free, so
    // every draw meets a clash unless it lands on that one.
    const QString digits = QStringLiteral("0123456789abcdef");
    // The free digit takes the values 0, 5, 10 and 15, so both ends of the digit range get a turn
    // as the only free id.
    for (int free = 0; free < 16; free += 5) {
        for (int i = 0; i < 16; ++i) {
            if (i != free)
                UniqueIds::claim(k, prefix + digits.at(i));
        }
        // fresh() hands out an id without holding it. If it did hold it, the second round would
        // find all sixteen ids taken and have nothing to return.
        for (int round = 0; round < 8; ++round) {
            QCOMPARE(UniqueIds::fresh(k, 1, prefix), prefix + digits.at(free));
        }
        // draw() differs from fresh() in that the id it returns is already taken, so it is called
        // once per pass.
        const QString drawn = UniqueIds::draw(k, 1, prefix);
        QCOMPARE(drawn, prefix + digits.at(free));
        QVERIFY(UniqueIds::isTaken(k, drawn));
        // This covers the fifteen claimed ids and the drawn one, leaving the kind empty for the
        // next pass.
        for (int i = 0; i < 16; ++i)
            UniqueIds::release(k, prefix + digits.at(i));
    }
    const QString id = UniqueIds::draw(k, 6, prefix);
    QVERIFY(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(prefix) + "[0-9a-f]{6}$")
                .match(id)
                .hasMatch());
    UniqueIds::release(k, id);
}

// Claims are counted: two claims and one release leave one holder, and the second release frees
// the id.
void TstUniqueIds::anIdHeldTwiceStaysTakenUntilReleasedTwice()
{
    const QString id = QStringLiteral("a1b2c3");
    UniqueIds::claim(UniqueIds::Object, id);
    UniqueIds::claim(UniqueIds::Object, id);
    UniqueIds::release(UniqueIds::Object, id);
    QVERIFY(UniqueIds::isTaken(UniqueIds::Object, id));
    UniqueIds::release(UniqueIds::Object, id);
    QVERIFY(!UniqueIds::isTaken(UniqueIds::Object, id));
}

void TstUniqueIds::kindsHoldTheirIdsApart()
{
    UniqueIds::claim(UniqueIds::Peer, QStringLiteral("f00d01"));
    QVERIFY(!UniqueIds::isTaken(UniqueIds::Object, QStringLiteral("f00d01")));
    UniqueIds::release(UniqueIds::Peer, QStringLiteral("f00d01"));
}

void TstUniqueIds::crowdedKindDrawsLonger_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("length");
    // two hexadecimal characters make 256 ids; past a quarter of them held, four
    QTest::newRow("none held") << 0 << 2;
    QTest::newRow("a quarter held") << 64 << 2;
    QTest::newRow("one more than a quarter held") << 65 << 4;
    // Four characters make 65536 ids, a quarter of which is 16384. Holding 16385 passes that limit
    // as well, so the length grows twice, from 2 to 4 to 6.
    QTest::newRow("more than a quarter of four characters held") << 16385 << 6;
}

void TstUniqueIds::crowdedKindDrawsLonger()
{
    QFETCH(int, held);
    QFETCH(int, length);
    // These ids are not hexadecimal and could never be drawn, which shows that the length follows
    // the number of ids held, whatever they look like.
    for (int i = 0; i < held; ++i)
        UniqueIds::claim(UniqueIds::Peer, QStringLiteral("held.%1").arg(i));
    QCOMPARE(UniqueIds::lengthFor(UniqueIds::Peer, 2), length);
    // The crowd is in Peer alone, so Object keeps the length asked for.
    QCOMPARE(UniqueIds::lengthFor(UniqueIds::Object, 2), 2);
    const QString id = UniqueIds::draw(UniqueIds::Peer, UniqueIds::lengthFor(UniqueIds::Peer, 2));
    QCOMPARE(id.size(), length);
    UniqueIds::release(UniqueIds::Peer, id);
    for (int i = 0; i < held; ++i)
        UniqueIds::release(UniqueIds::Peer, QStringLiteral("held.%1").arg(i));
}

QTEST_GUILESS_MAIN(TstUniqueIds)
#include "tst_uniqueids.moc"
