/*
 * Builds containers in memory with Container and ObjectStream, has a FlipchartConverter read them
 * and compares what comes out: raw entries, graph, refusal text, damage count and log. A
 * Conversion joins a converter to a graph and an output folder of its own, so one run does not see
 * what another left. A function ending in _data fills the rows that Qt Test hands one by one to
 * the test of the same name. Two outcomes are kept apart throughout: damage is counted while the
 * conversion still succeeds, but a limit that is passed makes it fail with a refusal.
 */
#include "import/flipchart/flipchartconverter.h"

#include "conversion.h"
#include "flipchartwriter.h"
#include "import/flipchart/flipchartentries.h"
#include "isolatedfolders.h"

#include <QDir>
#include <QtTest>

using namespace FlipchartWriter;

// The container reader: the marker scan, what each entry becomes, the raw folder, its safe names
// and the limits on what one file may cost.
class TstFlipchartConverter : public QObject
{
    Q_OBJECT
private slots:
    void everyEntryIsWrittenToTheRawFolder();
    void markerScan_data();
    void markerScan();
    void pageIndexLinksThePages();
    void otherIndexChangesNothing();
    void tenIoIsWrittenButNotRead();
    void pageContainerLinksItsObjectStreams();
    void unknownSuffixIsReadAsNestedContainer();
    void unsafeNamesAreNeverWritten_data();
    void unsafeNamesAreNeverWritten();
    void dotsInsideANameAreKept_data();
    void dotsInsideANameAreKept();
    void namesReachTheLogEscaped_data();
    void namesReachTheLogEscaped();
    void damagedInput_data();
    void damagedInput();
    void limits_data();
    void limits();
    void ratioBoundsWhatShrinksMuch_data();
    void ratioBoundsWhatShrinksMuch();
    void streamReadAgainReplacesItsRecords();
    void emptyAndMissingFilesFail();
    void rawFolderThatCannotBeMade();
    void recordsStayInMemory_data();
    void recordsStayInMemory();
    void heldRecordsAreBoundInMemory_data();
    void heldRecordsAreBoundInMemory();
    void emptyOutputFolderUsesATemporaryOne();
};

void TstFlipchartConverter::everyEntryIsWrittenToTheRawFolder()
{
    // The capture stands before the Conversion, so that messages written while the converter is
    // being built are caught too; the raw folder is made in that step.
    MessageCapture log;
    Conversion run;
    const QByteArray picture = randomBytes(5000, 1);
    Container file;
    file.entry(QStringLiteral("57.png"), picture)
        .entry(QStringLiteral("version"), "version 1.0 of the format");
    QVERIFY(run.run(file.data()));
    QCOMPARE(run.rawEntries(), (QStringList{"57.png", "version"}));
    QCOMPARE(run.rawFile(QStringLiteral("57.png")), picture);
    QCOMPARE(run.rawFile(QStringLiteral("version")), QByteArray("version 1.0 of the format"));
    // The length in the log is that of the container as stored, not the sum of what its entries
    // unpack to.
    QVERIFY(log.contains(QStringLiteral("File length is:") + QString::number(file.data().size())));
    QVERIFY(log.contains(QStringLiteral("Done: Processing FLIPCHART")));
    QVERIFY(log.contains(QStringLiteral("Created output dir: ") + run.converter->rawDir()));
    QCOMPARE(run.converter->rawDir(), run.outputFolder() + QStringLiteral("/raw"));
    // A static call: the class answers for the converter built last, without needing the object.
    QCOMPARE(FlipchartConverter::outputDir(), run.outputFolder());
}

