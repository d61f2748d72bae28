// Votes: their questions and answers, the vote XML and the ".vote" file.
#include "classroom/vote.h"
#include "classroom/votefile.h"
#include "isolatedfolders.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <ctime>

namespace {
// The answer date shared by the tests. Its single-digit month, day, hour, minute and second show
// that the written date is padded with zeros. It has no milliseconds, because the written form
// stops at seconds and could not give them back.
const QDateTime March1 = QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9), Qt::UTC);

// A vote with one multiple-choice and one open question, and a name whose ampersand and angle
// brackets must be escaped in XML. It has no answers and no id; tests add their own.
Vote colours()
{
    Vote vote;
    vote.setName(QStringLiteral("Colours & <shapes>"));
    vote.setTimeout(30000);
    vote.setQuestion(QStringLiteral("Colour?"), {QStringLiteral("red"), QStringLiteral("blue")});
    vote.setQuestion(QStringLiteral("Why?"), {});
    return vote;
}
} // namespace

// The tests work on Vote and VoteFile directly, without a panel or network. Many expected results
// depend on the message log, which MessageCapture records from its construction on.
class TstVote : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void multipleChoiceNeedsTwoAnswers_data();
    void multipleChoiceNeedsTwoAnswers();
    void writtenWithoutAnswers();
    void writtenWithAnswers();
    void roundTripKeepsEverything();
    void datesStayUtcInEveryZone_data();
    void datesStayUtcInEveryZone();
    void reading_data();
    void reading();
    void duplicateQuestionsShareTheFirstAnswers();
    void answersOfPeers();
    void peersByAnswer_data();
    void peersByAnswer();
    void runEndsAndCountsOpenAnswers();
    void voteFileRoundTrip();
    void voteFileErrors_data();
    void voteFileErrors();
};

void TstVote::validity_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("withAnswer");
    QTest::addColumn<bool>("valid");
    // An empty text here means that the log is not checked, not that it must be empty.
    QTest::addColumn<QString>("log");
    // A vote counts as empty when it has neither questions nor answers, whatever its name and
    // timeout.
    QTest::newRow("a name and a timeout alone are empty")
        << 5000 << QStringList() << false << false << "Vote is null";
    // Answers alone are enough: the same vote without them is the invalid case above.
    QTest::newRow("answers without questions are valid") << 5000 << QStringList() << true << true << "";
    QTest::newRow("a timeout of 0 is too short")
        << 0 << QStringList{"q"} << false << false << "Timeout is too short: 0";
    QTest::newRow("a timeout of -1 is too short")
        << -1 << QStringList{"q"} << false << false << "Timeout is too short: -1";
    // One empty question spoils the vote even though the first is fine.
    QTest::newRow("an empty question")
        << 5000 << QStringList{"q", ""} << false << false << "A question is empty";
    QTest::newRow("a vote ready to run") << 5000 << QStringList{"q"} << false << true << "";
}

void TstVote::validity()
{
    QFETCH(int, timeout);
    QFETCH(QStringList, questions);
    QFETCH(bool, withAnswer);
    QFETCH(bool, valid);
    QFETCH(QString, log);
    Vote vote;
    vote.setName(QStringLiteral("Quiz"));
    vote.setTimeout(timeout);
    // The questions are added as open ones, so no row can fail for lack of possible answers.
    for (const QString &question : questions)
        vote.setQuestion(question, {});
    if (withAnswer)
        vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann"), {QStringLiteral("x")}, March1, false);
    // The capture has to exist before isValid runs, since isValid logs its reason as it goes.
    MessageCapture capture;
    QCOMPARE(vote.isValid(), valid);
    if (!log.isEmpty())
        QVERIFY2(capture.contains(log), qPrintable(capture.messages().join('|')));
}

void TstVote::multipleChoiceNeedsTwoAnswers_data()
{
    QTest::addColumn<QStringList>("possible");
    QTest::addColumn<bool>("multipleChoice");
    QTest::newRow("two possible answers") << QStringList{"a", "b"} << true;
    QTest::newRow("one possible answer is open") << QStringList{"a"} << false;
    QTest::newRow("none is open") << QStringList() << false;
}

