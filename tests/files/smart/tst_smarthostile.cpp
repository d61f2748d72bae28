/*
 * Builds SMART Notebook archives that are far larger, deeper or more numerous than they look, and
 * checks how SmartFile copes with them. Each row of hostileDocuments_data names a kind and the
 * outcome expected. The test hands the kind to make, which puts the archive together in memory
 * from the small helpers for manifest, page and picture. A fresh reader then opens the bytes, and
 * the outcome is checked against the row. The kind strings tie rows and make together and must be
 * spelled alike in both.
 */
#include "files/smart/smartfile.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/inkstyle.h"
#include "document/toolselection.h"
#include "hostileinputs.h"
#include "hostileload.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>

// SMART Notebook documents built to exhaust the reader: each opens or is refused with a message,
// within a bound of memory, and leaves nothing in the temporary folder once it is closed.
class TstSmartHostile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first row runs.
    void initTestCase() { initProgramSettings(); }
    void hostileDocuments_data();
    void hostileDocuments();
};

namespace {

// 64 bits wide on purpose: 3000 * MB is 3,145,728,000, more than a 32-bit int can hold.
constexpr qint64 MB = 1 << 20;

// Lists page0.svg, page1.svg and so on; notebook names its entries the same way, and the two must
// agree.
QByteArray manifest(int pages)
{
    QByteArray files;
    for (int i = 0; i < pages; ++i)
        files += "<file href=\"page" + QByteArray::number(i) + ".svg\"/>";
    return "<?xml version=\"1.0\"?><manifest><resources><resource identifier=\"pages\">" + files +
           "</resource></resources></manifest>";
}

// The foreground goes in as it is, so it must be well-formed XML. The xlink namespace declared
// here is what makes xlink:href in imageElement valid.
QByteArray pageSvg(const QByteArray &foreground)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"800\" height=\"600\">"
           "<g class=\"foreground\">" +
           foreground + "</g></svg>";
}

QByteArray imageElement(const QByteArray &href)
{
    return "<image x=\"0\" y=\"0\" width=\"200\" height=\"100\" xlink:href=\"" + href + "\"/>";
}

// One page file per page, all of them alike.
QByteArray notebook(const QByteArray &page, int pages = 1, QVector<ZipTest::CraftEntry> more = {})
{
    // The page is compressed once and the entry copied under each name, which keeps 10,000 pages
    // quick to build. Counting down while prepending leaves page0 first, and the manifest,
    // prepended last, heads the archive.
    const ZipTest::CraftEntry entry = ZipTest::deflatedEntry("page0.svg", page);
    for (int i = pages - 1; i >= 0; --i) {
        ZipTest::CraftEntry each = entry;
        each.name = "page" + QByteArray::number(i) + ".svg";
        more.prepend(each);
    }
    more.prepend(ZipTest::deflatedEntry("imsmanifest.xml", manifest(pages)));
    return ZipTest::craftZip(more);
}

// A fancy-pen stroke of that many points written by the program itself.
QByteArray fancyStroke(int points)
{
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    auto *path = new BPath(ToolSelection::T_PEN_FANCY);
    QPixmap stamp(6, 6);
    stamp.fill(QColor(200, 30, 90));
    path->addPenInk(InkStyle(stamp));
    QPainterPath line(QPointF(900, 500));
    // The starting point counts as the first, so the loop adds points - 1 more. The two sines keep
    // x between 100 and 1700 and y between 80 and 920, however many points are asked for.
    for (int i = 1; i < points; ++i)
        line.lineTo(900 + 800 * std::sin(i * 0.0011), 500 + 420 * std::sin(i * 0.0017));
    path->finishDrawing();
    path->setPath(line, true);
    document.page(0)->addObject(path);
    SmartFile writer;
    writer.setDocument(&document);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writer.generateContent(QString(), &buffer);
    return bytes;
}

