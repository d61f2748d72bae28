/*
 * Checks the graph without a converter: vertices are made by name, edges by name or id, and the
 * results are read back through lookups, the page list and two text dumps. A name that begins with
 * a number takes it as its id, while other names become dummies with ids counted up from
 * 3435973836. Which one a name becomes is settled when it is first met, so the order of calls
 * matters in many of these tests.
 */
#include "import/flipchart/flipchartgraph.h"

#include "isolatedfolders.h"

#include <QTemporaryDir>
#include <QtTest>

// The entry graph: ids of numbered and dummy entries, edges, the page list, the dummy links, the
// media test and the two dumps.
class TstFlipchartGraph : public QObject
{
    Q_OBJECT
private slots:
    void lookups_data();
    void lookups();
    void dummyNamesAreRemembered();
    void namesWithoutPartsGiveNoVertex();
    void addEdgeReportsBothIds();
    void isMediaFile_data();
    void isMediaFile();
    void pagesFollowTheIndexOrder_data();
    void pagesFollowTheIndexOrder();
    void linkDummiesLinksTheFirstMediaParent();
    void mediaSuffixes();
    void dotDump();
    void segmentDump();
    void dumpThatCannotBeOpenedIsSkipped();
};

// One call of findOrCreateVertex: the name and the kind passed with it, where -1 means that the
// kind is not known.
struct Lookup
{
    QString name;
    int kind;
};
// Needed for a column of this type, since test data is stored through Qt's meta-type system; it
// has to stand before the first use.
Q_DECLARE_METATYPE(QList<Lookup>)

void TstFlipchartGraph::lookups_data()
{
    QTest::addColumn<QList<Lookup>>("lookups");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dummy");
    QTest::addColumn<int>("vertices");

    // The first call settles suffix and kind: 12.fpg finds vertex 12 and changes neither.
    QTest::newRow("a number and its second suffix are one vertex")
        << QList<Lookup>{{"12.io", 3}, {"12.fpg", 0}} << 12u << "io" << 3 << false << 1;
    QTest::newRow("a file name is a dummy")
        << QList<Lookup>{{"photo.png", 0}} << 3435973836u << "png" << 0 << true << 1;
    // Without the -1 this name would get id 7, as 9.io gets 9 in the last row. A kind of 0 is
    // still a known one.
    QTest::newRow("an unknown kind makes a numbered name a dummy")
        << QList<Lookup>{{"7.io", -1}} << 3435973836u << "io" << 0 << true << 1;
    QTest::newRow("the base before the suffix is not a number")
        << QList<Lookup>{{"a..b", 0}} << 3435973836u << "b" << 0 << true << 1;
    QTest::newRow("a name of one part is its own suffix")
        << QList<Lookup>{{"version", 0}} << 3435973836u << "version" << 0 << true << 1;
    QTest::newRow("a numbered name without a kind")
        << QList<Lookup>{{"9.io", 0}} << 9u << "io" << 0 << false << 1;
}

void TstFlipchartGraph::lookups()
{
    QFETCH(QList<Lookup>, lookups);
    QFETCH(quint32, id);
    FlipchartGraph graph;
    quint32 reported = 0;
    FlipchartVertexPtr vertex;
    // Only the last call's vertex and id are checked, so in a row with two names the second must
    // lead back to the vertex of the first.
    for (const Lookup &lookup : lookups)
        vertex = graph.findOrCreateVertex(lookup.name, qint16(lookup.kind), &reported);
    QVERIFY(vertex);
    QCOMPARE(reported, id);
    QCOMPARE(graph.vertex(id), vertex);
    QFETCH(QString, suffix);
    QCOMPARE(vertex->suffix(), suffix);
    QFETCH(int, kind);
    QCOMPARE(int(vertex->kind()), kind);
    QFETCH(bool, dummy);
    QCOMPARE(vertex->isDummy(), dummy);
    QCOMPARE(vertex->id(), id);
    QFETCH(int, vertices);
    QCOMPARE(graph.vertices().size(), vertices);
}

