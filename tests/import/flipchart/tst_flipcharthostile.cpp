/*
 * Builds flipchart files in memory that are oversized, cyclic, truncated or deeply nested, and
 * feeds them to a PrometheanFile reader. The data rows carry only a short description of each
 * file, and make() turns it into bytes when its row runs, so one large content exists at a time.
 * The outcome is then compared with the expected pages, objects and message. A second test cancels
 * loads from inside the progress signal and compares the program's temporary folder before and
 * after. Both tests need the program settings, which are set up once before the first of them.
 */
#include "import/flipchart/prometheanfile.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"

#include "hostileinputs.h"
#include "hostileload.h"
#include "isolatedfolders.h"
#include "lessonfixture.h"

#include <QDirIterator>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

using namespace FlipchartWriter;

// Flipcharts built to exhaust the reader: each opens or is refused with a message, within a bound
// of memory, and leaves nothing in the temporary folder once it is closed.
class TstFlipchartHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void hostileDocuments_data();
    void hostileDocuments();
    void cancelledLoadsLeaveNothing_data();
    void cancelledLoadsLeaveNothing();
};

namespace {

// Sixty-four bits wide because the sizes below multiply it: 3000 * MB is 3,145,728,000, more than
// a 32-bit int can hold.
constexpr qint64 MB = 1 << 20;

// Fills in position and natural size alone; scale, rotation and stacking order keep the values a
// new Placement starts with.
Placement placement(double x, double y, double width, double height)
{
    Placement place;
    place.x = x;
    place.y = y;
    place.naturalWidth = width;
    place.naturalHeight = height;
    return place;
}

// The kind of a shape's element.
constexpr qint16 ShapeKind = 7;

// The fifth point repeats the first, which closes the outline. These are also the five points that
// the outline claiming billions really holds.
QList<QPointF> rectangle()
{
    return {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}};
}

// A block as qCompress lays it out, of that many bytes of fill, made in a few megabytes.
QByteArray compressedRun(char fill, qint64 size)
{
    // The first four bytes give the uncompressed size, high byte first. They cannot express more
    // than 0xFFFFFFFF, so a larger size is capped there, while the deflated run behind them still
    // has its full length. 3000 MB fits without the cap.
    QByteArray block(4, '\0');
    qToBigEndian(quint32(qMin<qint64>(size, 0xFFFFFFFF)), block.data());
    return block + Hostile::deflateRun(QByteArray(), fill, size, QByteArray(), true).bytes;
}

// The picture is placed as 200 x 100 however many pixels it has, so only the picture data is
// extreme. As a background the same image element is used again, not a second one, and the page
// still counts two objects: border and picture.
QByteArray onePicture(const QByteArray &picture, bool background)
{
    Builder builder;
    const int page = builder.addPage(1024, 768);
    const quint32 image = builder.addImage(page, placement(10, 10, 200, 100), picture, QStringLiteral("png"));
    if (background)
        builder.setBackground(page, Fill(), image);
    return builder.build();
}

// Each page a rectangle, as a lesson of many pages has.
QByteArray shapePages(int pages)
{
    Builder builder;
    for (int p = 0; p < pages; ++p) {
        const int page = builder.addPage(1024, 768);
        // The left edge runs from 100 to 599 and then starts over, so with a width of 200 each
        // rectangle ends at 799 or before, inside the page of 1024, however many pages there are.
        builder.addShape(page, ShapeKind, placement(100 + p % 500, 100, 200, 100), rectangle(), Line());
    }
    return builder.build();
}

// Each page's rectangle refers to the next page's, the last to the first: the references go round.
QByteArray pagesReferringInARing(int pages)
{
    // Two passes are needed: a rectangle's number is known only once it has been added, and each
    // one refers to a rectangle of a later page, except the last.
    Builder builder;
    QList<quint32> elements;
    for (int p = 0; p < pages; ++p) {
        const int page = builder.addPage(1024, 768);
        elements.append(
            builder.addShape(page, ShapeKind, placement(100 + p % 500, 100, 200, 100), rectangle(), Line()));
    }
    for (int p = 0; p < pages; ++p) {
        // The remainder closes the ring: with 10,000 pages, page 9,998 refers to page 9,999, and
        // page 9,999 to (9,999 + 1) % 10,000 = 0.
        const quint32 next = elements.at((p + 1) % pages);
        builder.addRecords(elements.at(p),
                           [next](ObjectStream &stream) { stream.pP(0x30002, int32(qint32(next))); });
    }
    return builder.build();
}