void TstFlipchartConverter::markerScan_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("logged");

    // qCompress puts a four-byte length before the zlib data, and with that these 14 characters
    // come to more than the 16 bytes a payload size must reach. A shorter block would fall under
    // the rule of the second row and not be read.
    const QByteArray second = qCompress(QByteArray("second payload"));
    // Were the missed marker taken, its size would swallow the rest and give an empty entry.
    Container missed;
    // The scan takes 0x00, finds 0x02 where 0x01 should follow and drops the next byte, which is
    // the 0x00 of the real marker. The 0x01 left over starts nothing, and neither the 0x05 bytes
    // nor the letters hold a 0x00, so the next marker found is that of the second payload.
    missed.header(QStringLiteral("a.txt"))
        .raw(QByteArray("\x00\x02\x00\x01", 4) + int64(0x0505050505050505) + "FIRSTPAYLOAD")
        .raw(QByteArray("\x00\x01", 2) + int64(second.size()) + second);
    QTest::newRow("0x00 0x02 0x00 0x01 skips the byte after 0x02 and misses that marker")
        << missed.data() << QByteArray("second payload") << QString();

    Container small;
    // 15 is the largest size that is still too small. The four 0x01 bytes are what the skip uses
    // up: a longer skip would eat the 0x00 of the next marker and lose the payload behind it.
    small.header(QStringLiteral("a.txt"))
        .raw(QByteArray("\x00\x01", 2) + int64(15) + QByteArray(4, '\x01'))
        .raw(QByteArray("\x00\x01", 2) + int64(second.size()) + second);
    QTest::newRow("a size below 16 skips four bytes and searches again")
        << small.data() << QByteArray("second payload") << QStringLiteral("Size too small - search again");

    Container noise;
    // None of the three bytes is 0x00, so none can begin a marker and take a byte of the real one
    // with it.
    noise.header(QStringLiteral("a.txt"))
        .raw("\x05\x06\x07")
        .raw(QByteArray("\x00\x01", 2) + int64(second.size()) + second);
    QTest::newRow("bytes before the marker are passed over")
        << noise.data() << QByteArray("second payload") << QString();
}

void TstFlipchartConverter::markerScan()
{
    QFETCH(QString, logged);
    MessageCapture log;
    Conversion run;
    QFETCH(QByteArray, file);
    QVERIFY(run.run(file));
    QFETCH(QByteArray, written);
    QCOMPARE(run.rawFile(QStringLiteral("a.txt")), written);
    // Rows that expect no message leave the text empty; the log is then not looked at, so such a
    // row says nothing about messages that do appear.
    if (!logged.isEmpty())
        QVERIFY(log.contains(logged));
}

void TstFlipchartConverter::pageIndexLinksThePages()
{
    MessageCapture log;
    Conversion run;
    Container file;
    // The place in the index gives the order: 7 is listed first and gets 1, 3 gets 2, and the
    // index entry itself keeps 0. The ids are listed in falling order so that sorting by id and
    // sorting by place give different results below.
    file.entry(QStringLiteral("101.in"), pageIndex({7, 3}));
    QVERIFY(run.run(file.data()));
    // Children form a set sorted by id, hence 3 before 7; the order of the pages has to be taken
    // from the vertices, as pages() does further down.
    QCOMPARE(run.children(101), (QList<quint32>{3, 7}));
    QCOMPARE(run.graph.vertex(101)->order(), 0);
    QCOMPARE(run.graph.vertex(7)->order(), 1);
    QCOMPARE(run.graph.vertex(3)->order(), 2);
    // The container holds no entry for page 7. Its vertex, suffix included, comes from reading the
    // index alone.
    QCOMPARE(run.graph.vertex(7)->suffix(), QStringLiteral("fpg"));
    QList<quint32> pages;
    run.graph.pages(pages);
    QCOMPARE(pages, (QList<quint32>{7, 3}));
    QVERIFY(log.contains(QStringLiteral("Reading IN file:101.in")));
    QVERIFY(log.contains(QStringLiteral("IN Header looks correct")));

    Conversion wrong;
    Container bad;
    // Same layout as a good index, with eight bytes of signature, four zero bytes and then an N
    // and an id for each page, but one letter of the signature differs. That must be enough to
    // leave the ids behind it unread.
    bad.entry(QStringLiteral("101.in"),
              QByteArray("# cult #") + QByteArray(4, '\0') + "N" + int32(7) + "N" + int32(3));
    // An index that cannot be parsed does not fail the conversion; it leaves entry 101 without
    // children and a message in the log, which the one capture collects for both conversions.
    QVERIFY(wrong.run(bad.data()));
    QVERIFY(!wrong.graph.children(101));
    QVERIFY(log.contains(QStringLiteral("File parsing error - no # culm # header was found")));
}

void TstFlipchartConverter::otherIndexChangesNothing()
{
    Conversion run;
    Container file;
    // The signature is correct here, so it is not the header check that keeps the graph empty.
    // What differs from a page index is the entry's number, 102 in place of 101, and the two
    // further values after each id.
    file.entry(QStringLiteral("102.in"), QByteArray("# culm #") + QByteArray(4, '\0') + "N" + int32(7) +
                                             int16(1) + int32(3) + "N" + int32(8) + int16(1) + int32(4));
    QVERIFY(run.run(file.data()));
    // Not even the index entry itself gets a vertex, although it is kept among the raw entries.
    QVERIFY(run.graph.vertices().isEmpty());
    QVERIFY(run.graph.edges().empty());
    QCOMPARE(run.rawEntries(), QStringList{"102.in"});
}

