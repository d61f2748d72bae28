// The file exchange's bytes: messages, frames and the introduction record as a peer reads them,
// the metadata map, and what a reader makes of damaged payloads and of the names peers send.
#include "exchange/transfer/receivedfile.h"
#include "exchange/transfer/savename.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/message.h"
#include "exchange/wire/metadata.h"
#include "isolatedfolders.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// QByteArray::fromHex skips characters that are not hex digits, and adjacent string literals join,
// so expected bytes can be split field by field across source lines.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Reads four bytes in network order, as QDataStream writes integers by default. There is no bounds
// check: the caller must know that at + 4 lies within the array.
quint32 word(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A qCompress form whose first field claims the given size over a real zlib stream.
QByteArray claiming(quint32 size, const QByteArray &content)
{
    QByteArray compressed = qCompress(content);
    // qCompress puts the uncompressed size in front as four big-endian bytes. Overwriting those
    // alone leaves the zlib stream behind them intact, so the size claim is the one thing wrong
    // with the result.
    qToBigEndian<quint32>(size, compressed.data());
    return compressed;
}
} // namespace

// QtTest runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row, so the two names must
// stay in step.
class TstExchangeWire : public QObject
{
    Q_OBJECT

private slots:
    void messageBody_data();
    void messageBody();
    void frameLayout();
    void largestChunkFitsUnderTheCap();
    void requestRecord();
    void replyRecord();
    void metaDataRoundTrip();
    void metaDataOfOtherKindsIsRefused();
    void damagedPayloads_data();
    void damagedPayloads();
    void bodiesInflateWhateverTheirRatio_data();
    void bodiesInflateWhateverTheirRatio();
    void framesAreQtCompressForms_data();
    void framesAreQtCompressForms();
    void damagedBodies_data();
    void damagedBodies();
    void savedName_data();
    void savedName();
    void longNameKeepsItsSuffix();
    void candidates_data();
    void candidates();
    void receivedFileTakesItsNameOnlyWhenCommitted();
    void takenNamesAreNumbered();
    void discardedFileLeavesNothing();
};

void TstExchangeWire::messageBody_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    // A body is the type as four bytes, then the data as QDataStream writes a QByteArray: a
    // four-byte length and the bytes. A null array has ffffffff in place of the length and nothing
    // after it.
    QTest::newRow("a message without data sends a null array")
        << 4 << QByteArray() << hex("00000004ffffffff");
    // QByteArray("") is empty but not null, so its length field is 0 rather than ffffffff. The
    // reader has to keep the two apart.
    QTest::newRow("an empty but set array has length zero") << 5 << QByteArray("") << hex("0000000500000000");
    QTest::newRow("raw file bytes follow their length")
        << 5 << QByteArray("abc") << hex("0000000500000003616263");
    QTest::newRow("the reserved resume type is written like any other")
        << 13 << QByteArray() << hex("0000000dffffffff");
}

void TstExchangeWire::messageBody()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    // Both sides are compared as hex text so that a failure prints readable bytes.
    const QByteArray body = FileExchangeWire::body(Message(type, data));
    QCOMPARE(body.toHex(), expected.toHex());
    Message back;
    QVERIFY(FileExchangeWire::readBody(body, &back));
    QCOMPARE(back.type, qint32(type));
    QCOMPARE(back.data, data);
    // QByteArray's == treats a null and an empty array as equal, so the comparison above would
    // pass if the reader mixed them up. Nullness needs its own check.
    QCOMPARE(back.data.isNull(), data.isNull());
}

