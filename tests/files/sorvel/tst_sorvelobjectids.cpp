/*
 * Builds small native documents in which objects share an id, loads them from memory and checks
 * that no stroke is lost and that all ids end up distinct. The helpers write the XML by hand, so
 * ids can clash freely. Each stroke starts at its own x, which identifies it after the load even
 * when its id has changed. A row gives the body, the expected starts, the ids that must survive
 * and the number of renamings.
 */
#include "files/sorvel/sorvelfile.h"

#include "app/services/codecs.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "sorveltesttools.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A stroke's map as attributes; its path starts at x = start, so each stroke can be told apart.
QByteArray strokeAttributes(const QByteArray &prefix, const QByteArray &id, int start)
{
    // The three points differ between strokes only by the shift in x: a start of 100 gives
    // (100,20), (115,35), (130,20).
    QPainterPath path(QPointF(start, 20));
    path.lineTo(start + 15, 35);
    path.lineTo(start + 30, 20);
    return prefix + "objectType=\"T_PEN_PEN\" " + prefix + "objectId=\"" + id + "\" " + prefix + "path=\"" +
           painterPathToString(path).toLatin1() + "\" ";
}

QByteArray stroke(const QByteArray &id, int start)
{
    return "<BObject " + strokeAttributes(QByteArray(), id, start) + "/>";
}

// Members are not elements of their own but prefixed attributes of the group: the first writes
// Sub0_objectId and Sub0_path, the second Sub1_objectId and Sub1_path.
QByteArray group(const QByteArray &id, const QList<QPair<QByteArray, int>> &members)
{
    QByteArray element = "<BObject objectType=\"T_GROUP\" objectId=\"" + id + "\" ";
    for (int i = 0; i < members.size(); ++i)
        element +=
            strokeAttributes("Sub" + QByteArray::number(i) + "_", members.at(i).first, members.at(i).second);
    return element + "/>";
}

// The strokes name no page, so their place after a page element in the body is what ties them to
// it.
QByteArray page(const QByteArray &id)
{
    return "<page page=\"1\" pageId=\"" + id + "\" pageGroup=\"Default\"/>";
}

QByteArray packaged(const QByteArray &body)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><sorvel><storage internal=\"1\"/>" + body + "</sorvel>";
    return "MSORVEL0001" + QByteArray(1, '\0') +
           ZipTest::craftZip({ZipTest::deflatedEntry("pages.xml", xml)}, {}, 12);
}

// Where each stroke of the document starts, page by page, group members included.
QList<int> strokeStarts(BDocument &document)
{
    QList<int> starts;
    for (BPage *page : document.pages()) {
        for (BObject *object : page->allObjects(false, true)) {
            // The list holds the group object as well, which has no path of its own and is passed
            // over here.
            if (auto *path = dynamic_cast<BPath *>(object))
                starts.append(qRound(path->path().elementAt(0).x));
        }
    }
    // The rows list their starts in ascending order, so the order in which pages and objects are
    // visited does not matter.
    std::sort(starts.begin(), starts.end());
    return starts;
}

} // namespace

// A file that holds two objects of one id (as a program that drew its ids without checking them
// wrote one) keeps both: the later object is given an id of its own.
class TstSorvelObjectIds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void twoObjectsOfOneIdAreBothKept_data();
    void twoObjectsOfOneIdAreBothKept();
};

void TstSorvelObjectIds::twoObjectsOfOneIdAreBothKept_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<int>>("starts");
    // ids that must stay, each with where its stroke starts when the object is a stroke
    QTest::addColumn<QStringList>("keptIds");
    // Also the number of warnings expected: with three strokes of one id the first keeps it and
    // two are renamed.
    QTest::addColumn<int>("renamed");

    QTest::newRow("two strokes on one page share an id")
        << page("page.a001") + stroke("c0ffee", 10) + stroke("c0ffee", 100) << QList<int>{10, 100}
        << QStringList{"c0ffee@10"} << 1;
    QTest::newRow("strokes on two pages share an id")
        << page("page.a001") + stroke("c0ffee", 10) + page("page.a002") + stroke("c0ffee", 100)
        << QList<int>{10, 100} << QStringList{"c0ffee@10"} << 1;
    QTest::newRow("three strokes share an id")
        << page("page.a001") + stroke("c0ffee", 10) + stroke("c0ffee", 100) + stroke("c0ffee", 200)
        << QList<int>{10, 100, 200} << QStringList{"c0ffee@10"} << 2;
    // "beef01" has no start after it, so only the presence of the id is checked, not which member
    // kept it.
    QTest::newRow("two members of a group share an id")
        << page("page.a001") + group("9a0001", {{"beef01", 10}, {"beef01", 100}}) << QList<int>{10, 100}
        << QStringList{"9a0001", "beef01"} << 1;
    QTest::newRow("a group member has the id of a stroke before it")
        << page("page.a001") + stroke("c0ffee", 10) + group("9a0001", {{"c0ffee", 100}})
        << QList<int>{10, 100} << QStringList{"c0ffee@10", "9a0001"} << 1;
    QTest::newRow("distinct ids stay as they are")
        << page("page.a001") + stroke("c0ffee", 10) + stroke("decade", 100) << QList<int>{10, 100}
        << QStringList{"c0ffee@10", "decade@100"} << 0;
}

void TstSorvelObjectIds::twoObjectsOfOneIdAreBothKept()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, starts);
    QFETCH(QStringList, keptIds);
    QFETCH(int, renamed);

    QByteArray file = packaged(body);
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    BDocument document(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&document);
    // Each call covers one warning and has to come before the load. A warning that never arrives
    // fails the test, so fewer renamings than the row states are noticed.
    for (int i = 0; i < renamed; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("two objects have the id"));
    reader.loadFrom(&device);

    QCOMPARE(strokeStarts(document), starts);
    // The list keeps repeated ids while the hash would overwrite them, so comparing the list with
    // its set reveals a clash.
    QStringList ids;
    QHash<QString, BObject *> byId;
    for (BPage *page : document.pages()) {
        for (BObject *object : page->allObjects(false, true)) {
            ids.append(object->objectId());
            byId.insert(object->objectId(), object);
        }
    }
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString &kept : keptIds) {
        // "c0ffee@10" gives the id "c0ffee" and the start 10; an entry without @ is the id as a
        // whole.
        const QString id = kept.section(QLatin1Char('@'), 0, 0);
        QVERIFY2(byId.contains(id), qPrintable(id));
        // the earlier object keeps the id; the later one is the one renamed
        if (kept.contains(QLatin1Char('@'))) {
            auto *path = dynamic_cast<BPath *>(byId.value(id));
            QVERIFY(path);
            QCOMPARE(qRound(path->path().elementAt(0).x), kept.section(QLatin1Char('@'), 1).toInt());
        }
    }
    // Ids given during the load must have the same form as the old ones: six lowercase hex digits.
    // The ids in the rows have to keep to it too, since they are checked here as well.
    static const QRegularExpression hexId(QStringLiteral("^[0-9a-f]{6}$"));
    for (const QString &id : ids)
        QVERIFY2(hexId.match(id).hasMatch(), qPrintable(id));
}

QTEST_MAIN(TstSorvelObjectIds)
#include "tst_sorvelobjectids.moc"
