// The vote placed on a page: its map carries the vote's definition (never the answers) and its
// place, a clone carries the same vote, a damaged value is skipped, the page rebuilds it from
// its map and the vote tool makes one where the board creates objects.
#include "classroom/bvote.h"

#include "app/services/codecs.h"
#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"

#include <QDataStream>
#include <QtTest>

namespace {
// Two questions, one with fixed choices and one open, and one student's answers in the order of
// the questions: "yes" to "Soup?" and "warm" to "Why?". The answers are there so that tests can
// show they are left out of the map.
Vote answeredVote()
{
    Vote vote;
    vote.setName(QStringLiteral("Lunch"));
    vote.setTimeout(60000);
    vote.setQuestion(QStringLiteral("Soup?"), {QStringLiteral("yes"), QStringLiteral("no")});
    vote.setQuestion(QStringLiteral("Why?"), {});
    vote.setAnswer(QStringLiteral("s1"), QStringLiteral("Ann"),
                   {QStringLiteral("yes"), QStringLiteral("warm")}, QDateTime::currentDateTimeUtc(), false);
    return vote;
}

QString storedText(const QString &base64)
{
    QDataStream stream(QByteArray::fromBase64(base64.toLatin1()));
    // The stream version is fixed because the byte layout of streamed types can change between Qt
    // versions; reading has to use the one the text was written with.
    stream.setVersion(QDataStream::Qt_5_6);
    QString text;
    stream >> text;
    return text;
}

// Encodes a point independently of the class under test, so the map's position can be compared
// with it and partial maps can be built by hand.
QString storedPoint(const QPoint &point)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << point;
    return QString::fromLatin1(bytes.toBase64());
}
} // namespace

class TstBVote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void newVoteCarriesAClearedVote();
    void mapCarriesTheDefinitionWithoutAnswers();
    void cloneCarriesTheSameVote();
    void boundingRectGrowsByThePen();
    void partialMaps_data();
    void partialMaps();
    void pageRebuildsItFromItsMap();
    void voteToolCreatesOneAtTheCentre();
};

void TstBVote::newVoteCarriesAClearedVote()
{
    // Braces are needed: with round brackets around QString() the line would declare a function
    // instead of an object.
    BVote vote{QString()};
    QCOMPARE(vote.objectType(), int(ToolSelection::T_VOTE));
    // No id was given, so the object has to come up with one of its own, six characters long.
    QCOMPARE(vote.objectId().size(), 6);
    const QString xml = storedText(vote.properties().value(Keys::EmbeddedVotePath));
    // The element closes itself, so a new vote has no children at all; its name is empty and its
    // timeout is -1.
    QVERIFY2(xml.contains(QStringLiteral("<vote voteName=\"\" timeout=\"-1\"/>")), qPrintable(xml));
    QVERIFY(!xml.contains(QStringLiteral("<question")));
    QVERIFY(vote.graphicsItem()->flags() & QGraphicsItem::ItemIsSelectable);
}

void TstBVote::mapCarriesTheDefinitionWithoutAnswers()
{
    BVote vote(QStringLiteral("v1"));
    vote.setVote(answeredVote());
    vote.setCreationPoint(QPoint(100, 50));
    // Makes sure that the vote holds an answer before the map is taken; otherwise finding none in
    // the map would prove nothing.
    QCOMPARE(vote.vote().answerCount(), 1);
    const BProperties map = vote.properties();
    const QString xml = storedText(map.value(Keys::EmbeddedVotePath));
    QVERIFY(xml.contains(QStringLiteral("text=\"Soup?\" possibleAnswers=\"yes;no\"")));
    QVERIFY(!xml.contains(QStringLiteral("<answer")));
    QCOMPARE(map.value(Keys::Position), storedPoint(QPoint(100, 50)));

    // A second object reads the map, so what it holds can only have come from there.
    BVote read(QStringLiteral("v1"));
    read.setProperties(map);
    QCOMPARE(read.creationPoint(), QPoint(100, 50));
    QCOMPARE(read.vote().questions(), answeredVote().questions());
    QCOMPARE(read.vote().possibleAnswers(QStringLiteral("Soup?")), (QStringList{"yes", "no"}));
    QCOMPARE(read.vote().timeout(), 60000);
    // The questions arrive but the answer does not, although the original had one.
    QCOMPARE(read.vote().answerCount(), 0);
}