void TstExchangeWire::frameLayout()
{
    // A message without data gives the smallest body: four bytes of type and four of null length,
    // 8 in all. That is the 8 expected in the compressed form's size field below.
    const QByteArray body = FileExchangeWire::body(Message(REQ_GetData, QByteArray()));
    const QByteArray frame = FileExchangeWire::frame(body);
    // A frame is n, a type, m and the compressed body, the first three taking four bytes each. The
    // fields therefore sit at offsets 0, 4 and 8, and the compressed form starts at 12.
    const quint32 n = word(frame, 0);
    QCOMPARE(int(n), frame.size() - 4);
    QCOMPARE(frame.mid(4, 4), hex("00000001"));
    const quint32 m = word(frame, 8);
    // n counts what follows it: four bytes of type, four of m, and the m compressed bytes.
    QCOMPARE(n, 8 + m);
    // The first field of the compressed form is the size of the body it holds.
    QCOMPARE(word(frame, 12), 8u);
    QCOMPARE(qUncompress(frame.mid(12)), hex("00000004ffffffff"));
    qint32 type = 0;
    QByteArray compressed;
    // readPayload expects the frame without its leading length, hence mid(4). It hands back the
    // body still compressed; inflate is a separate step.
    QVERIFY(FileExchangeWire::readPayload(frame.mid(4), &type, &compressed));
    QCOMPARE(type, 1);
    QCOMPARE(FileExchangeWire::inflate(compressed), body);
}

void TstExchangeWire::largestChunkFitsUnderTheCap()
{
    // Random bytes are the worst case for zlib, so a full chunk of them gives about the largest
    // frame a chunk can lead to.
    const QByteArray chunk = randomBytes(FileExchangeWire::ChunkSize, 7);
    const QByteArray frame = FileExchangeWire::frame(FileExchangeWire::body(Message(REC_GetData, chunk)));
    QVERIFY(quint32(frame.size() - 4) <= FileExchangeWire::MaximumFrame);
    // 65544 is 65536 bytes of data plus the 8 bytes of type and length in the body. The other 200
    // leave room for the size field and zlib's own headers and checksum.
    QVERIFY2(word(frame, 8) < 65544 + 200, "incompressible data grows by a few dozen bytes at most");
}

void TstExchangeWire::requestRecord()
{
    ConfigConnection request;
    request.speedLimit = 100 * 1024;
    request.senderName = QStringLiteral("Tess");
    // Set so that the test can show it is left out: the expected bytes have no place for it, and
    // it reads back null.
    request.recipientName = QStringLiteral("Rita");
    request.acceptanceRequired = 0;
    request.useUdp = true;
    request.udpPort = 63010;
    request.multicastGroup = QStringLiteral("239.0.0.1");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The writer and the reader must both go through prepare, so that their streams agree on
        // the settings the byte layout depends on.
        FileExchangeWire::prepare(out);
        writeConfigConnection(out, request);
    }
    // Null handshake, version 1, the limit, "Tess" in UTF-16, acceptance 0, UDP on, no multicast,
    // the port as two bytes, the group.
    QByteArray expected = hex("ffffffff"
                              "00000001"
                              "00019000"
                              "00000008"
                              "0054006500730073"
                              "00000000"
                              "01"
                              "00"
                              "f622");
    // Nine UTF-16 characters make 18 bytes, which is 0x12: QDataStream counts a QString's length
    // in bytes, not characters.
    expected += hex("00000012"
                    "003200330039002e0030002e0030002e0031");
    QCOMPARE(bytes.toHex(), expected.toHex());

    ConfigConnection back;
    QDataStream in(bytes);
    FileExchangeWire::prepare(in);
    readConfigConnection(in, back);
    QCOMPARE(in.status(), QDataStream::Ok);
    // The reader must use up the whole record. A field written but not read would leave bytes
    // here, and in a longer stream would shift whatever comes next.
    QVERIFY(in.atEnd());
    QVERIFY(back.handshake.isNull());
    QCOMPARE(back.protocolVersion, 1);
    QCOMPARE(back.speedLimit, 102400);
    QCOMPARE(back.senderName, QStringLiteral("Tess"));
    QVERIFY2(back.recipientName.isNull(), "the recipient's name never travels");
    QCOMPARE(back.acceptanceRequired, 0);
    QVERIFY(back.useUdp);
    QVERIFY(!back.useMulticast);
    QCOMPARE(back.udpPort, quint16(63010));
    QCOMPARE(back.multicastGroup, QStringLiteral("239.0.0.1"));
}

