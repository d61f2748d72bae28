// Where an ink layer's objects lie: a query of a part of the layer gives the objects whose place
// meets that part, each once, whatever tiles they span, left of or above the layer's corner too,
// after places changed or went, and for places and queries far larger than the layer.
#include "board/inkplaces.h"

#include <QTest>

#include <algorithm>

namespace {

// One step of a data row. The rectangle decides what the step does: an empty one removes the slot,
// any other puts the slot there.
struct Place
{
    int slot;
    QRect rect;
};

} // namespace

// QTest::addColumn and QFETCH carry the list through QVariant, which needs the type declared; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<Place>)

class TstInkPlaces : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with the next slot by the _data suffix, so the two names must change
    // together.
    void queryGivesThePlacesThatMeetIt_data();
    void queryGivesThePlacesThatMeetIt();
    void manyPlacesPutMovedAndRemoved();
};

void TstInkPlaces::queryGivesThePlacesThatMeetIt_data()
{
    QTest::addColumn<QVector<Place>>("places"); // in order; an empty rectangle removes the slot
    QTest::addColumn<QRect>("query");
    QTest::addColumn<QVector<int>>("expected");

    // Slot 2 covers x 100 to 299 and y 100 to 104, a long thin strip that ends just left of slot
    // 1, which starts at x 300.
    const QVector<Place> three = {
        {0, QRect(10, 10, 20, 20)}, {1, QRect(300, 40, 10, 10)}, {2, QRect(100, 100, 200, 5)}};
    QTest::newRow("nothing held") << QVector<Place>() << QRect(0, 0, 1000, 1000) << QVector<int>();
    QTest::newRow("the part holds one of three") << three << QRect(0, 0, 40, 40) << QVector<int>{0};
    QTest::newRow("a part inside one tile, no place in it")
        << three << QRect(40, 40, 20, 20) << QVector<int>();
    QTest::newRow("a place over many tiles, met at its far end")
        << three << QRect(290, 104, 4, 4) << QVector<int>{2};
    // Slot 0 starts at 10 and is 20 wide, so its last pixel is 29; a query from 30 misses it, and
    // the next row's query at 29 meets it.
    QTest::newRow("touching edges do not meet") << three << QRect(30, 30, 10, 10) << QVector<int>();
    QTest::newRow("the last pixel meets") << three << QRect(29, 29, 1, 1) << QVector<int>{0};
    QTest::newRow("the whole layer gives all") << three << QRect(0, 0, 1920, 1080) << QVector<int>{0, 1, 2};
    QTest::newRow("left of and above the corner")
        << QVector<Place>{{4, QRect(-300, -200, 50, 50)}, {5, QRect(-10, -10, 30, 30)}}
        << QRect(-260, -160, 5, 5) << QVector<int>{4};
    QTest::newRow("across the corner")
        << QVector<Place>{{4, QRect(-300, -200, 50, 50)}, {5, QRect(-10, -10, 30, 30)}} << QRect(-2, -2, 4, 4)
        << QVector<int>{5};
    // Putting a slot again replaces its place: this row checks that the old one is gone, the next
    // that the new one is found.
    QTest::newRow("a place moved is met only where it went")
        << QVector<Place>{{0, QRect(10, 10, 20, 20)}, {0, QRect(600, 600, 20, 20)}} << QRect(0, 0, 100, 100)
        << QVector<int>();
    QTest::newRow("a place moved is met where it went")
        << QVector<Place>{{0, QRect(10, 10, 20, 20)}, {0, QRect(600, 600, 20, 20)}} << QRect(610, 610, 2, 2)
        << QVector<int>{0};
    QTest::newRow("a place removed is not met")
        << QVector<Place>{{0, QRect(10, 10, 20, 20)}, {1, QRect(15, 15, 5, 5)}, {0, QRect()}}
        << QRect(0, 0, 100, 100) << QVector<int>{1};
    QTest::newRow("a place magnified far past the layer")
        << QVector<Place>{{3, QRect(-50000, -50000, 100000, 100000)}, {1, QRect(15, 15, 5, 5)}}
        << QRect(700, 700, 3, 3) << QVector<int>{3};
    QTest::newRow("a query far larger than the layer")
        << three << QRect(-100000, -100000, 200000, 200000) << QVector<int>{0, 1, 2};
    QTest::newRow("a slot far along the numbers")
        << QVector<Place>{{5000, QRect(1, 1, 2, 2)}} << QRect(0, 0, 8, 8) << QVector<int>{5000};
    QTest::newRow("an empty query") << three << QRect() << QVector<int>();
}

void TstInkPlaces::queryGivesThePlacesThatMeetIt()
{
    QFETCH(QVector<Place>, places);
    QFETCH(QRect, query);
    QFETCH(QVector<int>, expected);
    InkPlaces held;
    for (const Place &place : places) {
        if (place.rect.isEmpty())
            held.remove(place.slot);
        else
            held.put(place.slot, place.rect);
    }
    // asked twice: a query leaves the places as they are
    for (int round = 0; round < 2; ++round) {
        QVector<int> found = held.within(query);
        // The order of the result is left open, so it is sorted and every expected list is written
        // ascending. Sorting keeps duplicates, so a slot given twice still fails.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
    }
}

// Against a plain list of places: thousands of random places, moved and removed at random.
void TstInkPlaces::manyPlacesPutMovedAndRemoved()
{
    InkPlaces held;
    // Default rectangles are empty, which here means not held, so both sides start with nothing.
    QVector<QRect> plain(3000);
    quint32 seed = 12345;
    auto next = [&seed](int range) {
        // The unsigned product wraps by definition and the seed is fixed, so the sequence repeats
        // from run to run. The low eight bits are dropped because they vary least in such a
        // generator. The result lies in 0 to range - 1, so range must be above zero.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(range));
    };
    for (int round = 0; round < 12000; ++round) {
        const int slot = next(plain.size());
        // About one round in five removes, sometimes a slot that holds nothing, which must do no
        // harm.
        if (next(5) == 0) {
            held.remove(slot);
            plain[slot] = QRect();
        } else {
            // Places start up to 300 left of and 200 above the corner. About one in eight may be
            // up to 900 wide, the others at most 60.
            const QRect rect(next(2400) - 300, next(1400) - 200, 1 + next(next(8) == 0 ? 900 : 60),
                             1 + next(60));
            held.put(slot, rect);
            plain[slot] = rect;
        }
        // Each round changes a place, but only every 500th compares a query, 24 in all, as the
        // plain scan visits all 3000 slots.
        if (round % 500 != 0)
            continue;
        const QRect query(next(1920) - 100, next(1080) - 100, 1 + next(300), 1 + next(300));
        QVector<int> expected;
        for (int i = 0; i < plain.size(); ++i) {
            if (!plain[i].isEmpty() && plain[i].intersects(query))
                expected.append(i);
        }
        QVector<int> found = held.within(query);
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
    }
    int count = 0;
    for (const QRect &rect : qAsConst(plain))
        count += rect.isEmpty() ? 0 : 1;
    // A moved slot must count once and a removed one not at all, whatever number of tiles it
    // touched.
    QCOMPARE(held.size(), count);
}

QTEST_APPLESS_MAIN(TstInkPlaces)
#include "tst_inkplaces.moc"
