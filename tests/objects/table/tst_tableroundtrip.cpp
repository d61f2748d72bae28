// A table comes back whole from every way it is stored: its own map (undo steps and the classroom),
// a native file and a Notebook file, with each cell's rectangle, shade, fill and text.
#include "objects/table/table.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"
#include "objects/table/tablecell.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum Way { ByMap, ByNativeFile, ByNotebook };

// One cell as it should come back. An empty text means that no text item is made, and an invalid
// colour that the brush is left alone.
struct CellPlan
{
    QRectF rect;
    QString text;
    QColor fill;
    bool shaded;
};

// A header merged over two columns, a filled cell, a shaded one, an empty one and a number.
const QList<CellPlan> plan{
    {QRectF(0, 0, 200, 30), QStringLiteral("Name"), QColor(), false},
    {QRectF(0, 30, 100, 30), QStringLiteral("Ann"), QColor(255, 255, 0), false},
    {QRectF(100, 30, 100, 30), QString(), QColor(), true},
    {QRectF(0, 60, 100, 30), QString(), QColor(), false},
    {QRectF(100, 60, 100, 30), QStringLiteral("7"), QColor(0, 128, 0), false},
};

// Builds the table from the plan. Texts and fills are set on the loose cells, while the shading
// waits until the table is on the page.
Table *planned(BPage *page)
{
    QVector<TableCell *> cells;
    for (const CellPlan &each : plan) {
        auto *cell = new TableCell(nullptr, each.rect, nullptr, QString());
        if (!each.text.isEmpty())
            cell->setTextItem(new BText(0, 0, each.rect.width(), each.rect.height(), each.text), false);
        if (each.fill.isValid())
            cell->setBrush(QBrush(each.fill));
        cells.append(cell);
    }
    auto *table = new Table(cells, QString());
    table->setTransform(QTransform::fromTranslate(40, 50));
    table->setPen(QPen(QColor(0, 0, 255), 2));
    page->addObject(table);
    // The shaded cell is found by its index in the plan, which relies on the new table keeping the
    // cells in the order they were given.
    for (int n = 0; n < plan.size(); ++n) {
        if (plan.at(n).shaded)
            table->cells().at(n)->shadeCell();
    }
    return table;
}

// A Notebook reader splits a text into its paragraphs, a group of texts.
QString plainTextOf(BObject *content)
{
    // An empty cell passes null here: both casts then give null, and joining no paragraphs gives
    // an empty string. Groups inside groups are handled by the recursion.
    if (auto *text = dynamic_cast<BText *>(content))
        return text->toPlainText();
    QStringList paragraphs;
    if (auto *group = dynamic_cast<BGroup *>(content)) {
        for (BObject *member : group->memberList())
            paragraphs << plainTextOf(member);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// One line per cell, in the order of their rectangles: the order a reader builds them in is its own.
QStringList describe(const Table *table)
{
    // A line reads, for example, "0,30 100x30 text=Ann fill=#ffff00 shaded=0".
    QStringList lines;
    for (TableCell *cell : table->cells()) {
        const QRectF r = cell->rect();
        // A brush without a style still has a colour, so the style decides whether the cell counts
        // as filled.
        const QBrush brush = cell->brush();
        lines << QStringLiteral("%1,%2 %3x%4 text=%5 fill=%6 shaded=%7")
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(plainTextOf(cell->textItem()))
                     .arg(brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name())
                     .arg(cell->isShaded());
    }
    // The lines are sorted as text, not by number. That is enough, because the plan's lines are
    // sorted the same way.
    lines.sort();
    return lines;
}

// The expected side of the comparison. Its format has to match the one in describe() character for
// character, so change both together.
QStringList describePlan()
{
    QStringList lines;
    for (const CellPlan &each : plan) {
        lines << QStringLiteral("%1,%2 %3x%4 text=%5 fill=%6 shaded=%7")
                     .arg(each.rect.x())
                     .arg(each.rect.y())
                     .arg(each.rect.width())
                     .arg(each.rect.height())
                     .arg(each.text)
                     .arg(each.fill.isValid() ? each.fill.name() : QStringLiteral("none"))
                     .arg(each.shaded);
    }
    lines.sort();
    return lines;
}

// Gives null when the page has no table, and a second table sets the result back to null; a table
// read twice therefore doesn't pass as one.
Table *tableroundtripOnlyTable(BPage *page)
{
    Table *found = nullptr;
    for (BObject *object : page->objects()) {
        if (auto *table = dynamic_cast<Table *>(object))
            found = found ? nullptr : table;
    }
    return found;
}

// Carries the table from the source to the target document. It returns false when nothing could be
// applied or saved, or when the reader doesn't report the end of loading within ten seconds.
bool storeAndRead(Way way, BDocument &source, BDocument &target, const QString &folder)
{
    if (way == ByMap) {
        Table *table = tableroundtripOnlyTable(source.page(0));
        // Done before the map is taken, so that properties() describes the table to a document
        // that knows nothing of it yet.
        table->clearKnownProperties();
        return target.page(0)->applyObjectProperties(table->properties()) != nullptr;
    }
    std::unique_ptr<IOPages> writer, reader;
    QString path;
    if (way == ByNativeFile) {
        writer.reset(new SorvelFile);
        reader.reset(new SorvelFile);
        path = folder + QStringLiteral("/table.sorvel");
    } else {
        writer.reset(new SmartFile);
        reader.reset(new SmartFile);
        path = folder + QStringLiteral("/table.notebook");
    }
    writer->setDocument(&source);
    if (!writer->save(path))
        return false;
    reader->setDocument(&target);
    // The spy is connected before load(), because a reader may send the signal during that call.
    QSignalSpy loaded(reader.get(), &IOPages::loaded);
    reader->load(path);
    // The count is looked at first: wait() waits for a further signal and would time out if the
    // only one had already come.
    return loaded.count() == 1 || loaded.wait(10000);
}

} // namespace

class TstTableRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initProgramSettings(); }
    void everyCellComesBack_data();
    void everyCellComesBack();
    void aMapWithoutContentKeepsEveryCell();
};