void TstFlipchartConverter::tenIoIsWrittenButNotRead()
{
    MessageCapture log;
    Conversion run;
    ObjectStream stream(qint16(7));
    stream.pP(0x60009, real(4));
    Container file;
    // The same bytes go in under both names, so that nothing but the name can explain why one is
    // interpreted and the other is not.
    file.entry(QStringLiteral("10.io"), stream.data()).entry(QStringLiteral("11.io"), stream.data());
    QVERIFY(run.run(file.data()));
    QCOMPARE(run.rawFile(QStringLiteral("10.io")), stream.data());
    QVERIFY(!run.graph.vertex(10));
    QVERIFY(run.graph.vertex(11));
    // The value 4 of record 0x60009 has become the order of the vertex, which shows that the
    // stream was really read and not just listed.
    QCOMPARE(run.graph.vertex(11)->order(), 4);
    QVERIFY(log.contains(QStringLiteral("100.io/10.io TRUE: Adding page and shape.....")));
}

void TstFlipchartConverter::pageContainerLinksItsObjectStreams()
{
    MessageCapture log;
    Conversion run;
    ObjectStream shape(qint16(7));
    Container page;
    // Two streams with equal content in one page container: the .io entry becomes a child of page
    // 5, while the .ir entry is written but gets no edge from it.
    page.entry(QStringLiteral("12.io"), shape.data()).entry(QStringLiteral("13.ir"), shape.data());
    Container file;
    file.entry(QStringLiteral("5.fpg"), page.data()).entry(QStringLiteral("20.io"), shape.data());
    QVERIFY(run.run(file.data()));
    QCOMPARE(run.children(5), QList<quint32>{12});
    QVERIFY(!run.graph.edges().count(20)); // the file's own name does not end with ".fpg"
    // The kind is the number the stream was built with, so the nested stream was interpreted and
    // not merely linked by name.
    QCOMPARE(int(run.graph.vertex(12)->kind()), 7);
    // Names come back sorted as text, whatever their place in the file: 20.io stands before 5.fpg
    // because the character 2 sorts before 5. Entries of the nested container land in the same
    // flat list.
    QCOMPARE(run.rawEntries(), (QStringList{"12.io", "13.ir", "20.io", "5.fpg"}));
    QVERIFY(log.contains(QStringLiteral("FPG file detected [5.fpg]")));
}

void TstFlipchartConverter::unknownSuffixIsReadAsNestedContainer()
{
    Conversion run;
    Container inner;
    inner.entry(QStringLiteral("inner.txt"), "inside");
    Container file;
    // Two names that differ in case alone carry the same container, and the third entry has an
    // unknown suffix but just 32 bytes.
    file.entry(QStringLiteral("photo.PNG"), inner.data())
        .entry(QStringLiteral("photo.png"), inner.data())
        .entry(QStringLiteral("small.dat"), randomBytes(32, 3));
    // Guards the setup: content as short as small.dat may be passed over as too small to be a
    // container, and then inner.txt would be absent for a reason this test is not about.
    QVERIFY(inner.data().size() > 32);
    QVERIFY(run.run(file.data()));
    // The upper-case suffix matches no known one; the lower-case one stays a picture.
    QCOMPARE(run.rawEntries(), (QStringList{"inner.txt", "photo.PNG", "photo.png", "small.dat"}));
    QCOMPARE(run.rawFile(QStringLiteral("inner.txt")), QByteArray("inside"));
}

void TstFlipchartConverter::unsafeNamesAreNeverWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../escaped.io";
    // Seen from the raw folder, sub/../.. is the output folder, so this path would end up beside
    // raw even though it does not begin with dots. A check of the first characters alone would let
    // it through.
    QTest::newRow("dots inside a path") << "sub/../../escaped.io";
    QTest::newRow("two dots alone") << "..";
    QTest::newRow("absolute path") << "/tmp/escaped.io";
    // Backslash and drive letter have a meaning in paths on Windows only, but the rows carry no
    // platform condition: such names must be turned down everywhere.
    QTest::newRow("backslash") << "..\\escaped.io";
    QTest::newRow("drive letter") << "C:escaped.io";
    // This one would stay below the raw folder and is turned down all the same, since raw entries
    // are plain names without folders.
    QTest::newRow("a folder of its own") << "sub/escaped.io";
    QTest::newRow("empty name") << "";
}