void TstVote::multipleChoiceNeedsTwoAnswers()
{
    QFETCH(QStringList, possible);
    QFETCH(bool, multipleChoice);
    Vote vote;
    vote.setQuestion(QStringLiteral("q"), possible);
    QCOMPARE(vote.isMultipleChoice(QStringLiteral("q")), multipleChoice);
    MessageCapture capture;
    // An unknown question is not an error for the caller: the result is false, as for an open
    // question, and only the log tells the two apart.
    QVERIFY(!vote.isMultipleChoice(QStringLiteral("absent")));
    QVERIFY(capture.contains(QStringLiteral("Question not found: absent")));
}

void TstVote::writtenWithoutAnswers()
{
    Vote vote = colours();
    // Gives the vote an answer that must not appear in the text below.
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann"), {QStringLiteral("red"), QString()}, March1,
                   false);
    // Possible answers are joined with semicolons, and an open question still writes the
    // attribute, empty.
    QCOMPARE(vote.toXml(false),
             QStringLiteral("<?xml version=\"1.0\"?>\n"
                            "<vote voteName=\"Colours &amp; &lt;shapes&gt;\" timeout=\"30000\">\n"
                            "  <question text=\"Colour?\" possibleAnswers=\"red;blue\"/>\n"
                            "  <question text=\"Why?\" possibleAnswers=\"\"/>\n"
                            "</vote>\n"));
}

void TstVote::writtenWithAnswers()
{
    Vote vote = colours();
    // A student without a name is written as "Student" and the position of the record, counted
    // from 0. Ben's record counts too, so the third one becomes "Student 2" and not "Student 1".
    vote.setAnswer(QStringLiteral("p1"), QString(), {QStringLiteral("red"), QStringLiteral("warm")}, March1,
                   false);
    vote.setAnswer(QStringLiteral("p2"), QStringLiteral("Ben"), {QStringLiteral("blue"), QString()}, March1,
                   false);
    vote.setAnswer(QStringLiteral("p3"), QString(), {}, March1, false);
    const QString xml = vote.toXml(true);
    // Ben's "blue;" keeps the separator because his second answer is there but empty, while the
    // third student gave no answers at all and gets an empty text. Only the end is compared; the
    // head of the XML has its own test.
    QVERIFY(xml.endsWith(QStringLiteral(
        "  <answer peerId=\"p1\" peerName=\"Student 0\" date=\"2026-03-01 08:05:09\" text=\"red;warm\"/>\n"
        "  <answer peerId=\"p2\" peerName=\"Ben\" date=\"2026-03-01 08:05:09\" text=\"blue;\"/>\n"
        "  <answer peerId=\"p3\" peerName=\"Student 2\" date=\"2026-03-01 08:05:09\" text=\"\"/>\n"
        "</vote>\n")));
}

void TstVote::roundTripKeepsEverything()
{
    Vote vote = colours();
    vote.setAnswer(QStringLiteral("p2"), QStringLiteral("Ben"),
                   {QStringLiteral("blue"), QStringLiteral("sky")}, March1, false);
    // The id belongs to a run and is not written, so the vote read back must have none.
    vote.setId(QStringLiteral("run1"));
    Vote read;
    QVERIFY(read.fromXml(vote.toXml(true)));
    QCOMPARE(read.name(), vote.name());
    QCOMPARE(read.timeout(), 30000);
    QVERIFY(read.isIdEmpty());
    QCOMPARE(read.questions(), vote.questions());
    // An open question without possible answers comes back with one empty one and stays open.
    QCOMPARE(read.possibleAnswers(QStringLiteral("Why?")), QStringList{QString()});
    QVERIFY(!read.isMultipleChoice(QStringLiteral("Why?")));
    QCOMPARE(read.answerCount(), 1);
    const AnswerRecord record = read.answerRecord(QStringLiteral("p2"));
    QCOMPARE(record.answers, (QStringList{"blue", "sky"}));
    QCOMPARE(record.date, March1);
    // An answer read back belongs to a run that is over, so it comes in closed.
    QVERIFY(record.closed);
    QCOMPARE(read.peerNames().value(QStringLiteral("p2")), QStringLiteral("Ben"));
}