void TstTableRoundTrip::everyCellComesBack_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("keepsIds");
    QTest::newRow("a table applied from its map, as an undo step or a student gets it") << int(ByMap) << true;
    QTest::newRow("a table saved in a native file and opened again") << int(ByNativeFile) << true;
    // The Notebook way is expected to keep the looks and the texts but not the ids, so ids aren't
    // compared for it.
    QTest::newRow("a table saved in a Notebook file and opened again") << int(ByNotebook) << false;
}

void TstTableRoundTrip::everyCellComesBack()
{
    QFETCH(int, way);
    QFETCH(bool, keepsIds);
    // The folder and the files in it are removed when this object goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    BDocument source(BDocument::Board);
    Table *table = planned(source.page(0));
    // The table is compared with the plan before it is stored, so a later difference must come
    // from storing or reading.
    QCOMPARE(describe(table), describePlan());

    BDocument target(BDocument::Board);
    QVERIFY(storeAndRead(Way(way), source, target, folder.path()));
    Table *read = tableroundtripOnlyTable(target.page(0));
    QVERIFY(read);
    QCOMPARE(describe(read), describePlan());
    QCOMPARE(read->transform(), QTransform::fromTranslate(40, 50));
    // The plan has two columns of 100 and three rows of 30.
    QCOMPARE(read->geometry(), QRect(0, 0, 200, 90));
    QCOMPARE(read->pen().color(), QColor(0, 0, 255));
    // the cells' texts are the table's, not objects of the page
    QCOMPARE(target.page(0)->objects().size(), 1);
    if (keepsIds) {
        QCOMPARE(read->objectId(), table->objectId());
        // The cells may be read in another order, so the ids are sorted on both sides before they
        // are compared.
        QStringList made, found;
        for (TableCell *cell : table->cells())
            made << cell->objectId();
        for (TableCell *cell : read->cells())
            found << cell->objectId();
        made.sort();
        found.sort();
        QCOMPARE(found, made);
    }
}

// The start and stop maps of an effect name the table's place and looks, not its cells: a map
// without "content" leaves the cells alone.
void TstTableRoundTrip::aMapWithoutContentKeepsEveryCell()
{
    BDocument source(BDocument::Board);
    Table *table = planned(source.page(0));
    table->clearKnownProperties();
    BDocument target(BDocument::Board);
    // The first map is whole and creates the copy; this pointer is then used to watch what the
    // second map does to it.
    auto *copy = dynamic_cast<Table *>(target.page(0)->applyObjectProperties(table->properties()));
    QVERIFY(copy);
    QCOMPARE(describe(copy), describePlan());

    table->setTransform(QTransform::fromTranslate(140, 80));
    BProperties moved = table->properties();
    // What remains names the moved place without the cells, as a map from an effect does.
    moved.remove(QStringLiteral("content"));
    // The map still carries the table's id, so it is applied to the existing copy and doesn't make
    // a second table.
    target.page(0)->applyObjectProperties(moved);
    QCOMPARE(copy->transform(), QTransform::fromTranslate(140, 80));
    QCOMPARE(describe(copy), describePlan());
}

QTEST_MAIN(TstTableRoundTrip)
#include "tst_tableroundtrip.moc"
