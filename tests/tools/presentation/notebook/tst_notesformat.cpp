// The notebook bytes: their exact form, a round trip of every map, and the damaged forms a file or
// another teacher's document may bring, each refused with a reason and nothing read.
#include "tools/presentation/notebook/notesformat.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Feeds NotesFormat with bytes from its own writer and with payloads put together by hand, which
// can announce counts that their contents do not bear out. The refusal tests start from a filled
// output value, so a reader that clears or half fills it before failing is caught.
class TstNotesFormat : public QObject
{
    Q_OBJECT
private slots:
    void emptyNotebookIsTheKnownBytes();
    void mapsRoundTrip();
    void damagedBytesAreRefused_data();
    void damagedBytesAreRefused();
    void oversizedFileIsRefused();
    void notebookBounds_data();
    void notebookBounds();
};

namespace {

// Runs the callback on a stream with the version pinned to Qt_5_6, so the encoding of counts,
// strings and maps does not change with the Qt the test is built against. The result is still
// uncompressed: callers pass it through qCompress.
QByteArray payloadBytes(const std::function<void(QDataStream &)> &write)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    write(out);
    return payload;
}

// A declared size in front of a zlib stream, as qCompress lays them out.
QByteArray withDeclaredSize(const QByteArray &compressed, quint32 size)
{
    QByteArray bytes = compressed;
    // Overwrites the first four bytes in place, so the input must hold at least four. Only the
    // announced size changes; the zlib stream behind it stays as it was.
    qToBigEndian(size, reinterpret_cast<uchar *>(bytes.data()));
    return bytes;
}

} // namespace

void TstNotesFormat::emptyNotebookIsTheKnownBytes()
{
    // A big-endian size of 4, then a zlib stream of four zero bytes, which are the object count 0
    // as a qint32. The stream ends in its Adler-32 checksum, 00040001.
    const QByteArray expected = QByteArray::fromHex("00000004789c63606060000000040001");
    QCOMPARE(NotesFormat::write({}), expected);
    // Starts with one map, so the empty result below shows that a successful read replaces the
    // list and does not append to it.
    BPropertiesList maps{{{QStringLiteral("kept"), QStringLiteral("as it was")}}};
    QVERIFY(NotesFormat::read(expected, maps));
    QVERIFY(maps.isEmpty());
}

void TstNotesFormat::mapsRoundTrip()
{
    BProperties text{{QStringLiteral("ObjectType"), QStringLiteral("T_TEXT")},
                     {QStringLiteral("HtmlText"), QStringLiteral("<p>Brüche – ½ + ¼</p>")},
                     {QStringLiteral("empty"), QString()}};
    BProperties anchor{{QStringLiteral("ObjectType"), QStringLiteral("T_IMAGE")},
                       {QStringLiteral("Hyperlink"), QStringLiteral("notes://120x40_2@p3")}};
    // The map without entries comes last, so a count of zero entries has to survive too. The
    // comparison also holds the reader to the order of the maps.
    const BPropertiesList maps{text, anchor, BProperties()};
    BPropertiesList read;
    QString why;
    QVERIFY2(NotesFormat::read(NotesFormat::write(maps), read, &why), qPrintable(why));
    QCOMPARE(read, maps);
}

void TstNotesFormat::damagedBytesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A sound notebook. The rows made from it break one thing at a time, so no other damage can be
    // the cause of the refusal.
    const QByteArray one = NotesFormat::write({{{QStringLiteral("ObjectType"), QStringLiteral("T_TEXT")}}});
    QTest::newRow("empty") << QByteArray();
    // The length is given because the bytes are zeros: without it the literal would end at its
    // first NUL and repeat the empty row.
    QTest::newRow("shorter than its size") << QByteArray("\x00\x00", 2);
    // Takes off the four checksum bytes and the last two bytes of the compressed data.
    QTest::newRow("truncated stream") << one.left(one.size() - 6);
    // Announces 16 bytes and brings 16 characters that are no zlib stream. The escape \x10 ends at
    // the g because g is no hex digit.
    QTest::newRow("not zlib") << QByteArray("\x00\x00\x00\x10garbage-garbage!", 20);
    QTest::newRow("huge declared size") << withDeclaredSize(one, 0x7fffffff);
    QTest::newRow("declared size above the cap")
        << withDeclaredSize(one, quint32(NotesFormat::MaximumPayload) + 1);
    QTest::newRow("huge object count")
        << qCompress(payloadBytes([](QDataStream &out) { out << qint32(0x7ffffff0); }));
    QTest::newRow("negative object count")
        << qCompress(payloadBytes([](QDataStream &out) { out << qint32(-1); }));
    QTest::newRow("huge entry count")
        << qCompress(payloadBytes([](QDataStream &out) { out << qint32(1) << quint32(0x7ffffff0); }));
    // The first of two maps is complete; the second announces three entries and ends. A reader
    // that hands over maps as it goes would leave the first one in the output.
    QTest::newRow("map cut short") << qCompress(payloadBytes([](QDataStream &out) {
        out << qint32(2) << BProperties{{QStringLiteral("a"), QStringLiteral("b")}} << quint32(3);
    }));
    // One map with one entry, whose key announces 4000 bytes and brings none.
    QTest::newRow("string cut short")
        << qCompress(payloadBytes([](QDataStream &out) { out << qint32(1) << quint32(1) << quint32(4000); }));
}

