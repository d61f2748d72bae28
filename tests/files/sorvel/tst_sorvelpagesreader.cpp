/*
 * Checks that pages.xml gives the same items and the same error however its text is cut. readAll()
 * drains a SorvelPagesReader with a chosen piece size into a Reading, and outline() turns the
 * items into one line, which the data rows spell out as their expected result. Head, page() and
 * object() build the texts, with a fixed number of lines each, so that the line numbers in
 * expected errors can be counted by hand. Other tests parse a lone piece, look at how strokes are
 * held, or feed a generated text with one huge element.
 */
#include "files/sorvel/sorvelpagesreader.h"

#include "document/objectidclaims.h"
#include "document/propertykeys.h"

#include <QBuffer>
#include <QtTest>

#include <climits>

// pages.xml is read in pieces on several threads; whatever the text, the items and the error must be
// those of the text read in one pass.
class TstSorvelPagesReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test ties a slot to its rows by name: readsAsOnePass runs once for each row that
    // readsAsOnePass_data adds. Renaming one without the other leaves the test without data.
    void readsAsOnePass_data();
    void readsAsOnePass();
    void manyPagesComeInOrder();
    void pieceEndingWithinAnElementIsAstray();
    void strokesAreReadWithoutAMap_data();
    void strokesAreReadWithoutAMap();
    void strokesOfOneIdAreKeptApart();
    void elementBeyondTheBoundEndsTheReading_data();
    void elementBeyondTheBoundEndsTheReading();
};