// One rectangle whose outline claims two billion points and holds five; a second page's container
// holds that outline, replacing the first one's.
QByteArray outlineClaimingBillions()
{
    Builder builder;
    const int page = builder.addPage(1024, 768);
    builder.addShape(page, ShapeKind, placement(100, 100, 200, 100), rectangle(), Line());
    // The outline is the stream that addShape() adds last. Its name has to be taken here, before
    // another page adds to the list.
    const QString outline = builder.streams().last().first;
    // The claimed count is 0x7FFFFFFF, 2,147,483,647, the largest a signed 32-bit number holds.
    // Only five pairs of coordinates follow, so a reader that reserved room by the count would ask
    // for many gigabytes.
    QByteArray value = int16(1) + int32(0x7FFFFFFF) + int32(0);
    for (const QPointF &point : rectangle())
        value += real(point.x()) + real(point.y());
    ObjectStream claiming(qint16(0));
    claiming.pP(0x7f0004, value);
    builder.addEntry(builder.addPage(1024, 768), outline, claiming.data());
    return builder.build();
}

// Turns a row's kind into the bytes of a file. Kinds with numbers in them are split at the spaces,
// so their words must keep their places: "picture png 23000 background" gives the format at 1, the
// side at 2 and the role at 3. An unknown kind gives an empty array, which the test rejects before
// loading.
QByteArray make(const QString &kind)
{
    if (kind.startsWith(QLatin1String("picture "))) {
        const QStringList parts = kind.split(QLatin1Char(' '));
        const int side = parts.at(2).toInt();
        const QByteArray picture = parts.at(1) == QLatin1String("png") ? Hostile::transparentPng(side, side)
                                                                       : Hostile::oversizedJpeg(side, side);
        return onePicture(picture, parts.at(3) == QLatin1String("background"));
    }
    if (kind.startsWith(QLatin1String("entry of "))) {
        // "entry of N MB" or "entries of N MB xK"
        const qint64 size = kind.split(QLatin1Char(' ')).at(2).toLongLong() * MB;
        // Written by hand instead of with Builder: the index names a page 200 that has no entry,
        // and the large entry is what the reader meets next.
        Container file;
        file.entry(QStringLiteral("101.in"), pageIndex({200}));
        const QByteArray payload = compressedRun('\0', size);
        // The size given here is that of the compressed payload. The size it grows to stands in
        // the payload's own first four bytes.
        file.storedEntry(QStringLiteral("big.mp4"), payload, payload.size());
        return file.data();
    }
    if (kind.startsWith(QLatin1String("entries of "))) {
        const QStringList parts = kind.split(QLatin1Char(' '));
        const qint64 size = parts.at(2).toLongLong() * MB;
        const QByteArray payload = compressedRun('\0', size);
        Builder builder;
        builder.addPage(1024, 768);
        // A complete flipchart of one page comes first and a second container with the media
        // entries is appended to it. "entries of 200 MB x3" gives 3 once the x is dropped, and the
        // three entries share one payload, so it is compressed just once.
        QByteArray file = builder.build();
        Container media;
        for (int i = 0; i < parts.at(4).mid(1).toInt(); ++i)
            media.storedEntry(QStringLiteral("big%1.mp4").arg(i), payload, payload.size());
        return file + media.data();
    }
    if (kind == QLatin1String("shape pages"))
        return shapePages(10000);
    if (kind == QLatin1String("minimal pages")) {
        Builder builder;
        for (int p = 0; p < 20000; ++p)
            builder.addPage(1024, 768);
        return builder.build();
    }
    if (kind == QLatin1String("shared records"))
        return pagesSharingRecords(10000);
    if (kind == QLatin1String("ring of references"))
        return pagesReferringInARing(10000);
    if (kind == QLatin1String("shared cycle"))
        // the outline refers back to its rectangle: a cycle that all pages share
        return pagesSharingRecords(10000, [](QByteArray &outline, quint32 element) {
            // The callback is handed the outline as plain bytes, so the record is spelled out: its
            // mark, the same 0x30002 that the ring uses for a reference, and the rectangle's
            // number.
            outline += QByteArray("pP") + int32(0x30002) + int32(qint32(element));
        });
    if (kind == QLatin1String("billions of points"))
        return outlineClaimingBillions();
    if (kind == QLatin1String("cut shape pages")) {
        // Forty bytes off the end damage the last page's container and leave those before it
        // whole, hence 9,999 pages in the expected result.
        const QByteArray whole = shapePages(10000);
        return whole.left(whole.size() - 40);
    }
    if (kind == QLatin1String("nested text")) {
        Builder builder;
        const int page = builder.addPage(1024, 768);
        builder.addText(page, placement(10, 10, 400, 100),
                        QString::fromLatin1(Hostile::nested("<b>", "x", "</b>", 10000)), {});
        return builder.build();
    }
    if (kind == QLatin1String("nested containers")) {
        // Each round wraps the previous result in one more container, so a real page lies at the
        // bottom of a hundred layers. The reader gives up at 8 and never gets to it.
        QByteArray nested = shapePages(1);
        for (int depth = 0; depth < 100; ++depth)
            nested = Container().entry(QStringLiteral("%1.fpg").arg(1000 + depth), nested).data();
        return nested;
    }
    return QByteArray();
}

} // namespace

