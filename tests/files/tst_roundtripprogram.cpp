/*
 * Builds a document in code with one kind of content, then saves and reopens it three times, each
 * save taking the previous reading. The made document and the first reading are compared for lost
 * content, and also as drawn pages if the format holds all the kinds in it. The three readings are
 * then compared in neighbouring pairs. build() has a branch for each name the data function lists,
 * and the two must stay in step.
 */
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "pictureink.h"
#include "roundtripmaps.h"
#include "roundtripseen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <vector>

using namespace RoundTrip;

namespace {

QString writePicture(const QString &path, const QColor &colour, const QSize &size)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// Turned about its middle, as the selection turns an object.
void turn(BObject *object, double angle)
{
    QGraphicsItem *item = object->graphicsItem();
    const QPointF c = item->boundingRect().center();
    // The last factor acts on a point first: the middle moves to the origin, the turn happens
    // there, and the middle moves back, so it stays where it was. setTransform replaces an earlier
    // transform of the item.
    item->setTransform(QTransform().translate(c.x(), c.y()).rotate(angle).translate(-c.x(), -c.y()));
}

// A stroke drawn by a pen, point by point, then given the pen it was drawn with.
BPath *stroke(BPage *page, int type, const QList<QPointF> &points, const QPen &pen)
{
    auto *path = new BPath(type);
    path->startStroke(points.first());
    // Each step hands over the previous point and the new one, so four points make three calls.
    // The list must not be empty, as first() is taken above.
    for (int i = 1; i < points.size(); ++i)
        path->addPoint(points.at(i - 1), points.at(i));
    path->endStroke();
    path->finishDrawing();
    page->addObject(path);
    path->setPen(pen);
    return path;
}

// A shape or line drawn by its tool in the rectangle.
BPath *drawn(BPage *page, int type, const QRectF &rect, const QPen &pen)
{
    auto *path = new BPath(type);
    path->setShapeFromRect(rect);
    path->finishDrawing();
    page->addObject(path);
    path->setPen(pen);
    return path;
}

// The document a teacher made with the board's tools, one kind of content on its first page; the
// second page is there for the links.
void build(BDocument &document, const QString &kind, const QString &folder)
{
    // A name without a branch below leaves this page empty, and its row would then compare no
    // content of that kind.
    BPage *page = document.page(0);
    document.addPage(QStringLiteral("second"), QStringLiteral("Default"))
        ->addRectangle(QRectF(10, 10, 50, 50), QString());
    if (kind == QLatin1String("paragraphs")) {
        // typed: a paragraph per Enter, and an object after the text
        auto *text = dynamic_cast<BText *>(page->addText(QRectF(100, 150, 300, 80), QString(), "t1"));
        text->setPlainText(QStringLiteral("First paragraph\nSecond paragraph\nThird"));
        page->addRectangle(QRectF(400, 300, 100, 60), "r1");
    } else if (kind == QLatin1String("spaced paragraphs")) {
        // pasted: paragraphs with space between them
        page->addText(QRectF(100, 150, 300, 80), "<p>First paragraph</p><p>Second paragraph</p>", "t1");
    } else if (kind == QLatin1String("aligned paragraphs")) {
        page->addText(
            QRectF(100, 150, 300, 80),
            "<p align=\"center\">In the middle</p><p align=\"right\">At the right</p><p>At the left</p>",
            "t1");
    } else if (kind == QLatin1String("narrow text")) {
        // The box is 90 wide, against 300 in the branches above, so where the long words break
        // matters for the drawn page.
        page->addText(QRectF(100, 150, 90, 200), "<p>Extraordinary wonderful lessons</p>", "t1");
    } else if (kind == QLatin1String("turned shapes")) {
        turn(drawn(page, ToolSelection::T_SHAPE_RECTANGLE, QRectF(100, 100, 120, 60), QPen(Qt::black, 4)),
             30);
        BPath *ellipse =
            drawn(page, ToolSelection::T_SHAPE_ELLIPSE, QRectF(300, 200, 120, 60), QPen(Qt::blue, 4));
        ellipse->setBrush(QColor(255, 200, 0));
        turn(ellipse, 45);
    } else if (kind == QLatin1String("pens")) {
        QPen dashed(QColor(0, 0, 200), 6, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        // Dash lengths count in pen widths: at width 6, {3, 2} is a dash of 18 and a gap of 12,
        // and the round caps reach 3 into the gap from either side.
        dashed.setDashPattern({3, 2});
        stroke(page, ToolSelection::T_PEN_PEN, {{10, 100}, {60, 140}, {110, 100}, {200, 150}}, dashed);
        stroke(page, ToolSelection::T_PEN_PEN, {{10, 300}, {60, 340}, {110, 300}},
               QPen(QColor(200, 0, 0, 128), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        stroke(page, ToolSelection::T_PEN_HIGHTLIGHTER, {{10, 500}, {160, 505}},
               QPen(QColor(255, 255, 0, 120), 20));
        // Only the fill is translucent here; the outline stays opaque. The next rectangle fades
        // both through the opacity of its item, so the two must not be taken for one another.
        BObject *translucent = page->addRectangle(QRectF(300, 300, 100, 60), "r1");
        translucent->setBrush(QColor(0, 160, 0, 100));
        translucent->setPen(QPen(Qt::black, 3));
        // made translucent as a whole by the selection
        BObject *faded = page->addRectangle(QRectF(500, 300, 100, 60), "r2");
        faded->setBrush(QColor(0, 160, 0));
        faded->setPen(QPen(Qt::black, 3));
        faded->graphicsItem()->setOpacity(0.5);
        // as translucent as its fill, and faded as a whole as well
        BObject *both = page->addRectangle(QRectF(650, 300, 100, 60), "r3");
        // Alpha 128 is about 0.5, and the item opacity of 0.5 multiplies it: the fill shows at
        // about 0.25 and the outline at 0.5. Keeping just one of the two values would draw it
        // differently.
        both->setBrush(QColor(0, 160, 0, 128));
        both->setPen(QPen(Qt::black, 3));
        both->graphicsItem()->setOpacity(0.5);
    } else if (kind == QLatin1String("arrow")) {
        drawn(page, ToolSelection::T_LINE_ARROW, QRectF(50, 50, 200, 70), QPen(Qt::black, 3));
    } else if (kind == QLatin1String("picture from memory")) {
        const QString file = writePicture(folder + "/gone.png", Qt::red, QSize(40, 20));
        page->addImage(QRectF(20, 30, 40, 20), file, "i1");
        // With the file gone before the save, the picture can come only from what the document
        // holds.
        QFile::remove(file);
    } else if (kind == QLatin1String("pictures of one name")) {
        // Both files are called photo.png but differ in folder, colour and size. Storing pictures
        // under their file name alone would let one replace the other.
        page->addImage(QRectF(20, 30, 40, 20), writePicture(folder + "/a/photo.png", Qt::red, QSize(40, 20)),
                       "i1");
        page->addImage(QRectF(200, 30, 30, 30),
                       writePicture(folder + "/b/photo.png", Qt::blue, QSize(30, 30)), "i2");
    } else if (kind == QLatin1String("links")) {
        // The lengths 16 and 8 are given because the text contains zero bytes, at which a plain C
        // string would end.
        writeFile(folder + "/bell.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(16, 0) +
                                            QByteArray("data\0\0\0\0", 8));
        writeFile(folder + "/sheet.pdf", "%PDF-1.4\n");
        const QStringList links{QUrl::fromLocalFile(folder + "/bell.wav").toString(),
                                QUrl::fromLocalFile(folder + "/sheet.pdf").toString(), "pidx://1",
                                "http://example.org/lesson?part=2"};
        for (int i = 0; i < links.size(); ++i)
            page->addRectangle(QRectF(10 + 100 * i, 10, 50, 50), QString())->setHyperlink(links.at(i));
    } else if (kind == QLatin1String("table")) {
        QVector<TableCell *> cells;
        // Two by two cells, row by row: index 1 is at the top right and gets the fill, index 3 at
        // the bottom right and stays without text.
        const QList<QRectF> rects{QRectF(0, 0, 100, 30), QRectF(100, 0, 100, 30), QRectF(0, 30, 100, 30),
                                  QRectF(100, 30, 100, 30)};
        for (int i = 0; i < rects.size(); ++i) {
            auto *cell = new TableCell(nullptr, rects.at(i), nullptr, QString());
            if (i != 3)
                cell->setTextItem(new BText(0, 0, 100, 30, QStringLiteral("Cell %1").arg(i)), false);
            if (i == 1)
                cell->setBrush(QBrush(QColor(255, 238, 136)));
            cells.append(cell);
        }
        auto *table = new Table(cells, QString());
        table->setTransform(QTransform::fromTranslate(40, 50));
        table->setPen(QPen(QColor(0, 0, 255), 2));
        page->addObject(table);
        // Shaded after the table is on the page and has its pen. The cell is reached through the
        // table and is meant to be the one without text.
        table->cells().at(3)->shadeCell();
    } else if (kind == QLatin1String("locked group")) {
        BObject *rect = page->addRectangle(QRectF(50, 60, 120, 80), "r1");
        BObject *text = page->addText(QRectF(60, 160, 200, 40), "<p>In a group</p>", "t1");
        page->groupObjects({rect, text})->setLocked(true);
    } else if (kind == QLatin1String("shade")) {
        page->addRectangle(QRectF(50, 60, 120, 80), "r1");
        page->showShadeAt(QRect(10, 20, 200, 300));
    }
}

// Whether the document holds an object of a kind the format leaves out.
bool holdsUnheldKinds(BDocument *document, const Unheld &unheld)
{
    for (const QList<Seen> &page : documentSeen(document)) {
        for (const Seen &seen : page) {
            if (unheld.kinds.contains(seen.value(QStringLiteral("kind")).toString()))
                return true;
        }
    }
    return false;
}

} // namespace

// Documents made with the board's tools, saved and opened again three times: the first reading
// shows what the document showed, as far as the format can hold it, and every later save holds what
// the one before it held, value for value.
class TstRoundTripProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void savedThreeTimes_data();
    void savedThreeTimes();
};

void TstRoundTripProgram::savedThreeTimes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("format");
    const QStringList kinds{"paragraphs",
                            "spaced paragraphs",
                            "aligned paragraphs",
                            "narrow text",
                            "turned shapes",
                            "pens",
                            "arrow",
                            "picture from memory",
                            "pictures of one name",
                            "links",
                            "table",
                            "locked group",
                            "shade"};
    for (const QString &format :
         {QStringLiteral("notebook"), QStringLiteral("iwb"), QStringLiteral("sorvel")}) {
        for (const QString &kind : kinds)
            QTest::addRow("%s as %s", qPrintable(kind), qPrintable(format)) << kind << format;
    }
}

void TstRoundTripProgram::savedThreeTimes()
{
    QFETCH(QString, kind);
    QFETCH(QString, format);
    // Declared first and so destroyed last: the pictures, linked files and saves stay until the
    // documents are gone.
    QTemporaryDir folder;
    BDocument made(BDocument::Board);
    build(made, kind, folder.path());

    // The vector owns the readings, and current points at one of them. Growing the vector moves
    // the pointers, not the documents, so current stays valid.
    std::vector<std::unique_ptr<BDocument>> reads;
    BDocument *current = &made;
    // Round 1 saves the made document, round 2 the first reading, round 3 the second; reads ends
    // with save 1 at index 0 and save 3 at index 2.
    for (int generation = 1; generation <= 3; ++generation) {
        const QString path = folder.filePath(QStringLiteral("saved%1.").arg(generation) + format);
        QVERIFY(save(current, path));
        if (format != QLatin1String("sorvel")) {
            const QString faults = packageFaults(format, path);
            QVERIFY2(faults.isEmpty(), qPrintable(faults));
        }
        reads.push_back(open(path));
        current = reads.back().get();
        QCOMPARE(current->pageCount(), made.pageCount());
    }
    const Unheld unheld = unheldBy(format);
    const QStringList lost = lostOnTheWay(documentSeen(&made), documentSeen(reads.at(0).get()), unheld);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    // what the format holds in another form looks the same
    if (!holdsUnheldKinds(&made, unheld)) {
        // Both drawings cover the union of the two scene rectangles. The 1 by 1 rectangle keeps it
        // from being empty, and toAlignedRect grows it to whole pixels: 0.4 to 99.2 becomes 0 to
        // 100.
        for (int page = 0; page < made.pageCount(); ++page) {
            // the same area of both, wherever each page's objects reach
            const QRectF area =
                (made.page(page)->sceneRect() | reads.at(0)->page(page)->sceneRect() | QRectF(0, 0, 1, 1))
                    .toAlignedRect();
            QString why;
            const double share = PictureInk::differingShare(pageImage(&made, page, area),
                                                            pageImage(reads.at(0).get(), page, area), &why);
            // Up to 5 percent of the picture may differ; why comes from the comparison and
            // explains a failure.
            QVERIFY2(share <= 0.05, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(why)));
        }
    }
    // Compares save 1 with 2, then 2 with 3. The second pair catches a change that creeps in only
    // when a reopened file has been saved once more.
    for (int generation = 1; generation < 3; ++generation) {
        const QStringList drift = differences(documentMaps(reads.at(generation - 1).get()),
                                              documentMaps(reads.at(generation).get()));
        QVERIFY2(drift.isEmpty(),
                 qPrintable(QStringLiteral("save %1 against save %2:\n").arg(generation).arg(generation + 1) +
                            drift.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(TstRoundTripProgram)
#include "tst_roundtripprogram.moc"
