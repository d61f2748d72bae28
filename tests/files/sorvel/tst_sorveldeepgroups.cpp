#include "files/sorvel/sorvelfile.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// What the program writes it reads back: groups in groups, however deep the user nested them.
class TstSorvelDeepGroups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void nestedGroupsComeBack_data();
    void nestedGroupsComeBack();
};

namespace {

int groupDepth(const BObjectList &objects)
{
    int deepest = 0;
    for (BObject *object : objects) {
        if (auto *group = dynamic_cast<BGroup *>(object))
            deepest = qMax(deepest, 1 + groupDepth(group->memberList()));
    }
    return deepest;
}

// Where every object that is no group stands on the page, by id.
QMap<QString, QRectF> leaves(BPage *page)
{
    QMap<QString, QRectF> places;
    for (BObject *object : page->allObjects(false, true)) {
        if (!dynamic_cast<BGroup *>(object))
            places.insert(object->objectId(), object->graphicsItem()->sceneBoundingRect());
    }
    return places;
}

} // namespace

void TstSorvelDeepGroups::nestedGroupsComeBack_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("readDepth");
    QTest::addColumn<bool>("told");

    QTest::newRow("groups 5 deep come back as they were") << 5 << 5 << false;
    QTest::newRow("groups 32 deep come back as they were") << 32 << 32 << false;
    QTest::newRow("groups 33 deep come back 32 deep, every object where it was") << 33 << 32 << true;
    // past 819 levels the names of the innermost keys passed what Qt reads
    QTest::newRow("groups 1000 deep come back 32 deep, every object where it was") << 1000 << 32 << true;
}

void TstSorvelDeepGroups::nestedGroupsComeBack()
{
    QFETCH(int, depth);
    QFETCH(int, readDepth);
    QFETCH(bool, told);
    BDocument document(BDocument::Board);
    document.setUndoEnabled(false);
    BPage *page = document.page(0);
    // nested off the page and put on it once: a scene takes each regrouping of a deep tree whole
    const auto rectangle = [](const QRectF &rect) {
        auto *path = new BPath(ToolSelection::T_SHAPE_RECTANGLE);
        path->setRectangle(rect);
        return path;
    };
    BObject *inner = rectangle(QRectF(0, 0, 10, 10));
    for (int level = 1; level <= depth; ++level) {
        auto *group = new BGroup;
        group->addObject(inner);
        group->addObject(rectangle(QRectF(level * 3, level * 2, 5, 5)));
        // every level moves what it holds a little, so that a member written out of its place shows
        group->setTransform(QTransform::fromTranslate(1, 0.5) * QTransform().rotate(level % 7));
        inner = group;
    }
    page->addObject(inner);
    const QMap<QString, QRectF> before = leaves(page);
    QCOMPARE(before.size(), depth + 1);
    QCOMPARE(groupDepth(page->objects()), depth);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("groups.sorvel"));
    SorvelFile format;
    format.setDocument(&document);
    QSignalSpy notices(&format, &IOPages::notice);
    QVERIFY(format.save(path));
    QCOMPARE(notices.count(), told ? 1 : 0);
    if (told)
        QVERIFY(notices.at(0).at(0).toString().contains(QLatin1String("more than 32 levels deep")));

    BDocument read(BDocument::Board);
    SorvelFile reader;
    reader.setDocument(&read);
    QSignalSpy loaded(&reader, &IOPages::loaded);
    reader.load(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(groupDepth(read.page(0)->objects()), readDepth);
    const QMap<QString, QRectF> after = leaves(read.page(0));
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QRectF now = after.value(it.key());
        QVERIFY2(qAbs(now.x() - it.value().x()) < 0.01 && qAbs(now.y() - it.value().y()) < 0.01 &&
                     qAbs(now.width() - it.value().width()) < 0.01,
                 qPrintable(QStringLiteral("%1 moved").arg(it.key())));
    }
}

QTEST_MAIN(TstSorvelDeepGroups)
#include "tst_sorveldeepgroups.moc"