void TstNotesFormat::damagedBytesAreRefused()
{
    QFETCH(QByteArray, bytes);
    const BPropertiesList before{{{QStringLiteral("kept"), QStringLiteral("as it was")}}};
    BPropertiesList maps = before;
    QString why;
    QVERIFY(!NotesFormat::read(bytes, maps, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(maps, before);
}

void TstNotesFormat::oversizedFileIsRefused()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("huge.notes"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sparse: the size is there without writing it.
    QVERIFY(file.resize(qint64(NotesFormat::MaximumPayload) * 2));
    file.close();
    // Stands for the caller's earlier contents, which a refused file must leave alone.
    QByteArray bytes("untouched");
    QString why;
    QVERIFY(!NotesFormat::readFile(path, bytes, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(bytes, QByteArray("untouched"));
    QVERIFY(!NotesFormat::readFile(folder.filePath(QStringLiteral("missing.notes")), bytes, &why));
}

// Notes of more objects, or more text, than a notebook can show are refused whole: a 400 KB notes
// file of 100,000 anchors took 4.4 GB and 49 s to open.
void TstNotesFormat::notebookBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    // Builds count small objects, each with its own id in hexadecimal: object 255 gets "ff".
    const auto objects = [](int count) {
        BPropertiesList maps;
        for (int i = 0; i < count; ++i)
            maps.append({{QStringLiteral("objectType"), QStringLiteral("T_IMAGE")},
                         {QStringLiteral("objectId"), QString::number(i, 16)}});
        return NotesFormat::write(maps);
    };
    // Letters that do not shrink a hundredfold, as the notes' block would refuse.
    const auto letters = [](int count) {
        QString text(count, Qt::Uninitialized);
        // The fixed start value gives the same letters on every run. The unsigned product wraps
        // modulo 2^32, which is defined behaviour.
        quint32 state = 81;
        for (QChar &c : text) {
            state = state * 1103515245u + 12345u;
            // Uses bits 16 to 18, since the low bits of such a generator repeat after very few
            // steps.
            c = QLatin1Char("abcdefgh"[(state >> 16) & 7]);
        }
        return text;
    };
    const auto texts = [letters](int characters) {
        const QString half = letters(characters / 2);
        // The second text takes the odd character: 7 characters become 3 and 4.
        const QString rest = letters(characters - half.size());
        return NotesFormat::write(
            {{{QStringLiteral("objectType"), QStringLiteral("T_TEXT")}, {QStringLiteral("htmlText"), half}},
             {{QStringLiteral("objectType"), QStringLiteral("T_TEXT")}, {QStringLiteral("htmlText"), rest}}});
    };
    QTest::newRow("as many objects as a notebook takes") << objects(NotesFormat::MaximumObjects) << true;
    QTest::newRow("one object more") << objects(NotesFormat::MaximumObjects + 1) << false;
    // Either text alone is about half the limit, so these two rows show that the sum over all
    // texts is what counts.
    QTest::newRow("as much text as a notebook takes, in two texts")
        << texts(NotesFormat::MaximumTextCharacters) << true;
    QTest::newRow("one character more") << texts(NotesFormat::MaximumTextCharacters + 1) << false;
}

void TstNotesFormat::notebookBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    const BPropertiesList before{{{QStringLiteral("kept"), QStringLiteral("as it was")}}};
    BPropertiesList maps = before;
    QString why;
    QCOMPARE(NotesFormat::read(bytes, maps, &why), read);
    if (read) {
        QVERIFY(maps != before);
    } else {
        // The reason has to contain this word, so a refusal whose message lacks it fails here even
        // though the read was refused.
        QVERIFY(why.contains(QLatin1String("than")));
        QCOMPARE(maps, before);
    }
}

QTEST_GUILESS_MAIN(TstNotesFormat)
#include "tst_notesformat.moc"