void TstExchangeWire::replyRecord()
{
    ConfigConnection reply;
    reply.handshake = FileExchangeWire::handshakeText();
    reply.speedLimit = 1048576;
    QCOMPARE(reply.handshake.size(), 28);
    // 28 base64 characters without padding carry 28 / 4 * 3 = 21 bytes.
    QCOMPARE(QByteArray::fromBase64(reply.handshake).size(), 21);
    QVERIFY(FileExchangeWire::isHandshake(reply.handshake));
    // This text has the same 28 characters in length, so a check of the length alone would let it
    // through.
    QVERIFY(!FileExchangeWire::isHandshake(QByteArray("QUFBQUFBQUFBQUFBQUFBQUFBQUFB")));
    QVERIFY(!FileExchangeWire::isHandshake(QByteArray()));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        FileExchangeWire::prepare(out);
        writeConfigConnection(out, reply);
    }
    // The handshake's length and its 28 bytes take 32 bytes. The version and the speed limit take
    // 8 more, so the sender's name starts at offset 40.
    QCOMPARE(word(bytes, 0), 28u);
    QCOMPARE(bytes.mid(4, 28), reply.handshake);
    // The null sender name and the null group.
    QCOMPARE(bytes.mid(32 + 8, 4), hex("ffffffff"));
    // The group is the last field of the record, so its null marker is the last four bytes.
    QCOMPARE(bytes.right(4), hex("ffffffff"));
}

void TstExchangeWire::metaDataRoundTrip()
{
    QHash<QString, QVariant> map;
    map.insert(MetaData::Annotation, QStringLiteral("<b>Page 12</b>"));
    // A UTC time keeps the bytes and the comparison independent of the time zone of the machine
    // running the test.
    const QDateTime due(QDate(2027, 3, 4), QTime(8, 30), Qt::UTC);
    map.insert(MetaData::DueDate, due);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        FileExchangeWire::prepare(out);
        MetaData::write(out, map);
    }
    QCOMPARE(word(bytes, 0), 2u);
    // Each value travels with its type id: a text is 10, a date and time 16.
    QVERIFY(bytes.contains(hex("0000000a00")));
    // The 00 after the type id is QVariant's null flag, clear because a value is set. The test
    // searches for the pattern instead of using an offset because a QHash has no fixed order of
    // entries.
    QVERIFY(bytes.contains(hex("0000001000")));
    QHash<QString, QVariant> back;
    QDataStream in(bytes);
    FileExchangeWire::prepare(in);
    QVERIFY(MetaData::read(in, &back));
    QCOMPARE(back.value(MetaData::Annotation).toString(), QStringLiteral("<b>Page 12</b>"));
    QCOMPARE(back.value(MetaData::DueDate).toDateTime(), due);
}

void TstExchangeWire::metaDataOfOtherKindsIsRefused()
{
    QHash<QString, QVariant> map;
    map.insert(MetaData::Annotation, QVariant::fromValue(QStringList{QStringLiteral("x")}));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        FileExchangeWire::prepare(out);
        // Written with QDataStream's own operator instead of MetaData::write, as a peer could send
        // it, so that the refusal under test is the reader's.
        out << map;
    }
    QHash<QString, QVariant> back;
    QDataStream in(bytes);
    FileExchangeWire::prepare(in);
    QVERIFY(!MetaData::read(in, &back));
    // A refused map must leave no entries behind in the caller's hash.
    QVERIFY(back.isEmpty());

    // A count of a million entries in a few bytes.
    QDataStream huge(hex("000f4240"));
    FileExchangeWire::prepare(huge);
    // The stream ends right after the count, so the read has to fail at the first missing entry
    // instead of trusting the number.
    QVERIFY(!MetaData::read(huge, &back));
}

void TstExchangeWire::damagedPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    // A valid payload without the frame's leading length. The rows below each damage it in one
    // way, so a refusal can be put down to that damage.
    const QByteArray good =
        FileExchangeWire::frame(FileExchangeWire::body(Message(REQ_GetData, QByteArray()))).mid(4);
    QTest::newRow("an empty payload") << QByteArray();
    QTest::newRow("a payload cut inside its type") << good.left(2);
    // The body's length field still states the old size, three bytes more than are left.
    QTest::newRow("a payload cut inside its body") << good.left(good.size() - 3);
    QTest::newRow("a payload with bytes after its body") << good + "x";
    // The first 8 bytes, type and length, are replaced and the real body kept. 7fffffff is the
    // largest positive qint32, so adding an offset to it in 32 bits would overflow.
    QTest::newRow("a body length beyond the payload") << (hex("00000001"
                                                              "7fffffff") +
                                                          good.mid(8));
}

