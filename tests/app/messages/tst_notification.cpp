// Notification pop-ups: icon and title of each kind, the stack at the right edge of the
// screen, columns, popups moving up when one ends, the time-out, the UI scale and switching
// the service off.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
QLabel *label(NotificationWidget *popup, const char *name)
{
    return popup->findChild<QLabel *>(QString::fromLatin1(name));
}

QImage iconImage(NotificationWidget *popup)
{
    const QPixmap *pixmap = label(popup, "labelIcon")->pixmap();
    return pixmap ? pixmap->toImage() : QImage();
}
} // namespace

// Stands for a classroom peer that reports errors from its own thread.
class ErrorSource : public QObject
{
    Q_OBJECT

signals:
    void errorNotification(QString title, QString message);
};

class TstNotification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void kindChoosesTheIcon_data();
    void kindChoosesTheIcon();
    void infoMessageIsTitledInformation();
    void longTitleIsElidedMessageWraps();
    void popupsStackAtTheRightEdge();
    void fullColumnOpensOneToTheLeft();
    void clickedPopupMakesRoomForTheOnesBelow();
    void newestPopupEndingLeavesItsPlaceToTheNext();
    void popupClosesItselfAfterFiveSeconds();
    void popupFollowsTheUiScale();
    void errorSignalsOfOtherThreadsArriveQueued();
    void disabledServiceShowsNothing();

private:
    Notification *service() { return Notification::instance(); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstNotification::initTestCase()
{
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    Settings::instance();
}

void TstNotification::cleanup()
{
    service()->removeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settings::instance()->setUiScale(1.0);
}

void TstNotification::kindChoosesTheIcon_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("info") << 0 << "info";
    QTest::newRow("warning") << 1 << "warning";
    QTest::newRow("critical") << 2 << "critical";
    QTest::newRow("an unknown kind is info") << 7 << "info";
    QTest::newRow("a negative kind is info") << -1 << "info";
}

void TstNotification::kindChoosesTheIcon()
{
    QFETCH(int, kind);
    QFETCH(QString, icon);
    service()->notify(kind, QStringLiteral("Title"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().size(), 1);
    const QImage expected(QStringLiteral(":/notifyIcons/icons/notification/%1.png").arg(icon));
    QVERIFY(!expected.isNull());
    QCOMPARE(iconImage(service()->popups().first()),
             expected.convertToFormat(iconImage(service()->popups().first()).format()));
}

void TstNotification::infoMessageIsTitledInformation()
{
    service()->infoMessage(QStringLiteral("Saved."));
    NotificationWidget *popup = service()->popups().first();
    QCOMPARE(label(popup, "labelTitle")->text(), QStringLiteral("Information"));
    QCOMPARE(label(popup, "labelMessage")->text(), QStringLiteral("Saved."));
    QCOMPARE(iconImage(popup), QImage(QStringLiteral(":/notifyIcons/icons/notification/info.png"))
                                   .convertToFormat(iconImage(popup).format()));

    service()->infoNotification(QStringLiteral("Class"), QStringLiteral("Opened."));
    QCOMPARE(label(service()->popups().at(1), "labelTitle")->text(), QStringLiteral("Class"));
}

void TstNotification::longTitleIsElidedMessageWraps()
{
    const QString title(80, QLatin1Char('T'));
    const QString message = QStringLiteral("A long message that is never shortened ").repeated(6);
    service()->notify(1, title, message);
    NotificationWidget *popup = service()->popups().first();
    const QString shown = label(popup, "labelTitle")->text();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.size() < title.size());
    QCOMPARE(label(popup, "labelMessage")->text(), message);
    QVERIFY(label(popup, "labelMessage")->wordWrap());

    service()->notify(1, QStringLiteral("Short"), message);
    QCOMPARE(label(service()->popups().at(1), "labelTitle")->text(), QStringLiteral("Short"));
}

void TstNotification::popupsStackAtTheRightEdge()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    const QVector<NotificationWidget *> popups = service()->popups();
    QCOMPARE(popups.size(), 3);
    const QRect area = available();
    int y = area.top() + 5;
    for (NotificationWidget *popup : popups) {
        QVERIFY(popup->isVisible());
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(popup->size(), QSize(330, 63));
        QCOMPARE(popup->pos(), QPoint(area.right() - (popup->width() + 5), y));
        QCOMPARE(popup->property("columnProperty").toInt(), 1);
        y += popup->height() + 5;
    }
}