// Objects are counted over the whole document. A page with one rectangle counts 2, so 10,000 of
// them give 20,000, and a refused file gives 0 pages and 0 objects.
void TstFlipchartHostile::hostileDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("objects");  // each page has its border rectangle
    QTest::addColumn<QString>("told"); // in an error or a notice

    const QString reduced = QStringLiteral("shown reduced or as a placeholder");
    const QString tooLarge = QStringLiteral("is damaged or too large to be read: ");
    // 23,000 x 23,000 is 529 million pixels, or 2,116,000,000 bytes at four bytes each, just below
    // what a signed 32-bit size can hold. At 40,000 a side it is 6,400,000,000 bytes, well above
    // it.
    QTest::newRow("a picture of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000 object" << true << 1 << 2 << reduced;
    QTest::newRow("a picture of 40,000 x 40,000 pixels stands as a placeholder")
        << "picture png 40000 object" << true << 1 << 2 << reduced;
    QTest::newRow("a background of 23,000 x 23,000 pixels stands as a placeholder")
        << "picture png 23000 background" << true << 1 << 2 << reduced;
    QTest::newRow("a JPEG of 40,000 x 40,000 pixels is shown reduced")
        << "picture jpeg 40000 object" << true << 1 << 2 << reduced;
    QTest::newRow("an entry inflating to 3 GB is refused before it is written")
        << "entry of 3000 MB" << false << 0 << 0 << tooLarge + "entry big.mp4 uncompresses to more than";
    // the file's few hundred kilobytes allow its entries 64 MiB together
    QTest::newRow("a media entry inflating to 500 MB is refused before it is written")
        << "entry of 500 MB" << false << 0 << 0
        << tooLarge + "its entries uncompress to more than 67108864 bytes";
    QTest::newRow("three media entries of 200 MB, a thousand times their size, are refused")
        << "entries of 200 MB x3" << false << 0 << 0
        << tooLarge + "its entries uncompress to more than 67108864 bytes";
    QTest::newRow("ten thousand pages of one rectangle each open")
        << "shape pages" << true << 10000 << 20000 << QString();
    QTest::newRow("twenty thousand minimal pages open")
        << "minimal pages" << true << 20000 << 20000 << QString();
    QTest::newRow("ten thousand pages holding the records of one rectangle open")
        << "shared records" << true << 10000 << 20000 << QString();
    // the last page's rectangle refers to the first's, whose lower id makes it that rectangle's
    // data: an element without an outline, so that one is left out
    QTest::newRow("ten thousand pages whose rectangles refer round a ring open")
        << "ring of references" << true << 10000 << 19999 << QString();
    QTest::newRow("ten thousand pages sharing a rectangle and its outline that refer to each other open")
        << "shared cycle" << true << 10000 << 20000 << QString();
    // The second page only carries the replaced outline and shows no object of its own: two
    // borders and one rectangle make 3.
    QTest::newRow("an outline claiming two billion points opens with the five it holds")
        << "billions of points" << true << 2 << 3 << QString();
    // the missing page is told through the message hub, not as a notice of the load
    QTest::newRow("ten thousand pages cut inside the last one open the others")
        << "cut shape pages" << true << 9999 << 19998 << QString();
    QTest::newRow("a text nested 10,000 deep opens") << "nested text" << true << 1 << 2 << QString();
    QTest::newRow("containers nested 100 deep are refused")
        << "nested containers" << false << 0 << 0 << tooLarge + "its containers are nested more than 8 deep";
}

