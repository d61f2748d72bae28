// The log of objects a page adds: one line per object ("Adding new object: "id" which is a
// "type""), and while a file is read one line per page with how many objects it got.
#include "documentfixture.h"

#include "document/addedobjectslog.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/propertykeys.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

// A Qt message handler is a plain function and cannot capture, so the running test passes its list
// through this pointer. While it is null, nothing is collected.
QStringList *caught = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The prefix fits both forms, "Adding new object:" for one object and "Adding new objects:"
    // for a page's count. Other messages are dropped and not passed on to the previous handler.
    if (caught && type == QtDebugMsg && message.startsWith(QLatin1String("Adding new object")))
        caught->append(message);
}

// The maps of count texts, as a file would give them.
QList<BProperties> textMaps(int count)
{
    QList<BProperties> maps;
    // The page lives only for this call; the maps are what the caller keeps. Each text gets its
    // own content and position, so the third is "text 2" at x = 20.
    BPage source;
    for (int i = 0; i < count; ++i) {
        BText *text = addText(&source, QStringLiteral("text %1").arg(i), 10 * i);
        maps.append(text->properties());
    }
    return maps;
}

} // namespace

class TstAddedObjectsLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void linesOfAddedObjects_data()
    {
        // One number of objects for each page, and whether they are added while an AddedObjectsLog
        // exists.
        QTest::addColumn<QList<int>>("objectsPerPage");
        QTest::addColumn<bool>("read");
        QTest::newRow("a page read") << QList<int>{3} << true;
        QTest::newRow("two pages read") << QList<int>{3, 2} << true;
        QTest::newRow("a page without objects between") << QList<int>{2, 0, 1} << true;
        QTest::newRow("a page read with one object") << QList<int>{1} << true;
        QTest::newRow("objects added outside a read") << QList<int>{2} << false;
        QTest::newRow("two pages outside a read") << QList<int>{1, 2} << false;
    }
    void linesOfAddedObjects()
    {
        QFETCH(QList<int>, objectsPerPage);
        QFETCH(bool, read);
        std::vector<std::unique_ptr<BPage>> pages;
        QList<QList<BProperties>> maps;
        for (int i = 0; i < objectsPerPage.size(); ++i) {
            pages.push_back(std::make_unique<BPage>(QStringLiteral("page-%1").arg(i)));
            // Built before the handler goes in, so that nothing logged while textMaps fills its
            // own page can end up among the caught lines.
            maps.append(textMaps(objectsPerPage.at(i)));
        }
        // Within a read, {2, 0, 1} gives two lines, for page-0 with 2 and page-2 with 1, as an
        // empty page gets none. Outside a read, {1, 2} gives three lines, one for each object, in
        // the order of adding.
        QStringList expected;
        for (int i = 0; i < objectsPerPage.size(); ++i) {
            if (read && objectsPerPage.at(i) > 0) {
                expected.append(QStringLiteral("Adding new objects: %1 on page \"page-%2\"")
                                    .arg(objectsPerPage.at(i))
                                    .arg(i));
            }
            if (read)
                continue;
            for (const BProperties &map : maps.at(i)) {
                expected.append(QStringLiteral("Adding new object: \"%1\" which is a \"%2\"")
                                    .arg(map.value(Keys::ObjectId), map.value(Keys::ObjectType)));
            }
        }

        QStringList lines;
        caught = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
        {
            // A null pointer stands for adding outside a read. The inner block ends the scope
            // while the handler is still in place, because the count lines are written only when
            // the scope is destroyed.
            std::unique_ptr<AddedObjectsLog> scope(read ? new AddedObjectsLog : nullptr);
            for (int i = 0; i < objectsPerPage.size(); ++i) {
                for (const BProperties &map : maps.at(i))
                    QVERIFY(pages.at(size_t(i))->applyObjectProperties(map));
            }
        }
        qInstallMessageHandler(previous);
        caught = nullptr;
        QCOMPARE(lines, expected);
    }

    // A page's line is written when the read ends, also when it ends early.
    void readEndedEarlyStillSaysTheCount()
    {
        BPage page(QStringLiteral("cut-short"));
        // Four maps are made but only two are applied, so the count in the line must come from the
        // objects the page really got.
        const QList<BProperties> maps = textMaps(4);
        QStringList lines;
        caught = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
        {
            const AddedObjectsLog scope;
            for (int i = 0; i < 2; ++i)
                page.applyObjectProperties(maps.at(i));
            // While the scope is open neither the count nor the lines of single objects appear.
            QVERIFY(lines.isEmpty());
        }
        qInstallMessageHandler(previous);
        caught = nullptr;
        QCOMPARE(lines, QStringList{QStringLiteral("Adding new objects: 2 on page \"cut-short\"")});
    }
};

QTEST_MAIN(TstAddedObjectsLog)
#include "tst_addedobjectslog.moc"
