/*
 * Crafts IWB documents in memory that are huge, deeply nested or filled with giant zip entries,
 * and checks what IwbFile makes of each. A data row names a kind of document and its expected
 * outcome; make() turns that name into bytes with the small element builders, then Hostile::open
 * loads them and Hostile::checkOutcome judges the result. A second test takes a kept XML file
 * through load, save and load again, looking into the written content.xml on the way. The kinds in
 * the rows must match the strings make() compares, since nothing else links them.
 */
#include "files/iwb/iwbfile.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/zip/bzipreader.h"
#include "hostileinputs.h"
#include "hostileload.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QtTest>

// IWB documents built to exhaust the reader: each opens or is refused with a message, within a
// bound of memory, and leaves nothing in the temporary folder once it is closed.
class TstIwbHostile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test function. A slot ending in _data is no test itself
    // but supplies the rows for the slot of the same name without the suffix, so both must be
    // renamed together.
    void initTestCase() { initProgramSettings(); }
    void hostileDocuments_data();
    void hostileDocuments();
    void findingsAreSavedAndReadBack_data();
    void findingsAreSavedAndReadBack();
};

namespace {

// Being qint64 it keeps products 64 bits wide: 3000 * MB is 3,145,728,000, beyond the
// 2,147,483,647 an int can hold.
constexpr qint64 MB = 1 << 20;

// Takes the pages as raw markup and escapes nothing. The svg and xlink prefixes the other builders
// use are bound on the root here, so their output has to end up inside this wrapper.
QByteArray contentXml(const QByteArray &pages)
{
    return "<?xml version=\"1.0\"?>\n<iwb xmlns:iwb=\"http://www.becta.org.uk/iwb\" "
           "xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "version=\"1.0\"><svg:svg><svg:pageset>" +
           pages + "</svg:pageset></svg:svg></iwb>\n";
}

QByteArray pageElement(const QByteArray &id, const QByteArray &inner = QByteArray())
{
    return "<svg:page id=\"" + id + "\">" + inner + "</svg:page>";
}

QByteArray imageElement(const QByteArray &id, const QByteArray &href)
{
    return "<svg:image id=\"" + id + "\" x=\"0\" y=\"0\" width=\"200\" height=\"100\" xlink:href=\"" + href +
           "\"/>";
}

// Puts content.xml first, ahead of the entries the caller adds; the vector is taken by value
// because it is changed here.
QByteArray package(const QByteArray &content, QVector<ZipTest::CraftEntry> more = {})
{
    more.prepend(ZipTest::deflatedEntry("content.xml", content));
    return ZipTest::craftZip(more);
}

QByteArray manyPages(int pages, const QByteArray &inner)
{
    QByteArray all;
    for (int i = 0; i < pages; ++i)
        all += pageElement("p" + QByteArray::number(i), inner);
    return all;
}

// An unknown kind falls through to an empty array, which hostileDocuments() rejects before
// loading, so a misspelt row fails instead of passing unnoticed.
QByteArray make(const QString &kind)
{
    if (kind.startsWith(QLatin1String("picture "))) {
        // "picture png 23000" splits into three parts: the second picks the format, the third is
        // the side in pixels, used as both width and height.
        const QStringList parts = kind.split(QLatin1Char(' '));
        const int side = parts.at(2).toInt();
        const QByteArray picture = parts.at(1) == QLatin1String("png") ? Hostile::transparentPng(side, side)
                                                                       : Hostile::oversizedJpeg(side, side);
        return package(contentXml(pageElement("p1", imageElement("i1", "pic.bin"))),
                       {ZipTest::storedEntry("pic.bin", picture)});
    }
    if (kind == QLatin1String("content bomb")) {
        const QByteArray xml = contentXml(pageElement("p1", "<svg:text id=\"t\">"));
        // The svg:text is not closed in this markup, so the search for its end tag gives -1 and
        // the cut falls just before </svg:page>. The run of letters therefore lands as text inside
        // svg:text.
        const int cut =
            xml.indexOf("</svg:text>") >= 0 ? xml.indexOf("</svg:text>") : xml.indexOf("</svg:page>");
        return ZipTest::craftZip(
            {Hostile::runEntry("content.xml", xml.left(cut), 'a', 3000 * MB, xml.mid(cut))});
    }
    if (kind == QLatin1String("content bomb declaring 1 MB")) {
        const QByteArray xml = contentXml(pageElement("p1", "<svg:text id=\"t\">"));
        const int cut = xml.indexOf("</svg:page>");
        // The last argument is the size the entry declares, 1 MB against some 3000 MB of real
        // content, so the declared size alone does not give the entry away.
        return ZipTest::craftZip(
            {Hostile::runEntry("content.xml", xml.left(cut), 'a', 3000 * MB, xml.mid(cut), MB)});
    }
    if (kind.startsWith(QLatin1String("media bombs "))) {
        // The prefix is 12 characters long with its trailing space, so mid(12) of "media bombs 3"
        // leaves "3".
        const int count = kind.mid(12).toInt();
        QByteArray inner;
        QVector<ZipTest::CraftEntry> entries;
        for (int i = 0; i < count; ++i) {
            // One name serves as both href and zip entry, which ties each oversized entry to an
            // image on the page: i0 refers to big0.png, i1 to big1.png.
            const QByteArray name = "big" + QByteArray::number(i) + ".png";
            inner += imageElement("i" + QByteArray::number(i), name);
            entries.append(Hostile::runEntry(name, QByteArray(), '\0', 500 * MB, QByteArray()));
        }
        return package(contentXml(pageElement("p1", inner)), entries);
    }
    if (kind == QLatin1String("stroke pages"))
        return package(contentXml(manyPages(10000, "<svg:polyline points=\"0,0 10,10 20,5 30,20\" "
                                                   "stroke=\"#000000\" fill=\"none\"/>")));
    if (kind == QLatin1String("minimal pages"))
        return package(contentXml(manyPages(100000, QByteArray())));
    if (kind == QLatin1String("nested groups"))
        return package(contentXml(pageElement(
            "p1", Hostile::nested("<svg:g>", "<svg:rect width=\"1\" height=\"1\"/>", "</svg:g>", 10000))));
    // Returned without package(), so the reader gets plain XML instead of a zip and the nesting
    // limit has to hold on that route too.
    if (kind == QLatin1String("nested bare xml"))
        return contentXml(pageElement("p1", Hostile::nested("<svg:g>", QByteArray(), "</svg:g>", 10000)));
    return QByteArray();
}

} // namespace

