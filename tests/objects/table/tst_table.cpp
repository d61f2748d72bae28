/*
 * Exercises a table object from creation to storage: the grid it starts with, the border lines it
 * derives from its cells, its property map, a save and reload, painting and normalising. Helpers
 * put small tables on a page; one sample table goes through the property map and through a file,
 * and the same set of checks judges both results. Cell rectangles are in the table's own
 * coordinates, while its place on the page is held in the transform.
 */
#include "objects/table/table.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"
#include "objects/table/tableborder.h"
#include "objects/table/tablecell.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Rects = QList<QRectF>;

// A table of cells at these rectangles, on the page, moved to the corner.
Table *tableOf(BPage *page, const Rects &rects, const QPointF &corner = QPointF())
{
    // The cells are made before the table exists, so they start with a null parent and are handed
    // over through the constructor. The corner goes only into the transform; the rectangles stay
    // as given.
    QVector<TableCell *> cells;
    for (const QRectF &rect : rects)
        cells.append(new TableCell(nullptr, rect, nullptr, QString()));
    auto *table = new Table(cells, QString());
    table->setTransform(QTransform::fromTranslate(corner.x(), corner.y()));
    page->addObject(table);
    return table;
}

// Two cells side by side: a red one saying hello, and a shaded one.
Table *sampleTable(BPage *page)
{
    Table *table = tableOf(page, {QRectF(0, 0, 100, 30), QRectF(100, 0, 100, 30)}, QPointF(50, 60));
    table->setPen(QPen(QColor(0, 0, 255), 2));
    TableCell *first = table->cells().at(0);
    first->setBrush(QBrush(QColor(255, 0, 0)));
    auto *text = new BText(0, 0, 100, 30, QStringLiteral("hello"));
    first->setTextItem(text, false);
    table->cells().at(1)->shadeCell();
    return table;
}

QString cellText(TableCell *cell)
{
    // A dynamic_cast of null gives null, so a cell with no text item and one whose item is not a
    // BText both end in the empty result.
    auto *text = dynamic_cast<BText *>(cell->textItem());
    return text ? text->toPlainText() : QString();
}

// What a reader must find again of the sample table.
void checkSample(Table *table)
{
    // Callers pass in the result of a dynamic_cast or of onlyTable(), so null is caught before
    // anything is dereferenced. A failing check returns from this helper only; the calling test
    // carries on.
    QVERIFY(table);
    QCOMPARE(table->cells().size(), 2);
    QCOMPARE(table->transform(), QTransform::fromTranslate(50, 60));
    QCOMPARE(table->geometry(), QRect(0, 0, 200, 30));
    QCOMPARE(table->pen().color(), QColor(0, 0, 255));
    TableCell *first = table->cells().at(0);
    TableCell *second = table->cells().at(1);
    QCOMPARE(first->rect(), QRectF(0, 0, 100, 30));
    QCOMPARE(second->rect(), QRectF(100, 0, 100, 30));
    QCOMPARE(first->brush().color(), QColor(255, 0, 0));
    QVERIFY(!first->isShaded());
    QVERIFY(second->isShaded());
    QCOMPARE(cellText(first), QStringLiteral("hello"));
    QVERIFY(!second->textItem());
    // the text stands in its cell, not on the page
    QVERIFY(!table->scene() || !static_cast<BPage *>(table->scene())->objects().contains(first->textItem()));
    QCOMPARE(first->textItem()->graphicsItem()->parentItem(), static_cast<QGraphicsItem *>(first));
    // Five borders: the top and bottom lines each run across both cells, and three uprights stand
    // at x = 0, 100 and 200, the middle one shared.
    QCOMPARE(table->borders().size(), 5);
}

