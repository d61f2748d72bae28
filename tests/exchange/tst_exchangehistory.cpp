// The transfer history file: its bytes as the format lays them out, a round trip that keeps
// every field, and damaged or oversized files that give an empty history, never a crash.
#include "exchange/window/historyfile.h"
#include "exchange/wire/metadata.h"
#include "isolatedfolders.h"

#include <QDataStream>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Three records that differ in what they fill: the first sets all six fields the round trip
// compares, the second has no metadata, other side or date, and the third has text outside ASCII.
// Tests pick records by position, so changing the order or giving the second one metadata breaks
// layout().
QList<HistoryFile::Record> sample()
{
    HistoryFile::Record sent;
    sent.filePath = QStringLiteral("/home/tess/Worksheets/fractions.pdf");
    sent.metaData.insert(MetaData::Annotation, QStringLiteral("<p>Exercises 1 to 4</p>"));
    sent.metaData.insert(MetaData::DueDate, QDateTime(QDate(2027, 1, 11), QTime(9, 0), Qt::UTC));
    sent.sent = true;
    sent.peerType = 1;
    sent.otherSide = QStringLiteral("Sam");
    sent.transferred = QDateTime(QDate(2027, 1, 4), QTime(10, 15), Qt::UTC);
    HistoryFile::Record received;
    received.filePath = QStringLiteral("/home/tess/Received/sam_0.odt");
    received.sent = false;
    received.peerType = 1;
    HistoryFile::Record dropbox;
    dropbox.filePath = QStringLiteral("notes.txt");
    dropbox.metaData.insert(MetaData::Annotation, QString::fromUtf8("Zażółć"));
    dropbox.peerType = 2;
    return {sent, received, dropbox};
}
} // namespace

class TstExchangeHistory : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void roundTripKeepsEveryField();
    void otherSideAndDateAreTwoMorePairs();
    void historyOfOneFolderReadsBack();
    void fileRoundTrip();
    void damagedHistoryIsEmpty_data();
    void damagedHistoryIsEmpty();
    void oversizedFileIsNotRead();
};

// Reads the bytes field by field instead of calling decode(), so a change made to encode() and
// decode() alike, which a round trip would not notice, still fails here.
void TstExchangeHistory::layout()
{
    const QByteArray file = HistoryFile::encode(sample().mid(1, 1));
    const QByteArray plain = qUncompress(file);
    // qCompress() puts the uncompressed length, as four big-endian bytes, in front of the zlib
    // stream.
    QCOMPARE(qFromBigEndian<quint32>(file.constData()), quint32(plain.size()));
    QDataStream in(plain);
    in.setVersion(QDataStream::Qt_5_6);
    quint32 count = 0;
    QString path;
    // QDataStream writes a hash as its pair count followed by the pairs. This record has none, so
    // the count is all there is to read and the sent flag comes right after it. The start value 99
    // cannot be mistaken for the expected 0.
    quint32 pairs = 99;
    quint8 sent = 9;
    qint32 type = -1;
    in >> count >> path >> pairs >> sent >> type;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(count, 1u);
    QCOMPARE(path, QStringLiteral("/home/tess/Received/sam_0.odt"));
    QCOMPARE(pairs, 0u);
    QCOMPARE(sent, quint8(0));
    QCOMPARE(type, 1);
}

void TstExchangeHistory::roundTripKeepsEveryField()
{
    const QList<HistoryFile::Record> records = sample();
    const QList<HistoryFile::Record> back = HistoryFile::decode(HistoryFile::encode(records));
    QCOMPARE(back.size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(back[i].filePath, records[i].filePath);
        QCOMPARE(back[i].metaData, records[i].metaData);
        QCOMPARE(back[i].sent, records[i].sent);
        QCOMPARE(back[i].peerType, records[i].peerType);
        QCOMPARE(back[i].otherSide, records[i].otherSide);
        QCOMPARE(back[i].transferred, records[i].transferred);
    }
    // The loop compares with sample() itself; this fixed date also shows that the value still
    // converts to a date-time of the right moment.
    QCOMPARE(back[0].metaData.value(MetaData::DueDate).toDateTime(),
             QDateTime(QDate(2027, 1, 11), QTime(9, 0), Qt::UTC));
}