void TstExchangeWire::damagedPayloads()
{
    QFETCH(QByteArray, payload);
    qint32 type = 0;
    QByteArray compressed;
    QVERIFY(!FileExchangeWire::readPayload(payload, &type, &compressed));
}

void TstExchangeWire::bodiesInflateWhateverTheirRatio_data()
{
    QTest::addColumn<QByteArray>("body");
    const auto chunk = [](const QByteArray &bytes) {
        return FileExchangeWire::body(Message(REC_GetData, bytes));
    };
    QTest::newRow("a chunk of zeros") << chunk(QByteArray(FileExchangeWire::ChunkSize, '\0'));
    QTest::newRow("a chunk of white pixels") << chunk(QByteArray(FileExchangeWire::ChunkSize, '\xff'));
    // The text has 16 characters, so 4096 copies make 65536 bytes.
    QTest::newRow("a chunk of repeated text") << chunk(QByteArray("Read chapter 3. ").repeated(4096));
    // This row is bare zeros rather than a message, which does no harm as inflate does not look at
    // the content. It is exactly at the limit; damagedBodies has the body one byte longer, which
    // must be refused.
    QTest::newRow("the largest body, all zeros") << QByteArray(FileExchangeWire::MaximumBody, '\0');
}

// Written at zlib's default level, as the protocol's own description has every copy write them,
// and as the program writes them: a bound on the length, never on the ratio.
void TstExchangeWire::bodiesInflateWhateverTheirRatio()
{
    QFETCH(QByteArray, body);
    const QByteArray atDefault = qCompress(body);
    // Makes sure that each row really shrinks more than a hundredfold; otherwise the test would
    // prove nothing about ratios. A body of 65544 bytes, for example, must come to 655 bytes or
    // fewer.
    QVERIFY(atDefault.size() * 100 < body.size());
    QCOMPARE(FileExchangeWire::inflate(atDefault), body);
    qint32 type = 0;
    QByteArray compressed;
    QVERIFY(FileExchangeWire::readPayload(FileExchangeWire::frame(body).mid(4), &type, &compressed));
    QCOMPARE(FileExchangeWire::inflate(compressed), body);
}

void TstExchangeWire::framesAreQtCompressForms_data()
{
    QTest::addColumn<QByteArray>("data");
    // The compressed form may be at most this share of the body's size, plus 64 bytes for headers.
    QTest::addColumn<double>("largestShare");
    // The body is 8 bytes, so the bound is 8 * 10 + 64 = 144. At this size the headers outweigh
    // the content.
    QTest::newRow("a control message") << QByteArray() << 10.0;
    QTest::newRow("random bytes are stored, barely larger")
        << randomBytes(FileExchangeWire::ChunkSize, 3) << 1.001;
    QTest::newRow("text shrinks") << QByteArray("Homework: page 12, exercises 1 to 4.\n").repeated(1800)
                                  << 0.2;
    QTest::newRow("zeros shrink to almost nothing") << QByteArray(FileExchangeWire::ChunkSize, '\0') << 0.01;
    // The bound is the one for random bytes, so a writer may store the whole chunk on the strength
    // of its start and leave the blank rest unshrunk.
    QTest::newRow("a chunk that starts random and goes on blank")
        << randomBytes(8192, 4) + QByteArray(FileExchangeWire::ChunkSize - 8192, '\0') << 1.001;
    // With a share of 1.0 the 64 spare bytes are all the growth allowed, even though most of the
    // chunk cannot be compressed.
    QTest::newRow("a chunk that starts blank and goes on random")
        << QByteArray(8192, '\0') + randomBytes(FileExchangeWire::ChunkSize - 8192, 5) << 1.0;
}