void TstIwbHostile::hostileDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("told"); // in an error or a notice

    const QString reduced = QStringLiteral("shown reduced or as a placeholder");
    const QString deep = QStringLiteral("nested deeper than 64 levels");
    // At four bytes a pixel, 23,000 x 23,000 comes to 2,116,000,000 bytes, just under the largest
    // int, while the 40,000 x 40,000 of the next row comes to 6,400,000,000, far above it.
    QTest::newRow("a picture of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000" << true << 1 << 1 << reduced;
    QTest::newRow("a picture of 40,000 x 40,000 pixels stands as a placeholder")
        << "picture png 40000" << true << 1 << 1 << reduced;
    QTest::newRow("a JPEG of 40,000 x 40,000 pixels is shown reduced")
        << "picture jpeg 40000" << true << 1 << 1 << reduced;
    QTest::newRow("content.xml inflating to 3 GB is refused before it is read")
        << "content bomb" << false << 0 << 0 << "damaged or too large to be read";
    QTest::newRow("content.xml declaring 1 MB and inflating to 3 GB is refused")
        << "content bomb declaring 1 MB" << false << 0 << 0 << "damaged or too large to be read";
    // an image without its file is no object of the page
    QTest::newRow("a media entry inflating to 500 MB is refused before it is written")
        << "media bombs 1" << true << 1 << 0 << "1 part(s) of the file";
    QTest::newRow("three media entries of 500 MB are refused before they are written")
        << "media bombs 3" << true << 1 << 0 << "3 part(s) of the file";
    QTest::newRow("ten thousand pages of one stroke each open")
        << "stroke pages" << true << 10000 << 10000 << QString();
    QTest::newRow("a hundred thousand minimal pages open")
        << "minimal pages" << true << 100000 << 0 << QString();
    QTest::newRow("groups nested 10,000 deep are refused") << "nested groups" << false << 0 << 0 << deep;
    QTest::newRow("a bare XML file nested 10,000 deep is refused")
        << "nested bare xml" << false << 0 << 0 << deep;
}

void TstIwbHostile::hostileDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(QString, told);
    const QByteArray file = make(kind);
    QVERIFY(!file.isEmpty());
    IwbFile reader;
    const Hostile::LoadOutcome outcome = Hostile::open(reader, file);
    qInfo().noquote() << Hostile::costs(outcome);
    Hostile::checkOutcome(outcome, {loaded, pages, objects, told, 8 << 20});
}

void TstIwbHostile::findingsAreSavedAndReadBack_data()
{
    QTest::addColumn<QString>("file"); // content.xml, in the data folder
    QTest::addColumn<QString>("size"); // of the page written

    // the fuzzer's rectangle, moved 1e38 by a transform the reader no longer takes (it is not one
    // the grammar reads): the page is written at its own size and opens again
    QTest::newRow("a transform the grammar does not read moves nothing")
        << "fuzz-iwb-object-beyond-int-range.xml"
        << "12";
}

void TstIwbHostile::findingsAreSavedAndReadBack()
{
    QFETCH(QString, file);
    QFETCH(QString, size);
    QFile kept(QStringLiteral(TEST_DATA_DIR "/") + file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QByteArray bytes = package(kept.readAll());
    // QBuffer works on the array it is given without owning it, so bytes must outlive input.
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    BDocument document(BDocument::Board);
    IwbFile format;
    format.setDocument(&document);
    // The spy has to exist before loadFrom(), as it counts only signals emitted after its
    // creation. No event loop runs in between, so the signal must come during the call itself.
    QSignalSpy loaded(&format, &IOPages::loaded);
    format.loadFrom(&input);
    QCOMPARE(loaded.count(), 1);
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    QVERIFY(format.generateContent(QString(), &output));
    output.close();
    format.setDocument(nullptr);

    // Reopens the same buffer for reading, now over the saved package.
    output.open(QIODevice::ReadOnly);
    BZipReader zip(&output);
    QByteArray content;
    QBuffer contentBuffer(&content);
    contentBuffer.open(QIODevice::WriteOnly);
    QVERIFY(zip.saveFileData(QStringLiteral("content.xml"), &contentBuffer));
    QXmlStreamReader xml(content);
    QVERIFY(xml.readNextStartElement()); // iwb
    QVERIFY(xml.readNextStartElement()); // svg
    // The comparison is of text, so the width must be written exactly as "12", without decimals or
    // a unit.
    QCOMPARE(xml.attributes().value(QLatin1String("width")).toString(), size);

    // and what was written opens again
    output.seek(0);
    BDocument again(BDocument::Board);
    IwbFile reader;
    reader.setDocument(&again);
    QSignalSpy loadedAgain(&reader, &IOPages::loaded);
    reader.loadFrom(&output);
    QCOMPARE(loadedAgain.count(), 1);
    reader.setDocument(nullptr);
}

QTEST_MAIN(TstIwbHostile)
#include "tst_iwbhostile.moc"