// The other side and the date are two more pairs of the record's map, of the two kinds of value
// the map holds anyway: a reader that knows only the note and the due date drops them.
void TstExchangeHistory::otherSideAndDateAreTwoMorePairs()
{
    QDataStream in(qUncompress(HistoryFile::encode(sample().mid(0, 1))));
    in.setVersion(QDataStream::Qt_5_6);
    quint32 count = 0;
    QString path;
    QHash<QString, QVariant> map;
    bool sent = false;
    qint32 type = 0;
    in >> count >> path >> map >> sent >> type;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    // The note and the due date from the sample, plus the other side and the transfer date, make
    // four.
    QCOMPARE(map.size(), 4);
    QCOMPARE(map.value(HistoryFile::OtherSideKey).userType(), int(QMetaType::QString));
    QCOMPARE(map.value(HistoryFile::OtherSideKey).toString(), QStringLiteral("Sam"));
    QCOMPARE(map.value(HistoryFile::TransferredKey).userType(), int(QMetaType::QDateTime));
    // known() has to leave out the two added keys, so that what remains equals the metadata the
    // sample put in.
    QCOMPARE(MetaData::known(map), sample().first().metaData);
}

// A history of one folder's files compresses far more than a hundredfold; it is read whole.
void TstExchangeHistory::historyOfOneFolderReadsBack()
{
    QList<HistoryFile::Record> records;
    HistoryFile::Record record;
    record.filePath = QStringLiteral("/home/tess/Received/homework.pdf");
    record.peerType = 1;
    for (int i = 0; i < 20000; ++i)
        records.append(record);
    const QByteArray file = HistoryFile::encode(records);
    // Makes sure the data is as extreme as the test needs. A record takes 68 bytes of path, 4 of
    // pair count, 1 for the sent flag and 4 for the type, so 20000 of them and the leading count
    // give 1540004 bytes, and the file may have at most 15400.
    QVERIFY(file.size() * 100 < qUncompress(file).size());
    QCOMPARE(HistoryFile::decode(file).size(), 20000);
}

void TstExchangeHistory::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filehistory.data"));
    // A file that does not exist yet reads as an empty history.
    QVERIFY(HistoryFile::read(path).isEmpty());
    QVERIFY(HistoryFile::write(path, sample()));
    QCOMPARE(HistoryFile::read(path).size(), 3);
    // Written again shorter, it holds only the new records.
    QVERIFY(HistoryFile::write(path, sample().mid(0, 1)));
    const QList<HistoryFile::Record> back = HistoryFile::read(path);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].filePath, sample()[0].filePath);
    // Hidden entries are listed too, so a helper file left behind by write() would show even under
    // a dot name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("filehistory.data")});
}

void TstExchangeHistory::damagedHistoryIsEmpty_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = HistoryFile::encode(sample());
    const QByteArray plain = qUncompress(good);
    QTest::newRow("an empty file") << QByteArray();
    QTest::newRow("no zlib stream") << QByteArray("not a history file at all");
    QTest::newRow("the stream cut short") << good.left(good.size() / 2);
    // Compressed again after the cut, so the zlib stream is whole and the damage shows only while
    // the records are read. The three bytes belong to the last record's four-byte type; the two
    // records before it are intact, yet the result must be empty, not partial.
    QTest::newRow("the last record cut short") << qCompress(plain.left(plain.size() - 3));
    QByteArray more = plain;
    // The plain data starts with the record count. It goes from 3 to 4, so reading runs out of
    // data after the third record.
    qToBigEndian<quint32>(4, more.data());
    QTest::newRow("a count of one record more than there are") << qCompress(more);
    QByteArray huge = plain;
    qToBigEndian<quint32>(0x7fffffff, huge.data());
    QTest::newRow("a count of two thousand million records") << qCompress(huge);
    // Here the size field in front of the zlib stream is changed and the stream itself stays as it
    // was. The result is not compressed again, because qCompress() would write the true size.
    QTest::newRow("a size claim of a gigabyte") << [&] {
        QByteArray claim = good;
        qToBigEndian<quint32>(1u << 30, claim.data());
        return claim;
    }();
}

// Tries the same bytes in memory and from disk, so neither decode() nor read() may hand back part
// of a history.
void TstExchangeHistory::damagedHistoryIsEmpty()
{
    QFETCH(QByteArray, data);
    QVERIFY(HistoryFile::decode(data).isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filehistory.data"));
    QVERIFY(writeFile(path, data));
    QVERIFY(HistoryFile::read(path).isEmpty());
}

void TstExchangeHistory::oversizedFileIsNotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filehistory.data"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray good = HistoryFile::encode(sample());
    QVERIFY(file.write(good) == good.size());
    // The file begins with a good history and is then stretched to one byte over the limit, so it
    // is the length that is tested and not a bad beginning.
    QVERIFY(file.resize(HistoryFile::MaximumFileSize + 1));
    file.close();
    QVERIFY(HistoryFile::read(path).isEmpty());
}

QTEST_GUILESS_MAIN(TstExchangeHistory)
#include "tst_exchangehistory.moc"
