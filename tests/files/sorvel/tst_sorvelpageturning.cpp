// A document read from its file holds what was built in code, page by page, and shows it alike:
// its pages are turned on a board view one after another and back, and each page's object maps and
// picture are compared with those of the document built in code. Pictures that a page lets go
// when it is no longer among the last pages shown must come back the same.
#include "files/sorvel/sorvelfile.h"

#include "app/services/codecs.h"
#include "board/graphicsview.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/shownpages.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "propertymaps.h"
#include "shownpage.h"

#include <QImage>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Pages = 7;

BProperties strokeMap(const QString &id, int type, const QPainterPath &path, const QColor &colour,
                      double width)
{
    const QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return {{Keys::ObjectId, id},
            {Keys::ObjectType, ToolSelection::toolName(type)},
            {Keys::Path, painterPathToString(path)},
            {Keys::Pen, encodeStream([&](QDataStream &s) { s << pen; })}};
}

// Pages of strokes of several pens, shapes, a text and a group, different on every page.
void buildDocument(BDocument &document)
{
    document.clear();
    QRandomGenerator random(21);
    const int kinds[] = {ToolSelection::T_PEN_PEN, ToolSelection::T_PEN_HIGHTLIGHTER,
                         ToolSelection::T_PEN_DOTTED, ToolSelection::T_PEN_PAINT_BRUSH};
    for (int p = 0; p < Pages; ++p) {
        BPage *page = document.addPage(QStringLiteral("page.%1").arg(p, 4, 16, QLatin1Char('0')),
                                       QStringLiteral("Default"));
        for (int s = 0; s < 60; ++s) {
            QPointF at(40 + random.bounded(860.0), 40 + random.bounded(560.0));
            QPainterPath path(at);
            for (int i = 0; i < 12; ++i) {
                at += QPointF(random.bounded(16.0) - 8, random.bounded(16.0) - 8);
                path.lineTo(at);
            }
            const QColor colour = QColor::fromHsv(int(random.bounded(360)), 200, 180);
            page->applyObjectProperties(
                strokeMap(QStringLiteral("s%1%2").arg(p).arg(s, 4, 10, QLatin1Char('0')), kinds[s % 4], path,
                          colour, 2 + s % 5));
        }
        page->addRectangle(QRectF(100 + p * 20, 80, 160, 90), QStringLiteral("r%1").arg(p));
        page->addCircle(QPointF(500, 400 + p * 10), 50, QStringLiteral("c%1").arg(p));
        BObject *caption =
            page->addText(QRectF(600, 60, 200, 40), QStringLiteral("<p>Page %1</p>").arg(p + 1),
                          QStringLiteral("t%1").arg(p));
        BObject *box = page->findObject(QStringLiteral("r%1").arg(p));
        page->groupObjects({caption, box})->setObjectId(QStringLiteral("g%1").arg(p));
    }
    document.setCurrentPage(0);
}

BPropertiesList comparableMaps(BPage *page)
{
    BPropertiesList maps;
    for (const BProperties &map : objectMaps(page)) {
        maps.append(withoutKeys(map, [](const QString &key) {
            return key.endsWith(QLatin1String("isInternal")) ||
                   key.endsWith(QLatin1String("animationCreationTime"));
        }));
    }
    return maps;
}

} // namespace

class TstSorvelPageTurning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void everyPageReadsBackAndShowsAsBuilt();
};

void TstSorvelPageTurning::everyPageReadsBackAndShowsAsBuilt()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    BDocument built(BDocument::Board);
    buildDocument(built);
    const QString path = folder.filePath(QStringLiteral("turning.sorvel"));
    {
        SorvelFile writer;
        writer.setDocument(&built);
        QVERIFY(writer.save(path));
    }
    BDocument loaded(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&loaded);
    reader.load(path);
    QCOMPARE(loaded.pageCount(), Pages);

    GraphicsView view(nullptr, ToolSelection::instance());
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<QImage> expected;
    for (BPage *page : built.pages())
        expected.append(shownPagePicture(view, page));

    // forwards through every page, then back to the first: the early pages have let their
    // pictures go by then and make them again
    QList<int> order;
    for (int i = 0; i < Pages; ++i)
        order << i;
    for (int i = Pages - 2; i >= 0; --i)
        order << i;
    for (int index : order) {
        BPage *page = loaded.page(index);
        const QByteArray which = QByteArray("page ") + QByteArray::number(index + 1);
        QCOMPARE(page->pageId(), built.page(index)->pageId());
        QVERIFY2(comparableMaps(page) == comparableMaps(built.page(index)), which.constData());
        const QImage now = shownPagePicture(view, page);
        if (now != expected.at(index) && qEnvironmentVariableIsSet("LUMORA_KEEP_SHOTS")) {
            now.save(QStringLiteral("/tmp/turn-now-%1.png").arg(index));
            expected.at(index).save(QStringLiteral("/tmp/turn-expected-%1.png").arg(index));
        }
        QVERIFY2(now == expected.at(index), which.constData());
        QVERIFY(ShownPages::isKept(page));
    }
    QVERIFY(!ShownPages::isKept(loaded.page(Pages - 1)));
    view.setPage(nullptr);
    view.setScene(nullptr);
}

QTEST_MAIN(TstSorvelPageTurning)
#include "tst_sorvelpageturning.moc"