void TstFlipchartConverter::unsafeNamesAreNeverWritten()
{
    QFETCH(QString, name);
    MessageCapture log;
    Conversion run;
    ObjectStream stream(qint16(7));
    stream.pP(0x60009, real(4));
    Container file;
    // A good entry follows the bad one, to show that the reader goes on after a name it turns
    // down.
    file.entry(name, stream.data()).entry(QStringLiteral("12.io"), stream.data());
    QVERIFY(run.run(file.data()));
    QCOMPARE(run.rawEntries(), QStringList{"12.io"});
    // Both levels above raw are listed, because ../escaped.io would land in the output folder and
    // a path with one more step up in the folder around it. Each may hold nothing but the folder
    // the conversion made.
    QCOMPARE(QDir(run.outputFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"raw"});
    QCOMPARE(QDir(run.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
    QVERIFY(log.contains(QStringLiteral("Failed top open: ")));
    // Not interpreted either: only the safe entry's stream reached the graph.
    QCOMPARE(run.graph.vertices().size(), 1);
}

void TstFlipchartConverter::dotsInsideANameAreKept_data()
{
    QTest::addColumn<QString>("name");
    // Two dots are a step up only when they are a whole path part. Inside a longer name they are
    // ordinary characters, and a plain search for two dots would wrongly drop these pictures.
    QTest::newRow("two dots before the suffix") << "photo..png";
    QTest::newRow("two dots inside the name") << "lesson..final.png";
    QTest::newRow("three dots before the suffix") << "...png";
    QTest::newRow("a name that starts with two dots") << "..photo.png";
}

void TstFlipchartConverter::dotsInsideANameAreKept()
{
    QFETCH(QString, name);
    Conversion run;
    const QByteArray picture = randomBytes(300, 3);
    QVERIFY(run.run(Container().entry(name, picture).data()));
    QCOMPARE(run.rawEntries(), QStringList{name});
    QCOMPARE(run.rawFile(name), picture);
    // A name with dots must not be counted as damage either.
    QCOMPARE(run.converter->damagedEntries(), 0);
}

void TstFlipchartConverter::namesReachTheLogEscaped_data()
{
    QTest::addColumn<QString>("name");
    // What the log must hold, with %1 for the raw folder, which is known only once the converter
    // exists. The word cut is a mark and not a text: that row's message depends on the length of
    // the folder's path and is worked out in the test.
    QTest::addColumn<QString>("logged");
    // QStringLiteral takes its length from the literal, so the NUL and the .io behind it stay in
    // the name; a conversion from a plain C string would stop at the NUL. The slash in each name
    // gets it turned down, which is what brings it into the log.
    QTest::newRow("a newline and a NUL")
        << QStringLiteral("../evil\nFlipchartConverter: forged line\0.io")
        << QStringLiteral("Failed top open: %1/../evil\\x0aFlipchartConverter: forged line\\x00.io");
    // The hex escape ends at the bracket, which is no hex digit, so the name holds 0x1b followed
    // by the characters [2J.
    QTest::newRow("a carriage return and an escape character")
        << QStringLiteral("a/b\r\x1b[2J.io") << QStringLiteral("Failed top open: %1/a/b\\x0d\\x1b[2J.io");
    // U+2028 breaks a line in some viewers although it is no control character of the ASCII range.
    // It is written with braces because two hex digits cannot hold it.
    QTest::newRow("a line separator")
        << QStringLiteral("x/\u2028y.io") << QStringLiteral("Failed top open: %1/x/\\u{2028}y.io");
    // The path as written, cut after 200 characters with the count of the rest.
    QTest::newRow("a very long name is cut")
        << QStringLiteral("/") + QString(300, QLatin1Char('n')) << QStringLiteral("cut");
}

void TstFlipchartConverter::namesReachTheLogEscaped()
{
    QFETCH(QString, name);
    QFETCH(QString, logged);
    MessageCapture log;
    Conversion run;
    QVERIFY(run.run(Container().entry(name, QByteArray("content")).data()));
    QVERIFY(run.rawEntries().isEmpty());
    // The limit of 200 counts the folder as well. With a raw folder path of 40 characters the long
    // name gives 40 + 1 + 301 = 342, so the message keeps 200 characters and ends in (142 more).
    const QString full = run.converter->rawDir() + QLatin1Char('/') + name;
    const QString expected = logged == QLatin1String("cut")
                                 ? QStringLiteral("Failed top open: ") + full.left(200) +
                                       QStringLiteral("...(%1 more)").arg(full.size() - 200)
                                 : logged.arg(run.converter->rawDir());
    bool found = false;
    // The loop runs through all messages and not just to the match, because a line break is
    // forbidden in every one of them, such as those that name the entry in other words.
    for (const QString &message : log.messages()) {
        // Every line the reader writes is one line, whatever the names in the file hold.
        QVERIFY2(!message.contains(QLatin1Char('\n')) && !message.contains(QChar(0)) &&
                     !message.contains(QLatin1Char('\r')) && !message.contains(QChar(0x2028)),
                 qPrintable(message));
        if (message.startsWith(QStringLiteral("Failed top open: ")))
            found = found || message == expected;
    }
    QVERIFY2(found, qPrintable(expected));
}

void TstFlipchartConverter::damagedInput_data()
{
    // Columns: the container, the names that must be kept, the content of the first of them and
    // the number of damages counted.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("content"); // of the first entry
    QTest::addColumn<int>("damaged");

    const QByteArray block = qCompress(QByteArray("payload of the first entry"));
    QTest::newRow("an entry read whole is no damage")
        << Container().entry(QStringLiteral("a.txt"), "payload of the first entry").data()
        << QStringList{"a.txt"} << QByteArray("payload of the first entry") << 0;
    // Plain text of 3,200 bytes, enough to fill the fixed header, so the reader gets past that
    // point before it finds nothing it can use.
    QTest::newRow("not a flipchart") << QByteArray("A lesson plan, not a flipchart.\n").repeated(100)
                                     << QStringList() << QByteArray() << 1;
    QTest::newRow("only the header") << QByteArray(28, '\0') << QStringList() << QByteArray() << 1;

    Container truncated;
    // storedEntry takes the bytes to store and, apart from them, the length to declare. Here the
    // full length is declared over half the block, so the file ends in the middle of the payload.
    truncated.storedEntry(QStringLiteral("a.txt"), block.left(block.size() / 2), block.size());
    QTest::newRow("truncated entry is written empty")
        << truncated.data() << QStringList{"a.txt"} << QByteArray() << 1;

    Container longer;
    // The 200 extra bytes reach into the next entry, which is therefore not listed. The first one
    // still unpacks whole, because zlib data marks its own end and what follows it is ignored.
    longer.storedEntry(QStringLiteral("a.txt"), block, block.size() + 200)
        .entry(QStringLiteral("b.txt"), "lost");
    QTest::newRow("length beyond the payload swallows the next entry")
        << longer.data() << QStringList{"a.txt"} << QByteArray("payload of the first entry") << 1;

    Container shorter;
    // The last four bytes of zlib data are its checksum; three of them missing is enough for the
    // block to be rejected. The three bytes left over are then taken for the start of another
    // entry, which gives the second damage.
    shorter.storedEntry(QStringLiteral("a.txt"), block, block.size() - 3);
    QTest::newRow("length short of the payload empties the entry")
        << shorter.data() << QStringList{"a.txt"} << QByteArray() << 2; // and the header after it

    Container negative;
    // No payload is stored either, so the reader already stands at the start of the next entry and
    // b.txt is read in full.
    negative.storedEntry(QStringLiteral("a.txt"), QByteArray(), -5).entry(QStringLiteral("b.txt"), "second");
    QTest::newRow("negative length reads nothing")
        << negative.data() << (QStringList{"a.txt", "b.txt"}) << QByteArray() << 1;

    Container notZlib;
    // 40 bytes is long enough to count as a payload, so it is zlib that turns it down: the low
    // four bits of its first byte must be 8, but z is 0x7a and gives 10.
    notZlib.storedEntry(QStringLiteral("a.txt"), QByteArray(40, 'z'), 40);
    QTest::newRow("payload zlib rejects is an empty entry")
        << notZlib.data() << QStringList{"a.txt"} << QByteArray() << 1;

    // 28 zero bytes fill the header, then comes the length of the name: 2,147,483,632, with three
    // bytes left in the file. The length has to be checked against what remains before memory is
    // set aside for it.
    QByteArray pastEnd = QByteArray(28, '\0') + int32(0x7ffffff0) + "abc";
    QTest::newRow("name that runs past the end") << pastEnd << QStringList() << QByteArray() << 1;
}

void TstFlipchartConverter::damagedInput()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, content);
    Conversion run;
    QFETCH(QByteArray, file);
    // The conversion succeeds on each of these rows, even where nothing could be read; damage
    // shows in the count alone.
    QVERIFY(run.run(file));
    QCOMPARE(run.rawEntries(), entries);
    if (!entries.isEmpty())
        QCOMPARE(run.rawFile(entries.first()), content);
    QFETCH(int, damaged);
    QCOMPARE(run.converter->damagedEntries(), damaged);
}

