// Feeds arbitrary bytes to the page as the object maps a lesson file or a peer brings: each map in
// the fuzzing text form is applied to the page as readers apply it (tables and their cells, charts,
// media, scratch cards, solids, texts, groups ...), then every object is written back to its map,
// copied and painted. The first byte names the kind every map is given, or none, so that mutations
// of one kind's maps stay that kind. The maps come from elsewhere: they open no file.
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/mappaths.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/chart/chart.h"
#include "objects/scratch/bscratchcard.h"
#include "objects/solids/bcomplexshape.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"
#include "tests/support/fuzzreplay/fuzzboard.h"
#include "tests/support/fuzzreplay/fuzzmaps.h"

#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

FuzzBoard *objectBoard;

const int forcedKinds[] = {
    ToolSelection::T_NONE,           ToolSelection::T_TABLE,        ToolSelection::T_CHART,
    ToolSelection::T_MULTIMEDIA,     ToolSelection::T_VIDEO_VLC,    ToolSelection::T_AUDIO_VLC,
    ToolSelection::T_SCRATCHCARD,    ToolSelection::T_3DSHAPE_CUBE, ToolSelection::T_MULTICLICK,
    ToolSelection::T_PHYSICAL_FORCE, ToolSelection::T_TEXT,         ToolSelection::T_IMAGE,
    ToolSelection::T_GROUP,          ToolSelection::T_PEN_PEN,      ToolSelection::T_SHAPE_2DCOORDSYSTEM,
    ToolSelection::T_VIDEO_GIF};
constexpr int kindCount = int(sizeof forcedKinds / sizeof forcedKinds[0]);

// The maps of objects of every rich kind, one file each, behind the byte of their kind.
void writeObjectSeeds(const QString &folder)
{
    auto seed = [&](const QString &name, int kind, BObject *object) {
        object->clearKnownProperties();
        QFile file(folder + QStringLiteral("/seed-") + name + QStringLiteral(".txt"));
        if (file.open(QIODevice::WriteOnly)) {
            int at = 0;
            for (int i = 0; i < kindCount; ++i) {
                if (forcedKinds[i] == kind)
                    at = i;
            }
            file.write(QByteArray(1, char(at)) + FuzzMaps::write({object->properties(0)}));
        }
    };
    BPage *page = objectBoard->document->currentPage();
    auto *table =
        new Table(QVector<TableCell *>{new TableCell(nullptr, QRectF(0, 0, 100, 30), nullptr, QString()),
                                       new TableCell(nullptr, QRectF(100, 0, 100, 30), nullptr, QString())},
                  QString());
    page->addObject(table);
    table->cells().first()->setTextItem(new BText(0, 0, 100, 30, QStringLiteral("cell")), false);
    seed(QStringLiteral("table"), ToolSelection::T_TABLE, table);
    ChartData chart;
    chart.labels = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    chart.values = {1, 2};
    chart.chartType = ChartData::Lines;
    chart.axisTitles = QStringList{QStringLiteral("up"), QStringLiteral("along")};
    auto *drawn = new Chart(QRectF(0, 50, 200, 200), chart, QString());
    page->addObject(drawn);
    seed(QStringLiteral("chart"), ToolSelection::T_CHART, drawn);
    auto *card = new BScratchCard(QPointF(10, 300), QSizeF(40, 20), QString());
    card->finishDrawing();
    card->scratch(QPointF(20, 310));
    page->addObject(card);
    seed(QStringLiteral("scratchcard"), ToolSelection::T_SCRATCHCARD, card);
    auto *cube =
        new BComplexShape(ToolSelection::T_3DSHAPE_CUBE, QRectF(300, 300, 60, 40), ToolSelection::instance());
    cube->commit();
    page->addObject(cube);
    seed(QStringLiteral("cube"), ToolSelection::T_3DSHAPE_CUBE, cube);
    BObject *text =
        page->addText(QRectF(10, 10, 120, 30), QStringLiteral("<p>seed</p>"), QStringLiteral("t1"));
    seed(QStringLiteral("text"), ToolSelection::T_TEXT, text);
    page->deleteObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_object_maps");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    qputenv("TMPDIR", scratch.path().toLocal8Bit());
    objectBoard = new FuzzBoard;
    const QString seeds = FuzzApplication::seedFolder();
    if (!seeds.isEmpty())
        writeObjectSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = forcedKinds[data[0] % kindCount];
    // Every media object starts a player engine of its own, which takes a good part of a second:
    // two of them reach what more would.
    const bool media =
        ToolSelection::toolGroup(kind) == ToolSelection::T_MULTIMEDIA && kind != ToolSelection::T_IMAGE;
    BPropertiesList maps =
        FuzzMaps::read(QByteArray(reinterpret_cast<const char *>(data) + 1, int(size - 1)), media ? 2 : 16);
    BPage *page = objectBoard->document->currentPage();
    {
        MapPaths::Scope fromElsewhere(PathPolicy::NoPaths);
        int n = 0;
        for (BProperties &map : maps) {
            if (kind != ToolSelection::T_NONE)
                map.insert(Keys::ObjectType, ToolSelection::toolName(kind));
            if (!map.contains(Keys::ObjectId))
                map.insert(Keys::ObjectId, QStringLiteral("fuzz%1").arg(n++));
            page->applyObjectProperties(map);
        }
    }
    const BObjectList objects = page->objects();
    for (BObject *object : objects) {
        object->clearKnownProperties();
        object->properties(0);
        std::unique_ptr<BObject> copy(object->clone());
    }
    QImage picture(160, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    page->render(&painter, QRectF(), page->sceneRect().intersected(QRectF(-4096, -4096, 8192, 8192)));
    painter.end();
    page->deleteObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
