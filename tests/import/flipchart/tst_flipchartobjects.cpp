/*
 * Builds object streams in memory, converts them under entry names such as 12.io and compares the
 * resulting graph and raw files with what was written. ObjectStream appends records in call order
 * and remembers their tag offsets, and Conversion takes the finished bytes and exposes the graph.
 * The number in the entry name becomes the vertex number, while records without a numbered home
 * land on dummies counted from FirstDummyId. Each test makes its own Conversion, so the first
 * dummy it causes has that id. The data-driven tests give one stream or value per row and the
 * result expected from it.
 */
#include "import/flipchart/flipchartconverter.h"

#include "conversion.h"
#include "flipchartwriter.h"
#include "isolatedfolders.h"

#include <QtTest>

using namespace FlipchartWriter;

namespace {

bool convert(Conversion &run, const QList<QPair<QString, QByteArray>> &entries)
{
    return run.runEntries(entries);
}

// Collects the positions stored under one tag, in the order the container yields them. A tag may
// occur more than once in a stream, so a single lookup would lose the repeats; an unknown tag
// gives an empty list.
QList<qint64> positionsOf(const FlipchartVertex &vertex, qint32 tag)
{
    QList<qint64> positions;
    const auto range = vertex.segments().equal_range(tag);
    for (auto it = range.first; it != range.second; ++it)
        positions.append(it->second);
    return positions;
}

} // namespace

// The object-stream reader: the header and its kind, sections, the record markers and positions,
// the values the graph takes from them, and the references to resources and media files.
class TstFlipchartObjects : public QObject
{
    Q_OBJECT
private slots:
    void recordPositionsAreTheTagOffsets();
    void streamWithoutBambooHeaderAddsNothing();
    void headerKind_data();
    void headerKind();
    void laterSectionsHaveNoKind();
    void sectionRightAfterRoLosesItsFirstRecord();
    void layerNeedsAFlagBeforeIt_data();
    void layerNeedsAFlagBeforeIt();
    void stackingOrderIsTruncated_data();
    void stackingOrderIsTruncated();
    void resourceReferences_data();
    void resourceReferences();
    void mediaReferences_data();
    void mediaReferences();
    void streamEndingInsideARecord();
};

// The tag 0x7f0001 is written first and last to show that a repeated tag keeps both positions, in
// stream order. The other two records use pC and mP, so each way of writing a record is covered.
void TstFlipchartObjects::recordPositionsAreTheTagOffsets()
{
    Conversion run;
    ObjectStream stream(qint16(7));
    stream.pP(0x7f0001, int32(5)).pC(0x7f0002, int32(6)).mP(0x7f0003, int32(7)).pP(0x7f0001, int32(8));
    // The positions are only comparable if the payload bytes cannot themselves be taken for a
    // record marker, so the stream is checked before it is converted.
    QVERIFY(stream.isUnambiguous());
    QVERIFY(convert(run, {{QStringLiteral("12.io"), stream.data()}}));
    const FlipchartVertexPtr vertex = run.graph.vertex(12);
    QVERIFY(vertex);
    const QList<qint64> written = stream.positions();
    QCOMPARE(positionsOf(*vertex, 0x7f0001), (QList<qint64>{written.at(0), written.at(3)}));
    QCOMPARE(positionsOf(*vertex, 0x7f0002), QList<qint64>{written.at(1)});
    // A record written with mP is stored with its offset negated. The sign is the only thing that
    // tells it from a pP or pC record, so code that seeks to a position must take the absolute
    // value.
    QCOMPARE(positionsOf(*vertex, 0x7f0003), QList<qint64>{-written.at(2)});
    // The raw file holds the entry as it was, so the positions address the tags there too.
    const QByteArray raw = run.rawFile(QStringLiteral("12.io"));
    QCOMPARE(raw.mid(int(written.at(1)), 4), int32(0x7f0002));
}