void TstFlipchartConverter::limits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");

    Container big;
    // 5,000 bytes pass the 4,096 allowed for one entry but stay within the 10,000 for all, so the
    // refusal must name the entry.
    big.entry(QStringLiteral("a.txt"), QByteArray(5000, 'a'));
    QTest::newRow("one entry beyond its limit")
        << big.data() << "entry a.txt uncompresses to more than 4096 bytes";

    Container many;
    // Each entry of 3,000 bytes is within its own limit. Three make 9,000 and fit; the fourth
    // would bring 12,000 and is where the total of 10,000 is passed.
    for (int i = 0; i < 5; ++i)
        many.entry(QStringLiteral("%1.txt").arg(i), QByteArray(3000, 'a'));
    QTest::newRow("entries together beyond the total")
        << many.data() << "its entries uncompress to more than 10000 bytes";

    QByteArray nested = Container().entry(QStringLiteral("deep.txt"), "bottom").data();
    // Each turn wraps the container built so far in another, which makes seven in all, well beyond
    // the three levels allowed.
    for (int depth = 0; depth < 6; ++depth)
        nested = Container().entry(QStringLiteral("%1.fpg").arg(depth), nested).data();
    QTest::newRow("containers nested too deep") << nested << "its containers are nested more than 3 deep";

    // 300 records at 96 bytes each would take 28,800 bytes, against the 19,200 that 200 records
    // are allowed.
    ObjectStream records(qint16(7));
    for (int i = 0; i < 300; ++i)
        records.pC(0x7f0100);
    QTest::newRow("too many records") << Container().entry(QStringLiteral("12.io"), records.data()).data()
                                      << "its records take more than 19200 bytes of memory";

    QTest::newRow("file beyond its limit")
        << Container().raw(QByteArray(30000, '\0')).data() << "the file is larger than 20000 bytes";
}

