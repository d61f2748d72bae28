// Feeds arbitrary bytes to the native document reader as a whole file: header, check block,
// decryption, package, pages.xml and the media it names; a document that loads is then written
// again, so the writer sees every map the reader let through. Inputs are tried with the password
// "pw", the password of the encrypted seeds. An input that starts with "<" is taken as pages.xml
// and packed into a sound file first (with two media entries), since mutations of a packed
// pages.xml rarely survive the package's checksums.
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"
#include "files/zip/zipfile.h"
#include "objects/chart/chart.h"
#include "objects/pageactions.h"
#include "objects/scratch/bscratchcard.h"
#include "objects/solids/bcomplexshape.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir *scratch;
SorvelFile *format;

// Seeds of every kind the writer makes: text, a stroke, a group, page actions, a table with a text
// in a cell, a chart, a scratch card and a solid; plain and with "pw".
void writeSeeds(const QString &folder)
{
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    BObject *text =
        page->addText(QRectF(10, 10, 120, 30), QStringLiteral("<p>seed</p>"), QStringLiteral("t1"));
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    stroke->startStroke(QPointF(5, 5));
    stroke->addPoint(QPointF(5, 5), QPointF(20, 30));
    stroke->addPoint(QPointF(20, 30), QPointF(40, 10));
    stroke->endStroke();
    stroke->finishDrawing();
    page->addObject(stroke);
    page->groupObjects({text, stroke});
    page->addText(QRectF(0, 80, 60, 20), QStringLiteral("<p>link</p>"), QStringLiteral("t2"))
        ->setHyperlink(QStringLiteral("worksheet.txt"));
    page->eventControl().addAction(new ShowRulerTool(10, 20), EventControl::PageEnter);
    page->eventControl().addAction(new HideRulerTool, EventControl::PageExit);
    BPage *objects = document.addPage(QString(), QStringLiteral("Objects"));
    auto *table =
        new Table(QVector<TableCell *>{new TableCell(nullptr, QRectF(0, 0, 100, 30), nullptr, QString()),
                                       new TableCell(nullptr, QRectF(100, 0, 100, 30), nullptr, QString())},
                  QString());
    objects->addObject(table);
    table->cells().first()->setTextItem(new BText(0, 0, 100, 30, QStringLiteral("cell")), false);
    ChartData chart;
    chart.labels = QStringList{"a", "b"};
    chart.values = {1, 2};
    chart.chartType = ChartData::Lines;
    chart.axisTitles = QStringList{"up", "along"};
    objects->addObject(new Chart(QRectF(0, 50, 200, 200), chart, QString()));
    auto *card = new BScratchCard(QPointF(10, 300), QSizeF(40, 20), QString());
    card->finishDrawing();
    card->scratch(QPointF(20, 310));
    objects->addObject(card);
    ToolSelection tools;
    auto *cube = new BComplexShape(ToolSelection::T_3DSHAPE_CUBE, QRectF(300, 300, 60, 40), &tools);
    cube->commit();
    objects->addObject(cube);
    document.addPage(QString(), QStringLiteral("Second"));
    SorvelFile writer;
    writer.setDocument(&document);
    writer.setMetadata(QStringLiteral("author"), QStringLiteral("seed"));
    writer.save(folder + QStringLiteral("/seed-written.sorvel"));
    writer.save(folder + QStringLiteral("/seed-written-pw.sorvel"), QStringLiteral("pw"));
    // The same pages.xml alone, for the packing mode.
    QFile written(folder + QStringLiteral("/seed-written.sorvel"));
    written.open(QIODevice::ReadOnly);
    written.seek(12);
    ZipFile zip;
    zip.startReading(&written);
    QFile xml(folder + QStringLiteral("/seed-pages.xml"));
    xml.open(QIODevice::WriteOnly);
    xml.write(zip.entryData(QStringLiteral("pages.xml")));
}

QByteArray packed(const QByteArray &pagesXml)
{
    QByteArray file("MSORVEL0001");
    file.append(char(0));
    QBuffer device(&file);
    device.open(QIODevice::ReadWrite);
    device.seek(file.size());
    ZipFile zip;
    zip.startWriting(&device);
    zip.addDataEntry(QStringLiteral("pages.xml"), pagesXml);
    zip.addDataEntry(QStringLiteral("worksheet.txt"), QByteArray("media"));
    zip.addDataEntry(QStringLiteral("../evil"), QByteArray("escape"));
    zip.stopWriting();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_sorvel_reader";
    static char *argv[] = {name, nullptr};
    // The replay program of the plain build has made its application already.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    scratch = new QTemporaryDir;
    qputenv("oxalDocumentLocation", scratch->path().toLocal8Bit());
    qputenv("TMPDIR", scratch->path().toLocal8Bit());
    Settings::instance()->setCurrentScreenDpi(96);
    format = new SorvelFile;
    const QByteArray seeds = qgetenv("SORVEL_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (bytes.startsWith('<'))
        bytes = packed(bytes);
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    BDocument document(BDocument::Board);
    format->setDocument(&document);
    format->loadFrom(&input, QStringLiteral("pw"));
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    format->generateContent(QString(), &output);
    if (!format->mediaFolder().isEmpty())
        QDir(format->mediaFolder()).removeRecursively();
    format->setDocument(nullptr);
    // Cleared pages go with deleteLater; without an event loop they go here.
    document.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