void TstVote::datesStayUtcInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Berlin, an hour ahead") << QByteArray("Europe/Berlin");
    QTest::newRow("Auckland, past midnight") << QByteArray("Pacific/Auckland");
    QTest::newRow("New York, the day before") << QByteArray("America/New_York");
}

void TstVote::datesStayUtcInEveryZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray previous = qgetenv("TZ");
    // The zone is changed for the whole process; tzset makes the C library take the new value.
    qputenv("TZ", zone);
    tzset();
    // The date in the text names no zone and must be read as UTC. The answer also lacks a peer
    // name, which does not stop it from being read.
    const QString xml =
        QStringLiteral("<vote voteName=\"v\" timeout=\"1000\"><question text=\"q\" possibleAnswers=\"\"/>"
                       "<answer peerId=\"p\" date=\"2026-03-01 08:05:09\" text=\"x\"/></vote>");
    Vote vote;
    QVERIFY(vote.fromXml(xml));
    // Taken while the test's zone is in force, as the reading is what the zone could shift.
    const QDateTime date = vote.answerRecord(QStringLiteral("p")).date;
    // The old zone is put back before anything is compared: a failing QCOMPARE leaves the function
    // at once and would carry the changed zone into later tests.
    qputenv("TZ", previous);
    tzset();
    QCOMPARE(date, March1);
    QVERIFY(vote.toXml(true).contains(QStringLiteral("date=\"2026-03-01 08:05:09\"")));
}

void TstVote::reading_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("log");
    // The question before the bad answer was readable, yet nothing of the vote may remain.
    QTest::newRow("an answer without its peer clears the vote")
        << "<vote voteName=\"v\" timeout=\"5\"><question text=\"q\"/><answer text=\"a\"/></vote>" << false
        << 0 << 0 << "Loading peer ID failed";
    QTest::newRow("an answer without its text clears the vote")
        << "<vote voteName=\"v\"><question text=\"q\"/><answer peerId=\"p\"/></vote>" << false << 0 << 0
        << "Loading peer answer failed";
    // Text that cannot be parsed is not reported as a failure: the result is true and the vote is
    // empty. Only content that parses but breaks a rule gives false.
    QTest::newRow("text that is no XML gives a cleared vote") << "not xml at all" << true << 0 << 0 << "";
    QTest::newRow("an empty text gives a cleared vote") << "" << true << 0 << 0 << "";
    // The second question is cut off before its element ends, so only q1 was read.
    QTest::newRow("what came before a syntax error stays")
        << "<vote voteName=\"v\"><question text=\"q1\"/><question text=\"q2\"" << true << 1 << 0 << "";
    // One answer element is one record however many parts its text has, so the count is 1. Its
    // texts need not be among the possible answers.
    QTest::newRow("an answer text with a separator splits")
        << "<vote><question text=\"q\" possibleAnswers=\"a;b;c\"/><answer peerId=\"p\" text=\"x;y\"/></vote>"
        << true << 1 << 1 << "";
    // The document type itself is refused, before its entities are used; b alone would expand to 5
    // times 8 letters.
    QTest::newRow("entities in a document type are refused")
        << "<!DOCTYPE vote [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><vote voteName=\"&b;\"/>"
        << false << 0 << 0 << "a document type declaration is not accepted";
}

void TstVote::reading()
{
    QFETCH(QString, xml);
    QFETCH(bool, result);
    QFETCH(int, questions);
    QFETCH(int, answers);
    QFETCH(QString, log);
    // The vote starts with two questions, a name and a timeout, so the expected counts also show
    // that reading removes the earlier content.
    Vote vote = colours();
    MessageCapture capture;
    QCOMPARE(vote.fromXml(xml), result);
    QCOMPARE(vote.questions().size(), questions);
    QCOMPARE(vote.answerCount(), answers);
    // A refused text leaves a vote as if newly made, with the timeout back at -1 for "not set".
    if (!result) {
        QVERIFY(vote.isEmpty());
        QCOMPARE(vote.timeout(), -1);
        QVERIFY(vote.name().isEmpty());
    }
    if (!log.isEmpty())
        QVERIFY(capture.contains(log));
}