// Gives the first table among the page's objects, or null if there is none. It does not check that
// the table is the only one, so the caller counts the objects itself.
Table *onlyTable(BPage *page)
{
    for (BObject *object : page->objects()) {
        if (auto *table = dynamic_cast<Table *>(object))
            return table;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() ahead of them all.
// borders_data() is not a test of its own: it is paired by name with borders(), which runs once
// for each row.
class TstTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void aNewTableIsAGridStoredByColumn();
    void borders_data();
    void borders();
    void travelsAsItsMap();
    void aMapOfOtherCellsReplacesThem();
    void opensFromANativeFile();
    void paintsItsCells();
    void normalisingMovesTheTable();
};

void TstTable::aNewTableIsAGridStoredByColumn()
{
    // This constructor takes a position but no size, so the size has to be set in the shared
    // ToolSelection first.
    ToolSelection::instance()->setTableSize(3, 3);
    Table table(QPointF(10, 20), QString());
    QCOMPARE(table.geometry(), QRect(0, 0, 300, 90));
    QCOMPARE(table.cells().size(), 9);
    // Index 1 is one row down and index 3 is the top of the second column: with three rows, a
    // cell's index is column * 3 + row.
    QCOMPARE(table.cells().at(1)->rect(), QRectF(0, 30, 100, 30));
    QCOMPARE(table.cells().at(3)->rect(), QRectF(100, 0, 100, 30));
    QCOMPARE(table.transform(), QTransform::fromTranslate(10, 20));
    QCOMPARE(table.borders().size(), 8); // four lines each way
}

void TstTable::borders_data()
{
    // Column names and types must match the QFETCH lines in borders().
    QTest::addColumn<Rects>("cells");
    QTest::addColumn<int>("count");
    QTest::addColumn<QLineF>("longest");
    QTest::newRow("two cells side by side share the line between them")
        << Rects{QRectF(0, 0, 100, 30), QRectF(100, 0, 100, 30)} << 5 << QLineF(0, 0, 200, 0);
    QTest::newRow("edges a little apart still share one border")
        << Rects{QRectF(0, 0, 100, 30), QRectF(100.8, 0, 100, 30)} << 5 << QLineF(0, 0, 200.8, 0);
    QTest::newRow("a two by two grid has three lines each way")
        << Rects{QRectF(0, 0, 50, 20), QRectF(0, 20, 50, 20), QRectF(50, 0, 50, 20), QRectF(50, 20, 50, 20)}
        << 6 << QLineF(0, 0, 100, 0);
    // The flat cell's top and bottom both lie at y = 0, on the top edge of the other cell. What
    // remains is the lines y = 0 and y = 30 and the uprights x = 0 and x = 100.
    QTest::newRow("a cell without height ends")
        << Rects{QRectF(0, 0, 100, 0), QRectF(0, 0, 100, 30)} << 4 << QLineF(0, 0, 100, 0);
}

void TstTable::borders()
{
    QFETCH(Rects, cells);
    QFETCH(int, count);
    QFETCH(QLineF, longest);
    BDocument document(BDocument::Board);
    Table *table = tableOf(document.page(0), cells);
    QCOMPARE(table->borders().size(), count);
    // Starts with length 0, and the strict comparison keeps the first of equally long borders. In
    // the first row the top and bottom are both 200 long, so the expected line at y = 0 also
    // requires the top to come earlier in the list.
    QLineF line;
    for (const TableBorder *border : table->borders()) {
        if (QLineF(border->start(), border->end()).length() > line.length())
            line = QLineF(border->start(), border->end());
    }
    // Start is compared with start and end with end, so the direction counts too. The tolerance
    // absorbs rounding in sums such as 100.8 + 100.
    QVERIFY2(qAbs(line.p1().x() - longest.p1().x()) < 0.01 && qAbs(line.p2().x() - longest.p2().x()) < 0.01 &&
                 qAbs(line.p1().y() - longest.p1().y()) < 0.01 &&
                 qAbs(line.p2().y() - longest.p2().y()) < 0.01,
             qPrintable(
                 QStringLiteral("%1,%2 %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
    // Sharing borders must not leave a cell without one: every slot has to be filled, even in the
    // cell without height.
    for (TableCell *cell : table->cells()) {
        for (TableBorder *border : cell->borderSlots())
            QVERIFY(border);
    }
}

void TstTable::travelsAsItsMap()
{
    BDocument document(BDocument::Board);
    Table *table = sampleTable(document.page(0));
    table->clearKnownProperties();
    const BProperties map = table->properties();
    QVERIFY(map.contains(QStringLiteral("content")));
    QVERIFY(map.contains(QStringLiteral("geometry")));

    BDocument other(BDocument::Board);
    BObject *made = other.page(0)->applyObjectProperties(map);
    QVERIFY(made);
    QCOMPARE(made->objectId(), table->objectId());
    checkSample(dynamic_cast<Table *>(made));
    // the cells keep their ids, so later maps find them again
    QCOMPARE(static_cast<Table *>(made)->cells().at(1)->objectId(), table->cells().at(1)->objectId());

    // applied again to the table it made, the map changes nothing
    other.page(0)->applyObjectProperties(map);
    checkSample(dynamic_cast<Table *>(made));
}

void TstTable::aMapOfOtherCellsReplacesThem()
{
    BDocument document(BDocument::Board);
    Table *source =
        tableOf(document.page(0), {QRectF(0, 0, 50, 20), QRectF(50, 0, 50, 20), QRectF(0, 20, 100, 20)});
    BDocument other(BDocument::Board);
    // The page is still empty, so this first map has to create the table. The second one below
    // must change that same table, since the results are read through this pointer.
    auto *copy = dynamic_cast<Table *>(other.page(0)->applyObjectProperties(source->properties()));
    QVERIFY(copy);
    QCOMPARE(copy->cells().size(), 3);

    // the source loses a cell and gains another
    QVector<TableCell *> cells{
        source->cells().at(0), source->cells().at(1),
        new TableCell(nullptr, QRectF(0, 20, 100, 25), nullptr, QStringLiteral("fresh"))};
    source->setCells(cells, false);
    source->clearKnownProperties();
    other.page(0)->applyObjectProperties(source->properties());
    QStringList ids;
    for (TableCell *cell : copy->cells())
        ids << cell->objectId();
    QCOMPARE(ids,
             (QStringList{source->cells().at(0)->objectId(), source->cells().at(1)->objectId(), "fresh"}));
    // The new cell sits where the old third one was but is 25 high instead of 20, so a leftover
    // rectangle would show.
    QCOMPARE(copy->cells().at(2)->rect(), QRectF(0, 20, 100, 25));
}

void TstTable::opensFromANativeFile()
{
    QTemporaryDir folder;
    BDocument document(BDocument::Board);
    sampleTable(document.page(0));
    const QString path = folder.filePath(QStringLiteral("table.sorvel"));
    SorvelFile writer;
    writer.setDocument(&document);
    QVERIFY(writer.save(path));

    BDocument reopened(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&reopened);
    // A spy counts only signals emitted after it is made, so it precedes load(). The count is read
    // straight after, without an event loop, so loaded must be emitted during the call.
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    checkSample(onlyTable(reopened.page(0)));
    // The cell's text must not come back as a second object on the page.
    QCOMPARE(reopened.page(0)->objects().size(), 1);
}

void TstTable::paintsItsCells()
{
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    sampleTable(page);
    QImage image(300, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are the same rectangle, so page coordinates equal pixels. The red cell
    // covers x 50 to 150 and y 60 to 90; (140, 87) lies near its far corner, clear of the text and
    // of the 2 wide border.
    page->render(&painter, QRectF(0, 0, 300, 120), QRectF(0, 0, 300, 120));
    painter.end();
    // the red cell at (50, 60), its neighbour shaded grey, the line between them in the table's pen
    QCOMPARE(image.pixelColor(140, 87), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(240, 85), QColor(Qt::gray));
    // The shared border is at 50 + 100 = 150, and y = 75 is halfway down the cells.
    QCOMPARE(image.pixelColor(150, 75), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white));
}

void TstTable::normalisingMovesTheTable()
{
    QVector<TableCell *> cells{new TableCell(nullptr, QRectF(40, 70, 60, 20), nullptr, QString()),
                               new TableCell(nullptr, QRectF(100, 70, 60, 20), nullptr, QString())};
    Table table;
    // With true, the cells' common top left corner (40, 70) moves into the transform and is taken
    // off each rectangle, so the second cell goes from x = 100 to 60 and nothing shifts on the
    // page.
    table.setCells(cells, true);
    QCOMPARE(table.transform(), QTransform::fromTranslate(40, 70));
    QCOMPARE(table.cells().at(0)->rect(), QRectF(0, 0, 60, 20));
    QCOMPARE(table.cells().at(1)->rect(), QRectF(60, 0, 60, 20));
    QCOMPARE(table.geometry(), QRect(0, 0, 120, 20));
}

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TstTable)
#include "tst_table.moc"
