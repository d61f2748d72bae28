/*
 * Holds the quick scan of plain pieces against the XML reader. Each row gives a head, the piece's
 * own bytes and whether the scan may take them; pieceOf() joins these into a piece from the middle
 * of a text. The test parses it with the reader alone, with the scan alone and with
 * parsePagesPiece(), and compareItems() checks the results field by field. A row that is not plain
 * must be declined by the scan without leaving items behind.
 */
#include "app/services/codecs.h"
#include "files/sorvel/sorvelpagesparse.h"
#include "files/sorvel/sorvelpagesplain.h"

#include <QPainterPath>
#include <QtTest>

// A piece of plain elements is scanned without the XML reader; whatever the piece holds, what it
// gives must be what the XML reader gives, and anything beyond plain is left to the reader.
class TstSorvelPlainPieces : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheXmlReader_data();
    void readsAsTheXmlReader();
};

namespace {

// The root is opened and not closed, as it stands for a piece cut from the middle. Encoding and
// document type are settled here, so rows vary the head to see that the scan heeds it.
const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sorvel>\n";

// A stroke with a real encoded path, so that the decoded and the flattened path can both be
// compared. Attributes in more come last, after a space.
QByteArray stroke(const char *id, const QByteArray &more = QByteArray())
{
    QPainterPath path;
    path.moveTo(10, 10);
    path.lineTo(20, 15);
    path.lineTo(30, 12);
    return QByteArray("<BObject objectType=\"T_PEN_PEN\" objectId=\"") + id + "\" path=\"" +
           painterPathToString(path).toLatin1() + "\" zValue=\"3\" locked=\"0\" " + more + "/>\n";
}

// headBytes marks where the piece's own bytes begin, 48 for Head, and headElements tells that one
// element, the root, is open there. last stays false, as the scan declines a last piece.
SorvelPagesPiece pieceOf(const QByteArray &head, const QByteArray &own)
{
    SorvelPagesPiece piece;
    piece.index = 1;
    piece.bytes = head + own;
    piece.headBytes = head.size();
    piece.headElements = 1;
    piece.last = false;
    return piece;
}

// A failing QCOMPARE returns from this helper only; the test is marked as failed but its caller
// goes on. Comparing the sizes first keeps the index valid in both lists.
void compareItems(const QVector<SorvelPagesItem> &got, const QVector<SorvelPagesItem> &expected)
{
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        const SorvelPagesItem &a = got.at(i);
        const SorvelPagesItem &b = expected.at(i);
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(a.map, b.map);
        QCOMPARE(a.metadata, b.metadata);
        QCOMPARE(a.text, b.text);
        QCOMPARE(a.bytes, b.bytes);
        QCOMPARE(a.path.mapless, b.path.mapless);
        QCOMPARE(a.path.object.objectId.value, b.path.object.objectId.value);
        QCOMPARE(a.path.object.objectType.value, b.path.object.objectType.value);
        QCOMPARE(a.path.object.zValue.value, b.path.object.zValue.value);
        QCOMPARE(a.path.object.locked.value, b.path.object.locked.value);
        QCOMPARE(a.path.object.pen.value, b.path.object.pen.value);
        QCOMPARE(a.path.stroke.path.value, b.path.stroke.path.value);
        QCOMPARE(a.path.stroke.flattened.path(), b.path.stroke.flattened.path());
    }
}

} // namespace