void TstFlipchartGraph::dummyNamesAreRemembered()
{
    FlipchartGraph graph;
    quint32 first = 0;
    quint32 second = 0;
    quint32 again = 0;
    const FlipchartVertexPtr photo = graph.findOrCreateVertex(QStringLiteral("photo.png"), 0, &first);
    graph.findOrCreateVertex(QStringLiteral("other.png"), 0, &second);
    // Found by its name: no third id is given out, and the new kind 5 is ignored, so the kind
    // stays 0.
    const FlipchartVertexPtr found = graph.findOrCreateVertex(QStringLiteral("photo.png"), 5, &again);
    QCOMPARE(first, 3435973836u);
    QCOMPARE(second, 3435973837u);
    QCOMPARE(again, first);
    QCOMPARE(found, photo);
    QCOMPARE(int(found->kind()), 0);

    // A numbered name met first without a kind stays that dummy when it comes again with one.
    quint32 numbered = 0;
    // The number in the name is not used here. The dummy takes the third id, 3435973838, and the
    // later call finds it by name before the number is considered, so id 7 stays free.
    const FlipchartVertexPtr dummy = graph.findOrCreateVertex(QStringLiteral("7.io"), -1);
    QCOMPARE(graph.findOrCreateVertex(QStringLiteral("7.io"), 3, &numbered), dummy);
    QCOMPARE(numbered, 3435973838u);
    QVERIFY(!graph.vertex(7));
}

void TstFlipchartGraph::namesWithoutPartsGiveNoVertex()
{
    FlipchartGraph graph;
    // A value that no vertex has here, to show that the id is left untouched when no vertex is
    // made.
    quint32 id = 77;
    QVERIFY(!graph.findOrCreateVertex(QStringLiteral("..."), 0, &id));
    QVERIFY(!graph.findOrCreateVertex(QString(), 0, &id));
    QCOMPARE(id, 77u);
    // The source vertex is made before the target's name turns out to have no parts. The call then
    // fails without adding an edge, but does not take the source back.
    QVERIFY(!graph.addEdge(QStringLiteral("5.fpg"), QStringLiteral(".."), 0, 0, true, true));
    QVERIFY(graph.vertex(5)); // made on the way, and kept
    QVERIFY(!graph.children(5));
}

void TstFlipchartGraph::addEdgeReportsBothIds()
{
    FlipchartGraph graph;
    quint32 from = 0;
    quint32 to = 0;
    QVERIFY(graph.addEdge(QStringLiteral("5.fpg"), QStringLiteral("12.io"), 0, 3, true, true, &from, &to));
    QCOMPARE(from, 5u);
    QCOMPARE(to, 12u);
    QCOMPARE(int(graph.vertex(12)->kind()), 3);
    // Edges are kept in sets, so a repeated edge changes nothing and the count stays 1. This call
    // leaves out the two id pointers, which are optional.
    QVERIFY(graph.addEdge(QStringLiteral("5.fpg"), QStringLiteral("12.io"), 0, 0, true, true));
    QCOMPARE(*graph.children(5), std::set<quint32>{12});
    // Each edge is stored at both ends: 12 among the children of 5, and 5 among the incoming ids
    // of 12.
    QCOMPARE(graph.edges().at(12).in, std::set<quint32>{5});
    QCOMPARE(graph.edgeCount(), 1);
    // An edge to an id that has no vertex still makes its node; loops are kept.
    graph.addEdgeById(5, 40);
    graph.addEdgeById(40, 40);
    QVERIFY(!graph.vertex(40));
    QCOMPARE(*graph.children(40), std::set<quint32>{40});
}

