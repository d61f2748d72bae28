// Without ffmpeg the share button tells the user why nothing is shared, and neither the class
// nor the menus hear of a share.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "board/screensharehook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TstScreenShareMissing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void userIsTold_data();
    void userIsTold();
};

void TstScreenShareMissing::initTestCase()
{
    qRegisterMetaType<BPropertiesList>();
    initProgramSettings();
    // Before the board makes its server: no folder of the path holds ffmpeg.
    qputenv("PATH", QByteArray("/nonexistent"));
}

void TstScreenShareMissing::userIsTold_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("the share button") << QStringLiteral("toggleScreenShare");
    QTest::newRow("a start") << QStringLiteral("startScreenShare");
}

void TstScreenShareMissing::userIsTold()
{
    QFETCH(QString, slot);
    SyncBoard board;
    Notification::instance()->removeAll();
    QSignalSpy sent(board.controller, &ViewController::documentUpdate);
    QSignalSpy menus(board.controller, &ViewController::setScreenShare);
    QVERIFY(QMetaObject::invokeMethod(board.controller, slot.toLatin1().constData()));
    QVERIFY(!board.controller->screenShareServer()->isAvailable());
    QVERIFY(!board.controller->isScreenShareRunning());
    bool told = false;
    for (NotificationWidget *popup : Notification::instance()->popups())
        told = told || popup->message().contains(QLatin1String("ffmpeg was not found"));
    QVERIFY(told);
    QCOMPARE(sent.count(), 0);
    QCOMPARE(menus.count(), 0);
}

QTEST_MAIN(TstScreenShareMissing)
#include "tst_screensharemissing.moc"