namespace {

struct Reading
{
    QVector<SorvelPagesItem> items;
    QString error;
};

// Reads the whole text through a fresh reader with its own id claims, so ids claimed in one
// reading can't alter the next. A small pieceBytes asks for many pieces, INT_MAX for as few as the
// text allows.
Reading readAll(const QByteArray &text, int pieceBytes)
{
    // QBuffer works on the array it is pointed to and takes no const one, hence the copy; it has
    // to outlive the buffer.
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ObjectIdClaims ids;
    Reading reading;
    {
        SorvelPagesReader reader(&buffer, &ids,
                                 {[](BProperties &, bool) {}, []() { return QStringLiteral("media"); }},
                                 pieceBytes);
        QVector<SorvelPagesItem> batch;
        // All of batch is appended after each successful call, so next() must leave only new items
        // in it. The error is asked for once next() has returned false, while the reader still
        // exists.
        while (reader.next(batch)) {
            for (const SorvelPagesItem &item : qAsConst(batch))
                reading.items.append(item);
        }
        reading.error = reader.errorString();
    }
    return reading;
}

// The items as one line: a letter per kind, with the page's or object's id, the storage flag, a
// metadata count or an actions text, so that a failure shows where two readings part.
QString outline(const QVector<SorvelPagesItem> &items)
{
    QStringList parts;
    for (const SorvelPagesItem &item : items) {
        // Items that are not internal get a trailing mark: after a storage element with
        // internal="0", page p2 shows as "P:p2!".
        const QString internal = item.internal ? QString() : QStringLiteral("!");
        switch (item.kind) {
        case SorvelPagesItem::Metadata:
            parts << QStringLiteral("M%1").arg(item.metadata.size());
            break;
        case SorvelPagesItem::Storage:
            parts << QStringLiteral("S%1").arg(item.internal);
            break;
        case SorvelPagesItem::Page:
            parts << QStringLiteral("P:") + item.map.value(Keys::PageId) + internal;
            break;
        case SorvelPagesItem::Actions:
            // Drops everything up to the first '>', which is the opening tag, so the rows needn't
            // spell out how that tag is written. What remains runs to the closing tag:
            // "<actions>x</actions>" would show as "x</actions>".
            parts << QStringLiteral("A:") + item.text.section(QLatin1Char('>'), 1, -1);
            break;
        case SorvelPagesItem::Object:
            // a stroke read without a map holds its id among its values
            parts << QStringLiteral("O:") +
                         (item.path.mapless ? item.path.object.objectId.value
                                            : item.map.value(Keys::ObjectId)) +
                         internal;
            break;
        case SorvelPagesItem::Notes:
            parts << QStringLiteral("N:") + item.text;
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

const char *Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sorvel xmlns:sorvel=\"urn:lumora:sorvel\">\n"
                   "<metadata a=\"1\" b=\"2\"/>\n<storage internal=\"1\"/>\n";

// Ends in exactly one line break, as object() does; the line numbers expected below rest on that.
QByteArray page(const char *id)
{
    return QByteArray("<page pageId=\"") + id + "\" pageGroup=\"Default\"/>\n";
}

// The attributes in more follow a space, so callers pass them without a leading one; with none
// given the tag is still well formed.
QByteArray object(const char *id, const QByteArray &more = QByteArray())
{
    return QByteArray("<BObject objectType=\"T_PEN_PEN\" objectId=\"") + id + "\" " + more + "/>\n";
}

} // namespace

void TstSorvelPagesReader::readsAsOnePass_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("error"); // its start

    const QByteArray head = Head;
    const QByteArray end = "</sorvel>\n";
    QTest::newRow("pages with actions, objects and notes")
        << head + page("p1") + "<actions><action kind=\"go\">x</action></actions>\n" + object("o1") +
               object("o2") + page("p2") + object("o3") + "<notes notes=\"bm90ZQ==\"/>\n" + end
        << "M2 S1 P:p1 A:<action kind=\"go\">x</action></actions> O:o1 O:o2 P:p2 O:o3 N:bm90ZQ=="
        << QString();
    QTest::newRow("a comment holding a page tag is no page")
        << head + page("p1") + object("o1") + "<!-- <page pageId=\"c\"/> <BObject objectId=\"c\"/> -->\n" +
               object("o2") + end
        << "M2 S1 P:p1 O:o1 O:o2" << QString();
    QTest::newRow("a processing instruction holding a page tag is no page")
        << head + page("p1") + "<?note <page pageId=\"c\"/> ?>\n" + object("o1") + end << "M2 S1 P:p1 O:o1"
        << QString();
    // The brackets and quotes from the CDATA section come back escaped, so the stored actions text
    // can be parsed again without a page appearing in it.
    QTest::newRow("CDATA in actions stays their text")
        << head + page("p1") + "<actions><![CDATA[<page pageId=\"c\"/>]]></actions>\n" + object("o1") + end
        << "M2 S1 P:p1 A:&lt;page pageId=&quot;c&quot;/&gt;</actions> O:o1" << QString();
    // A '>' inside quotes ends no tag, and an apostrophe inside double quotes ends no value.
    // Looking for places to cut therefore has to follow the quoting.
    QTest::newRow("quoted values holding brackets and the other quote")
        << head + page("p1") + object("o1", "hyperlink=\"a>b'c\" pageTitle='x\">y'") + object("o2") + end
        << "M2 S1 P:p1 O:o1 O:o2" << QString();
    // The nested page m comes out before the storage item, and it counts as a first page: o0 after
    // it is kept, while the next row's object, with no page before it, is dropped.
    QTest::newRow("a page within the metadata is read as a page")
        << QByteArray(Head).replace("<metadata a=\"1\" b=\"2\"/>",
                                    "<metadata a=\"1\"><page pageId=\"m\"/></metadata>") +
               object("o0") + page("p1") + object("o1") + end
        << "M1 P:m S1 O:o0 P:p1 O:o1" << QString();
    QTest::newRow("an object before the first page is skipped")
        << head + object("early") + page("p1") + object("o1") + end << "M2 S1 P:p1 O:o1" << QString();
    QTest::newRow("storage between pages holds from there on")
        << head + page("p1") + object("o1") + "<storage internal=\"0\"/>\n" + page("p2") + object("o2") + end
        << "M2 S1 P:p1 O:o1 S0 P:p2! O:o2!" << QString();
    // The entity is declared ahead of the root but used in p1's object and in the second page's
    // id. A piece parsed without that declaration could not turn "&who;" into "Ann".
    QTest::newRow("a document type's entity reaches every page")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE sorvel [<!ENTITY who \"Ann\">]>\n<sorvel>\n") +
               page("p1") + object("o1", "hyperlink=\"&who;\"") + page("&who;") + end
        << "P:p1 O:o1 P:Ann" << QString();
    QTest::newRow("no page at all") << head + end << "M2 S1" << QString();

    // line numbers count from the text's start, whatever piece the error falls in
    QTest::newRow("a page left open ends in a mismatch at the root's end")
        << head + "<page pageId=\"p1\">\n" + object("o1") + page("p2") + object("o2") + end
        << "M2 S1 P:p1 O:o1 P:p2 O:o2"
        << "line 9:";
    QTest::newRow("a bracket within a value stops the reading there")
        << head + page("p1") + object("o1") + page("p2") + object("o2", "hyperlink=\"a<b\"") + page("p3") +
               end
        << "M2 S1 P:p1 O:o1 P:p2"
        << "line 8:";
    QTest::newRow("a text cut short in its third page")
        << head + page("p1") + object("o1") + page("p2") + object("o2") + page("p3") +
               "<BObject objectId=\"o3\" "
        << "M2 S1 P:p1 O:o1 P:p2 O:o2 P:p3"
        << "line 10:";
    QTest::newRow("a wrong end tag in the second page")
        << head + page("p1") + object("o1") + page("p2") + "</page>\n" + object("o2") + end
        << "M2 S1 P:p1 O:o1 P:p2"
        << "line 8:";
    // The root and 63 nested elements make 64 levels, the deepest nesting still read. The next
    // rows add one level: a further x around these, or actions holding 63 elements of its own (1 +
    // 1 + 63 = 65).
    const QByteArray deep = QByteArray("<x>").repeated(63) + QByteArray("</x>").repeated(63);
    QTest::newRow("elements 64 levels deep with the root are read")
        << head + page("p1") + deep + page("p2") + end << "M2 S1 P:p1 P:p2" << QString();
    QTest::newRow("elements 65 levels deep end the reading there")
        << head + page("p1") + "<x>" + deep + "</x>" + page("p2") + end << "M2 S1 P:p1"
        << "elements nested deeper than 64 levels at line 6";
    QTest::newRow("actions 65 levels deep end the reading there")
        << head + page("p1") + "<actions>" + QByteArray("<a>").repeated(63) +
               QByteArray("</a>").repeated(63) + "</actions>" + page("p2") + end
        << "M2 S1 P:p1"
        << "elements nested deeper than 64 levels";
    QTest::newRow("an element after the root's end")
        << head + page("p1") + object("o1") + end + page("p2") << "M2 S1 P:p1 O:o1"
        << "line 8:";
}

void TstSorvelPagesReader::readsAsOnePass()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, items);
    QFETCH(QString, error);
    // cut at every element under the root, at every few, and only after the head
    for (const int pieceBytes : {1, 120, INT_MAX}) {
        const Reading reading = readAll(text, pieceBytes);
        QCOMPARE(outline(reading.items), items);
        // The rows give only the start of an error, because the rest is the XML reader's own
        // wording.
        if (error.isEmpty())
            QCOMPARE(reading.error, QString());
        else
            QVERIFY2(reading.error.startsWith(error), qPrintable(reading.error));
    }
    // The outline shows little more than ids and counts. Here the full error texts are compared,
    // and the maps with the attributes that the outline leaves out.
    const Reading whole = readAll(text, INT_MAX);
    const Reading cut = readAll(text, 1);
    QCOMPARE(cut.error, whole.error);
    for (int i = 0; i < whole.items.size(); ++i)
        QCOMPARE(cut.items.at(i).map, whole.items.at(i).map);
}