void TstNotification::fullColumnOpensOneToTheLeft()
{
    const QRect area = available();
    const int perColumn = (area.height() - 5) / (63 + 5);
    for (int i = 0; i <= perColumn; ++i)
        service()->notify(0, QString(), QStringLiteral("Message %1").arg(i));
    const QVector<NotificationWidget *> popups = service()->popups();
    NotificationWidget *lastInFirst = popups.at(perColumn - 1);
    QVERIFY(lastInFirst->geometry().bottom() <= area.bottom());
    QCOMPARE(lastInFirst->property("columnProperty").toInt(), 1);
    NotificationWidget *overflow = popups.last();
    QCOMPARE(overflow->property("columnProperty").toInt(), 2);
    QCOMPARE(overflow->pos(), QPoint(area.right() - 2 * (330 + 5), area.top() + 5));
}

void TstNotification::clickedPopupMakesRoomForTheOnesBelow()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    QVector<NotificationWidget *> popups = service()->popups();
    const QPoint secondPlace = popups.at(1)->pos();
    QPointer<NotificationWidget> second = popups.at(1);
    NotificationWidget *third = popups.at(2);

    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_VERIFY(second.isNull());
    QCOMPARE(service()->popups(), (QVector<NotificationWidget *>{popups.at(0), third}));
    QCOMPARE(third->pos(), secondPlace);

    // The next one goes below the last one shown.
    service()->notify(0, QStringLiteral("Next"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().last()->pos(), QPoint(secondPlace.x(), secondPlace.y() + 63 + 5));
}

void TstNotification::newestPopupEndingLeavesItsPlaceToTheNext()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    QVector<NotificationWidget *> popups = service()->popups();
    const QPoint newestPlace = popups.at(2)->pos();
    QPointer<NotificationWidget> newest = popups.at(2);
    newest->close();
    QTRY_VERIFY(newest.isNull());
    QCOMPARE(popups.at(0)->pos().y(), available().top() + 5);

    // The next pop-up covers no older one.
    service()->notify(0, QStringLiteral("Next"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().last()->pos(), newestPlace);

    // With every pop-up gone the stack starts again at the top.
    for (NotificationWidget *popup : service()->popups())
        popup->close();
    QTRY_VERIFY(service()->popups().isEmpty());
    service()->notify(0, QStringLiteral("Again"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().first()->pos().y(), available().top() + 5);
}

void TstNotification::popupClosesItselfAfterFiveSeconds()
{
    QElapsedTimer clock;
    clock.start();
    service()->notify(2, QStringLiteral("Error"), QStringLiteral("Gone soon"));
    QPointer<NotificationWidget> popup = service()->popups().first();
    QVERIFY(!popup.isNull());
    // Waited for, not slept through: on a busy machine the close may come late, never early.
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 15000);
    QVERIFY(clock.elapsed() >= 4500);
    QVERIFY(service()->popups().isEmpty());
}

void TstNotification::popupFollowsTheUiScale()
{
    Settings::instance()->setUiScale(1.5);
    const QFont defaultFont = QLabel().font();
    service()->notify(0, QStringLiteral("Scaled"), QStringLiteral("Message"));
    NotificationWidget *popup = service()->popups().first();
    QCOMPARE(popup->size(), QSize(495, 94));
    QCOMPARE(label(popup, "labelIcon")->minimumSize(), QSize(48, 48));
    QCOMPARE(label(popup, "labelIcon")->maximumSize(), QSize(48, 48));
    QCOMPARE(label(popup, "labelMessage")->font().pointSizeF(), defaultFont.pointSizeF() * 1.5);
    QCOMPARE(popup->pos().x(), available().right() - (495 + 5));
}

void TstNotification::errorSignalsOfOtherThreadsArriveQueued()
{
    ErrorSource source;
    connect(&source, &ErrorSource::errorNotification, service(), &Notification::errorNotification);
    std::unique_ptr<QThread> worker(QThread::create([&source]() {
        emit source.errorNotification(QStringLiteral("Network"), QStringLiteral("Connection lost."));
    }));
    worker->start();
    worker->wait();
    QVERIFY(service()->popups().isEmpty()); // not on the worker's thread
    QTRY_COMPARE(service()->popups().size(), 1);
    NotificationWidget *popup = service()->popups().first();
    QCOMPARE(label(popup, "labelTitle")->text(), QStringLiteral("Network"));
    QCOMPARE(iconImage(popup), QImage(QStringLiteral(":/notifyIcons/icons/notification/critical.png"))
                                   .convertToFormat(iconImage(popup).format()));
}

void TstNotification::disabledServiceShowsNothing()
{
    // Last: nothing switches the service back on.
    service()->notify(0, QStringLiteral("Before"), QStringLiteral("Message"));
    service()->disable();
    service()->removeAll();
    QVERIFY(service()->popups().isEmpty());
    MessageCapture log;
    service()->notify(0, QStringLiteral("After"), QStringLiteral("Message"));
    service()->infoMessage(QStringLiteral("Message"));
    QVERIFY(service()->popups().isEmpty());
    QVERIFY(!log.contains(QStringLiteral("--- add Notification")));
}

QTEST_MAIN(TstNotification)
#include "tst_notification.moc"