// Any zlib level is a valid stream: Qt's own reader takes every frame the program writes.
void TstExchangeWire::framesAreQtCompressForms()
{
    QFETCH(QByteArray, data);
    QFETCH(double, largestShare);
    const QByteArray body = FileExchangeWire::body(Message(REC_GetData, data));
    const QByteArray frame = FileExchangeWire::frame(body);
    QCOMPARE(word(frame, 0), quint32(frame.size() - 4));
    QCOMPARE(word(frame, 8), quint32(frame.size() - 12));
    // The 12 bytes skipped are the frame's length, its type and the compressed length.
    QCOMPARE(qUncompress(frame.mid(12)), body);
    QVERIFY2(frame.size() - 12 <= body.size() * largestShare + 64, qPrintable(QString::number(frame.size())));
    QVERIFY(quint32(frame.size() - 4) <= FileExchangeWire::MaximumFrame);
}

void TstExchangeWire::damagedBodies_data()
{
    QTest::addColumn<QByteArray>("compressed");
    const QByteArray body = FileExchangeWire::body(Message(REC_GetData, QByteArray(1000, 'a')));
    // The size field says 16, which is the length of the text after it, so the refusal has to come
    // from the stream itself.
    QTest::newRow("not a zlib stream") << (hex("00000010") + QByteArray("this is no zlib!"));
    // Twelve bytes hold the size field and the first 8 bytes of the stream, so decompression
    // starts properly and then runs out of input.
    QTest::newRow("a stream cut short") << qCompress(body).left(12);
    QTest::newRow("a size field alone") << hex("00000008");
    // The stream is sound and holds 1008 bytes: 1000 of data and 8 of type and length. The size
    // field is what has to be refused.
    QTest::newRow("a claim of 130 MB for a small frame") << claiming(130u * 1024 * 1024, body);
    // Here the size field is honest and the stream whole, and the body is a single byte over the
    // limit.
    QTest::newRow("a real body larger than any frame may inflate to")
        << qCompress(QByteArray(FileExchangeWire::MaximumBody + 1, 'z'));
}

void TstExchangeWire::damagedBodies()
{
    QFETCH(QByteArray, compressed);
    // An empty array is how inflate reports failure. That is unambiguous for messages, as even one
    // without data has a body of 8 bytes.
    QVERIFY(FileExchangeWire::inflate(compressed).isEmpty());
}

void TstExchangeWire::savedName_data()
{
    QTest::addColumn<QString>("peerPath");
    QTest::addColumn<QString>("expected");
    // Taken from the code under test, so the rows hold whatever the wording of the fixed name is.
    const QString fallback = SaveName::fallbackName();
    QTest::newRow("a full local path keeps its last part") << "/home/tess/Worksheets/week 3.pdf"
                                                           << "week 3.pdf";
    // A backslash counts as a separator on every platform, because the peer may run another system
    // than the receiver.
    QTest::newRow("a Windows path keeps its last part") << "C:\\Users\\Tess\\report.docx"
                                                        << "report.docx";
    QTest::newRow("climbing out with slashes stays in") << "../../../../etc/passwd"
                                                        << "passwd";
    QTest::newRow("climbing out with backslashes stays in") << "..\\..\\autorun.inf"
                                                            << "autorun.inf";
    QTest::newRow("two dots alone get the fixed name") << ".." << fallback;
    QTest::newRow("one dot alone gets the fixed name") << "." << fallback;
    QTest::newRow("a path ending in a separator gets the fixed name") << "/tmp/" << fallback;
    QTest::newRow("an empty name gets the fixed name") << "" << fallback;
    // Besides the newline, the tab and \x01, the name holds U+202E, the right-to-left override. It
    // is invisible and can make a name's ending display in a different place.
    QTest::newRow("control characters are dropped")
        << QString::fromUtf8("a\nb\x01\tc\xe2\x80\xae.txt") << "abc.txt";
    QTest::newRow("only control characters get the fixed name") << "\r\n\x7f" << fallback;
    QTest::newRow("a hidden file keeps its dot") << ".bashrc"
                                                 << ".bashrc";
}

void TstExchangeWire::savedName()
{
    QFETCH(QString, peerPath);
    QFETCH(QString, expected);
    QCOMPARE(SaveName::cleanName(peerPath), expected);
}

void TstExchangeWire::longNameKeepsItsSuffix()
{
    // Each of the 300 letters takes two bytes in UTF-8, so with the suffix the name is 607 bytes
    // long. The limit is counted in bytes, so a count of characters would come out too low.
    const QString name = SaveName::cleanName(QString(300, QChar(0x00e9)) + QStringLiteral(".tar.gz"));
    QVERIFY(name.toUtf8().size() <= SaveName::MaximumBytes);
    QVERIFY(name.endsWith(QStringLiteral(".tar.gz")));
    // Keeps the shortening from throwing away the whole stem and returning little more than the
    // suffix.
    QVERIFY(name.size() > 50);
}