void TstSorvelPagesReader::manyPagesComeInOrder()
{
    // more pieces than readers and than may wait at once, so that they finish out of order
    QByteArray text = Head;
    QStringList expected{QStringLiteral("M2"), QStringLiteral("S1")};
    // Pages hold 1 to 7 objects in turn, so the work differs from piece to piece. Over 300 pages
    // that makes 1197 objects, each with an id naming its page and place, such as p8o1.
    for (int p = 0; p < 300; ++p) {
        const QByteArray pageId = "p" + QByteArray::number(p);
        text += page(pageId.constData());
        expected << QStringLiteral("P:") + QString::fromLatin1(pageId);
        for (int o = 0; o < 1 + p % 7; ++o) {
            const QByteArray id = pageId + "o" + QByteArray::number(o);
            text += object(id.constData(), "path=\"\"");
            expected << QStringLiteral("O:") + QString::fromLatin1(id);
        }
    }
    text += "</sorvel>\n";
    // At 64 bytes a piece is little longer than one object line: the one for p0o0 takes 58 bytes.
    const Reading reading = readAll(text, 64);
    QCOMPARE(reading.error, QString());
    QCOMPARE(outline(reading.items), expected.join(QLatin1Char(' ')));
}

void TstSorvelPagesReader::pieceEndingWithinAnElementIsAstray()
{
    // a piece cut where the reader stands within an element is read again with what follows
    SorvelPagesPiece piece;
    // The page is opened but not closed, so the bytes end one element deeper than the root. As the
    // piece is not the last, that is no error yet but Astray.
    piece.bytes = QByteArray(Head) + "<page pageId=\"p1\">\n" + object("o1");
    piece.last = false;
    const std::atomic<bool> stop{false};
    const SorvelPagesParse parse = parsePagesPiece(piece, stop);
    QCOMPARE(parse.end, SorvelPagesParse::Astray);
    // Closing the page brings the end back to the root's level. The root itself stays open, which
    // is normal for any piece but the last.
    piece.bytes += "</page>\n";
    QCOMPARE(parsePagesPiece(piece, stop).end, SorvelPagesParse::Whole);
}