void TstVote::duplicateQuestionsShareTheFirstAnswers()
{
    Vote vote;
    QVERIFY(vote.fromXml(QStringLiteral("<vote><question text=\"q\" possibleAnswers=\"a;b\"/>"
                                        "<question text=\"q\" possibleAnswers=\"c;d\"/></vote>")));
    // Both questions stay in the list, but possible answers are looked up by question text. The
    // first definition wins, so the second question is written with a and b as well.
    QCOMPARE(vote.questions().size(), 2);
    QCOMPARE(vote.possibleAnswers(QStringLiteral("q")), (QStringList{"a", "b"}));
    QCOMPARE(vote.toXml(false).count(QStringLiteral("possibleAnswers=\"a;b\"")), 2);
}

void TstVote::answersOfPeers()
{
    Vote vote = colours();
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann"), {QStringLiteral("red")}, March1, false);
    // A second answer from the same student adds a record and does not replace the first.
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Ann B."),
                   {QStringLiteral("blue"), QStringLiteral("x")}, March1, false);
    vote.setAnswer(QStringLiteral("p2"), QStringLiteral("Ben"), {QString(), QString()}, March1, false);
    // Two records from p1 and one from p2.
    QCOMPARE(vote.answerCount(), 2 + 1);
    // Of several records the first is the one used, whereas the name is the one given last.
    QCOMPARE(vote.answersOfPeer(QStringLiteral("p1")), QStringList{"red"});
    QCOMPARE(vote.peerNames().value(QStringLiteral("p1")), QStringLiteral("Ann B."));
    QCOMPARE(vote.answerOfPeer(QStringLiteral("p1"), QStringLiteral("Colour?")), QStringLiteral("red"));
    // The first record holds one answer for two questions. The missing one is null, which tells it
    // from an answer that was given but left empty.
    QVERIFY(vote.answerOfPeer(QStringLiteral("p1"), QStringLiteral("Why?")).isNull());
    QVERIFY(vote.answerOfPeer(QStringLiteral("p9"), QStringLiteral("Colour?")).isNull());
    QVERIFY(vote.answersOfPeer(QString()).isEmpty());
    QVERIFY(vote.hasAnswered(QStringLiteral("p1")));
    // Empty answers leave a record but do not count as having answered, so the two questions about
    // p2 differ.
    QVERIFY(!vote.hasAnswered(QStringLiteral("p2")));
    QVERIFY(vote.hasAnswerRecord(QStringLiteral("p2")));
    // An unknown student gets a blank record, recognised by its empty id and null date.
    QVERIFY(vote.answerRecord(QStringLiteral("p9")).peerId.isEmpty());
    QVERIFY(vote.answerRecord(QStringLiteral("p9")).date.isNull());
}

void TstVote::peersByAnswer_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<QStringList>>("peers");
    // p1 and p3 both said red and form one group in the order of their records. p4 gave no answers
    // and falls under the empty text, together with the record that has no student id.
    QTest::newRow("grouped in record order") << "Colour?" << QStringList() << QStringList{"red", "blue", ""}
                                             << QList<QStringList>{{"p1", "p3"}, {"p2"}, {"p4", ""}};
    // The filter drops p1 and p4, but the record without an id stays, as it can never be named in
    // a filter.
    QTest::newRow("a filter keeps its peers and the nameless")
        << "Colour?" << QStringList{"p3", "p2"} << QStringList{"red", "blue", ""}
        << QList<QStringList>{{"p3"}, {"p2"}, {""}};
    QTest::newRow("a question not in the vote")
        << "Size?" << QStringList() << QStringList() << QList<QStringList>();
}

