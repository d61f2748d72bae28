/*
 * Replays kept input files through IwbFile and compares page count, object count, group depth and
 * path length with the row for each file. A row with 0 pages expects a refusal, seen as no loaded
 * signal, and ends there; the others are also saved again to show that what was read can be
 * written. A last test compares the data folder with keptInputs(), so a file added to the folder
 * fails the run until its name is listed.
 */
#include "files/iwb/iwbfile.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// Files that once crashed, exhausted or misled the reader, kept in data/ and replayed with what
// they must give now.
class TstIwbSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void replaysKeptInputs_data();
    void replaysKeptInputs();
    void everyKeptInputHasARow();
};

namespace {

// A new kept file needs its name here as well as a row in replaysKeptInputs_data(), which gives
// its expected results.
const QStringList &keptInputs()
{
    static const QStringList names{
        QStringLiteral("curve-spanning-1e8-units.xml"),
        QStringLiteral("group-nesting-1000-deep.xml"),
        QStringLiteral("fuzz-iwb-object-beyond-int-range.xml"),
    };
    return names;
}

// Counts levels, not groups: no group gives 0, two groups side by side give 1, and a group inside
// a group gives 1 + (1 + 0) = 2. An empty group still counts as a level.
int groupDepth(const BObjectList &objects)
{
    int deepest = 0;
    for (BObject *object : objects) {
        if (auto *group = dynamic_cast<BGroup *>(object))
            deepest = qMax(deepest, 1 + groupDepth(group->memberList()));
    }
    return deepest;
}

} // namespace

void TstIwbSafety::replaysKeptInputs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");   // 0: refused, nothing loaded
    QTest::addColumn<int>("objects"); // with the members of groups
    QTest::addColumn<int>("depth");   // of nested groups
    QTest::addColumn<int>("maxPathElements");
    QTest::newRow("a curve of millions of units is flattened to a bounded path")
        << "curve-spanning-1e8-units.xml" << 1 << 1 << 0 << 1100;
    QTest::newRow("groups nested 1000 deep are refused for their depth")
        << "group-nesting-1000-deep.xml" << 0 << 0 << 0 << 0;
    // packed as content.xml it loads and is saved (the hostile-document test)
    QTest::newRow("a page element alone is no IWB file and loads nothing")
        << "fuzz-iwb-object-beyond-int-range.xml" << 0 << 0 << 0 << 0;
}

void TstIwbSafety::replaysKeptInputs()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(int, depth);
    QFETCH(int, maxPathElements);
    QFile input(QStringLiteral(TEST_DATA_DIR "/") + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    BDocument document(BDocument::Board);
    IwbFile format;
    format.setDocument(&document);
    QSignalSpy loaded(&format, &IOPages::loaded);
    format.loadFrom(&input);
    QCOMPARE(loaded.count(), pages > 0 ? 1 : 0);
    // For a refused file the object, depth and path columns are not looked at; their zeros are
    // fillers.
    if (pages == 0)
        return;
    QCOMPARE(document.pageCount(), pages);
    int count = 0;
    int longest = 0;
    for (BPage *page : document.pages()) {
        // The flat list feeds the totals over all pages, while groupDepth() below starts from
        // objects() and goes into the groups itself.
        const BObjectList all = page->allObjects(false, true);
        count += all.size();
        for (BObject *object : all) {
            if (auto *path = dynamic_cast<BPath *>(object))
                longest = qMax(longest, path->path().elementCount());
        }
        // Checked page by page, so every page of a document has to reach the same depth.
        QCOMPARE(groupDepth(page->objects()), depth);
    }
    QCOMPARE(count, objects);
    QVERIFY2(longest <= maxPathElements, qPrintable(QString::number(longest)));

    // what was read is written again
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    QVERIFY(format.generateContent(QString(), &output));
}

void TstIwbSafety::everyKeptInputHasARow()
{
    // Takes the files directly in the folder with either suffix; subfolders are not searched.
    const QStringList found = QDir(QStringLiteral(TEST_DATA_DIR))
                                  .entryList({QStringLiteral("*.xml"), QStringLiteral("*.iwb")}, QDir::Files);
    for (const QString &name : found)
        QVERIFY2(keptInputs().contains(name), qPrintable(name + QStringLiteral(" is kept but not replayed")));
}

QTEST_MAIN(TstIwbSafety)
#include "tst_iwbsafety.moc"