void TstSorvelPagesReader::strokesAreReadWithoutAMap_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("mapless");
    QTest::newRow("a pen stroke") << object("o1", "path=\"\" locked=\"1\" timestamp=\"12\"") << true;
    QTest::newRow("a line") << QByteArray("<BObject objectType=\"T_LINE_LINE\" objectId=\"o1\"/>") << true;
    // A single attribute beyond those of a plain stroke, here a link and in the next row a file
    // source, is enough to have the object read through its map.
    QTest::newRow("a pen stroke with a link") << object("o1", "hyperlink=\"page2\"") << false;
    QTest::newRow("a pen stroke with a key of another kind") << object("o1", "fileSource=\"a.png\"") << false;
    QTest::newRow("a text") << QByteArray("<BObject objectType=\"T_TEXT\" objectId=\"o1\"/>") << false;
}

void TstSorvelPagesReader::strokesAreReadWithoutAMap()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, mapless);
    const Reading reading = readAll(QByteArray(Head) + page("p1") + element + "</sorvel>\n", INT_MAX);
    QCOMPARE(reading.error, QString());
    // Metadata, storage, page and the element under test, which is therefore the last item.
    QCOMPARE(reading.items.size(), 4);
    const SorvelPagesItem &item = reading.items.last();
    QCOMPARE(item.kind, SorvelPagesItem::Object);
    QCOMPARE(item.path.mapless, mapless);
    // An object's values are held in one place only: a mapless stroke leaves its map empty, so
    // code asking the map for the id would find none.
    QCOMPARE(item.map.isEmpty(), mapless);
    const QString id = mapless ? item.path.object.objectId.value : item.map.value(Keys::ObjectId);
    QCOMPARE(id, QStringLiteral("o1"));
    QVERIFY(item.bytes > 0);
}