void TstSorvelPlainPieces::readsAsTheXmlReader_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("own");
    // True where the scan must take the piece and agree with the reader, false where it must
    // decline, be the piece well formed or not.
    QTest::addColumn<bool>("plain");

    const QByteArray page = "<page pageId=\"p1\" pageGroup=\"Default\"/>\n";
    QTest::newRow("pages and strokes") << Head << page + stroke("o1") + stroke("o2") + page << true;
    QTest::newRow("a page holding its objects")
        << Head << QByteArray("<page pageId=\"p1\">\n") + stroke("o1") + "</page >\n"
        << true;
    QTest::newRow("an image is read through its map")
        << Head << page + "<BObject objectType=\"T_IMAGE\" objectId=\"i1\" fileSource=\"a.png\"/>\n"
        << true;
    QTest::newRow("a stroke with a link is read through its map")
        << Head << page + stroke("o1", "hyperlink=\"pidx://2\"") << true;
    // The stroke inside x gives no item although it would count on its own: skipping covers an
    // unknown element's whole content.
    QTest::newRow("an unknown element and what it holds are skipped")
        << Head << page + "<x a=\"1\"><y b='2'/><BObject objectType=\"T_PEN_PEN\" objectId=\"in\"/></x>\n"
        << true;
    QTest::newRow("single quotes, a closing bracket and the other quote in values")
        << Head << QByteArray("<page pageId='p1' pageTitle='a>\"b'/>\n") << true;
    QTest::newRow("spaces and line breaks around names and values")
        << Head << QByteArray("<page\n pageId = \"p1\"\r\n\tpageGroup=\t'g' />\n") << true;
    QTest::newRow("no declaration in the head") << QByteArray("<sorvel>\n") << page + stroke("o1") << true;
    // Empty actions are plain, even with quotes and a bracket in an attribute value; the rows with
    // something inside them, be it only a line break, are left to the reader.
    QTest::newRow("actions that hold nothing")
        << Head << page + "<actions/>\n" + stroke("o1") + page + "<actions kind='a\"b>c' />\n"
        << true;
    QTest::newRow("an empty piece") << Head << QByteArray("\n") << true;
    // 63 elements under the root reach level 64, the last one allowed; the row with 65 levels
    // wraps one more x around them and is declined.
    const QByteArray deep = QByteArray("<x>").repeated(63) + QByteArray("</x>").repeated(63);
    QTest::newRow("elements 64 levels deep with the root") << Head << page + deep << true;

    // left to the reader
    QTest::newRow("an entity reference")
        << Head << QByteArray("<page pageId=\"p1\" pageTitle=\"a&amp;b\"/>\n") << false;
    QTest::newRow("a character reference")
        << Head << QByteArray("<page pageId=\"p&#49;\"/>\n") + stroke("o1") << false;
    // XML turns a literal tab or line break in an attribute value into a space, so copying the
    // bytes as they stand would give another value than the reader's.
    QTest::newRow("a tab within a value") << Head << QByteArray("<page pageId=\"p\t1\"/>\n") << false;
    QTest::newRow("a line break within a value") << Head << QByteArray("<page pageId=\"p\n1\"/>\n") << false;
    QTest::newRow("a control byte within a value")
        << Head << QByteArray("<page pageId=\"p\x01\"/>\n") << false;
    QTest::newRow("letters beyond ASCII")
        << Head << QByteArray("<page pageId=\"p1\" pageTitle=\"Zo\xC3\xAB\"/>\n") << false;
    // The bytes FF and FE occur nowhere in valid UTF-8, so whether this is an error is the
    // reader's to say.
    QTest::newRow("bytes that are no UTF-8")
        << Head << QByteArray("<page pageId=\"p1\" pageTitle=\"\xFF\xFE\"/>\n") << false;
    // far into a long value, where the scan takes many bytes at a time
    const QByteArray longValue(37, 'A');
    for (const char *bad : {"&amp;", "\xC3\xAB", "\x01", "<"}) {
        // The row is named by the bytes in hex, such as c3ab or 01, because a control byte can't
        // be shown in a test's name.
        QTest::addRow("%s after 37 bytes of a value", QByteArray(bad).toHex().constData())
            << Head << QByteArray("<page pageId=\"p1\" pageTitle=\"") + longValue + bad + longValue + "\"/>\n"
            << false;
    }
    QTest::newRow("the other quote far into a long value")
        << Head << QByteArray("<page pageId=\"p1\" pageTitle=\"") + longValue + "'" + longValue + "\"/>\n"
        << true;
    QTest::newRow("a comment") << Head << page + "<!-- <page pageId=\"c\"/> -->\n" << false;
    QTest::newRow("CDATA") << Head << QByteArray("<x><![CDATA[<page/>]]></x>\n") << false;
    QTest::newRow("a processing instruction") << Head << page + "<?note x?>\n" << false;
    QTest::newRow("text between elements") << Head << page + "words\n" << false;
    QTest::newRow("a prefixed name") << Head << QByteArray("<a:page xmlns:a=\"urn:a\" pageId=\"p1\"/>\n")
                                     << false;
    QTest::newRow("a namespace declared by an element")
        << Head << QByteArray("<page xmlns=\"urn:a\" pageId=\"p1\"/>\n") << false;
    // Giving an attribute twice is an error in XML; a scan that simply kept one of the two values
    // would hide it.
    QTest::newRow("a name given twice")
        << Head << QByteArray("<page pageId=\"p1\" pageId=\"p2\"/>\n") + stroke("o1") << false;
    QTest::newRow("attributes without space between them")
        << Head << QByteArray("<page pageId=\"p1\"pageGroup=\"g\"/>\n") << false;
    QTest::newRow("an unquoted value") << Head << QByteArray("<page pageId=p1/>\n") << false;
    QTest::newRow("a bracket within a value") << Head << QByteArray("<page pageId=\"a<b\"/>\n") << false;
    QTest::newRow("a name starting with a digit") << Head << QByteArray("<1page/>\n") << false;
    QTest::newRow("an element left open") << Head << page + "<page pageId=\"p2\">\n" + stroke("o1") << false;
    QTest::newRow("an end tag of another element")
        << Head << QByteArray("<page pageId=\"p1\">\n") + stroke("o1") + "</pages>\n"
        << false;
    QTest::newRow("the root's end with more after it") << Head << page + "</sorvel>\n" + page << false;
    QTest::newRow("cut short within a tag") << Head << page + "<BObject objectId=\"o" << false;
    QTest::newRow("cut short after a name") << Head << page + "<page" << false;
    QTest::newRow("a lone bracket at the end") << Head << page + "<" << false;
    QTest::newRow("elements 65 levels deep with the root") << Head << page + "<x>" + deep + "</x>" << false;
    QTest::newRow("actions holding an action") << Head << page + "<actions><action kind=\"go\"/></actions>\n"
                                               << false;
    QTest::newRow("actions left open") << Head << page + "<actions>\n" << false;
    QTest::newRow("notes") << Head << page + "<notes notes=\"bm90ZQ==\"/>\n" << false;
    QTest::newRow("storage") << Head << page + "<storage internal=\"0\"/>\n" << false;
    QTest::newRow("metadata") << Head << page + "<metadata a=\"1\"/>\n" << false;
    // The names a0 to a4999 all differ, so with pageId the element has 5001 attributes and is well
    // formed. It is declined for their number, not for a repeated name.
    QByteArray many = "<page pageId=\"p1\"";
    for (int i = 0; i < 5000; ++i)
        many += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("an element of thousands of attributes") << Head << many + "/>\n" << false;
    // The piece's own bytes are plain ASCII here and in the next two rows; the head alone is the
    // reason to decline.
    QTest::newRow("a head declaring another encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<sorvel>\n") << page << false;
    // A document type can give attributes default values, which show nowhere in the element's own
    // bytes.
    QTest::newRow("a head with a document type")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE sorvel [<!ATTLIST page pageGroup CDATA \"dtd\">]>\n"
                      "<sorvel>\n")
        << page << false;
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end.
    QTest::newRow("a head in UTF-16") << QByteArray("\xFF\xFE<\0s\0>\0", 8) << page << false;
}