void TstBVote::cloneCarriesTheSameVote()
{
    BVote vote(QStringLiteral("v1"));
    vote.setVote(answeredVote());
    vote.setCreationPoint(QPoint(7, 9));
    // clone() returns an object the caller must delete, which the smart pointer does even when a
    // check below ends the test early.
    std::unique_ptr<BObject> copy(vote.clone());
    auto *clone = dynamic_cast<BVote *>(copy.get());
    QVERIFY(clone);
    // The copy needs an id of its own, while its place and its vote stay the same.
    QVERIFY(clone->objectId() != vote.objectId());
    QCOMPARE(clone->creationPoint(), QPoint(7, 9));
    QCOMPARE(clone->vote().toXml(false), vote.vote().toXml(false));
    QCOMPARE(clone->objectType(), int(ToolSelection::T_VOTE));
}

void TstBVote::boundingRectGrowsByThePen()
{
    BVote vote{QString()};
    vote.setCreationPoint(QPoint(100, 50));
    vote.setPenWidth(3);
    // The pen width is added on each side: the corner moves from 100, 50 to 97, 47, and the side
    // of 70 is 64 plus twice 3.
    QCOMPARE(vote.boundingRect(), QRectF(97, 47, 70, 70));
}

// Each row gives a map holding a single value, then the place and the number of questions expected
// afterwards. The object starts at 5, 6 with two questions, so a skipped value leaves exactly
// these.
void TstBVote::partialMaps_data()
{
    QTest::addColumn<BProperties>("map");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("questions");
    QTest::newRow("a position alone moves the icon and keeps the vote")
        << BProperties{{Keys::Position, storedPoint(QPoint(30, 40))}} << QPoint(30, 40) << 2;
    // None of these characters belongs to the base64 alphabet, so no bytes are left to read a
    // point from.
    QTest::newRow("a position that is not base64 is skipped")
        << BProperties{{Keys::Position, QStringLiteral("%%%")}} << QPoint(5, 6) << 2;
    // Four base64 characters give three bytes, one fewer than the length field at the start of a
    // streamed QString, so reading fails.
    QTest::newRow("a vote text cut short is skipped")
        << BProperties{{Keys::EmbeddedVotePath, QStringLiteral("AAAA")}} << QPoint(5, 6) << 2;
}

void TstBVote::partialMaps()
{
    QFETCH(BProperties, map);
    QFETCH(QPoint, point);
    QFETCH(int, questions);
    BVote vote(QStringLiteral("v1"));
    vote.setVote(answeredVote());
    vote.setCreationPoint(QPoint(5, 6));
    // The map is applied to an object that already has a vote and a place, which shows that values
    // missing from the map or unreadable keep their old state.
    vote.setProperties(map);
    QCOMPARE(vote.creationPoint(), point);
    QCOMPARE(vote.vote().questions().size(), questions);
}

void TstBVote::pageRebuildsItFromItsMap()
{
    BVote original(QStringLiteral("v9"));
    original.setVote(answeredVote());
    original.setCreationPoint(QPoint(11, 12));
    BProperties map = original.properties();
    BPage page;
    // The object's own map is completed with the id of the page it is to be rebuilt on.
    map.insert(Keys::PageId, page.pageId());
    BObject *built = page.applyObjectProperties(map);
    // The cast gives null both when nothing was built and when another kind of object was, so one
    // check covers both.
    auto *vote = dynamic_cast<BVote *>(built);
    QVERIFY(vote);
    // Unlike a clone, the rebuilt object keeps the id from its map.
    QCOMPARE(vote->objectId(), QStringLiteral("v9"));
    QCOMPARE(vote->creationPoint(), QPoint(11, 12));
    QCOMPARE(vote->vote().questions(), answeredVote().questions());
}

void TstBVote::voteToolCreatesOneAtTheCentre()
{
    ObjectRegistry::Creator create = ObjectRegistry::creatorFor(ToolSelection::T_VOTE);
    QVERIFY(create);
    std::unique_ptr<BObject> object(create(QRectF(10.4, 20.6, 2, 2), nullptr));
    auto *vote = dynamic_cast<BVote *>(object.get());
    QVERIFY(vote);
    // The centre of the rectangle is 11.4, 21.6, which rounds to 11, 22. Cutting off the fractions
    // would give 21, and using the corner would give 10, so the numbers tell these cases apart.
    QCOMPARE(vote->creationPoint(), QPoint(11, 22));
}

QTEST_MAIN(TstBVote)
#include "tst_bvote.moc"
