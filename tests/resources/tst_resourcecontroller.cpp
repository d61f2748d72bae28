// The registry of remote sources and the set of pictures still loading.
#include "document/bimage.h"
#include "isolatedfolders.h"
#include "resources/resourcecontroller.h"
#include "testsource.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the one shared controller in two roles: finding remote managers by type or by text id,
// and keeping the set of paths still loading, with a signal when that set is empty. The slots run
// in declaration order on the same instance, so managers registered in initTestCase serve the
// later lookups, and a path left in the set by one slot would disturb the next. Each slot that
// fills the set therefore ends with it empty. The last slot swaps the hand-made start and finish
// calls for a real threaded load.
class TstResourceController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findsSourcesById_data();
    void findsSourcesById();
    void typesWithoutSourceGiveNone_data();
    void typesWithoutSourceGiveNone();
    void loadingSetTellsWhenEmpty();
    void clearingDropsTheWaitingConnection();
    void picturesReportToTheController();
};

void TstResourceController::initTestCase()
{
    initProgramSettings();
    ResourceController *controller = ResourceController::instance();
    controller->registerManager(ResourceController::SmartSource, new TestSource(QStringLiteral("smrt")));
    controller->registerManager(ResourceController::DropBoxSource, new TestSource(QStringLiteral("dbox")));
    controller->registerManager(ResourceController::GoogleDriveSource,
                                new TestSource(QStringLiteral("gdrv")));
    controller->registerManager(ResourceController::ClassFlowSource, new TestSource(QStringLiteral("csfw")));
}

void TstResourceController::findsSourcesById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    // The enum value travels as an int, because the column and managerByType both work with plain
    // numbers; 0 in this column stands for no manager.
    QTest::newRow("dbox is the Dropbox source") << "dbox" << int(ResourceController::DropBoxSource);
    QTest::newRow("smrt is the SMART source") << "smrt" << int(ResourceController::SmartSource);
    QTest::newRow("the id in capitals finds none") << "DBOX" << 0;
    QTest::newRow("an empty id finds none") << "" << 0;
    // The known id is a prefix here, so a lookup that compared only the first four letters would
    // fail this row.
    QTest::newRow("a longer text finds none") << "dbox>" << 0;
}

void TstResourceController::findsSourcesById()
{
    QFETCH(QString, id);
    QFETCH(int, type);
    ResourceController *controller = ResourceController::instance();
    RemoteResourceManager *found = controller->managerBySourceId(id);
    // Both lookups must give the very same object, not just an equal one. For type 0 the expected
    // pointer is null.
    QCOMPARE(found, type ? controller->managerByType(type) : nullptr);
}

void TstResourceController::typesWithoutSourceGiveNone_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("type 0") << 0;
    QTest::newRow("type 5") << 5;
    QTest::newRow("a negative type") << -1;
}

void TstResourceController::typesWithoutSourceGiveNone()
{
    QFETCH(int, type);
    // The yes-or-no question and the pointer lookup must agree, since a caller may rely on either.
    QVERIFY(!ResourceController::instance()->hasManager(type));
    QCOMPARE(ResourceController::instance()->managerByType(type), nullptr);
}

void TstResourceController::loadingSetTellsWhenEmpty()
{
    ResourceController *controller = ResourceController::instance();
    QSignalSpy loaded(controller, &ResourceController::allResourcesLoaded);
    controller->resourceLoadingStarted(QStringLiteral("/pictures/a.png"));
    // Starting the same path twice adds it once: the single finish below empties the set, so
    // starts are not counted per path.
    controller->resourceLoadingStarted(QStringLiteral("/pictures/a.png"));
    QVERIFY(!controller->isLoadingSetEmpty());
    controller->resourceLoadingFinished(QStringLiteral("/pictures/a.png"));
    QVERIFY(controller->isLoadingSetEmpty());
    QCOMPARE(loaded.count(), 1);
    // Never started, and nothing loading: the set is empty after it, so that is told again.
    controller->resourceLoadingFinished(QStringLiteral("/pictures/never.png"));
    QCOMPARE(loaded.count(), 2);
    controller->resourceLoadingStarted(QStringLiteral("/pictures/b.png"));
    // b.png is still loading, so finishing another path leaves the set filled and the count stays
    // at 2.
    controller->resourceLoadingFinished(QStringLiteral("/pictures/other.png"));
    QCOMPARE(loaded.count(), 2);
    controller->resourceLoadingFinished(QStringLiteral("/pictures/b.png"));
    QCOMPARE(loaded.count(), 3);
}

void TstResourceController::clearingDropsTheWaitingConnection()
{
    ResourceController *controller = ResourceController::instance();
    int reached = 0;
    // Declared after the counter and so destroyed before it; the connection ends with the waiter,
    // and the lambda cannot touch a counter that is gone.
    QObject waiter;
    connect(controller, &ResourceController::allResourcesLoaded, &waiter, [&reached] { ++reached; });
    controller->resourceLoadingStarted(QStringLiteral("/pictures/c.png"));
    controller->clearPendingResources();
    QVERIFY(controller->isLoadingSetEmpty());
    // A finish on an empty set sends the signal, as the slot above shows, so reached stays 0 only
    // if clearing also cut the connection.
    controller->resourceLoadingFinished(QStringLiteral("/pictures/c.png"));
    QCOMPARE(reached, 0);
}

// The document model reports its threaded picture loads to the loading set it knows; that set
// is this controller, so a document opening from the bank waits for the same pictures.
void TstResourceController::picturesReportToTheController()
{
    // Compared as QObject pointers because the two instance() calls return different static types,
    // and QCOMPARE needs one.
    QCOMPARE(static_cast<QObject *>(ResourceLoadingSet::instance()),
             static_cast<QObject *>(ResourceController::instance()));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    ResourceController *controller = ResourceController::instance();
    // Created before the load starts, so that its signal cannot be missed.
    QSignalSpy loaded(controller, &ResourceController::allResourcesLoaded);
    BImage image;
    image.setThreaded(true);
    QVERIFY(image.loadImageThreaded(path));
    // The path must be in the set as soon as the call returns, before wait() runs the event loop.
    QVERIFY(!controller->isLoadingSetEmpty());
    QVERIFY(loaded.wait(10000));
    QVERIFY(controller->isLoadingSetEmpty());
}

QTEST_MAIN(TstResourceController)
#include "tst_resourcecontroller.moc"