void TstFlipchartGraph::isMediaFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("media");
    // The suffix is reported in lower case, and also for names that are no media.
    QTest::addColumn<QString>("suffix");
    QTest::newRow("upper-case sound") << "Song.MP3" << true << "mp3";
    QTest::newRow("text file") << "notes.txt" << false << "txt";
    QTest::newRow("bare suffix") << "png" << true << "png";
    QTest::newRow("windows path") << "C:\\pics\\cat.JPG" << true << "jpg";
    QTest::newRow("web page") << "index.html" << true << "html";
    QTest::newRow("dots only") << "..." << false << "";
}

void TstFlipchartGraph::isMediaFile()
{
    QFETCH(QString, name);
    QFETCH(bool, media);
    QFETCH(QString, suffix);
    // Preset so that the row with dots only can tell a suffix that was set to empty from one that
    // was not written.
    QString found = QStringLiteral("unchanged");
    QCOMPARE(FlipchartGraph::isMediaFile(name, &found), media);
    QCOMPARE(found, suffix);
}

void TstFlipchartGraph::pagesFollowTheIndexOrder_data()
{
    QTest::addColumn<int>("orderOf7");
    QTest::addColumn<int>("orderOf3");
    QTest::addColumn<QList<quint32>>("expected");
    QTest::newRow("by position, not by id") << 2 << 1 << QList<quint32>{3, 7};
    // The position works as a key: where two pages share one, the page with the lower id takes the
    // place and the other is left out.
    QTest::newRow("same position keeps the lower id") << 1 << 1 << QList<quint32>{3};
}

void TstFlipchartGraph::pagesFollowTheIndexOrder()
{
    FlipchartGraph graph;
    graph.findOrCreateVertex(QStringLiteral("101.in"), 0);
    QFETCH(int, orderOf7);
    graph.findOrCreateVertex(QStringLiteral("7.fpg"), 0)->setOrder(orderOf7);
    QFETCH(int, orderOf3);
    graph.findOrCreateVertex(QStringLiteral("3.fpg"), 0)->setOrder(orderOf3);
    graph.addEdgeById(101, 7);
    graph.addEdgeById(101, 3);
    graph.addEdgeById(101, 99); // listed, but no vertex
    // Filled beforehand, since pages() must replace what the list holds and not add to it.
    QList<quint32> pages{1, 2};
    graph.pages(pages);
    QFETCH(QList<quint32>, expected);
    QCOMPARE(pages, expected);

    // Without an index entry there are no pages, and the list from the call above has to be
    // emptied as well.
    FlipchartGraph empty;
    empty.pages(pages);
    QVERIFY(pages.isEmpty());
}

void TstFlipchartGraph::linkDummiesLinksTheFirstMediaParent()
{
    FlipchartGraph graph;
    quint32 dummy = 0;
    graph.findOrCreateVertex(QStringLiteral("C:\\cat.jpg"), -1, &dummy);
    graph.findOrCreateVertex(QStringLiteral("20.ir"), 0); // no media
    graph.findOrCreateVertex(QStringLiteral("30.ir"), 0)->addMediaSuffix(".jpg");
    graph.findOrCreateVertex(QStringLiteral("40.ir"), 0)->addMediaSuffix(".png");
    // The edges go in with falling ids, so that the order of insertion cannot decide. Of the
    // parents 20, 30 and 40, the lowest has no media suffix; 30 is the next and gets the edge that
    // leads back from the dummy.
    graph.addEdgeById(40, dummy);
    graph.addEdgeById(30, dummy);
    graph.addEdgeById(20, dummy);
    graph.linkDummies();
    QCOMPARE(*graph.children(dummy), std::set<quint32>{30});
}