void TstSorvelPlainPieces::readsAsTheXmlReader()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, own);
    QFETCH(bool, plain);
    const SorvelPagesPiece piece = pieceOf(head, own);
    const std::atomic<bool> stop{false};
    // The reader's result is the measure for both comparisons below, so it is taken without the
    // scan having any part in it.
    const SorvelPagesParse reader = parsePagesPieceWithReader(piece, stop);
    SorvelPagesParse scanned;
    QCOMPARE(parsePlainPagesPiece(piece, stop, scanned), plain);
    if (plain) {
        QCOMPARE(scanned.end, SorvelPagesParse::Whole);
        QCOMPARE(reader.end, SorvelPagesParse::Whole);
        compareItems(scanned.items, reader.items);
    } else {
        // A declined piece is read again from its start, so items left over from the scan would
        // risk coming twice.
        QVERIFY(scanned.items.isEmpty());
    }
    // the two together read every piece as the reader alone does, errors included
    const SorvelPagesParse both = parsePagesPiece(piece, stop);
    QCOMPARE(both.end, reader.end);
    QCOMPARE(both.error, reader.error);
    compareItems(both.items, reader.items);
    // the last piece and the head are always the reader's
    SorvelPagesPiece last = piece;
    // Bytes that were plain a moment ago must now be declined, for the flag alone. Only the
    // returned value counts here, as scanned may still hold the items of the earlier call.
    last.last = true;
    QVERIFY(!parsePlainPagesPiece(last, stop, scanned));
}

QTEST_GUILESS_MAIN(TstSorvelPlainPieces)
#include "tst_sorvelplainpieces.moc"