void TstFlipchartObjects::streamWithoutBambooHeaderAddsNothing()
{
    MessageCapture log;
    Conversion run;
    QByteArray data = ObjectStream(qint16(7)).pP(0x60009, real(3)).data();
    // The replacement has the same eight bytes of length, so every later offset stays put and the
    // header text is the only difference. The conversion as a whole still succeeds: the entry is
    // kept unchanged as a raw file, a message is logged and the graph stays empty.
    data.replace(0, 8, " Bambus ");
    QVERIFY(convert(run, {{QStringLiteral("12.io"), data}}));
    QVERIFY(run.graph.vertices().isEmpty());
    QCOMPARE(run.rawFile(QStringLiteral("12.io")), data);
    QVERIFY(log.contains(QStringLiteral("File parsing error - no Bamboo header was found")));
}

void TstFlipchartObjects::headerKind_data()
{
    QTest::addColumn<bool>("withKind");
    QTest::addColumn<bool>("isNumbered");
    QTest::newRow("'O' at byte 12 gives the kind and the numbered vertex") << true << true;
    QTest::newRow("without it the records go to a dummy of the entry's name") << false << false;
}

// The order of 3 is checked in both rows, which proves that the record is read either way and only
// its destination differs. Without a kind there is no vertex 12 at all, and the dummy reports kind
// 0.
void TstFlipchartObjects::headerKind()
{
    QFETCH(bool, withKind);
    Conversion run;
    ObjectStream stream = withKind ? ObjectStream(qint16(7)) : ObjectStream(std::nullopt);
    stream.pP(0x60009, real(3));
    QVERIFY(convert(run, {{QStringLiteral("12.io"), stream.data()}}));
    const FlipchartVertexPtr numbered = run.graph.vertex(12);
    const FlipchartVertexPtr dummy = run.graph.vertex(FlipchartGraph::FirstDummyId);
    QFETCH(bool, isNumbered);
    QCOMPARE(bool(numbered), isNumbered);
    const FlipchartVertexPtr vertex = numbered ? numbered : dummy;
    QVERIFY(vertex);
    QCOMPARE(vertex->isDummy(), !withKind);
    QCOMPARE(int(vertex->kind()), withKind ? 7 : 0);
    QCOMPARE(vertex->order(), 3);
}

void TstFlipchartObjects::laterSectionsHaveNoKind()
{
    Conversion run;
    ObjectStream stream(qint16(7));
    // The same tag is written in both sections with different values. If the second section were
    // added to vertex 12, its order would become 9 and it would gain the child 40.
    stream.pP(0x60009, real(3)).endSection().pP(0x60009, real(9)).pP(0x30002, int32(40));
    QVERIFY(stream.isUnambiguous());
    QVERIFY(convert(run, {{QStringLiteral("12.io"), stream.data()}}));
    QCOMPARE(run.graph.vertex(12)->order(), 3);
    QCOMPARE(int(run.graph.vertex(12)->kind()), 7);
    // The second section lands on a dummy of the same name, and so does its reference.
    const FlipchartVertexPtr second = run.graph.vertex(FlipchartGraph::FirstDummyId);
    QVERIFY(second);
    QCOMPARE(second->suffix(), QStringLiteral("io"));
    QCOMPARE(second->order(), 9);
    // A vertex without outgoing edges has no child entry at all, so this tests for absence and not
    // for an empty list.
    QVERIFY(!run.graph.children(12));
    QCOMPARE(run.children(FlipchartGraph::FirstDummyId), QList<quint32>{40});
}

void TstFlipchartObjects::sectionRightAfterRoLosesItsFirstRecord()
{
    Conversion run;
    ObjectStream stream(qint16(7));
    // Here "ro" is placed directly before the next record. The record that follows it, 0x7f0001,
    // leaves no position behind, and reading resumes with 0x7f0002 on the dummy of the new
    // section.
    stream.pP(0x60009, real(3)).raw("ro").pP(0x7f0001, int32(1)).pP(0x7f0002, int32(2));
    QVERIFY(convert(run, {{QStringLiteral("12.io"), stream.data()}}));
    const FlipchartVertexPtr second = run.graph.vertex(FlipchartGraph::FirstDummyId);
    QVERIFY(second);
    QCOMPARE(second->segments().count(0x7f0001), size_t(0));
    QCOMPARE(second->segments().count(0x7f0002), size_t(1));
}