// The archive with a ZIP64 end record before its end record that counts that many entries.
QByteArray withZip64Count(const QByteArray &zip, quint64 count)
{
    // An end record without a comment is 22 bytes long, so it starts here. The archive must have
    // no comment, or the fields read below would be the wrong ones.
    const int end = zip.size() - 22; // no comment
    // 56 bytes for the ZIP64 end record and 20 for the locator that points to it; fields not set
    // below stay zero. The 44 is the record's length without its first 12 bytes.
    QByteArray tail(56 + 20, '\0');
    char *at = tail.data();
    qToLittleEndian<quint32>(0x06064b50u, at);
    qToLittleEndian<quint64>(44, at + 4);
    qToLittleEndian<quint64>(count, at + 24);
    qToLittleEndian<quint64>(count, at + 32);
    // Size and offset of the directory are copied from the old end record and stay true, as
    // nothing before it moves. Just the count is made up.
    qToLittleEndian<quint64>(qFromLittleEndian<quint32>(zip.constData() + end + 12), at + 40);
    qToLittleEndian<quint64>(qFromLittleEndian<quint32>(zip.constData() + end + 16), at + 48);
    qToLittleEndian<quint32>(0x07064b50u, at + 56);
    // The ZIP64 record starts where the old end record stood, so the locator points to that
    // offset.
    qToLittleEndian<quint64>(quint64(end), at + 64);
    qToLittleEndian<quint32>(1, at + 72);
    QByteArray record = zip.mid(end);
    // 0xffff in both 16-bit counts tells a reader to take the number from the ZIP64 record
    // instead.
    qToLittleEndian<quint16>(0xffff, record.data() + 8);
    qToLittleEndian<quint16>(0xffff, record.data() + 10);
    return zip.left(end) + tail + record;
}

// Some kinds carry parameters after their name, such as "picture png 23000" or "media bombs 3". An
// unknown kind gives empty bytes, which the test's QVERIFY catches.
QByteArray make(const QString &kind)
{
    if (kind.startsWith(QLatin1String("picture "))) {
        const QStringList parts = kind.split(QLatin1Char(' '));
        const int side = parts.at(2).toInt();
        const QByteArray picture = parts.at(1) == QLatin1String("png") ? Hostile::transparentPng(side, side)
                                                                       : Hostile::oversizedJpeg(side, side);
        return notebook(pageSvg(imageElement("images/pic.bin")), 1,
                        {ZipTest::storedEntry("images/pic.bin", picture)});
    }
    if (kind == QLatin1String("manifest bomb")) {
        const QByteArray xml = manifest(1);
        // The run of spaces goes between two tags, where XML allows blanks, so the manifest stays
        // well-formed and only its size is unusual.
        const int cut = xml.indexOf("<file");
        return ZipTest::craftZip(
            {Hostile::runEntry("imsmanifest.xml", xml.left(cut), ' ', 3000 * MB, xml.mid(cut))});
    }
    if (kind == QLatin1String("page bomb")) {
        const QByteArray svg = pageSvg("<text x=\"0\" y=\"0\">");
        // The run of letters lands inside the open text element, which is closed right after it,
        // before the rest of the page.
        const int cut = svg.indexOf("</g>");
        return ZipTest::craftZip(
            {ZipTest::deflatedEntry("imsmanifest.xml", manifest(1)),
             Hostile::runEntry("page0.svg", svg.left(cut), 'a', 3000 * MB, "</text>" + svg.mid(cut))});
    }
    if (kind.startsWith(QLatin1String("media bombs "))) {
        // The prefix "media bombs " has 12 characters; what follows is the count. Each entry also
        // gets an image element, so the page refers to all of them.
        const int count = kind.mid(12).toInt();
        QByteArray foreground;
        QVector<ZipTest::CraftEntry> entries;
        for (int i = 0; i < count; ++i) {
            const QByteArray name = "images/big" + QByteArray::number(i) + ".png";
            foreground += imageElement(name);
            entries.append(Hostile::runEntry(name, QByteArray(), '\0', 500 * MB, QByteArray()));
        }
        return notebook(pageSvg(foreground), 1, entries);
    }
    if (kind == QLatin1String("stroke pages"))
        return notebook(
            pageSvg("<polyline points=\"0,0 10,10 20,5 30,20\" stroke=\"#000000\" fill=\"none\"/>"), 10000);
    // The archive really holds two entries, the manifest and one page, while its count claims ten
    // million.
    if (kind == QLatin1String("counted entries"))
        return withZip64Count(notebook(pageSvg("<rect width=\"1\" height=\"1\"/>")), 10000000);
    if (kind == QLatin1String("fancy stroke"))
        return fancyStroke(2000000);
    // Built by hand because notebook makes all pages alike: here the first is plain and the second
    // is nested 10,000 groups deep.
    if (kind == QLatin1String("nested page")) {
        return ZipTest::craftZip(
            {ZipTest::deflatedEntry("imsmanifest.xml", manifest(2)),
             ZipTest::deflatedEntry("page0.svg", pageSvg("<rect width=\"1\" height=\"1\"/>")),
             ZipTest::deflatedEntry(
                 "page1.svg", pageSvg(Hostile::nested("<g class=\"group\">",
                                                      "<rect width=\"1\" height=\"1\"/>", "</g>", 10000)))});
    }
    // mid(21) cuts off the XML declaration, which is 21 characters long and may stand only at the
    // very start of a document, not inside the nested items.
    if (kind == QLatin1String("nested manifest"))
        return ZipTest::craftZip({ZipTest::deflatedEntry(
            "imsmanifest.xml", Hostile::nested("<item>", manifest(1).mid(21), "</item>", 10000))});
    return QByteArray();
}

} // namespace