void TstSorvelPagesReader::strokesOfOneIdAreKeptApart()
{
    const Reading reading =
        readAll(QByteArray(Head) + page("p1") + object("same") + object("same") + "</sorvel>\n", INT_MAX);
    QCOMPARE(reading.items.size(), 5);
    // Items 0 to 2 are metadata, storage and the page. The first stroke keeps the id it was
    // written with; the second gets a different one of the same length.
    const QString first = reading.items.at(3).path.object.objectId.value;
    const QString second = reading.items.at(4).path.object.objectId.value;
    QCOMPARE(first, QStringLiteral("same"));
    QVERIFY(second != first);
    QCOMPARE(second.size(), first.size());
}

namespace {

// A text made as it is read: a start, a long run of one byte, an end; nothing of it is kept.
class RunDevice : public QIODevice
{
public:
    // Opens itself, so it can be handed to a reader at once. m_at then moves through head, run and
    // tail as if they were one text.
    RunDevice(const QByteArray &head, char fill, qint64 count, const QByteArray &tail)
        : m_head(head), m_fill(fill), m_count(count), m_tail(tail)
    {
        open(QIODevice::ReadOnly);
    }
    // Being sequential, it can only be read forwards and offers no seeking, so the reader can't
    // look ahead or go back.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 n = 0;
        while (n < maxSize) {
            if (m_at < m_head.size()) {
                data[n++] = m_head.at(int(m_at++));
            } else if (m_at < m_head.size() + m_count) {
                // The run is filled in blocks, limited by the room left in data and by what
                // remains of the run, so hundreds of megabytes cost no loop step per byte.
                const qint64 run = qMin(maxSize - n, m_head.size() + m_count - m_at);
                memset(data + n, m_fill, size_t(run));
                n += run;
                m_at += run;
            } else if (m_at < m_head.size() + m_count + m_tail.size()) {
                data[n++] = m_tail.at(int(m_at++ - m_head.size() - m_count));
            } else {
                // Past the tail the loop ends early, giving a short count and then 0 on further
                // calls.
                break;
            }
        }
        return n;
    }
    // QIODevice declares this pure virtual, so it has to exist; -1 reports that nothing can be
    // written.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    char m_fill;
    qint64 m_count;
    QByteArray m_tail;
    qint64 m_at = 0;
};

} // namespace

void TstSorvelPagesReader::elementBeyondTheBoundEndsTheReading_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("items");

    const QByteArray head = Head;
    // what went before the element in its piece goes with it
    QTest::newRow("a value of 300 MB") << head + page("p1") + "<BObject objectId=\"o\" text=\""
                                       << "M2 S1";
    // With a document type the text stays in one piece, so the metadata-free head, p1 and the huge
    // element are lost together and no item is expected.
    QTest::newRow("300 MB of text after a document type, where no cut falls")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE sorvel>\n<sorvel>") + page("p1") +
               "<BObject objectId=\"o\" text=\""
        << QString();
}

void TstSorvelPagesReader::elementBeyondTheBoundEndsTheReading()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, items);
    // The run is 300 * 1048576 = 314572800 bytes, beyond the 256 MB named in the error. The shift
    // is done in qint64 to match the device's count.
    RunDevice text(start, 'a', qint64(300) << 20, "\"/></sorvel>\n");
    ObjectIdClaims ids;
    QVector<SorvelPagesItem> all;
    QString error;
    {
        SorvelPagesReader reader(&text, &ids, {[](BProperties &, bool) {}, []() { return QString(); }});
        QVector<SorvelPagesItem> batch;
        while (reader.next(batch))
            all += batch;
        error = reader.errorString();
    }
    // Items handed out before the failure stay valid, so they are checked along with the error.
    QCOMPARE(outline(all), items);
    QCOMPARE(error, QStringLiteral("an element of more than 256 MB"));
}

QTEST_GUILESS_MAIN(TstSorvelPagesReader)
#include "tst_sorvelpagesreader.moc"