void TstFlipchartGraph::mediaSuffixes()
{
    // A numbered vertex collects suffixes: the leading dot is dropped and a comma is put before
    // each, and the list form leaves out the empty part before the first comma.
    FlipchartVertex numbered(QStringLiteral("57.ir"), 10, false);
    numbered.addMediaSuffix(QStringLiteral(".png"));
    numbered.addMediaSuffix(QStringLiteral("jpg"));
    QCOMPARE(numbered.mediaSuffixes(), QStringLiteral(",png,jpg"));
    QCOMPARE(numbered.mediaSuffixList(), (QStringList{"png", "jpg"}));

    // A dummy keeps the suffix as it was given, dot included and without a comma.
    FlipchartVertex dummy(QStringLiteral("cat.png"), 0, true);
    dummy.addMediaSuffix(QStringLiteral(".png"));
    QCOMPARE(dummy.mediaSuffixes(), QStringLiteral(".png"));
    QCOMPARE(dummy.mediaSuffixList(), QStringList{".png"});
}

namespace {

QString readText(const QString &path)
{
    // The dumps are written as UTF-8, which the accented suffix in dotDump depends on.
    return QString::fromUtf8(readFile(path));
}

} // namespace

void TstFlipchartGraph::dotDump()
{
    FlipchartGraph graph;
    graph.addEdge(QStringLiteral("5.fpg"), QStringLiteral("12.io"), 0, 3, true, true);
    graph.findOrCreateVertex(QStringLiteral("101.in"), 0);
    graph.addEdgeById(101, 5);
    graph.addEdgeById(101, 66); // no vertex: no edge line
    // A media name keeps its own letters.
    graph.findOrCreateVertex(QString::fromUtf8("103.vidé"), 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("graph.dot"));
    // If the file were not truncated, the end of this longer text would remain behind the closing
    // brace.
    writeFile(path, "old content that is longer than the dump will be, to see the file truncated");
    graph.writeDot(path);
    // Vertices come first, by rising id, with the kind in brackets; edges follow, sorted by their
    // source. Id 66 appears nowhere, having no vertex to take a label from.
    QCOMPARE(readText(path), QStringLiteral("digraph G{\n"
                                            "\"5.fpg(0)\"\n"
                                            "\"12.io(3)\"\n"
                                            "\"101.in(0)\"\n"
                                            "\"103.vidé(0)\"\n"
                                            "\"5.fpg(0)\" -> \"12.io(3)\";\n"
                                            "\"101.in(0)\" -> \"5.fpg(0)\";\n"
                                            "}\n"));
}

void TstFlipchartGraph::segmentDump()
{
    FlipchartGraph graph;
    const FlipchartVertexPtr vertex = graph.findOrCreateVertex(QStringLiteral("12.io"), 7);
    vertex->addSegment(0x60009, 0x2c);
    vertex->addSegment(0x20008, 17);
    // A negative position is written without its sign and marked with >> instead: -40 becomes 0x28
    // and 40.
    vertex->addSegment(0x60009, -40);
    graph.findOrCreateVertex(QStringLiteral("3.io"), 0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("graph.dot.segments"));
    graph.writeSegments(path);
    // Sorted by id and then by key, not by the order of the calls: 3.io was made last but stands
    // first, and 0x20008 comes before 0x60009. The two positions under one key keep the order in
    // which they were added.
    QCOMPARE(readText(path), QStringLiteral("\"3.io(0)\"\n"
                                            "\"12.io(7)\"\n"
                                            "\t0x20008 -> 0x11\t\t[131080 -> 17]\n"
                                            "\t0x60009 -> 0x2c\t\t[393225 -> 44]\n"
                                            "\t>> 0x60009 -> 0x28\t\t[393225 -> 40]\n"));
}

void TstFlipchartGraph::dumpThatCannotBeOpenedIsSkipped()
{
    FlipchartGraph graph;
    graph.findOrCreateVertex(QStringLiteral("3.io"), 0);
    QTemporaryDir folder;
    // The parent folder does not exist, so neither dump can open its file; both must return
    // quietly and not make the folder.
    const QString path = folder.filePath(QStringLiteral("missing/graph.dot"));
    graph.writeDot(path);
    graph.writeSegments(path + QStringLiteral(".segments"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral(".segments")));
}

QTEST_GUILESS_MAIN(TstFlipchartGraph)
#include "tst_flipchartgraph.moc"