void TstFlipchartHostile::hostileDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QFETCH(int, pages);
    QFETCH(int, objects);
    QFETCH(QString, told);
    const QByteArray file = make(kind);
    // A kind that make() does not know ends here; an empty file would otherwise be taken for a
    // hostile one that was refused.
    QVERIFY(!file.isEmpty());
    PrometheanFile reader;
    const Hostile::LoadOutcome outcome = Hostile::openFile(reader, file, QStringLiteral("flipchart"));
    // The costs are logged before the outcome is checked, so they can also be read for a row that
    // fails.
    qInfo().noquote() << Hostile::costs(outcome);
    Hostile::checkOutcome(outcome, {loaded, pages, objects, told, 64 << 20});
}

namespace {
// Lists files and folders alike, hidden ones included, so an empty folder left behind counts too.
// The order is the iterator's own, unsorted, and callers compare two such lists directly.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}
} // namespace

void TstFlipchartHostile::cancelledLoadsLeaveNothing_data()
{
    QTest::addColumn<int>("cancelAt"); // pages built; -1: while the entries are unpacked
    QTest::newRow("cancelled while its entries are unpacked") << -1;
    QTest::newRow("cancelled after 100 of its 300 pages are built") << 100;
}

void TstFlipchartHostile::cancelledLoadsLeaveNothing()
{
    QFETCH(int, cancelAt);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lesson.flipchart"));
    QVERIFY(writeFile(path, shapePages(300)));
    // The folder may already hold something, so the test asks for the same content afterwards and
    // not for an empty folder.
    const QStringList tempBefore = filesBelow(Settings::instance()->tempPath());
    BDocument document(BDocument::Board);
    PrometheanFile reader;
    reader.setDocument(&document);
    // The cancel is triggered from progress reports, and the row with 100 needs one at exactly 100
    // pages. If reports were held back by an interval, the first one past the limit could say 130
    // and the comparison below would fail.
    reader.setProgressInterval(0);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    QSignalSpy errors(&reader, &IOPages::loadError);
    QSignalSpy cancelled(&reader, &IOPages::loadCancelled);
    QList<int> totals;
    // -2 means no cancel has been asked for yet. It must differ from -1, which stands for a cancel
    // during unpacking.
    int builtWhenCancelled = -2;
    connect(&reader, &IOPages::loadProgress, this, [&](int pages, int total) {
        totals.append(total);
        // While the entries are unpacked the total is still 0, which is how that phase is told
        // from the building of pages. The check for -2 below makes the request a single one, even
        // if more reports arrive.
        const bool now = cancelAt < 0 ? total == 0 : pages >= cancelAt;
        if (now && builtWhenCancelled == -2) {
            builtWhenCancelled = cancelAt < 0 ? -1 : pages;
            reader.cancelLoad();
        }
    });
    MessageCapture log;
    reader.load(path);
    // The counts can be checked at once because load() has finished by the time it returns. A
    // cancelled load must end in its own signal, as neither a success nor an error.
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(builtWhenCancelled, cancelAt);
    // the pages' count is known once the entries are read
    QCOMPARE(totals.last(), cancelAt < 0 ? 0 : 300);
    QCOMPARE(document.pageCount(), 0);
    QVERIFY(!log.contains(QStringLiteral("could not be read")));
    // The order matters: the document is detached, deletions waiting for an event loop are carried
    // out, and the thread pool is waited for. Listing the folder any earlier could still find
    // files that are about to be removed.
    reader.setDocument(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(filesBelow(Settings::instance()->tempPath()), tempBefore);
}

// Supplies main() with an application object. The moc output is included below it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstFlipchartHostile)
#include "tst_flipcharthostile.moc"