void TstFlipchartObjects::layerNeedsAFlagBeforeIt_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("flag");
    // Returns a new stream for each call, so the rows can append their own layer records without
    // affecting one another.
    const auto flag = [](qint8 value) { return ObjectStream(qint16(7)).pP(0x10012, int8(value)); };
    QTest::newRow("flag 0 then layer") << flag(0).pP(0x20008, int32(4)).data() << 4 << false;
    QTest::newRow("flag 1 then layer") << flag(1).pP(0x20008, int32(4)).data() << 4 << true;
    // Two rules meet in this row: a byte other than 0 sets the flag, but a negative one does not
    // let the following layer through. So -3 gives flag true while the layer stays at its default
    // of 0.
    QTest::newRow("negative flag byte") << flag(-3).pP(0x20008, int32(4)).data() << 0 << true;
    QTest::newRow("layer without a flag")
        << ObjectStream(qint16(7)).pP(0x20008, int32(4)).data() << 0 << false;
    // The first layer record uses up the permission the flag gave. The second one, with 6, is
    // therefore passed over and the layer stays 4.
    QTest::newRow("only the first layer after a flag counts")
        << flag(0).pP(0x20008, int32(4)).pP(0x20008, int32(6)).data() << 4 << false;
}

void TstFlipchartObjects::layerNeedsAFlagBeforeIt()
{
    Conversion run;
    QFETCH(QByteArray, records);
    QVERIFY(convert(run, {{QStringLiteral("12.io"), records}}));
    QFETCH(int, layer);
    QCOMPARE(run.graph.vertex(12)->layer(), layer);
    QFETCH(bool, flag);
    QCOMPARE(run.graph.vertex(12)->flag(), flag);
}

// The stream holds the order as a floating-point number and the vertex as an int. Fractions are
// cut towards zero, so -2.9 gives -2 and not -3, and a value too large for an int ends at its
// maximum instead of wrapping.
void TstFlipchartObjects::stackingOrderIsTruncated_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("order");
    QTest::newRow("2.9") << 2.9 << 2;
    QTest::newRow("-2.9") << -2.9 << -2;
    QTest::newRow("beyond 32 bits") << 1e12 << std::numeric_limits<int>::max();
}

void TstFlipchartObjects::stackingOrderIsTruncated()
{
    Conversion run;
    QFETCH(double, value);
    const ObjectStream stream = ObjectStream(qint16(7)).pP(0x60009, real(value));
    QVERIFY(convert(run, {{QStringLiteral("12.io"), stream.data()}}));
    QFETCH(int, order);
    QCOMPARE(run.graph.vertex(12)->order(), order);
}

void TstFlipchartObjects::resourceReferences_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QList<quint32>>("children");
    // The calls that add records change the stream they are called on, so each row appends to a
    // copy and this one stays an empty header.
    const ObjectStream base(qint16(7));
    QTest::newRow("0x30002") << ObjectStream(base).pP(0x30002, int32(40)).data() << QList<quint32>{40};
    QTest::newRow("0x30026 and 0x30027")
        << ObjectStream(base).pP(0x30026, int32(41)).pP(0x30027, int32(42)).data() << QList<quint32>{41, 42};
    // Zero stands for no resource, so no edge and no vertex 0 may come of it.
    QTest::newRow("a zero resource") << ObjectStream(base).pP(0x30002, int32(0)).data() << QList<quint32>();
    QTest::newRow("mP with 0x30002") << ObjectStream(base).mP(0x30002, int32(43)).data()
                                     << QList<quint32>{43};
    QTest::newRow("mP with 0x30026 is only recorded")
        << ObjectStream(base).mP(0x30026, int32(44)).data() << QList<quint32>();
    QTest::newRow("pC is only recorded")
        << ObjectStream(base).pC(0x30002, int32(45)).data() << QList<quint32>();
}

