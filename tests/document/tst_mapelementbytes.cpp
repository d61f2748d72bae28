// A map's element written as bytes is what the XML writer writes for it: a save that skips the
// writer for its objects keeps the bytes of its files. Where the writer's own output is broken
// (a lone surrogate stops it writing names and values), the bytes stay readable instead.
#include "document/bobjectxml.h"

#include <QBuffer>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace {

QString unit(ushort c)
{
    return QString(QChar(c));
}

// The writer's bytes for the map as an element at this depth, between two siblings, and the
// same text with the element appended as bytes.
struct Texts
{
    QByteArray written;
    QByteArray appended;
};

Texts bothWays(const BProperties &map, int depth)
{
    Texts texts;
    auto document = [depth](QByteArray &out, const std::function<void(QXmlStreamWriter &)> &element) {
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&device);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        for (int i = 0; i < depth; ++i)
            writer.writeStartElement(QStringLiteral("level%1").arg(i));
        // siblings closed as the save closes them, so that the writer holds no tag open
        writer.writeStartElement(QStringLiteral("before"));
        writer.writeEndElement();
        element(writer);
        writer.writeStartElement(QStringLiteral("after"));
        writer.writeEndElement();
        writer.writeEndDocument();
    };
    document(texts.written, [&](QXmlStreamWriter &writer) { writePropertiesXml(writer, map); });
    document(texts.appended, [&](QXmlStreamWriter &writer) {
        QByteArray bytes;
        appendMapAsElement(bytes, QLatin1String("BObject"), map, depth);
        writer.device()->write(bytes);
    });
    return texts;
}

} // namespace

class TstMapElementBytes : public QObject
{
    Q_OBJECT
private slots:
    void bytesAreThoseOfTheWriter_data();
    void bytesAreThoseOfTheWriter();
    void everyCharacterTheWriterKeepsIsWrittenAlike();
    void loneSurrogateKeepsTheRestOfTheText();
    void elementsAreWrittenOnlyAsLargeAsTheyReadBack_data();
    void elementsAreWrittenOnlyAsLargeAsTheyReadBack();
};

void TstMapElementBytes::bytesAreThoseOfTheWriter_data()
{
    QTest::addColumn<BProperties>("map");
    QTest::addColumn<int>("depth");
    QTest::newRow("an empty map") << BProperties() << 1;
    QTest::newRow("a stroke's base64 and numbers")
        << BProperties{{"objectId", "s00001"},
                       {"path", "AAAABgAAAABASQAAAAAAAEBpAAAAAAAAAAAAAUBMgAAAAAAAQGngAAAA+/="},
                       {"zValue", "-1.5e-07"},
                       {"locked", "0"}}
        << 1;
    QTest::newRow("markup and white space in a text")
        << BProperties{{"htmlText", "<p a=\"1\">Tom & 'Jerry'</p>\n\tline\r\n"}} << 1;
    QTest::newRow("letters beyond Latin-1 and a surrogate pair")
        << BProperties{{"pageTitle", QString::fromUtf8("Größe – 漢字 😀 ok")}} << 1;
    QTest::newRow("control characters and non-characters the writer leaves out")
        << BProperties{{"text", QStringLiteral("a") + unit(1) + unit(0x0b) + unit(0x1f) + unit(0xfffe) +
                                    unit(0xffff) + QStringLiteral("b")}}
        << 1;
    QTest::newRow("keys no attribute can carry are left out")
        << BProperties{{"objectId", "x1"}, {"two words", "a"}, {"1st", "c"}, {"chartData", "d"}} << 1;
    QTest::newRow("a name with a letter beyond ASCII") << BProperties{{QString::fromUtf8("clé"), "v"}} << 1;
    QTest::newRow("an element two levels down") << BProperties{{"objectId", "x2"}} << 2;
    QTest::newRow("a name of 4,096 characters is written, a longer one is left out")
        << BProperties{{QString(4096, QLatin1Char('n')), "kept"},
                       {QString(4097, QLatin1Char('n')), "left out"}}
        << 1;
}

void TstMapElementBytes::bytesAreThoseOfTheWriter()
{
    QFETCH(BProperties, map);
    QFETCH(int, depth);
    const Texts texts = bothWays(map, depth);
    QCOMPARE(texts.appended, texts.written);
}

void TstMapElementBytes::everyCharacterTheWriterKeepsIsWrittenAlike()
{
    // Every code unit that is no surrogate, in one value, in runs between ASCII letters.
    QString value;
    for (uint c = 1; c < 0x10000; ++c) {
        if (!QChar::isSurrogate(c))
            value += QChar(ushort(c));
        if (c % 61 == 0)
            value += QLatin1Char('x');
    }
    const Texts texts = bothWays({{"text", value}}, 1);
    QCOMPARE(texts.appended.size(), texts.written.size());
    QVERIFY(texts.appended == texts.written);
}

void TstMapElementBytes::loneSurrogateKeepsTheRestOfTheText()
{
    const BProperties map{{"text", QStringLiteral("left") + unit(0xd83d) + QStringLiteral("right")},
                          {"objectId", "t1"}};
    QByteArray bytes = "<root>";
    appendMapAsElement(bytes, QLatin1String("BObject"), map, 1);
    appendMapAsElement(bytes, QLatin1String("BObject"), {{"objectId", "t2"}}, 1);
    bytes += "\n</root>\n";
    QXmlStreamReader reader(bytes);
    QVERIFY(reader.readNextStartElement());
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(propertiesFromXmlAttributes(reader.attributes()),
             (BProperties{{"text", "left?right"}, {"objectId", "t1"}}));
    reader.skipCurrentElement();
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.attributes().value(QStringLiteral("objectId")).toString(), QStringLiteral("t2"));
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TstMapElementBytes::elementsAreWrittenOnlyAsLargeAsTheyReadBack_data()
{
    QTest::addColumn<int>("quotes"); // each escapes to six bytes
    QTest::addColumn<bool>("written");
    // the readers take an element of 256 MiB
    QTest::newRow("a value escaping to 240 MB is written") << 40000000 << true;
    QTest::newRow("a value escaping past 256 MiB is refused, the bytes before it kept") << 45000000 << false;
}

void TstMapElementBytes::elementsAreWrittenOnlyAsLargeAsTheyReadBack()
{
    QFETCH(int, quotes);
    QFETCH(bool, written);
    QByteArray bytes = "<root>";
    QCOMPARE(
        appendMapAsElement(bytes, QLatin1String("BObject"), {{"text", QString(quotes, QLatin1Char('"'))}}, 1),
        written);
    if (!written) {
        QCOMPARE(bytes, QByteArray("<root>"));
        return;
    }
    // "<root>", a new line and one indent, "<BObject text=\"", the escaped quotes, "\"/>"
    QCOMPARE(bytes.size(), 6 + 1 + 4 + 15 + 6 * quotes + 3);
    QVERIFY(bytes.endsWith("&quot;&quot;\"/>"));
}

QTEST_GUILESS_MAIN(TstMapElementBytes)
#include "tst_mapelementbytes.moc"
