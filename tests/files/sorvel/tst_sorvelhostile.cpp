/*
 * Loads oversized, deeply nested and very long documents through SorvelFile and compares the
 * outcome with what the row expects. A row names its document by a short kind string, which make()
 * turns into file bytes once the test runs. The helpers build those bytes from the inside out:
 * elements, pages.xml, the zip, then the header in front. Picture rows also check that the
 * document still holds the encoded picture unchanged.
 */
#include "files/sorvel/sorvelfile.h"

#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "hostileinputs.h"
#include "hostileload.h"
#include "sorveltesttools.h"

#include <QBuffer>
#include <QtTest>

// Native documents built to exhaust the reader: each opens or is refused with a message, within a
// bound of memory, and leaves nothing in the temporary folder once it is closed.
class TstSorvelHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void hostileDocuments_data();
    void hostileDocuments();
};

namespace {

// The closing root tag follows the body directly. The bomb inputs cut that tag off again by its
// exact text, newline included, so a change here has to be made there too.
QByteArray pagesXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sorvel><storage internal=\"1\"/>\n" + body +
           "</sorvel>\n";
}

QByteArray pageElement(const QByteArray &id, const QByteArray &more = QByteArray())
{
    return "<page page=\"1\" pageId=\"" + id + "\" pageGroup=\"Default\" " + more + "/>\n";
}

// The extra attributes go in unescaped; base64 text fits, having no quotes, ampersands or angle
// brackets. The element names page p1, so the body needs a page of that id.
QByteArray imageElement(const QByteArray &id, const QByteArray &more)
{
    return "<BObject objectType=\"T_IMAGE\" objectId=\"" + id + "\" pageId=\"p1\" zValue=\"1\" " + more +
           "/>\n";
}

QByteArray sorvelFile(const QVector<ZipTest::CraftEntry> &entries)
{
    // The 11 characters and the zero byte put 12 bytes ahead of the zip, the same 12 that craftZip
    // is given.
    return QByteArray("MSORVEL0001") + char(0) + ZipTest::craftZip(entries, {}, 12);
}

QByteArray withPages(const QByteArray &body, QVector<ZipTest::CraftEntry> more = {})
{
    more.prepend(ZipTest::deflatedEntry("pages.xml", pagesXml(body)));
    return sorvelFile(more);
}

// Unlike the crafted inputs, this one comes from the real writer, saved to memory.
QByteArray strokePages(int pages)
{
    BDocument document(BDocument::Board);
    // built as a reader builds it: pages added one by one are no undo steps
    document.setUndoEnabled(false);
    SorvelTest::buildStrokePages(&document, pages, 1);
    SorvelFile writer;
    writer.setDocument(&document);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writer.generateContent(QString(), &buffer);
    return bytes;
}

struct Input
{
    QByteArray file;
    QString keptKey; // the key whose value must come back as it went in
    QByteArray keptValue;
};

// The inputs are made when their row runs: together they would unpack to many gigabytes.
Input make(const QString &kind)
{
    // 64 bits wide because 3000 * MB is 3,145,728,000, more than a 32-bit int can hold.
    constexpr qint64 MB = 1 << 20;
    const QByteArray head = pageElement("p1");
    if (kind.startsWith(QLatin1String("picture "))) {
        // "picture png 23000 object" splits into the format at 1, the side at 2 and the place at
        // 3. Any format but png gives a JPEG, any place but background an image object.
        const QStringList parts = kind.split(QLatin1Char(' '));
        const int side = parts.at(2).toInt();
        const QByteArray picture = parts.at(1) == QLatin1String("png") ? Hostile::transparentPng(side, side)
                                                                       : Hostile::oversizedJpeg(side, side);
        const QByteArray text = picture.toBase64();
        if (parts.at(3) == QLatin1String("background"))
            return {withPages(pageElement("p1", "backgroundPixmap=\"" + text + "\"")), Keys::BackgroundPixmap,
                    text};
        return {withPages(head + imageElement("i1", "pixmap=\"" + text + "\"")), Keys::Pixmap, text};
    }
    if (kind == QLatin1String("pages bomb")) {
        // Without the closing root tag there is room for an object whose text attribute runs to
        // 3000 MB. The tail closes attribute, element and root, so the XML is well formed once
        // fully unpacked.
        return {
            sorvelFile({Hostile::runEntry(
                "pages.xml", pagesXml(head).replace("</sorvel>\n", "") + "<BObject objectId=\"o\" text=\"",
                'a', 3000 * MB, "\"/></sorvel>")}),
            {},
            {}};
    }
    if (kind == QLatin1String("pages bomb declaring 1 MB")) {
        // The last argument is the declared size. Reading that stops after 1 MB has passed the
        // page but is still inside the text attribute, hence one page, no object and a premature
        // end in the row.
        return {
            sorvelFile({Hostile::runEntry(
                "pages.xml", pagesXml(head).replace("</sorvel>\n", "") + "<BObject objectId=\"o\" text=\"",
                'a', 3000 * MB, "\"/></sorvel>", MB)}),
            {},
            {}};
    }
    if (kind.startsWith(QLatin1String("media bombs "))) {
        // The prefix is 12 characters long, so "media bombs 3" leaves "3". Each entry has its own
        // name and an image object that refers to it.
        const int count = kind.mid(12).toInt();
        QByteArray body = head;
        QVector<ZipTest::CraftEntry> entries;
        for (int i = 0; i < count; ++i) {
            const QByteArray name = "big" + QByteArray::number(i) + ".png";
            body += imageElement("i" + QByteArray::number(i), "fileSource=\"" + name + "\"");
            entries.append(Hostile::runEntry(name, QByteArray(), '\0', 500 * MB, QByteArray()));
        }
        return {withPages(body, entries), {}, {}};
    }
    if (kind == QLatin1String("stroke pages"))
        return {strokePages(10000), {}, {}};
    if (kind == QLatin1String("minimal pages")) {
        QByteArray body;
        for (int i = 0; i < 100000; ++i)
            body += pageElement("p" + QByteArray::number(i));
        return {withPages(body), {}, {}};
    }
    // Here the page comes before the nesting and is kept. In the next case it is the innermost
    // content, beyond the depth limit, so no page is read and the load fails.
    if (kind == QLatin1String("nested after a page"))
        return {withPages(head + Hostile::nested("<x>", QByteArray(), "</x>", 10000)), {}, {}};
    if (kind == QLatin1String("nested before any page"))
        return {withPages(Hostile::nested("<x>", head, "</x>", 10000)), {}, {}};
    if (kind == QLatin1String("nested actions"))
        return {withPages(head + Hostile::nested("<actions>", QByteArray(), "</actions>", 10000)), {}, {}};
    // An unknown kind gives an empty file, which the test rejects before loading, so a misspelt
    // row cannot pass.
    return {};
}

} // namespace