void TstVote::peersByAnswer()
{
    QFETCH(QString, question);
    QFETCH(QStringList, filter);
    QFETCH(QStringList, answers);
    QFETCH(QList<QStringList>, peers);
    Vote vote = colours();
    vote.setAnswer(QStringLiteral("p1"), QString(), {QStringLiteral("red")}, March1, false);
    vote.setAnswer(QStringLiteral("p2"), QString(), {QStringLiteral("blue")}, March1, false);
    vote.setAnswer(QStringLiteral("p3"), QString(), {QStringLiteral("red")}, March1, false);
    vote.setAnswer(QStringLiteral("p4"), QString(), {}, March1, false); // fewer answers than questions
    vote.setAnswer(QString(), QString(), {QString()}, March1, false);
    const QHash<QString, QStringList> groups = vote.peersByAnswer(question, filter);
    // The groups are in a hash and have no order, so each is looked up by its answer. The size is
    // compared first to catch groups nobody expected.
    QCOMPARE(groups.size(), answers.size());
    for (int i = 0; i < answers.size(); ++i)
        QCOMPARE(groups.value(answers.at(i)), peers.at(i));
}

void TstVote::runEndsAndCountsOpenAnswers()
{
    Vote vote = colours();
    vote.setId(QStringLiteral("r1"));
    vote.setAnswer(QStringLiteral("p1"), QString(), {QStringLiteral("red")}, March1, false);
    QCOMPARE(vote.openAnswerCount(), 1);
    // Ending the run clears the id and closes the answers collected so far, but keeps them.
    vote.endRun();
    QVERIFY(vote.isIdEmpty());
    vote.setId(QStringLiteral("r2"));
    // The same student answers in a second run: there are now 2 records, of which only the new one
    // is open.
    vote.setAnswer(QStringLiteral("p1"), QString(), {QStringLiteral("blue")}, March1, false);
    QCOMPARE(vote.answerCount(), 2);
    QCOMPARE(vote.openAnswerCount(), 1);

    // Removes the questions and the timeout but leaves both answer records in place.
    vote.clearDefinition();
    QVERIFY(vote.questions().isEmpty());
    QCOMPARE(vote.timeout(), -1);
    QCOMPARE(vote.answerCount(), 2);
    // Removes the records but not the names of the students, which go only with the full clear
    // below.
    vote.clearAnswers();
    QCOMPARE(vote.answerCount(), 0);
    QVERIFY(vote.peerNames().contains(QStringLiteral("p1")));
    vote.clear();
    QVERIFY(vote.peerNames().isEmpty());
}

void TstVote::voteFileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colours.vote"));
    Vote vote = colours();
    vote.setAnswer(QStringLiteral("p1"), QStringLiteral("Zoë"),
                   {QStringLiteral("red"), QStringLiteral("warm")}, March1, false);
    QVERIFY(VoteFile::save(path, vote, true));
    const QByteArray bytes = readFile(path);
    // The file is UTF-8 without a byte order mark; the next check finds the letter ë as its two
    // bytes C3 AB.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("peerName=\"Zo\xC3\xAB\""));
    Vote read;
    QVERIFY(VoteFile::load(path, read));
    // Comparing the written form of both votes covers name, timeout, questions and answers at
    // once.
    QCOMPARE(read.toXml(true), vote.toXml(true));
    QCOMPARE(VoteFile::filter(), QStringLiteral("Vote file (*.vote)"));

    // Saves over the same file, this time without answers. The vote being loaded into still holds
    // Zoë's answer, so a count of 0 also shows that loading replaces the old content.
    QVERIFY(VoteFile::save(path, vote, false));
    QVERIFY(VoteFile::load(path, read));
    QCOMPARE(read.answerCount(), 0);
    QCOMPARE(read.questions(), vote.questions());
}

void TstVote::voteFileErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // Its content is not used, as no file is written for this row.
    QTest::newRow("a missing file") << QByteArray() << false;
    QTest::newRow("an answer without its peer") << QByteArray("<vote><answer text=\"a\"/></vote>") << true;
}

void TstVote::voteFileErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.vote"));
    if (exists)
        QVERIFY(writeFile(path, content));
    Vote vote = colours();
    QString message;
    // A failed load has to give a message as well as false, for a missing file and for refused
    // content alike.
    QVERIFY(!VoteFile::load(path, vote, &message));
    QVERIFY(!message.isEmpty());
    // Saving does not create missing folders; it fails.
    QVERIFY(!VoteFile::save(dir.filePath(QStringLiteral("no/such/folder/x.vote")), vote, true, &message));
}

// Runs with a core application only, so these tests need no display and cannot create widgets.
QTEST_GUILESS_MAIN(TstVote)
#include "tst_vote.moc"