void TstSmartHostile::hostileDocuments_data()
{
    // The values in each row follow this order, and QFETCH finds them by these names and types.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("told"); // in an error or a notice

    const QString reduced = QStringLiteral("shown reduced or as a placeholder");
    const QString deep = QStringLiteral("nested deeper than 64 levels");
    QTest::newRow("a picture of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000" << true << 1 << 1 << reduced;
    QTest::newRow("a picture of 40,000 x 40,000 pixels stands as a placeholder")
        << "picture png 40000" << true << 1 << 1 << reduced;
    QTest::newRow("a JPEG of 40,000 x 40,000 pixels is shown reduced")
        << "picture jpeg 40000" << true << 1 << 1 << reduced;
    QTest::newRow("a manifest inflating to 3 GB is refused before it is read")
        << "manifest bomb" << false << 0 << 0 << "damaged or too large to be read";
    // The document still loads here: one page is expected, with no objects on it.
    QTest::newRow("a page inflating to 3 GB is left out before it is read")
        << "page bomb" << true << 1 << 0 << "1 part(s) of the file";
    QTest::newRow("a media entry inflating to 500 MB is refused before it is written")
        << "media bombs 1" << true << 1 << 0 << "1 part(s) of the file";
    QTest::newRow("three media entries of 500 MB are refused before they are written")
        << "media bombs 3" << true << 1 << 0 << "3 part(s) of the file";
    QTest::newRow("ten thousand pages of one stroke each open")
        << "stroke pages" << true << 10000 << 10000 << QString();
    // The limit in the message is 2^20, about a tenth of the count claimed.
    QTest::newRow("a directory counting ten million entries is refused as too large")
        << "counted entries" << false << 0 << 0 << "too large to be read: it holds more than 1048576 entries";
    QTest::newRow("a fancy-pen stroke of two million points opens")
        << "fancy stroke" << true << 1 << 1 << QString();
    // The manifest names two pages; the one page and one object expected are the plain first page
    // and its rectangle.
    QTest::newRow("a page nested 10,000 deep is left out, the page before it opens")
        << "nested page" << true << 1 << 1 << deep;
    QTest::newRow("a manifest nested 10,000 deep is refused") << "nested manifest" << false << 0 << 0 << deep;
}

void TstSmartHostile::hostileDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(QString, told);
    const QByteArray file = make(kind);
    QVERIFY(!file.isEmpty());
    SmartFile reader;
    const Hostile::LoadOutcome outcome = Hostile::open(reader, file);
    // Logged before the check, so the costs can be read even when the check fails.
    qInfo().noquote() << Hostile::costs(outcome);
    Hostile::checkOutcome(outcome, {loaded, pages, objects, told, 8 << 20});
}

// Creates the application object before any row runs; the QPixmap in fancyStroke needs one. The
// moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstSmartHostile)
#include "tst_smarthostile.moc"