void TstSorvelHostile::hostileDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("told"); // in an error or a notice

    const QString reduced = QStringLiteral("shown reduced or as a placeholder");
    // 23,000 squared is 529 million pixels, about 2.1 GB at four bytes each; 40,000 squared is 1.6
    // billion, about 6.4 GB.
    QTest::newRow("a picture of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000 object" << true << 1 << 1 << reduced;
    QTest::newRow("a picture of 40,000 x 40,000 pixels stands as a placeholder")
        << "picture png 40000 object" << true << 1 << 1 << reduced;
    QTest::newRow("a background of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000 background" << true << 1 << 0 << reduced;
    QTest::newRow("a JPEG of 40,000 x 40,000 pixels is shown reduced")
        << "picture jpeg 40000 object" << true << 1 << 1 << reduced;
    QTest::newRow("pages.xml inflating to 3 GB is refused before it is read")
        << "pages bomb" << false << 0 << 0 << "damaged or too large to be read";
    QTest::newRow("pages.xml declaring 1 MB and inflating to 3 GB stops at its declared size")
        << "pages bomb declaring 1 MB" << true << 1 << 0 << "Premature end of document";
    // Unlike a refused pages.xml, a refused medium does not fail the load: the page and its image
    // objects stay, and the message counts the parts.
    QTest::newRow("a media entry inflating to 500 MB is refused before it is written")
        << "media bombs 1" << true << 1 << 1 << "1 part(s) of the file";
    QTest::newRow("three media entries of 500 MB are refused before they are written")
        << "media bombs 3" << true << 1 << 3 << "3 part(s) of the file";
    QTest::newRow("ten thousand pages of one stroke each open")
        << "stroke pages" << true << 10000 << 10000 << QString();
    QTest::newRow("a hundred thousand minimal pages open")
        << "minimal pages" << true << 100000 << 0 << QString();
    QTest::newRow("elements nested 10,000 deep after a page end the reading there")
        << "nested after a page" << true << 1 << 0 << "nested deeper than 64 levels";
    QTest::newRow("elements nested 10,000 deep before any page are refused")
        << "nested before any page" << false << 0 << 0 << "nested deeper than 64 levels";
    QTest::newRow("page actions nested 10,000 deep end the reading there")
        << "nested actions" << true << 1 << 0 << "nested deeper than 64 levels";
}

void TstSorvelHostile::hostileDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(QString, told);
    const Input input = make(kind);
    QVERIFY(!input.file.isEmpty());
    SorvelFile reader;
    QString kept;
    const Hostile::LoadOutcome outcome = Hostile::open(reader, input.file, [&](BDocument &document) {
        // A background is a property of the page, any other kept picture one of the page's first
        // object. Rows without a key leave this empty and skip the last check.
        if (input.keptKey == Keys::BackgroundPixmap)
            kept = document.page(0)->properties().value(Keys::BackgroundPixmap);
        else if (!input.keptKey.isEmpty())
            kept = document.page(0)->objects().value(0)->properties().value(input.keptKey);
    });
    qInfo().noquote() << Hostile::costs(outcome);
    Hostile::checkOutcome(outcome, {loaded, pages, objects, told, 1 << 20});
    if (!input.keptKey.isEmpty())
        QVERIFY2(kept == QString::fromLatin1(input.keptValue), "the picture is not written back as it came");
}

QTEST_MAIN(TstSorvelHostile)
#include "tst_sorvelhostile.moc"