void TstFlipchartConverter::limits()
{
    QFETCH(QByteArray, file);
    FlipchartConverter::Limits limits;
    limits.entryBytes = 4096;
    limits.totalBytes = 10000;
    limits.depth = 3;
    // RecordCost is 96 at present, which gives the 19,200 in the row's text. Whoever changes the
    // cost has to change that text as well.
    limits.recordMemory = 200 * FlipchartConverter::RecordCost;
    limits.fileBytes = 20000;
    MessageCapture log;
    Conversion run(limits);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bomb.flipchart"));
    QVERIFY(writeFile(path, file));
    QVERIFY(!run.converter->convert(path));
    QFETCH(QString, refusal);
    QCOMPARE(run.converter->refusal(), refusal);
    // refusal() gives the bare reason; the prefix belongs to the log line alone.
    QVERIFY(log.contains(QStringLiteral("FlipchartConverter: refused: ") + run.converter->refusal()));
    // What was kept stays within the total.
    qint64 written = 0;
    // Entries read before the refusal stay. In the row of five files at most three can be there,
    // 9,000 bytes of the 10,000 allowed.
    for (const QString &entry : run.rawEntries())
        written += run.rawFile(entry).size();
    QVERIFY2(written <= limits.totalBytes, qPrintable(QString::number(written)));
}

void TstFlipchartConverter::ratioBoundsWhatShrinksMuch_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("refused");
    // with 10,000 bytes free and at most 100 times the compressed size beyond
    QTest::newRow("a run a thousand times its compressed size is refused") << QByteArray(200000, 'a') << true;
    // A generator with a fixed seed gives the same noise in every run. quint32 wraps around at
    // 2^32 by definition, and the top byte is used because the low bits of such a generator repeat
    // after a short cycle.
    QByteArray noise(50000, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    QTest::newRow("a picture that hardly shrinks passes") << noise << false;
    // 9,000 bytes of one letter shrink to a few dozen, and a hundred times that would not be
    // enough for them. They pass because they stay under the 10,000 free bytes, where the ratio
    // does not count.
    QTest::newRow("a small run passes whatever it shrinks to") << QByteArray(9000, 'a') << false;
}

void TstFlipchartConverter::ratioBoundsWhatShrinksMuch()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, refused);
    FlipchartConverter::Limits limits;
    // The ratio starts to matter above the free bytes. Deflate shrinks by about a thousand to one
    // at best, so the refused run takes some 200 bytes and may unpack to some 20,000, far short of
    // its 200,000.
    limits.ratioFreeBytes = 10000;
    limits.ratio = 100;
    Conversion run(limits);
    const QByteArray file = Container().entry(QStringLiteral("a.png"), content).data();
    QCOMPARE(run.run(file), !refused);
    if (!refused) {
        QCOMPARE(run.rawFile(QStringLiteral("a.png")), content);
        return;
    }
    // its compressed block as the entry stores it
    const qint64 compressed = qCompress(content).size();
    QCOMPARE(run.converter->refusal(),
             QStringLiteral("entry a.png uncompresses to more than %1 bytes").arg(100 * compressed));
    // An entry over the bound leaves nothing behind, not even an empty one.
    QVERIFY(run.rawEntries().isEmpty());
}

