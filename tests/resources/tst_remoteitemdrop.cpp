// A remote source's item dropped on the board: downloaded under a progress box, then inserted
// where it was dropped as one step; a failure or a cancel leaves the page as it was.
#include "bankfixture.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/download/progressbarwidget.h"
#include "resources/resourcecontroller.h"
#include "testsource.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {
// Sends a text of the form "source>address" to a board page as a drop event and follows it to the
// end. The name before ">" selects the source registered with ResourceController, which downloads
// the address from a loopback server while a progress box is shown; the item is inserted when the
// file has arrived. The server and the source are shared by all tests, while each test has its own
// board, so object and command counts start afresh. The drop is delivered synchronously, and the
// download needs the event loop.
void drop(BPage *page, const QString &text, const QPointF &at)
{
    QMimeData data;
    data.setText(text);
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(&data);
    event.setScenePos(at);
    QCoreApplication::sendEvent(page, &event);
}

// Finds the box among the program's top-level windows, since the tests get no pointer to it from
// the drop. A box that is hidden but not yet deleted does not count, so a null result means that
// the user sees none.
ProgressBarWidget *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<ProgressBarWidget *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}
} // namespace

class TstRemoteItemDrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void droppedItemIsDownloadedAndInserted();
    void failedDownloadInsertsNothing();
    void cancelledDownloadInsertsNothing();
    void unknownSourceInsertsNothing();

private:
    LocalHttpServer m_server;
    // Kept so that the tests can ask the registered source which downloads were cancelled and
    // where its files would lie.
    TestSource *m_source = nullptr;
};

void TstRemoteItemDrop::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_server.start());
    // "test" is the name the dropped texts carry before ">".
    m_source = new TestSource(QStringLiteral("test"));
    ResourceController::instance()->registerManager(ResourceController::SmartSource, m_source);
}

void TstRemoteItemDrop::droppedItemIsDownloadedAndInserted()
{
    Board board;
    m_server.setBody(QStringLiteral("/items/star.png"), BankFixture::picture(Qt::yellow, 120, 90));
    // Taken before the drop, so that exactly one more command afterwards proves that one undo
    // takes the item away.
    const int steps = board.commandCount();
    const QString address = m_server.url(QStringLiteral("/items/star.png"));
    drop(board.page(), QStringLiteral("test>") + address, QPointF(150, 100));
    QTRY_COMPARE_WITH_TIMEOUT(board.page()->objects().size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(board.commandCount(), steps + 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!shownBox(), 10000);
    // The position is accepted in two forms: the bounds contain a point one unit inside the drop
    // position, or their top left corner is that position exactly. An item placed at (150, 100)
    // with a 120 by 90 picture meets both.
    const QRectF bounds = board.page()->objects().first()->graphicsItem()->sceneBoundingRect();
    QVERIFY2(bounds.contains(QPointF(151, 101)) || bounds.topLeft() == QPointF(150, 100),
             qPrintable(QStringLiteral("%1,%2").arg(bounds.x()).arg(bounds.y())));
    QCOMPARE(m_server.requests(QStringLiteral("/items/star.png")), 1);
}

void TstRemoteItemDrop::failedDownloadInsertsNothing()
{
    Board board;
    // The capture has to exist before the drop, or the message could be missed.
    MessageCapture log;
    m_server.setBody(QStringLiteral("/items/gone.png"), "gone", 404);
    drop(board.page(), QStringLiteral("test>") + m_server.url(QStringLiteral("/items/gone.png")),
         QPointF(50, 50));
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Download error")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!shownBox(), 10000);
    // Gives an insertion that is still queued the chance to run, so that the count of 0 is not
    // merely taken too early.
    QCoreApplication::processEvents();
    QCOMPARE(board.page()->objects().size(), 0);
}

void TstRemoteItemDrop::cancelledDownloadInsertsNothing()
{
    Board board;
    LocalHttpServer::Response silent;
    // The server holds the answer back, so the download cannot finish before Cancel is pressed.
    silent.hold = true;
    m_server.setResponse(QStringLiteral("/items/slow.png"), silent);
    const QString address = m_server.url(QStringLiteral("/items/slow.png"));
    drop(board.page(), QStringLiteral("test>") + address, QPointF(50, 50));
    // Looked up without waiting: the box must already be visible when the drop event returns.
    ProgressBarWidget *box = shownBox();
    QVERIFY(box);
    QVERIFY(box->cancelButton()->isVisible());
    // Waits until the request has reached the server, so that the cancel meets a download under
    // way and not one still to be sent.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(QStringLiteral("/items/slow.png")), 1, 10000);
    QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    // Compared with a list of one, so the source must be told at once, a single time, and with the
    // address as it was dropped.
    QCOMPARE(m_source->cancelled, QStringList{address});
    QTRY_VERIFY_WITH_TIMEOUT(!shownBox(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(board.page()->objects().size(), 0);
    QVERIFY(!QFileInfo::exists(m_source->cachedFilePath(address, QString(), true)));
}

void TstRemoteItemDrop::unknownSourceInsertsNothing()
{
    Board board;
    MessageCapture log;
    // No source is registered as "nope". The refusal happens while the drop is handled, so the
    // checks below need no waiting, and no box may appear.
    drop(board.page(), QStringLiteral("nope>http://127.0.0.1:1/x.png"), QPointF(10, 10));
    QVERIFY(!shownBox());
    QVERIFY(log.contains(QStringLiteral("no resource source")));
    QCOMPARE(board.page()->objects().size(), 0);
}

QTEST_MAIN(TstRemoteItemDrop)
#include "tst_remoteitemdrop.moc"
