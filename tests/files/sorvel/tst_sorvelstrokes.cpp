#include "files/sorvel/sorvelfile.h"

#include "app/services/codecs.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"
#include "document/toolselection.h"
#include "sorveltesttools.h"
#include "strokevalues.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Every value a stroke holds comes back from a saved file as it was saved, and a file saved again
// from what was read holds the same bytes.
class TstSorvelStrokes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void everyStrokeValueComesBack_data();
    void everyStrokeValueComesBack();
};

namespace {

// The page's stroke as the saved file says it, without the time it was reported at.
BProperties strokeMap(BDocument &document)
{
    const BObjectList objects = document.pages().value(0)->allObjects(false, true);
    if (objects.size() != 1)
        return BProperties();
    // every value, not only those changed since the last report
    objects.first()->clearKnownProperties();
    BProperties map = objects.first()->properties();
    map.remove(Keys::Timestamp);
    return map;
}

bool saveTo(BDocument &document, const QString &path)
{
    SorvelFile writer;
    writer.setDocument(&document);
    return writer.save(path);
}

bool openFrom(BDocument &document, const QString &path)
{
    SorvelFile reader;
    reader.setDocument(&document);
    reader.load(path);
    return document.pageCount() == 1;
}

const QRegularExpression &timestamp()
{
    static const QRegularExpression expression(QStringLiteral(" timestamp=\"[0-9]*\""));
    return expression;
}

} // namespace

void TstSorvelStrokes::everyStrokeValueComesBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const StrokeValue &row : everyStrokeValue())
        QTest::newRow(row.name) << row.type << row.key << row.value;
}

void TstSorvelStrokes::everyStrokeValueComesBack()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    BDocument made(BDocument::Board);
    made.clear();
    BPage *page = made.addPage(QString(), QStringLiteral("Default"));
    BPath *stroke = BPath::forMap(type, QStringLiteral("a1b2c3"), nullptr);
    stroke->setPath(polylinePath({QPointF(20, 20), QPointF(60, 35), QPointF(120, 60)}), true);
    page->addObject(stroke);
    BProperties change = stroke->properties();
    change.insert(key, value);
    stroke->setProperties(change);
    // the page sets the time a stroke took to draw, as it adds it
    if (key == Keys::AnimationCreationTime)
        stroke->setDrawingDuration(value.toInt());
    const BProperties saved = strokeMap(made);
    QCOMPARE(saved.value(key), value);

    const QString first = folder.filePath(QStringLiteral("first.sorvel"));
    QVERIFY(saveTo(made, first));
    BDocument read(BDocument::Board);
    QVERIFY(openFrom(read, first));
    BProperties back = strokeMap(read);
    QCOMPARE(back.value(key), value);
    // a brush makes its nib anew from its pen once the pen is read, whichever way it is read
    if (type == ToolSelection::T_PEN_CHINESE_BRUSH)
        back.insert(Keys::Pattern, saved.value(Keys::Pattern));
    QCOMPARE(back, saved);

    const QString second = folder.filePath(QStringLiteral("second.sorvel"));
    QVERIFY(saveTo(read, second));
    // the times the two saves were made at are all that differs; a brush's file holds its nib
    // as made anew from the second save on
    QString before = QString::fromUtf8(SorvelTest::pagesXml(first));
    if (type == ToolSelection::T_PEN_CHINESE_BRUSH) {
        BDocument again(BDocument::Board);
        QVERIFY(openFrom(again, second));
        const QString third = folder.filePath(QStringLiteral("third.sorvel"));
        QVERIFY(saveTo(again, third));
        before = QString::fromUtf8(SorvelTest::pagesXml(second));
        QVERIFY(!before.isEmpty());
        QCOMPARE(strokeMap(again), strokeMap(read));
        QCOMPARE(strokeMap(again).value(key), value);
        QCOMPARE(QString::fromUtf8(SorvelTest::pagesXml(third)).remove(timestamp()),
                 before.remove(timestamp()));
        return;
    }
    QVERIFY(!before.isEmpty());
    QCOMPARE(QString::fromUtf8(SorvelTest::pagesXml(second)).remove(timestamp()), before.remove(timestamp()));
}

QTEST_MAIN(TstSorvelStrokes)
#include "tst_sorvelstrokes.moc"
