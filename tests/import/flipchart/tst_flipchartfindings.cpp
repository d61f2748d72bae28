// The fuzz findings kept in the data folder, replayed as their fuzz target reads them, each with
// what it must give.
#include "import/flipchart/flipchartconverter.h"

#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/flipchartgraph.h"
#include "isolatedfolders.h"
#include "objectstreamnames.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// fuzz-container-<what>.bin is a whole file; fuzz-objects-<what>.bin an object stream behind the
// byte that picks its entry's name.
struct Finding
{
    // Doubles as the name of the test row; its prefix decides how the bytes are read.
    const char *file;
    bool refused;
    // How many ids pages() must list afterwards, for refused input too.
    int pages;
};
const QVector<Finding> &findings()
{
    // Add a row here with each file that is put into the data folder; everyKeptFindingHasARow
    // fails until that is done.
    static const QVector<Finding> kept = {};
    return kept;
}

} // namespace

class TstFlipchartFindings : public QObject
{
    Q_OBJECT
private slots:
    void replaysFuzzFindings_data();
    void replaysFuzzFindings();
    void everyKeptFindingHasARow();
};

void TstFlipchartFindings::replaysFuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("pages");
    for (const Finding &finding : findings())
        QTest::newRow(finding.file) << QString::fromLatin1(finding.file) << finding.refused << finding.pages;
    // With no findings, one row with an empty file name makes the test report itself as skipped.
    if (findings().isEmpty())
        QTest::newRow("no findings kept") << QString() << false << 0;
}

void TstFlipchartFindings::replaysFuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(bool, refused);
    QFETCH(int, pages);
    if (file.isEmpty())
        QSKIP("no fuzz findings kept in the data folder");
    const QByteArray input = readFile(QStringLiteral(TEST_DATA_DIR "/") + file);
    QTemporaryDir scratch;
    FlipchartGraph graph;
    FlipchartConverter converter(scratch.path(), graph);
    if (file.startsWith(QLatin1String("fuzz-objects-"))) {
        QVERIFY(!input.isEmpty());
        // The cast matters where char is signed: byte 0xff would become -1 and index before the
        // array. As quint8 it is 255, and 255 % 6 = 3 picks photo.ir.
        const QString name =
            QLatin1String(ObjectStreamNames::names[quint8(input.at(0)) % ObjectStreamNames::count]);
        const QByteArray bytes = input.mid(1);
        QDataStream stream(bytes);
        // The settings must be in place before the first read from the stream.
        FlipchartData::configure(stream);
        converter.readObjectStream(name, stream);
        // This path does not go through convertBytes, so the test links the dummies itself before
        // it counts pages.
        graph.linkDummies();
    } else {
        converter.convertBytes(input, QStringLiteral("finding.flipchart"));
    }
    // The return value is not used; the refusal text decides.
    QCOMPARE(!converter.refusal().isEmpty(), refused);
    QList<quint32> found;
    graph.pages(found);
    QCOMPARE(found.size(), pages);
}

// Works from the folder to the table, so that a file added without a row cannot go unnoticed.
void TstFlipchartFindings::everyKeptFindingHasARow()
{
    const QStringList kept =
        QDir(QStringLiteral(TEST_DATA_DIR)).entryList({QStringLiteral("fuzz-*")}, QDir::Files);
    for (const QString &name : kept) {
        const bool replayed = std::any_of(findings().cbegin(), findings().cend(),
                                          [&](const Finding &f) { return name == QLatin1String(f.file); });
        QVERIFY2(replayed, qPrintable(name + QStringLiteral(" is kept without the outcome it must give")));
    }
}

QTEST_MAIN(TstFlipchartFindings)
#include "tst_flipchartfindings.moc"