void TstExchangeWire::candidates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // -1 stands for the plain name, so a caller can try candidates in one loop that counts up from
    // -1 until a name is free.
    QTest::newRow("the first candidate is the name itself") << "a.txt" << -1 << "a.txt";
    QTest::newRow("then the number goes before the suffix") << "a.txt" << 0 << "a_0.txt";
    QTest::newRow("and counts up") << "a.txt" << 1 << "a_1.txt";
    QTest::newRow("a double suffix stays whole") << "a.tar.gz" << 0 << "a_0.tar.gz";
    QTest::newRow("a name without a suffix gets the number at its end") << "README" << 0 << "README_0";
    QTest::newRow("a hidden file's dot is no suffix") << ".bashrc" << 2 << ".bashrc_2";
}

void TstExchangeWire::candidates()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(SaveName::candidate(name, n), expected);
}

void TstExchangeWire::receivedFileTakesItsNameOnlyWhenCommitted()
{
    // Declared before the file, so it is destroyed after it: the folder is still there when
    // ReceivedFile cleans up.
    QTemporaryDir dir;
    ReceivedFile file;
    QVERIFY(file.create(dir.path(), QStringLiteral("/elsewhere/sheet.pdf")));
    QCOMPARE(file.finalPath(), dir.filePath(QStringLiteral("sheet.pdf")));
    QVERIFY(file.write("hello"));
    // Until commit the data is under partPath, so nobody finds a half-written file under the final
    // name.
    QVERIFY(!QFile::exists(file.finalPath()));
    QVERIFY(QFile::exists(file.partPath()));
    QVERIFY(file.commit());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("sheet.pdf"))), QByteArray("hello"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});
}

void TstExchangeWire::takenNamesAreNumbered()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.txt")), "old"));
    ReceivedFile first;
    // The folder comes with a trailing slash here and without one for the second file. Both must
    // lead to the same form of path.
    QVERIFY(first.create(dir.path() + QLatin1Char('/'), QStringLiteral("a.txt")));
    // a.txt exists, so the next candidate is used, the one numbered 0.
    QCOMPARE(first.finalPath(), dir.filePath(QStringLiteral("a_0.txt")));
    // A name whose part file is being written is taken too.
    ReceivedFile second;
    QVERIFY(second.create(dir.path(), QStringLiteral("a.txt")));
    QCOMPARE(second.finalPath(), dir.filePath(QStringLiteral("a_1.txt")));
    // A name that appeared while the file came in is not overwritten.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a_0.txt")), "meanwhile"));
    QVERIFY(first.write("new"));
    QVERIFY(first.commit());
    // commit can settle on another name than create announced, so finalPath has to be read again
    // afterwards. Which name it becomes is left open here; what counts is that it is not the taken
    // one.
    QVERIFY(first.finalPath() != dir.filePath(QStringLiteral("a_0.txt")));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("a_0.txt"))), QByteArray("meanwhile"));
    QCOMPARE(readFile(first.finalPath()), QByteArray("new"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("a.txt"))), QByteArray("old"));
}

void TstExchangeWire::discardedFileLeavesNothing()
{
    QTemporaryDir dir;
    {
        ReceivedFile file;
        QVERIFY(file.create(dir.path(), QStringLiteral("half.bin")));
        QVERIFY(file.write(QByteArray(1000, 'x')));
        QVERIFY(file.discard());
    }
    {
        // Neither committed nor discarded: leaving the scope has to remove the part file through
        // the destructor, as when a transfer breaks off.
        ReceivedFile dropped;
        QVERIFY(dropped.create(dir.path(), QStringLiteral("gone.bin")));
        QVERIFY(dropped.write("abc"));
    }
    // Hidden files are listed as well, so a leftover whose name starts with a dot would also be
    // found.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Supplies main with a QCoreApplication, so the test runs without a display. The moc include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstExchangeWire)
#include "tst_exchangewire.moc"