void TstFlipchartConverter::streamReadAgainReplacesItsRecords()
{
    // two page containers hold a stream of one name: the raw file is the second, and so are the
    // positions of its records
    Conversion run;
    ObjectStream first(qint16(7));
    first.pP(0x20008, int32(1));
    // One record in the first stream and two in the second, so the count tells the outcomes apart:
    // 1 if the first stayed, 3 if both were added, 2 if the second replaced it.
    ObjectStream second(qint16(7));
    second.pP(0x20008, int32(2)).pP(0x20008, int32(3));
    Container one;
    one.entry(QStringLiteral("12.io"), first.data());
    Container two;
    two.entry(QStringLiteral("12.io"), second.data());
    Container file;
    file.entry(QStringLiteral("5.fpg"), one.data()).entry(QStringLiteral("6.fpg"), two.data());
    QVERIFY(run.run(file.data()));
    QCOMPARE(run.rawFile(QStringLiteral("12.io")), second.data());
    const FlipchartVertex::Segments &segments = run.graph.vertex(12)->segments();
    QCOMPARE(int(segments.count(0x20008)), 2);
    QList<qint64> positions;
    // The records are kept in a multimap, where lower_bound and upper_bound enclose all those of
    // one key. Equal keys keep the order in which they were inserted, so the positions can be
    // compared with the stream's as a list.
    for (auto it = segments.lower_bound(0x20008); it != segments.upper_bound(0x20008); ++it)
        positions.append(it->second);
    QCOMPARE(positions, second.positions());
    // both pages still hold the object
    QCOMPARE(run.children(5), QList<quint32>{12});
    QCOMPARE(run.children(6), QList<quint32>{12});
}

void TstFlipchartConverter::emptyAndMissingFilesFail()
{
    Conversion run;
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.flipchart"));
    QVERIFY(writeFile(empty, QByteArray()));
    QVERIFY(!run.converter->convert(empty));
    QVERIFY(!run.converter->convert(folder.filePath(QStringLiteral("missing.flipchart"))));
    // An empty or absent file fails without a refusal text. The text is for limits, so a caller
    // that finds it empty after a failure knows that no limit was the cause.
    QVERIFY(run.converter->refusal().isEmpty());
    QVERIFY(run.rawEntries().isEmpty());
}

void TstFlipchartConverter::rawFolderThatCannotBeMade()
{
    MessageCapture log;
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("file"));
    // A plain file stands where a parent folder would be needed, so making the folder fails
    // whatever rights the user has; taking away write permission would not stop an administrator.
    QVERIFY(writeFile(blocker, "not a folder"));
    FlipchartGraph graph;
    FlipchartConverter converter(blocker + QStringLiteral("/out"), graph);
    QVERIFY(log.contains(QStringLiteral("Error creating: ") + blocker + QStringLiteral("/out/raw")));
    ObjectStream stream(qint16(7));
    Container file;
    file.entry(QStringLiteral("57.png"), randomBytes(100, 9)).entry(QStringLiteral("12.io"), stream.data());
    // Entries that cannot be written do not fail the conversion.
    QVERIFY(converter.convertBytes(file.data(), QStringLiteral("x.flipchart")));
    // the picture needs the folder; the records are read all the same, for they stay in memory
    QVERIFY(log.contains(QStringLiteral("Failed top open: ") + blocker + QStringLiteral("/out/raw/57.png")));
    QVERIFY(!converter.entries().contains(QStringLiteral("57.png")));
    QVERIFY(graph.vertex(12));
    QCOMPARE(int(graph.vertex(12)->kind()), 7);
}

void TstFlipchartConverter::recordsStayInMemory_data()
{
    QTest::addColumn<QString>("name");
    // True if the entry goes straight to disk, false if it is held in memory; the list of raw
    // entries names it either way.
    QTest::addColumn<bool>("file"); // a file of the raw folder; else held in memory
    QTest::newRow("an object stream") << "12.io" << false;
    QTest::newRow("a resource") << "13.ir" << false;
    QTest::newRow("an index") << "102.in" << false;
    QTest::newRow("a picture") << "57.png" << true;
    QTest::newRow("a film") << "58.mp4" << true;
    QTest::newRow("a thumbnail") << "5.thm" << true;
    QTest::newRow("the version") << "version" << true;
    QTest::newRow("a name the reader does not know") << "notes.dat" << true;
}