void TstFlipchartObjects::resourceReferences()
{
    Conversion run;
    QFETCH(QByteArray, records);
    QVERIFY(convert(run, {{QStringLiteral("12.io"), records}}));
    QFETCH(QList<quint32>, children);
    QCOMPARE(run.children(12), children);
    // The entry list holds no 40.ir or the like: the reference alone creates the target vertex,
    // gives it the suffix "ir" and records 12 as its only incoming edge.
    for (quint32 child : run.children(12)) {
        QCOMPARE(run.graph.vertex(child)->suffix(), QStringLiteral("ir"));
        QCOMPARE(run.graph.edges().at(child).in, std::set<quint32>{12});
    }
}

// The picture 57.jpg is present in every row. The rows vary the kind of the stream, the suffix of
// its entry and the name it mentions, which together decide whether the edge goes to 57 itself, to
// a dummy or nowhere. The suffix is stored in lower case, so cat.JPG gives "jpg".
void TstFlipchartObjects::mediaReferences_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("backEdge");
    QTest::addColumn<QStringList>("suffixes");
    QTest::newRow("a media resource finds its picture under its own number")
        << 10 << "57.ir"
        << "C:\\pics\\cat.JPG" << true << false << QStringList{"jpg"};
    QTest::newRow("another kind links a dummy of the name and back")
        << 12 << "57.ir"
        << "C:\\pics\\cat.JPG" << false << true << QStringList{"jpg"};
    // Kind 12 would normally lead to a dummy, but this name matches a file that exists in the raw
    // folder, so the vertex is linked to itself.
    QTest::newRow("a name of the raw folder itself") << 12 << "57.ir"
                                                     << "57.jpg" << true << false << QStringList{"jpg"};
    QTest::newRow("only recorded in an object entry")
        << 10 << "57.io"
        << "C:\\pics\\cat.JPG" << false << false << QStringList();
    QTest::newRow("a name that leaves the raw folder is not present")
        << 12 << "57.ir"
        << "../57.jpg" << false << true << QStringList{"jpg"};
}

void TstFlipchartObjects::mediaReferences()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(bool, loop);
    QFETCH(bool, backEdge);
    Conversion run;
    QFETCH(int, kind);
    const ObjectStream stream = ObjectStream(qint16(kind)).pP(0xA0003, int16(0) + text(name));
    QVERIFY(stream.isUnambiguous());
    // The picture is listed before the stream that mentions it.
    QVERIFY(convert(run, {{QStringLiteral("57.jpg"), "picture"}, {entry, stream.data()}}));
    const FlipchartVertexPtr vertex = run.graph.vertex(57);
    QVERIFY(vertex);
    QFETCH(QStringList, suffixes);
    QCOMPARE(vertex->mediaSuffixList(), suffixes);
    QCOMPARE(run.children(57).contains(57), loop);
    const quint32 dummy = FlipchartGraph::FirstDummyId;
    if (backEdge) {
        QCOMPARE(run.children(57), QList<quint32>{dummy});
        QCOMPARE(run.graph.vertex(dummy)->isDummy(), true);
        QCOMPARE(run.children(dummy), QList<quint32>{57});
    } else if (!entry.endsWith(QLatin1String(".ir"))) {
        QVERIFY(run.children(57).isEmpty());
        QVERIFY(!run.graph.vertex(dummy));
    }
}

void TstFlipchartObjects::streamEndingInsideARecord()
{
    Conversion run;
    QByteArray data = ObjectStream(qint16(7)).pP(0x60009, real(7.5)).pP(0x30002, int32(40)).data();
    // Four bytes hold the number, so one is left. The record before it is complete and must still
    // count: its 7.5 gives the order 7.
    data.chop(3); // the resource number is cut short
    QVERIFY(convert(run, {{QStringLiteral("12.io"), data}}));
    QCOMPARE(run.graph.vertex(12)->order(), 7);
    QVERIFY(run.children(12).isEmpty()); // the cut number reads as zero: no edge
}

// No GUI application object is needed here, so the test also runs where there is no display.
QTEST_GUILESS_MAIN(TstFlipchartObjects)
#include "tst_flipchartobjects.moc"
