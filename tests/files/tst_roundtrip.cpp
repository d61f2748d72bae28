/*
 * Takes a file written by a script through two generations: open, save as target, open, save
 * again, open. The readings of the two saves are compared strictly, while the original reading is
 * held against the first one only for what got lost, less what unheldBy(target) names. Beside the
 * path, open and save are told nothing about the format.
 */
#include "document/bdocument.h"
#include "isolatedfolders.h"
#include "roundtripmaps.h"
#include "roundtripseen.h"
#include "ziptesttools.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace RoundTrip;

namespace {

// Returns an empty array when the script succeeds, otherwise its error output followed by its
// normal output, which becomes the failure text of the row.
QByteArray fixture(const QString &format, const QString &kind, const QString &path)
{
    const ZipTest::ToolResult result =
        ZipTest::runTool(QStringLiteral("python3"),
                         {QStringLiteral(TEST_DATA_DIR "/write-roundtrip-fixtures.py"), format, kind, path});
    return result.exitCode == 0 ? QByteArray() : result.err + result.out;
}

} // namespace

// Documents from files another program wrote: saved, opened and saved again, the second save holds
// what the first one did, object for object; the first loses nothing its format can hold.
class TstRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void secondSaveEqualsTheFirst_data();
    void secondSaveEqualsTheFirst();
};

void TstRoundTrip::secondSaveEqualsTheFirst_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    const QStringList smartKinds{"paragraphs", "placed-text", "table", "group",     "group-of-inks",
                                 "pictures",   "pens",        "arrow", "rotated",   "shade",
                                 "page-link",  "web-link",    "sound", "attachment"};
    // Leaves out "table", "group-of-inks" and "shade" from the list above. The 14 and 11 kinds
    // times three targets give 75 rows.
    const QStringList iwbKinds{"paragraphs", "placed-text", "group",    "pictures", "pens",      "arrow",
                               "rotated",    "page-link",   "web-link", "sound",    "attachment"};
    for (const QString &target :
         {QStringLiteral("notebook"), QStringLiteral("iwb"), QStringLiteral("sorvel")}) {
        for (const QString &kind : smartKinds)
            QTest::addRow("%s from a notebook, saved as %s", qPrintable(kind), qPrintable(target))
                << "notebook" << kind << target;
        for (const QString &kind : iwbKinds)
            QTest::addRow("%s from an iwb, saved as %s", qPrintable(kind), qPrintable(target))
                << "iwb" << kind << target;
    }
}

void TstRoundTrip::secondSaveEqualsTheFirst()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("fixture.") + source);
    const QByteArray problem = fixture(source, kind, original);
    QVERIFY2(problem.isEmpty(), problem.constData());

    std::unique_ptr<BDocument> read = open(original);
    // Guards the comparisons below: a reading that came out empty would have nothing to lose and
    // nothing to drift.
    QVERIFY(read->pageCount() >= 2);
    const QString first = folder.filePath(QStringLiteral("first.") + target);
    QVERIFY(save(read.get(), first));
    // packageFaults looks at the saved file before it is read back, and is asked for the two
    // foreign formats only.
    if (target != QLatin1String("sorvel")) {
        const QString faults = packageFaults(target, first);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
    std::unique_ptr<BDocument> firstRead = open(first);
    const QString second = folder.filePath(QStringLiteral("second.") + target);
    QVERIFY(save(firstRead.get(), second));
    std::unique_ptr<BDocument> secondRead = open(second);

    // The original reading is left out here, since the first save may turn objects into another
    // form; what that save dropped is judged below.
    const QStringList drift = differences(documentMaps(firstRead.get()), documentMaps(secondRead.get()));
    QVERIFY2(drift.isEmpty(), qPrintable(drift.join(QLatin1Char('\n'))));
    const QStringList lost =
        lostOnTheWay(documentSeen(read.get()), documentSeen(firstRead.get()), unheldBy(target));
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