void TstFlipchartConverter::recordsStayInMemory()
{
    QFETCH(QString, name);
    QFETCH(bool, file);
    Conversion run;
    // too short to be read as a container of its own
    const QByteArray content = randomBytes(30, 4);
    // Random bytes make no proper stream or index, yet the conversion succeeds and the entry keeps
    // its content.
    QVERIFY(run.run(Container().entry(name, content).data()));
    QCOMPARE(run.rawEntries(), QStringList{name});
    QCOMPARE(run.rawFile(name), content);
    // This has to come before the calls to filePath() below, which write a held entry to disk and
    // would make both cases look alike.
    QCOMPARE(run.filesOnDisk(), file ? QStringList{name} : QStringList());
    QCOMPARE(run.converter->entries().heldBytes(), file ? 0 : content.size());
    // a held entry the board asks for by its path is written out then
    FlipchartEntries *entries = FlipchartEntries::of(run.converter->rawDir());
    QVERIFY(entries == &run.converter->entries());
    QCOMPARE(entries->filePath(name), run.rawPath(name));
    QCOMPARE(readFile(run.rawPath(name)), content);
    QVERIFY(entries->filePath(QStringLiteral("absent.png")).isEmpty());
    // A path that leads out of the folder finds nothing, even though an entry of that name exists.
    QVERIFY(entries->filePath(QStringLiteral("../") + name).isEmpty());
}

void TstFlipchartConverter::heldRecordsAreBoundInMemory_data()
{
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("size"); // bytes of each
    QTest::addColumn<bool>("refused");
    // 100 positions of 96 bytes and the held bytes against 200,000
    QTest::newRow("records within the bound are kept") << 10 << 10000 << false;
    QTest::newRow("held records beyond the bound are refused") << 30 << 10000 << true;
    // Sixty streams would add up to more than 600,000 bytes. The row passes only if each replaced
    // stream gives back its share, which leaves about 11,000 in use.
    QTest::newRow("one stream read again and again stays within it") << -60 << 10000 << false;
}

void TstFlipchartConverter::heldRecordsAreBoundInMemory()
{
    QFETCH(int, streams);
    QFETCH(int, size);
    QFETCH(bool, refused);
    FlipchartConverter::Limits limits;
    limits.recordMemory = 200000;
    Conversion run(limits);
    Container file;
    // Numbers start at 12 and end at 41 for thirty streams, which keeps clear of 10.io, the entry
    // whose stream is not read.
    for (int i = 0; i < qAbs(streams); ++i) {
        ObjectStream stream(qint16(7));
        for (int k = 0; k < 10; ++k)
            stream.pP(0x60009, real(k));
        // Fills the stream up to exactly the size asked for, whatever its ten records take, so
        // that the sums in the rows hold.
        stream.raw(QByteArray(size - stream.data().size(), '\x11'));
        // a negative count: the same name every time, each replacing the one before
        file.entry(streams < 0 ? QStringLiteral("12.io") : QStringLiteral("%1.io").arg(12 + i),
                   stream.data());
    }
    QCOMPARE(run.run(file.data()), !refused);
    QCOMPARE(run.converter->refusal(),
             refused ? QStringLiteral("its records take more than 200000 bytes of memory") : QString());
    // Holds for refused rows too: the bound is checked before the bytes are kept, or what goes
    // beyond it is dropped.
    QVERIFY(run.converter->entries().heldBytes() <= limits.recordMemory);
}

void TstFlipchartConverter::emptyOutputFolderUsesATemporaryOne()
{
    FlipchartGraph graph;
    QString folder;
    {
        // The inner block ends the converter's life before the last check. The folder's path is
        // copied out first, since the temporary folder is removed together with the converter.
        FlipchartConverter converter(QString(), graph);
        folder = FlipchartConverter::outputDir();
        QVERIFY(!folder.isEmpty());
        QCOMPARE(converter.rawDir(), folder + QStringLiteral("/raw"));
        QVERIFY(QFileInfo(converter.rawDir()).isDir());
    }
    QVERIFY(!QFileInfo::exists(folder));
}

// These tests need no window system, so the guiless form suffices. The class is declared in a
// source file, which is why its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstFlipchartConverter)
#include "tst_flipchartconverter.moc"
